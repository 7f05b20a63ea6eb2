#pragma once
// The one recipe database, held open for the whole run, and the few ways the
// program touches it: bound-parameter statements, a transaction guard, a
// keyed cursor in place of table recordsets, and the wildcard translation.
#include "ZError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QHash>
#include <QByteArrayView>

struct sqlite3;

namespace Database {

inline constexpr const char *kConnection = "zestora";

// Opens the database file (which must exist) as the one connection and
// checks that it is a recipe database. The file is not changed when the
// check fails. Returns false with a reason for the user.
bool open(const QString &filePath, QString *error);
bool isOpen();
void close(); // tests and shut-down
QSqlDatabase db();
QString filePath();
// The connection's own SQLite handle, for the few bulk paths that drive
// prepared statements directly. Throws DbError when nothing is open.
sqlite3 *sqliteHandle();
// The number SQLite gives the database's contents as this connection sees
// them: it moves whenever another connection commits a change, and never
// for this connection's own writes (ReadThenWrite.h). Throws DbError.
qint64 dataVersion();

} // namespace Database

// Raised when a statement fails; the text names the statement's error.
class DbError : public ZError {
public:
    explicit DbError(const QString &what) : ZError(kObjectErrorBase + 3000, what) {}
};

// Runs one statement with its values bound in order to the "?" place holders.
// Text values are bound as TextUtil::storable makes them. Throws DbError on
// failure. The statement is prepared once per text and reused while no
// query still reads from it (PreparedStatements).
QSqlQuery sqlQuery(const QString &sql, const QVariantList &params = {});
// The same for a statement that changes data: returns the rows affected.
int sqlExec(const QString &sql, const QVariantList &params = {});
// The first column of the first row, or a null QVariant when there is none.
QVariant sqlScalar(const QString &sql, const QVariantList &params = {});
// The rows of one statement read value by value, for the bulk readers (the
// drink list, the export) that would otherwise make a QVariant of every
// value. The statement comes from the same cache as sqlQuery's, and every
// value reads as sqlQuery's query would give it. Throws DbError.
namespace PreparedStatements { struct RowsState; }
class SqlRows {
public:
    explicit SqlRows(const QString &sql, const QVariantList &params = {});
    ~SqlRows();
    SqlRows(const SqlRows &) = delete;
    SqlRows &operator=(const SqlRows &) = delete;

    // The next row; false after the last. Throws DbError.
    bool next();
    QVariant value(int col) const;   // as QSqlQuery::value of sqlQuery
    bool isNull(int col) const;
    qint64 int64(int col) const;     // value(col).toLongLong()
    QString text(int col) const;     // dbText(value(col))
    // text(col) as UTF-8; for a text value the bytes of the row itself,
    // valid until the next call of next().
    QByteArrayView utf8(int col, QByteArray *buffer) const;
    // The rows the statement changed, once next() has run it.
    int changes() const;

private:
    PreparedStatements::RowsState *m_rows;
};

// Highest value of an integer key column plus one (1 for an empty table).
qint64 nextKey(const QString &table, const QString &column);

// Booleans are stored as 0 and 1.
inline int dbBool(bool b) { return b ? 1 : 0; }
inline bool fromDbBool(const QVariant &v) { return !v.isNull() && v.toLongLong() != 0; }
// Text that may be Null reads as "".
inline QString dbText(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }
// Blank text is stored as Null.
inline QVariant textOrNull(const QString &s)
{
    return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
}

// Everything a multi-statement change writes lands together or not at all.
// Guards nest (savepoints); the outermost one owns the transaction, which
// it starts by taking the write lock: another program's write shorter than
// the connection's wait for a lock only delays the change, whether the
// change reads first or not, and a longer one fails the guard's creation
// (DbError) before anything is written. Destroyed without commit(), a
// guard rolls back.
//
// A commit that the database refuses (another program reading the file
// past the wait for its lock, statements of this connection still
// writing) throws DbError and undoes the guard's work: the outermost guard
// then ends the whole transaction, so the connection is back in autocommit
// with no lock held, and nothing written afterwards can join a change that
// was reported as failed. A nested part that cannot be undone on its own
// spoils the whole change: the outermost commit then refuses too.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    // Throws DbError when the change cannot be saved; the guard's work is
    // undone then. A guard already rolled back refuses to commit.
    void commit();
    // Undoes the guard's work; the guard is then finished. Throws DbError
    // when a nested part cannot be undone (the whole change is then spoiled).
    void rollback();

private:
    enum class State { Open, Committed, RolledBack };
    void finish(State s);
    QString m_name;
    bool m_outermost = false;
    State m_state = State::Open;
};

// A table opened on an index: find a row by its key, then read it, edit it,
// or add a new row. Writes go through bound parameters.
class KeyedCursor {
public:
    KeyedCursor(const QString &table, const QStringList &keyColumns);
    KeyedCursor(const QString &table, const QString &keyColumn)
        : KeyedCursor(table, QStringList{keyColumn}) {}

    // Seeks the first row whose key columns equal the values (text keys are
    // compared as the column's collation says, so names are case-blind).
    bool seek(const QVariantList &key);
    bool seek(const QVariant &key) { return seek(QVariantList{key}); }
    bool noMatch() const { return !m_found; }

    QVariant value(const QString &column) const; // column name is case-blind
    void setValue(const QString &column, const QVariant &v);

    void addNew();   // starts a new row with every column Null
    void edit();     // starts changing the row found by seek
    void update();   // writes the new or changed row; throws DbError
    void cancelUpdate();
    qint64 lastInsertRowId() const { return m_lastRowId; }
    const QStringList &columns() const { return m_columns; }

private:
    int columnIndex(const QString &c) const;
    QString m_table;
    QStringList m_keys;
    QStringList m_columns;
    QHash<QString, int> m_index; // lower-case name -> position
    QVariantList m_values;
    QList<bool> m_dirty;
    qint64 m_rowId = -1;
    qint64 m_lastRowId = -1;
    bool m_found = false;
    enum Mode { Browse, Adding, Editing } m_mode = Browse;
};

// User patterns keep the meaning they had in the old engine: "*" any run,
// "?" one character, "#" one digit, "[abc]", "[a-c]" and "[!a]" one of / none
// of. Everything else, "%", "_" and a "^" at the start of a class included,
// is literal; letter case is ignored for every letter, and so is the way an
// accent is written (TextUtil::foldCase). The result is a GLOB pattern for
// "casefold(column) GLOB ?" (see jetLikeSql), bound as a parameter.
QString jetLikeToGlob(const QString &pattern);
// "casefold(<column>) GLOB ?": pair it with jetLikeToGlob(pattern) as the value.
QString jetLikeSql(const QString &column);
// The whole test of a column against a user pattern, its values appended to
// binds. A pattern that starts with plain characters ("ma*") also narrows
// the rows by the column's NOCASE index, so that a search by first letters
// does not read every row.
QString jetLikeMatch(const QString &column, const QString &pattern, QVariantList &binds);

// "<column> equals value" with letter case ignored for every letter (SQLite's
// NOCASE folds A to Z only) and accents alike however they are written
// (TextUtil::foldCase); the stored text is never changed. The column's
// NOCASE index narrows the rows to a few ranges and casefold() decides, so a
// lookup by name stays an index search. Appends the values to bind, in
// order, to binds.
QString caseBlindEquals(const QString &column, const QString &value, QVariantList &binds);
// sqlScalar of a statement whose "%1" is the test caseBlindEquals(column,
// name); the values of any "?" after it follow in others.
QVariant sqlScalarByName(const QString &sql, const QString &column, const QString &name,
                         const QVariantList &others = {});
