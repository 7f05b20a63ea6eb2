#pragma once
// The drink list: one query's rows (ID, Name), all fetched when the query
// runs, so the row count is true at once. The grid shows it; the dialogs of
// printing, the shopping list and export read it through IDrinkList.
#include "IDrinkList.h"

#include <QAbstractTableModel>
#include <QList>
#include <QVariantList>

class DrinkListModel : public QAbstractTableModel, public IDrinkList {
    Q_OBJECT
public:
    explicit DrinkListModel(QObject *parent = nullptr);

    // Replaces the rows with those of the statement (columns ID, Name).
    // Throws DbError; the rows stay as they were then.
    void load(const QString &sql, const QVariantList &params = {});

    qint32 drinkId(int row) const;
    QString drinkName(int row) const;

    // IDrinkList
    int Rows() const override { return static_cast<int>(m_rows.size()); }
    QString TextMatrix(int row, int col) const override;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<DrinkListRow> m_rows;
};
