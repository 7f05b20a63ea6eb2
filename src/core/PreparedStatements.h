#pragma once
// Statements that run again and again are prepared once: sqlQuery hands each
// text to this cache, which keeps the prepared SQLite statements of the
// connection by their text and reuses an idle one. A statement is idle again
// only once every QSqlQuery that reads its rows is gone (or finished), so a
// caller that still walks a result while the same text runs again (nested
// use) gets a statement of its own.
//
// The queries handed out read and bind values as Qt's SQLite driver does
// (integers as qlonglong, reals as double, Null as a null QString, text as
// QString), so callers see no difference.
#include <QSqlQuery>
#include <QByteArrayView>
#include <QString>
#include <QVariantList>

struct sqlite3;
class QSqlDriver;

namespace PreparedStatements {

// Runs the statement with the values bound in order to its place holders
// and returns it positioned before its first row. Text values are bound as
// TextUtil::storable makes them. Throws DbError.
QSqlQuery run(sqlite3 *db, const QSqlDriver *driver, const QString &sql, const QVariantList &params);

// The state behind SqlRows (Database.h): a statement of the cache, bound.
struct RowsState;
RowsState *open(sqlite3 *db, const QSqlDriver *driver, const QString &sql, const QVariantList &params);
bool step(RowsState *r); // throws DbError
void close(RowsState *r);
QVariant value(const RowsState *r, int col);
bool isNull(const RowsState *r, int col);
qint64 int64(const RowsState *r, int col);
QString text(const RowsState *r, int col);
QByteArrayView utf8(const RowsState *r, int col, QByteArray *buffer);
int changes(const RowsState *r);

// Finalizes every statement of the connection, idle or still held by a
// query (such a query then reads no more rows). Called before the
// connection closes.
void forgetAll();

// How many statements have been prepared since the program started, and
// how many wait idle now (for tests and benchmarks).
quint64 preparedCount();
int idleCount();
// The most idle statements kept: beyond it the least recently used one is
// finalized.
int idleLimit();

} // namespace PreparedStatements
