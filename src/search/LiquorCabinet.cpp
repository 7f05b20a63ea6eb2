#include "LiquorCabinet.h"

#include "Database.h"

#include <QSqlError>
#include <algorithm>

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

} // namespace

bool FindMatches(QList<qint32> selectedIDs, const Progress &progress)
{
    std::sort(selectedIDs.begin(), selectedIDs.end());
    auto isSelected = [&](qint32 id) { return std::binary_search(selectedIDs.cbegin(), selectedIDs.cend(), id); };

    Transaction t;
    sqlExec(QStringLiteral("UPDATE Ingredients SET Selected = 0 WHERE Selected <> 0"));
    {
        Repeated select(QStringLiteral("UPDATE Ingredients SET Selected = 1 WHERE ID = ?"));
        for (qint32 id : std::as_const(selectedIDs))
            select.exec(id);
    }
    sqlExec(QStringLiteral("UPDATE Drinks SET LiqCab = 0 WHERE LiqCab <> 0"));

    const int total = sqlScalar(QStringLiteral("SELECT count(*) FROM Drinks")).toInt();
    // The lines of every drink, drink by drink; one pass, no query per drink.
    QSqlQuery lines = sqlQuery(QStringLiteral("SELECT DrinkID, IngID FROM DrinkRel ORDER BY DrinkID"));
    Repeated mark(QStringLiteral("UPDATE Drinks SET LiqCab = 1 WHERE ID = ?"));
    int n = 1;
    bool more = lines.next();
    while (more) {
        if (progress && !progress(n, total))
            return false; // the guard rolls everything back
        const qint64 drink = lines.value(0).toLongLong();
        bool makeable = true;
        do {
            if (makeable && !isSelected(lines.value(1).toInt()))
                makeable = false;
            more = lines.next();
        } while (more && lines.value(0).toLongLong() == drink);
        ++n;
        // Drinks without a Drinks row are simply not found.
        if (makeable)
            mark.exec(drink);
    }
    lines.finish();
    t.commit();
    return true;
}

} // namespace LiquorCabinet
