#include "DrinkListModel.h"
#include "Database.h"

DrinkListModel::DrinkListModel(QObject *parent) : QAbstractTableModel(parent) {}

void DrinkListModel::load(const QString &sql, const QVariantList &params)
{
    // Read value by value and kept as read: no text object per drink.
    RowBlock rows;
    {
        SqlRows q(sql, params);
        QByteArray converted;
        while (q.next()) {
            rows.ids.append(static_cast<qint32>(q.int64(0)));
            rows.names.append(q.utf8(1, &converted));
            rows.ends.append(rows.names.size());
        }
    }
    beginResetModel();
    m_rows.swap(rows);
    endResetModel();
}

qint32 DrinkListModel::drinkId(int row) const
{
    return (row >= 0 && row < Rows()) ? m_rows.ids[row] : 0;
}

QString DrinkListModel::drinkName(int row) const
{
    if (row < 0 || row >= Rows())
        return QString();
    const qsizetype begin = row == 0 ? 0 : m_rows.ends[row - 1];
    return QString::fromUtf8(m_rows.names.constData() + begin, m_rows.ends[row] - begin);
}

QString DrinkListModel::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows())
        return QString();
    if (col == 0)
        return QString::number(m_rows.ids[row]);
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
        return m_rows.ids[index.row()];
    return drinkName(index.row());
}
