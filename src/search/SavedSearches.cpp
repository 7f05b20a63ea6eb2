/*
 * Stores and reads named saved searches in the SavedSearch and SavedSearchDef tables. List and
 * Tokens only read. Save and Delete each change both tables inside one Transaction and commit
 * after the last statement.
 */
#include "SavedSearches.h"

#include "Database.h"

namespace SavedSearches {

QList<Entry> List()
{
    QList<Entry> out;
    // Ordering by rowid gives the order in which rows were inserted.
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT SearchID, SearchName FROM SavedSearch ORDER BY rowid"));
    while (q.next())
        out.append(Entry{q.value(0).toInt(), dbText(q.value(1))});
    return out;
}

QString DefaultName(const QStringList &names)
{
    // Every name with the case-sensitive prefix counts, whatever follows it. For "Saved Search 2",
    // "Saved Searches" and "saved search", the count is 2 and the result is "Saved Search 3".
    int count = 0;
    for (const QString &n : names)
        if (n.startsWith(QLatin1String("Saved Search"), Qt::CaseSensitive))
            ++count;
    return QStringLiteral("Saved Search ") + QString::number(count + 1);
}

qint32 Save(const QString &name, const QStringList &tokens)
{
    Transaction t;
    const qint32 id = static_cast<qint32>(nextKey(QStringLiteral("SavedSearch"), QStringLiteral("SearchID")));
    sqlExec(QStringLiteral("INSERT INTO SavedSearch (SearchID, SearchName) VALUES (?, ?)"), {id, name});
    // Tokens left behind under a reused identifier must not join the new search.
    sqlExec(QStringLiteral("DELETE FROM SavedSearchDef WHERE SearchID = ?"), {id});
    // Tokens are stored with seq 0, 1, 2 and so on, so Tokens can return them in the same order
    // through ORDER BY seq.
    for (int seq = 0; seq < tokens.size(); ++seq)
        sqlExec(QStringLiteral("INSERT INTO SavedSearchDef (SearchID, seq, def) VALUES (?, ?, ?)"),
                {id, seq, tokens[seq]});
    t.commit();
    return id;
}

QStringList Tokens(qint32 searchID)
{
    QStringList out;
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT def FROM SavedSearchDef WHERE SearchID = ? ORDER BY seq"), {searchID});
    while (q.next())
        out << dbText(q.value(0));
    return out;
}

void Delete(qint32 searchID)
{
    Transaction t;
    sqlExec(QStringLiteral("DELETE FROM SavedSearch WHERE SearchID = ?"), {searchID});
    sqlExec(QStringLiteral("DELETE FROM SavedSearchDef WHERE SearchID = ?"), {searchID});
    t.commit();
}

} // namespace SavedSearches
