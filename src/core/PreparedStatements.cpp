/*
 * Runs SQL through the SQLite C interface directly, giving the values Qt's SQLite driver would
 * give, and reuses prepared statements across runs of the same text. Cache::take hands out an idle
 * statement for the text or prepares a new one; give resets it and keeps it idle, within limits
 * per text and overall, dropping the least recently returned. Two readers hold a statement: run
 * wraps it in a forward-only QSqlResult inside a QSqlQuery, and open, step and close walk rows
 * through a RowsState. Both give the statement back when finished; a new connection or forgetAll
 * finalizes every statement, and those still held are deleted when given back.
 */
#include "PreparedStatements.h"

#include "Database.h"
#include "TextUtil.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

namespace PreparedStatements {

namespace {

// Idle statements kept at most, in all and for one text. Texts with numbers
// written into them (the list views) come and go; the statements a loop
// runs again and again stay among the most recently used.
constexpr int kMaxIdle = 96;
// Nested runs of one text need several copies at once; up to four stay idle per text, and a fifth
// coming back is finalized.
constexpr int kMaxIdlePerText = 4;

// One prepared statement, known to the cache in m_all; lastUse is the cache's clock at its last
// return and decides which idle statement is dropped first.
struct Statement {
    sqlite3_stmt *stmt = nullptr; // null once the connection has closed
    QString sql;
    quint64 lastUse = 0;
};

QString errorText(const QString &why, const QString &sql)
{
    // The first 200 characters of the SQL are enough to recognize the query in a message.
    return QStringLiteral("%1\n(%2)").arg(why.trimmed(), sql.left(200));
}

QString sqliteError(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

class Cache {
public:
    // The statement for sql, idle or newly prepared; it is the caller's
    // until give(). Throws DbError when the text does not prepare.
    Statement *take(sqlite3 *db, const QString &sql)
    {
        // One connection at a time: a different handle finalizes everything prepared on the old
        // one, since a statement belongs to the connection it was prepared on.
        if (db != m_db) {
            forgetAll();
            m_db = db;
        }
        const auto it = m_idle.find(sql);
        if (it != m_idle.end()) {
            // takeLast hands out the copy of this text that came back most recently.
            Statement *s = it->takeLast();
            if (it->isEmpty())
                m_idle.erase(it);
            --m_idleCount;
            return s;
        }
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt *stmt = nullptr;
        const char *tail = nullptr;
        // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be kept and reused; tail
        // points just past the first statement in text.
        if (sqlite3_prepare_v3(db, text.constData(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               &tail)
            != SQLITE_OK) {
            const QString why = sqliteError(db);
            // sqlite3_finalize accepts a null pointer, so this covers whatever the failed prepare
            // left in stmt.
            sqlite3_finalize(stmt);
            throw DbError(errorText(why, sql));
        }
        // Text holding only blanks or comments prepares without error but yields no statement.
        if (!stmt)
            throw DbError(errorText(QStringLiteral("No query"), sql));
        // Anything but blanks after the first statement would never run, so such text is refused
        // as a whole.
        if (tail && !QByteArray(tail).trimmed().isEmpty()) {
            sqlite3_finalize(stmt);
            throw DbError(errorText(QStringLiteral("Unable to execute multiple statements at a time"), sql));
        }
        // Counts fresh preparations only, so preparedCount shows how often the idle lists had no
        // copy of a text.
        ++m_prepared;
        auto *s = new Statement;
        s->stmt = stmt;
        s->sql = sql;
        // m_all holds every statement of the current connection, idle or held; give uses it to
        // tell a live statement from one finalized by forgetAll.
        m_all.insert(s);
        return s;
    }

    // Back from a query that is done with it: reset, its values unbound,
    // and idle for the next run of its text.
    void give(Statement *s)
    {
        // A statement missing from m_all was finalized by forgetAll while a query held it; only
        // the record is left to delete.
        if (!m_all.contains(s)) {
            delete s; // its connection has closed meanwhile
            return;
        }
        // After reset and clear_bindings the next take starts at the first row with every
        // parameter Null, so no binding refers to the holder's text buffers once they are gone.
        sqlite3_reset(s->stmt);
        sqlite3_clear_bindings(s->stmt);
        QList<Statement *> &same = m_idle[s->sql];
        if (same.size() >= kMaxIdlePerText) {
            drop(s);
            return;
        }
        // m_clock only grows, so lastUse orders statements by return; the list order matches it.
        s->lastUse = ++m_clock;
        same.append(s);
        ++m_idleCount;
        // Each give adds one idle statement, so once the total has reached kMaxIdle this drops
        // exactly one.
        while (m_idleCount > kMaxIdle)
            dropOldestIdle();
    }

    void forgetAll()
    {
        // Held statements are finalized too and keep a null stmt, which every reader checks before
        // stepping.
        for (Statement *s : std::as_const(m_all)) {
            sqlite3_finalize(s->stmt);
            s->stmt = nullptr;
        }
        for (const QList<Statement *> &list : std::as_const(m_idle))
            qDeleteAll(list);
        // Statements still held by a query are deleted when it lets go.
        m_all.clear();
        m_idle.clear();
        m_idleCount = 0;
        m_db = nullptr;
    }

    quint64 prepared() const { return m_prepared; }
    int idle() const { return m_idleCount; }

private:
    void drop(Statement *s)
    {
        m_all.remove(s);
        sqlite3_finalize(s->stmt);
        delete s;
    }

    // Compares only the first of each list, the oldest of its text, so the scan takes one step per
    // text: with lists A [3, 9] and B [5], A's statement 3 is dropped.
    void dropOldestIdle()
    {
        auto oldest = m_idle.end();
        for (auto it = m_idle.begin(); it != m_idle.end(); ++it)
            if (oldest == m_idle.end() || it->first()->lastUse < oldest->first()->lastUse)
                oldest = it;
        if (oldest == m_idle.end())
            return;
        // Each list is in the order its statements came back: oldest first.
        drop(oldest->takeFirst());
        if (oldest->isEmpty())
            m_idle.erase(oldest);
        --m_idleCount;
    }

    sqlite3 *m_db = nullptr;
    // Idle statements by SQL text, each list in order of return; an entry is erased when its list
    // empties, so no list here is empty.
    QHash<QString, QList<Statement *>> m_idle;
    QSet<Statement *> m_all;
    // The sum of the idle list sizes, kept alongside so the limit check needs no walk over the
    // lists.
    int m_idleCount = 0;
    quint64 m_clock = 0;
    quint64 m_prepared = 0;
};

Cache &cache()
{
    // One cache shared by every query and row reader, created on first use.
    static Cache c;
    return c;
}

// A Null value, by the rules of Qt's SQLite driver: an empty variant, a
// null text or byte array, an invalid date or time.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    // A null QString is Null, while an empty but non-null one is bound as empty text.
    case QMetaType::QString: return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime *>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate *>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime *>(v.constData())->isValid();
    default: return false;
    }
}

// A value as Qt's SQLite driver reads it: integers as qlonglong, reals as
// double (or as the precision policy says), Null as a null QString, text as
// QString, blobs as QByteArray.
QVariant columnValue(sqlite3_stmt *st, int i, QSql::NumericalPrecisionPolicy policy)
{
    // The storage class of this row's value decides the type, not the declared column type. The
    // low-precision policies truncate reals: 2.7 under LowPrecisionInt32 gives 2.
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT:
        switch (policy) {
        case QSql::LowPrecisionInt32: return QVariant(sqlite3_column_int(st, i));
        case QSql::LowPrecisionInt64: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
        default: return QVariant(sqlite3_column_double(st, i));
        }
    // Null comes back typed as QString, so isNull() is true while the type matches a text column,
    // as the driver gives it.
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    // Reached for SQLITE_TEXT.
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(st, i)));
    }
    }
}

