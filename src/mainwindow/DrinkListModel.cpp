#include "DrinkListModel.h"
#include "Database.h"

#include <cstring>

DrinkListModel::DrinkListModel(QObject *parent) : QAbstractTableModel(parent) {}

void DrinkListModel::load(const QString &sql, const QVariantList &params)
{
    // Read value by value and kept as read: no text object per drink.
    RowBlock rows;
    {
        SqlRows q(sql, params);
        QByteArray converted;
        Group *g = nullptr;
        qsizetype used = 0;      // bytes of g->names that hold names
        qsizetype room = 65536;  // first guess at the bytes of a group's names
        const auto closeGroup = [&] {
            g->names.truncate(used);
            g->names.squeeze();
        };
        while (q.next()) {
            if (inGroup(rows.count) == 0) {
                if (g) {
                    closeGroup();
                    // The next group's names take about as much room (a
                    // group of very long names makes no rule for the next).
                    room = qMin(used + used / 8, qsizetype(1) << 20);
                }
                g = &rows.groups.emplaceBack();
                g->ids.reserve(kGroupRows);
                g->ends.reserve(kGroupRows);
                g->names.resize(room);
                used = 0;
            }
            g->ids.append(static_cast<qint32>(q.int64(0)));
            const QByteArrayView name = q.utf8(1, &converted);
            if (name.size() > g->names.size() - used)
                g->names.resize(qMax(used + name.size(), 2 * g->names.size()));
            if (!name.isEmpty())
                std::memcpy(g->names.data() + used, name.data(), static_cast<size_t>(name.size()));
            used += name.size();
            g->ends.append(used);
            ++rows.count;
        }
        if (g) {
            closeGroup();
            // A short list keeps no room for rows it does not have.
            g->ids.squeeze();
            g->ends.squeeze();
        }
    }
    beginResetModel();
    m_rows.swap(rows);
    endResetModel();
}

qint32 DrinkListModel::drinkId(int row) const
{
    return (row >= 0 && row < Rows()) ? groupOf(row).ids[inGroup(row)] : 0;
}

QString DrinkListModel::drinkName(int row) const
{
    if (row < 0 || row >= Rows())
        return QString();
    const Group &g = groupOf(row);
    const int i = inGroup(row);
    const qsizetype begin = i == 0 ? 0 : g.ends[i - 1];
    return QString::fromUtf8(g.names.constData() + begin, g.ends[i] - begin);
}

QString DrinkListModel::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows())
        return QString();
    if (col == 0)
        return QString::number(drinkId(row));
    if (col == 1)
        return drinkName(row);
    return QString();
}

int DrinkListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Rows();
}

int DrinkListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant DrinkListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    if (index.column() == 0)
        return drinkId(index.row());
    return drinkName(index.row());
}
