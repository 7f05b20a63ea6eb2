#pragma once
// The drink list: one query's rows (ID, Name), all fetched when the query
// runs, so the row count is true at once. The grid shows it; the dialogs of
// printing, the shopping list and export read it through IDrinkList.
#include "IDrinkList.h"

#include <QAbstractTableModel>
#include <QByteArray>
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
    int Rows() const override { return static_cast<int>(m_rows.ids.size()); }
    QString TextMatrix(int row, int col) const override;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // A list of every drink holds 100,000 rows: the names stay together in
    // one block of UTF-8 and become text when they are asked for.
    struct RowBlock {
        QList<qint32> ids;
        QList<qsizetype> ends; // where each name ends in names
        QByteArray names;
        void swap(RowBlock &o) noexcept
        {
            ids.swap(o.ids);
            ends.swap(o.ends);
            names.swap(o.names);
        }
    };
    RowBlock m_rows;
};