// SQLITE_STATIC makes SQLite use the bytes without copying, so they stay in texts until reset;
// growing the list moves QByteArray handles, not their data.
int bindText(sqlite3_stmt *st, int pos, const QString &text, QList<QByteArray> &texts)
{
    texts.append(text.toUtf8());
    const QByteArray &utf8 = texts.constLast();
    return sqlite3_bind_text(st, pos, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
}

// Binds a value as Qt's SQLite driver does; the texts bound stay in texts
// until the statement is reset.
int bindValue(sqlite3_stmt *st, int pos, const QVariant &v, QList<QByteArray> &texts)
{
    if (isNullValue(v))
        return sqlite3_bind_null(st, pos);
    switch (v.typeId()) {
    // SQLITE_TRANSIENT makes SQLite copy the blob at once, so the variant's buffer need not
    // outlive the call.
    case QMetaType::QByteArray: {
        const auto *b = static_cast<const QByteArray *>(v.constData());
        return sqlite3_bind_blob(st, pos, b->constData(), static_cast<int>(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    // A bool binds as 0 or 1.
    case QMetaType::Bool: return sqlite3_bind_int(st, pos, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(st, pos, v.toDouble());
    // An unsigned int goes through 64 bits so values above the signed 32-bit range keep their
    // magnitude.
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(st, pos, v.toLongLong());
    // Date-times bind as ISO text with milliseconds; a QDate falls to the default branch and its
    // toString text.
    case QMetaType::QDateTime: return bindText(st, pos, v.toDateTime().toString(Qt::ISODateWithMs), texts);
    case QMetaType::QTime: return bindText(st, pos, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), texts);
    case QMetaType::QString:
        // NULs and lone surrogates would not come back as they went in.
        return bindText(st, pos, TextUtil::storable(*static_cast<const QString *>(v.constData())), texts);
    default: return bindText(st, pos, v.toString(), texts);
    }
}

bool bindAll(sqlite3 *db, sqlite3_stmt *st, const QVariantList &params, QList<QByteArray> &texts, QString *why)
{
    // Placeholders and values must match in number, too few or too many, before anything is bound;
    // why is written without a null check, so callers always pass one.
    if (sqlite3_bind_parameter_count(st) != params.size()) {
        *why = QStringLiteral("Parameter count mismatch");
        return false;
    }
    texts.reserve(params.size());
    for (int i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so value i goes to placeholder i + 1.
        if (bindValue(st, i + 1, params[i], texts) != SQLITE_OK) {
            *why = sqliteError(db);
            return false;
        }
    }
    return true;
}

// Maps a declared type, compared whole in lower case, to the type QSqlRecord reports:
// "numeric(10,2)" gives double, while "varchar(20)", an unlisted type or no declaration (an
// expression column) gives QString.
QMetaType columnType(const char *declared)
{
    const QByteArray t = QByteArray(declared ? declared : "").toLower();
    if (t == "integer" || t == "int")
        return QMetaType::fromType<qlonglong>();
    if (t == "double" || t == "float" || t == "real" || t.startsWith("numeric"))
        return QMetaType::fromType<double>();
    if (t == "blob")
        return QMetaType::fromType<QByteArray>();
    if (t == "boolean" || t == "bool")
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

// One run of a statement of the cache, read through a QSqlQuery. The
// statement goes back to the cache when the last copy of that query is gone.
class Result final : public QSqlResult {
public:
    // Forward only, since rows are stepped out of SQLite and never kept; the statement's text is
    // recorded as the query's text.
    Result(const QSqlDriver *driver, sqlite3 *db, Statement *s) : QSqlResult(driver), m_db(db), m_s(s)
    {
        QSqlResult::setForwardOnly(true);
        QSqlResult::setQuery(s->sql);
    }
    ~Result() override { release(); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;

    // Binds the values and runs the statement up to its first row. False
    // with the database's reason on failure.
    bool start(const QVariantList &params, QString *why)
    {
        sqlite3_stmt *st = m_s->stmt;
        if (!bindAll(m_db, st, params, m_texts, why))
            return false;
        // Stepping here runs a statement with no rows, such as an INSERT, at once, so its changes
        // and row id are known before the query is handed out.
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            // The row reached is held back; the first fetchNext only moves the position to 0.
            m_pending = true;
        } else if (rc == SQLITE_DONE) {
            m_done = true;
        } else {
            *why = sqliteError(m_db);
            // Reset after a failed step leaves the statement ready to go back to the cache.
            sqlite3_reset(st);
            return false;
        }
        m_changes = sqlite3_changes(m_db);
        // This is the connection's last insert, read after the first step, so a statement that
        // inserted nothing reports the id of an earlier insert, if any.
        m_rowId = sqlite3_last_insert_rowid(m_db);
        // A finished statement is reset at once, releasing its hold on the database while the
        // QSqlQuery may live on.
        if (m_done)
            sqlite3_reset(st);
        // A select is any statement with result columns, so a SELECT that finds no rows still
        // counts as one.
        setSelect(sqlite3_column_count(st) > 0);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
        return true;
    }

protected:
    QVariant data(int i) override
    {
        sqlite3_stmt *st = current();
        if (!st || i < 0 || i >= sqlite3_column_count(st))
            return QVariant();
        return columnValue(st, i, numericalPrecisionPolicy());
    }

    bool isNull(int i) override
    {
        sqlite3_stmt *st = current();
        return !st || i < 0 || i >= sqlite3_column_count(st) || sqlite3_column_type(st, i) == SQLITE_NULL;
    }

    // A query handed out runs its one statement; it takes no other text.
    bool reset(const QString &) override { return refuse(); }
    bool prepare(const QString &) override { return refuse(); }
    bool exec() override { return refuse(); }

    // Only forward: a row before the current one is unreachable, and fetching row 3 from row 0
    // steps three times.
    bool fetch(int i) override
    {
        if (i < 0 || i < at())
            return false;
        while (at() < i)
            if (!fetchNext())
                return false;
        return true;
    }

    bool fetchNext() override
    {
        if (m_done || !m_s || !m_s->stmt)
            return false;
        if (m_pending) {
            m_pending = false;
            setAt(0);
            return true;
        }
        const int rc = sqlite3_step(m_s->stmt);
        if (rc == SQLITE_ROW) {
            setAt(at() + 1);
            return true;
        }
        // A step error becomes the query's last error; either way the statement is reset and the
        // result stays at its end.
        if (rc != SQLITE_DONE)
            setLastError(QSqlError(QStringLiteral("Unable to fetch row"), sqliteError(m_db),
                                   QSqlError::ConnectionError, QString::number(rc)));
        m_done = true;
        sqlite3_reset(m_s->stmt);
        return false;
    }

    bool fetchPrevious() override { return false; }

    // Row 0 is reachable only from before the first row; at row 0 it is already there, and past it
    // the row is gone.
    bool fetchFirst() override
    {
        if (at() == QSql::BeforeFirstRow)
            return fetchNext();
        return at() == 0;
    }

    bool fetchLast() override
    {
        // Forward only: the last row is gone once the end is seen.
        while (fetchNext()) {
        }
        return false;
    }

    // -1: the number of rows is unknown without stepping through them.
    int size() override { return -1; }
    int numRowsAffected() override { return m_changes; }

    QVariant lastInsertId() const override
    {
        // A row id of 0 reads as no id; sqlite3_last_insert_rowid gives 0 when the connection has
        // inserted no row.
        return isActive() && m_rowId != 0 ? QVariant(static_cast<qlonglong>(m_rowId)) : QVariant();
    }

    QSqlRecord record() const override
    {
        if (!isActive() || !isSelect() || !m_s || !m_s->stmt)
            return QSqlRecord();
        // Built on first call and kept in the mutable m_record, as column names and declared types
        // do not change between rows.
        if (m_record.isEmpty()) {
            sqlite3_stmt *st = m_s->stmt;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                m_record.append(QSqlField(QString::fromUtf8(sqlite3_column_name(st, i)),
                                          columnType(sqlite3_column_decltype(st, i))));
        }
        return m_record;
    }

    // The caller is done reading but keeps the query: reset ends the read now, while the statement
    // stays held until the Result is destroyed.
    void detachFromResultSet() override
    {
        m_pending = false;
        m_done = true;
        if (m_s && m_s->stmt)
            sqlite3_reset(m_s->stmt);
    }

private:
    // The statement while it stands on a row.
    sqlite3_stmt *current() const
    {
        return (m_s && m_s->stmt && !m_done && !m_pending && at() >= 0) ? m_s->stmt : nullptr;
    }

    bool refuse()
    {
        setLastError(QSqlError(QStringLiteral("This query runs one statement only"), QString(),
                               QSqlError::StatementError));
        return false;
    }

    void release()
    {
        // m_s is cleared before give, so a second call does nothing and the statement goes back
        // once.
        if (!m_s)
            return;
        Statement *s = m_s;
        m_s = nullptr;
        cache().give(s);
    }

    sqlite3 *m_db;
    Statement *m_s;
    // The texts bound to the statement, kept until it is reset.
    QList<QByteArray> m_texts;
    bool m_pending = false; // the first row, stepped by start(), not yet fetched
    bool m_done = false;
    int m_changes = 0;
    qint64 m_rowId = 0;
    mutable QSqlRecord m_record;
};

} // namespace

// ---------------------------------------------------------------- SqlRows

struct RowsState {
    // One row walk from open to close; onRow is true only between a step that reached a row and
    // the next step.
    sqlite3 *db = nullptr;
    Statement *s = nullptr;
    QList<QByteArray> texts;
    QSql::NumericalPrecisionPolicy policy = QSql::LowPrecisionDouble;
    bool onRow = false;
    bool done = false;
};

// Unlike run, nothing is stepped here; the first step() reaches the first row. When binding fails,
// close gives the statement back before DbError is thrown.
RowsState *open(sqlite3 *db, const QSqlDriver *driver, const QString &sql, const QVariantList &params)
{
    Statement *s = cache().take(db, sql);
    auto *r = new RowsState;
    r->db = db;
    r->s = s;
    // Without a driver, reals read as doubles.
    if (driver)
        r->policy = driver->numericalPrecisionPolicy();
    QString why;
    if (!bindAll(db, r->s->stmt, params, r->texts, &why)) {
        close(r);
        throw DbError(errorText(why, sql));
    }
    return r;
}

bool step(RowsState *r)
{
    // Cleared first so that after the end, or an error, no column reads a row.
    r->onRow = false;
    // A null stmt means forgetAll finalized the statement while this walk held it.
    if (r->done || !r->s->stmt)
        return false;
    const int rc = sqlite3_step(r->s->stmt);
    if (rc == SQLITE_ROW)
        return r->onRow = true;
    r->done = true;
    if (rc != SQLITE_DONE) {
        const QString why = sqliteError(r->db);
        sqlite3_reset(r->s->stmt);
        throw DbError(errorText(why, r->s->sql));
    }
    sqlite3_reset(r->s->stmt);
    return false;
}

// Accepts null; each RowsState from open reaches close once, which gives its statement back and
// deletes the state.
void close(RowsState *r)
{
    if (!r)
        return;
    cache().give(r->s);
    delete r;
}

sqlite3_stmt *rowOf(const RowsState *r, int col)
{
    if (!r->onRow || !r->s->stmt || col < 0 || col >= sqlite3_column_count(r->s->stmt))
        return nullptr;
    return r->s->stmt;
}

QVariant value(const RowsState *r, int col)
{
    sqlite3_stmt *st = rowOf(r, col);
    return st ? columnValue(st, col, r->policy) : QVariant();
}

bool isNull(const RowsState *r, int col)
{
    sqlite3_stmt *st = rowOf(r, col);
    return !st || sqlite3_column_type(st, col) == SQLITE_NULL;
}

// Integers are read directly; any other class converts through columnValue and QVariant, and Null
// gives 0.
qint64 int64(const RowsState *r, int col)
{
    sqlite3_stmt *st = rowOf(r, col);
    if (st && sqlite3_column_type(st, col) == SQLITE_INTEGER)
        return sqlite3_column_int64(st, col);
    return value(r, col).toLongLong();
}

QString text(const RowsState *r, int col)
{
    sqlite3_stmt *st = rowOf(r, col);
    if (!st)
        return QString();
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    case SQLITE_NULL: return QString();
    default: return columnValue(st, col, r->policy).toString();
    }
}

// For text the view points into SQLite's own buffer, valid only until the next step or reset;
// other classes are converted into buffer, which must then be given, and the view points there.
QByteArrayView utf8(const RowsState *r, int col, QByteArray *buffer)
{
    sqlite3_stmt *st = rowOf(r, col);
    if (st && sqlite3_column_type(st, col) == SQLITE_TEXT)
        return QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(st, col)),
                              sqlite3_column_bytes(st, col));
    *buffer = text(r, col).toUtf8();
    return QByteArrayView(*buffer);
}

// The count for the most recent statement completed on the connection, not only this one.
int changes(const RowsState *r) { return sqlite3_changes(r->db); }

// The returned QSqlQuery owns the Result; when starting fails the Result is deleted here, which
// gives its statement back to the cache before the throw.
QSqlQuery run(sqlite3 *db, const QSqlDriver *driver, const QString &sql, const QVariantList &params)
{
    Statement *s = cache().take(db, sql);
    auto *r = new Result(driver, db, s);
    QString why;
    if (!r->start(params, &why)) {
        delete r;
        throw DbError(errorText(why, sql));
    }
    return QSqlQuery(r);
}

void forgetAll() { cache().forgetAll(); }

quint64 preparedCount() { return cache().prepared(); }

int idleCount() { return cache().idle(); }

int idleLimit() { return kMaxIdle; }

} // namespace PreparedStatements
