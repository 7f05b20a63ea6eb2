#include "LiquorCabinet.h"

#include "Database.h"
#include "ReadThenWrite.h"

#include <QSqlError>
#include <algorithm>
#include <optional>

namespace LiquorCabinet {

namespace {

// One statement prepared once and run for many rows.
class Repeated {
public:
    explicit Repeated(const QString &sql) : m_q(Database::db()), m_sql(sql)
    {
        if (!m_q.prepare(sql))
            fail();
    }
    void exec(const QVariant &v)
    {
        m_q.bindValue(0, v);
        if (!m_q.exec())
            fail();
    }

private:
    [[noreturn]] void fail()
    {
        throw DbError(QStringLiteral("%1\n(%2)").arg(m_q.lastError().text().trimmed(), m_sql));
    }
    QSqlQuery m_q;
    QString m_sql;
};

// The drinks (by identifier, ascending) that have ingredient lines and whose
// every line is on hand: one pass over the lines, no query per drink.
// None when progress stops the pass.
std::optional<QList<qint64>> makeableDrinks(const std::function<bool(qint64)> &isSelected, const Progress &progress)
{
    const int total = sqlScalar(QStringLiteral("SELECT count(*) FROM Drinks")).toInt();
    QSqlQuery lines = sqlQuery(QStringLiteral("SELECT DrinkID, IngID FROM DrinkRel ORDER BY DrinkID"));
    QList<qint64> found;
    int n = 1;
    bool more = lines.next();
    while (more) {
        if (progress && !progress(n, total))
            return std::nullopt;
        const qint64 drink = lines.value(0).toLongLong();
        bool makeable = true;
        do {
            if (makeable && !isSelected(lines.value(1).toLongLong()))
                makeable = false;
            more = lines.next();
        } while (more && lines.value(0).toLongLong() == drink);
        ++n;
        if (makeable)
            found << drink;
    }
    return found;
}

// Whether every row of the table holds what a run would write to its flag
// column: 1 where wanted, and 0 or Null elsewhere.
bool flagsAre(const QString &table, const QString &flag, const std::function<bool(qint64)> &wanted)
{
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT ID, %1 IS 1, %1 <> 0 FROM %2").arg(flag, table));
    while (q.next())
        if (wanted(q.value(0).toLongLong()) ? !fromDbBool(q.value(1)) : fromDbBool(q.value(2)))
            return false;
    return true;
}

} // namespace

bool FindMatches(QList<qint32> selectedIDs, const Progress &progress)
{
    std::sort(selectedIDs.begin(), selectedIDs.end());
    auto isSelected = [&](qint64 id) { return std::binary_search(selectedIDs.cbegin(), selectedIDs.cend(), id); };

    // The search only reads, outside any transaction, and the flags are
    // written only when they change: a search that finds what is stored
    // already takes no write lock, however long another program writes.
    // The flags written are those of the recipes as they are inside the
    // change, whatever another program wrote while the search waited.
    bool stopped = false;
    const auto search = [&]() -> std::optional<QList<qint64>> {
        std::optional<QList<qint64>> found = makeableDrinks(isSelected, progress);
        stopped = !found;
        if (!found)
            return std::nullopt;
        auto isMakeable = [&](qint64 id) { return std::binary_search(found->cbegin(), found->cend(), id); };
        if (flagsAre(QStringLiteral("Ingredients"), QStringLiteral("Selected"), isSelected)
            && flagsAre(QStringLiteral("Drinks"), QStringLiteral("LiqCab"), isMakeable))
            return std::nullopt;
        return found;
    };
    Database::readThenWrite(search, [&](const std::optional<QList<qint64>> &found) {
        sqlExec(QStringLiteral("UPDATE Ingredients SET Selected = 0 WHERE Selected <> 0"));
        {
            Repeated select(QStringLiteral("UPDATE Ingredients SET Selected = 1 WHERE ID = ?"));
            for (qint32 id : std::as_const(selectedIDs))
                select.exec(id);
        }
        sqlExec(QStringLiteral("UPDATE Drinks SET LiqCab = 0 WHERE LiqCab <> 0"));
        {
            // Drinks without a Drinks row are simply not found.
            Repeated mark(QStringLiteral("UPDATE Drinks SET LiqCab = 1 WHERE ID = ?"));
            for (const qint64 drink : std::as_const(*found))
                mark.exec(drink);
        }
    });
    return !stopped;
}

} // namespace LiquorCabinet
