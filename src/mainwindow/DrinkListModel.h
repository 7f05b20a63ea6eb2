#pragma once
// The drink list: one query's rows (ID, Name), all fetched when the query
// runs, so the row count is true at once. The grid shows it; the dialogs of
// printing, the shopping list and export read it through IDrinkList.
#include "IDrinkList.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QList>
#include <QVariantList>
#include <utility>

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
    int Rows() const override { return m_rows.count; }
    QString TextMatrix(int row, int col) const override;

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    // A list of every drink holds 100,000 rows. They are kept in groups of
    // kGroupRows, each group with its names together in one block of UTF-8
    // that become text when they are asked for. No block outgrows a group, so
    // filling a long list never copies the rows it has read into ever larger
    // blocks, and each block ends as large as its rows need.
    static constexpr int kGroupShift = 12;
    static constexpr int kGroupRows = 1 << kGroupShift;
    struct Group {
        QList<qint32> ids;
        QList<qsizetype> ends; // where each name ends in names
        QByteArray names;
    };
    struct RowBlock {
        QList<Group> groups;
        int count = 0;
        void swap(RowBlock &o) noexcept
        {
            groups.swap(o.groups);
            std::swap(count, o.count);
        }
    };
    const Group &groupOf(int row) const { return m_rows.groups[row >> kGroupShift]; }
    static int inGroup(int row) { return row & (kGroupRows - 1); }
    RowBlock m_rows;
};
