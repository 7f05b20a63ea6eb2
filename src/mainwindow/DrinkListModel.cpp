#include "DrinkListModel.h"
#include "Database.h"

DrinkListModel::DrinkListModel(QObject *parent) : QAbstractTableModel(parent) {}

void DrinkListModel::load(const QString &sql, const QVariantList &params)
{
    QSqlQuery q = sqlQuery(sql, params);
    QList<DrinkListRow> rows;
    while (q.next())
        rows.append({q.value(0).toInt(), dbText(q.value(1))});
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

qint32 DrinkListModel::drinkId(int row) const
{
    return (row >= 0 && row < m_rows.size()) ? m_rows[row].id : 0;
}

QString DrinkListModel::drinkName(int row) const
{
    return (row >= 0 && row < m_rows.size()) ? m_rows[row].name : QString();
}

QString DrinkListModel::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    if (col == 0)
        return QString::number(m_rows[row].id);
    if (col == 1)
        return m_rows[row].name;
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
        return m_rows[index.row()].id;
    return m_rows[index.row()].name;
}
