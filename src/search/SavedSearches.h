#pragma once
// Named advanced searches: SavedSearch holds the names, SavedSearchDef the
// condition rows as a flat list of text tokens in seq order (row 1: field,
// comparison, value; each later row: conjunction, field, comparison, value).
#include <QList>
#include <QString>
#include <QStringList>

namespace SavedSearches {

struct Entry {
    qint32 SearchID = 0;
    QString SearchName;
};

// Every saved search in the table's order.
QList<Entry> List();

// The name offered for a new saved search: "Saved Search " and one more than
// the number of names that begin with "Saved Search" (letter case counting).
QString DefaultName(const QStringList &names);

// Stores a new saved search under the next free identifier (highest + 1)
// with its tokens, all in one transaction, and returns the identifier. Names
// need not be unique.
qint32 Save(const QString &name, const QStringList &tokens);

// The tokens of a saved search in seq order (none for an unknown one).
QStringList Tokens(qint32 searchID);

// Removes the saved search and its tokens in one transaction.
void Delete(qint32 searchID);

} // namespace SavedSearches
