#include "Database.h"
#include "PreparedStatements.h"
#include "TextUtil.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <cstring>
#include <sqlite3.h>

namespace {
// The database's own words for an error, else Qt's.
QString sqlErrorText(const QSqlError &e)
{
    QString t = e.databaseText();
    if (t.isEmpty())
        t = e.text();
    return t.trimmed();
}
} // namespace

namespace Database {

namespace {

// casefold(text): the text with letter case folded for every letter and its
// accents composed, the same fold as TextUtil::foldCase. Names are mostly
// ASCII, which is already composed and is folded here without a round trip
// through UTF-16.
void casefoldFunction(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto *text = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    bool ascii = true;
    for (int i = 0; i < n && ascii; ++i)
        ascii = text[i] < 0x80;
    if (ascii) {
        auto *out = static_cast<unsigned char *>(sqlite3_malloc(n + 1));
        if (!out) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        for (int i = 0; i < n; ++i) {
            const unsigned char c = text[i];
            out[i] = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
        }
        out[n] = 0;
        sqlite3_result_text(ctx, reinterpret_cast<const char *>(out), n, sqlite3_free);
        return;
    }
    const QByteArray folded =
        TextUtil::foldCase(QString::fromUtf8(reinterpret_cast<const char *>(text), n)).toUtf8();
    sqlite3_result_text(ctx, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

bool registerFunctions()
{
    sqlite3 *h = nullptr;
    try {
        h = sqliteHandle();
    } catch (const DbError &) {
        return false;
    }
    return sqlite3_create_function_v2(h, "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, casefoldFunction, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

QString &openPath()
{
    static QString p;
    return p;
}

// Every SQLite database file begins with these bytes.
const QByteArray kHeader("SQLite format 3\0", 16);

// The open connection's SQLite handle and Qt driver, for the statements
// that sqlQuery runs; null while nothing is open.
sqlite3 *g_handle = nullptr;
const QSqlDriver *g_driver = nullptr;
} // namespace

bool open(const QString &filePath, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("The recipe database %1 could not be opened.\n\n%2").arg(filePath, why);
        close();
        return false;
    };
    close();
    const QFileInfo fi(filePath);
    if (!fi.exists())
        return fail(QStringLiteral("The file does not exist."));
    if (!fi.isFile())
        return fail(QStringLiteral("It is not a file."));
    {
        // A read tells what the permission bits do not (an administrator
        // reads past them, access lists refuse despite them), and a file
        // without the database header never reaches the engine at all.
        QFile f(filePath);
        if (!f.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("The file cannot be read (%1).").arg(f.errorString()));
        const QByteArray head = f.read(kHeader.size());
        if (f.error() != QFileDevice::NoError)
            return fail(QStringLiteral("The file cannot be read (%1).").arg(f.errorString()));
        // An empty file would be taken as a new, empty database and written to.
        if (head.isEmpty())
            return fail(QStringLiteral("The file is empty; it is not a recipe database."));
        if (head != kHeader)
            return fail(QStringLiteral("The file is not a database."));
    }

    // The connection is checked inside a scope of its own: no handle or
    // query of it may outlive the check when a refusal closes it again.
    const QString why = [&]() -> QString {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(kConnection));
        db.setDatabaseName(filePath);
        // Wait a little for another program's lock before giving up.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
        if (!db.open())
            return sqlErrorText(db.lastError());

        // Read before anything writes: a file that is not a database, or a
        // database without our tables, is refused untouched.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                   "('Drinks','DrinkRel','DrinkTypeRel','DrinkTypes','Ingredients')"))) {
            const QString e = sqlErrorText(q.lastError());
            return e.contains(QLatin1String("not a database"), Qt::CaseInsensitive)
                       ? QStringLiteral("The file is not a database (%1).").arg(e)
                       : e;
        }
        if (!q.next() || q.value(0).toInt() != 5)
            return QStringLiteral("The file is a database, but not a recipe database: its drink tables are missing.");
        q.finish();
        // A quick read of a drink row also tells a locked or damaged file.
        if (!q.exec(QStringLiteral("SELECT ID FROM Drinks LIMIT 1")))
            return sqlErrorText(q.lastError());
        q.finish();
        q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // Savepoints of long imports spill to temporary files otherwise.
        q.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        return QString();
    }();
    if (!why.isEmpty())
        return fail(why);
    openPath() = fi.absoluteFilePath();
    if (!registerFunctions())
        return fail(QStringLiteral("The database's text functions could not be set up."));
    g_handle = sqliteHandle();
    g_driver = db().driver();
    return true;
}

bool isOpen()
{
    return QSqlDatabase::contains(QLatin1String(kConnection))
           && QSqlDatabase::database(QLatin1String(kConnection), false).isOpen();
}

void close()
{
    // Prepared statements would keep the connection from closing.
    PreparedStatements::forgetAll();
    g_handle = nullptr;
    g_driver = nullptr;
    if (QSqlDatabase::contains(QLatin1String(kConnection))) {
        {
            QSqlDatabase db = QSqlDatabase::database(QLatin1String(kConnection), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kConnection));
    }
    openPath().clear();
}

QSqlDatabase db()
{
    return QSqlDatabase::database(QLatin1String(kConnection), false);
}

QString filePath() { return openPath(); }

sqlite3 *sqliteHandle()
{
    const QSqlDatabase d = db();
    const QVariant h = d.isValid() && d.driver() ? d.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        throw DbError(QStringLiteral("The recipe database is not open."));
    sqlite3 *handle = *static_cast<sqlite3 *const *>(h.constData());
    if (!handle)
        throw DbError(QStringLiteral("The recipe database is not open."));
    return handle;
}

} // namespace Database

QSqlQuery sqlQuery(const QString &sql, const QVariantList &params)
{
    if (!Database::g_handle)
        throw DbError(QStringLiteral("The recipe database is not open.\n(%1)").arg(sql.left(200)));
    return PreparedStatements::run(Database::g_handle, Database::g_driver, sql, params);
}

SqlRows::SqlRows(const QString &sql, const QVariantList &params)
{
    if (!Database::g_handle)
        throw DbError(QStringLiteral("The recipe database is not open.\n(%1)").arg(sql.left(200)));
    m_rows = PreparedStatements::open(Database::g_handle, Database::g_driver, sql, params);
}

SqlRows::~SqlRows() { PreparedStatements::close(m_rows); }
bool SqlRows::next() { return PreparedStatements::step(m_rows); }
QVariant SqlRows::value(int col) const { return PreparedStatements::value(m_rows, col); }
bool SqlRows::isNull(int col) const { return PreparedStatements::isNull(m_rows, col); }
qint64 SqlRows::int64(int col) const { return PreparedStatements::int64(m_rows, col); }
QString SqlRows::text(int col) const { return PreparedStatements::text(m_rows, col); }
QByteArrayView SqlRows::utf8(int col, QByteArray *buffer) const { return PreparedStatements::utf8(m_rows, col, buffer); }

int SqlRows::changes() const { return PreparedStatements::changes(m_rows); }

// Both read at most one row, value by value: no query object is needed.
int sqlExec(const QString &sql, const QVariantList &params)
{
    SqlRows q(sql, params);
    q.next();
    return q.changes();
}

QVariant sqlScalar(const QString &sql, const QVariantList &params)
{
    SqlRows q(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::dataVersion()
{
    return sqlScalar(QStringLiteral("PRAGMA data_version")).toLongLong();
}

qint64 nextKey(const QString &table, const QString &column)
{
    // Table and column names come from the program, never from the user.
    return sqlScalar(QStringLiteral("SELECT IFNULL(MAX(%1), 0) + 1 FROM %2").arg(column, table)).toLongLong();
}

// ---------------------------------------------------------------- Transaction

namespace {
// Guards open now. Guards nest, so a savepoint is named by its depth: the
// same few texts come back and their statements are prepared once.
int g_openGuards = 0;
// Set when a nested part could not be undone on its own: the transaction
// holds work that no guard can take back any more, so it may only end in a
// rollback. The reason is kept for the message.
bool g_spoiled = false;
QString g_spoiledWhy;

bool inTransaction()
{
    if (!Database::g_handle)
        throw DbError(QStringLiteral("The recipe database is not open."));
    return sqlite3_get_autocommit(Database::g_handle) == 0;
}
} // namespace

Transaction::Transaction()
{
    // The outermost guard owns the transaction and starts it as a writer.
    // Started as a reader, a change that reads before it writes would have
    // to turn its read lock into a write lock later, and SQLite refuses
    // that at once while another program writes (waiting could deadlock):
    // another program's brief write would fail the change instead of
    // delaying it. Taking the write lock first waits for it as any lock.
    // Nested guards are savepoints inside that transaction.
    m_outermost = !inTransaction();
    if (m_outermost) {
        sqlExec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        m_name = QStringLiteral("zt%1").arg(g_openGuards + 1);
        sqlExec(QStringLiteral("SAVEPOINT %1").arg(m_name));
    }
    ++g_openGuards;
    if (m_outermost) {
        g_spoiled = false;
        g_spoiledWhy.clear();
    }
}

Transaction::~Transaction()
{
    if (m_state == State::Open) {
        try {
            rollback();
        } catch (...) {
            // A destructor cannot report; the outermost guard's rollback
            // always ends the transaction, and a spoiled one cannot commit.
        }
    }
}

void Transaction::finish(State s)
{
    m_state = s;
    --g_openGuards;
}

void Transaction::commit()
{
    if (m_state == State::Committed)
        return;
    if (m_state == State::RolledBack)
        throw DbError(QStringLiteral("The change was undone before it could be saved."));
    if (!inTransaction()) {
        // The database itself rolled the transaction back after an error
        // (a full disk, a failed write): none of the work is there.
        finish(State::RolledBack);
        throw DbError(QStringLiteral("The database undid the change after an earlier error."));
    }
    if (g_spoiled) {
        const QString why = g_spoiledWhy;
        rollback();
        throw DbError(QStringLiteral("A part of the change could not be undone on its own, so none of it was "
                                     "saved.\n%1")
                          .arg(why));
    }
    try {
        sqlExec(m_outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE SAVEPOINT %1").arg(m_name));
    } catch (const DbError &) {
        // A refused commit (or release of a nested part) leaves the
        // transaction open and its lock held: everything written later
        // would join a change already reported as failed, and be lost
        // with it.
        try {
            rollback();
        } catch (const DbError &) {
            // Spoiled: the outermost guard undoes it all.
        }
        throw;
    }
    finish(State::Committed);
}

void Transaction::rollback()
{
    if (m_state != State::Open)
        return;
    finish(State::RolledBack);
    if (!inTransaction())
        return; // already ended by the database: nothing is left to undo
    if (m_outermost) {
        // A plain rollback ends the transaction whatever state it is in,
        // a refused commit's included.
        g_spoiled = false;
        g_spoiledWhy.clear();
        sqlExec(QStringLiteral("ROLLBACK"));
        return;
    }
    if (g_spoiled)
        return; // the outermost guard rolls it all back
    try {
        sqlExec(QStringLiteral("ROLLBACK TO SAVEPOINT %1").arg(m_name));
        sqlExec(QStringLiteral("RELEASE SAVEPOINT %1").arg(m_name));
    } catch (const DbError &e) {
        g_spoiled = true;
        g_spoiledWhy = e.description();
        throw;
    }
}

// ---------------------------------------------------------------- KeyedCursor

namespace {
// Column lists per table, read once: the schema does not change at run time.
const QStringList &tableColumns(const QString &table)
{
    static QHash<QString, QStringList> cache;
    static QString cachedFor;
    if (cachedFor != Database::filePath()) {
        cache.clear();
        cachedFor = Database::filePath();
    }
    auto it = cache.find(table);
    if (it == cache.end()) {
        QStringList cols;
        QSqlQuery q = sqlQuery(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (q.next())
            cols << q.value(1).toString();
        if (cols.isEmpty())
            throw DbError(QStringLiteral("The table %1 does not exist.").arg(table));
        it = cache.insert(table, cols);
    }
    return *it;
}
} // namespace

KeyedCursor::KeyedCursor(const QString &table, const QStringList &keyColumns)
    : m_table(table), m_keys(keyColumns)
{
    m_columns = tableColumns(table);
    for (int i = 0; i < m_columns.size(); ++i)
        m_index.insert(m_columns[i].toLower(), i);
    for (const QString &k : m_keys)
        if (!m_index.contains(k.toLower()))
            throw DbError(QStringLiteral("The table %1 has no column %2.").arg(table, k));
}

int KeyedCursor::columnIndex(const QString &c) const
{
    const auto it = m_index.constFind(c.toLower());
    if (it == m_index.constEnd())
        throw DbError(QStringLiteral("The table %1 has no column %2.").arg(m_table, c));
    return *it;
}

bool KeyedCursor::seek(const QVariantList &key)
{
    QStringList where;
    QVariantList binds;
    for (int i = 0; i < m_keys.size(); ++i) {
        const QVariant v = key.value(i);
        if (v.typeId() == QMetaType::QString && !v.isNull()) {
            where << caseBlindEquals(m_keys[i], v.toString(), binds);
        } else {
            where << QStringLiteral("%1 = ?").arg(m_keys[i]);
            binds << v;
        }
    }
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT rowid, * FROM %1 WHERE %2 LIMIT 1")
                               .arg(m_table, where.join(QLatin1String(" AND "))),
                           binds);
    m_mode = Browse;
    m_found = q.next();
    m_values.clear();
    m_dirty.fill(false, m_columns.size());
    if (m_found) {
        m_rowId = q.value(0).toLongLong();
        for (int i = 0; i < m_columns.size(); ++i)
            m_values << q.value(i + 1);
    } else {
        m_rowId = -1;
        for (int i = 0; i < m_columns.size(); ++i)
            m_values << QVariant();
    }
    return m_found;
}

QVariant KeyedCursor::value(const QString &column) const
{
    const int i = columnIndex(column);
    return i < m_values.size() ? m_values[i] : QVariant();
}

void KeyedCursor::setValue(const QString &column, const QVariant &v)
{
    if (m_mode == Browse)
        throw DbError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int i = columnIndex(column);
    m_values[i] = v;
    m_dirty[i] = true;
}

void KeyedCursor::addNew()
{
    m_mode = Adding;
    m_values.clear();
    for (int i = 0; i < m_columns.size(); ++i)
        m_values << QVariant();
    m_dirty.fill(false, m_columns.size());
}

void KeyedCursor::edit()
{
    if (!m_found)
        throw DbError(QStringLiteral("No current record."));
    m_mode = Editing;
    m_dirty.fill(false, m_columns.size());
}

void KeyedCursor::update()
{
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_dirty[i]) {
            cols << m_columns[i];
            vals << m_values[i];
        }
    }
    if (m_mode == Adding) {
        QString sql;
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table);
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(m_table, cols.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        }
        QSqlQuery q = sqlQuery(sql, vals);
        m_lastRowId = q.lastInsertId().toLongLong();
    } else if (m_mode == Editing) {
        if (!cols.isEmpty()) {
            QStringList sets;
            for (const QString &c : cols)
                sets << QStringLiteral("%1 = ?").arg(c);
            vals << m_rowId;
            sqlExec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                        .arg(m_table, sets.join(QLatin1String(", "))),
                    vals);
        }
        m_lastRowId = m_rowId;
    } else {
        throw DbError(QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    }
    m_mode = Browse;
    m_dirty.fill(false, m_columns.size());
}

void KeyedCursor::cancelUpdate()
{
    m_mode = Browse;
    m_dirty.fill(false, m_columns.size());
}

// ---------------------------------------------------------------- wildcards

QString jetLikeToGlob(const QString &typed)
{
    const QString pattern = TextUtil::foldCase(TextUtil::storable(typed));
    QString out;
    out.reserve(pattern.size() + 8);
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*') || c == QLatin1Char('?')) {
            out += c;
        } else if (c == QLatin1Char('#')) {
            out += QLatin1String("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                out += QLatin1String("[[]"); // an unclosed bracket is taken literally
                continue;
            }
            QString body = pattern.mid(i + 1, close - i - 1);
            i = close;
            if (body.isEmpty())
                continue; // "[]" matches nothing at all: an empty run
            bool negated = false;
            if (body[0] == QLatin1Char('!') && body.size() > 1) {
                negated = true;
                body.remove(0, 1);
            }
            // Only "!" negates here; GLOB reads a leading "^" as negation, so
            // a literal one moves to the end of the class.
            if (body[0] == QLatin1Char('^') && body.size() > 1) {
                body.remove(0, 1);
                body += QLatin1Char('^');
            }
            if (!negated && body == QLatin1String("^"))
                out += body; // a class of "^" alone is the character itself
            else
                out += QLatin1Char('[') + (negated ? QStringLiteral("^") : QString()) + body + QLatin1Char(']');
        } else {
            out += c; // "]" outside a class is literal in both dialects
        }
    }
    return out;
}

QString jetLikeSql(const QString &column)
{
    return QStringLiteral("casefold(%1) GLOB ?").arg(column);
}

namespace {
// The ASCII characters that a non-ASCII character folds to: long s and the
// Kelvin sign fold to s and k, and the Greek question mark and varia are
// written the same as the semicolon and the grave accent.
bool hasNonAsciiPreimage(QChar folded)
{
    return folded == QLatin1Char('s') || folded == QLatin1Char('k') || folded == QLatin1Char(';')
           || folded == QLatin1Char('`');
}

// The ASCII letter that a folded text starts with once its first letter is
// taken apart into base letter and accents (e for "éclair"), or 0.
char16_t asciiBaseOfFirst(const QString &folded)
{
    const QString decomposed = folded.left(2).normalized(QString::NormalizationForm_D);
    return !decomposed.isEmpty() && decomposed[0].unicode() < 0x80 ? decomposed[0].unicode() : 0;
}

// The first text above every text that starts with prefix, in NOCASE order
// (which compares the bytes after folding A to Z); empty for an empty prefix.
QString successor(const QString &prefix)
{
    if (prefix.isEmpty())
        return QString();
    QString s = prefix;
    s[s.size() - 1] = QChar(s.back().unicode() + 1);
    return s;
}

// The ranges of a NOCASE column that hold every text whose fold starts
// with folded (itself folded): "" when they would hold every row.
QString caseBlindRanges(const QString &column, const QString &folded, QVariantList &binds)
{
    // A text whose fold starts with folded starts with its ASCII lead,
    // letter for letter, unless one of those letters is written as a
    // non-ASCII character that folds to it (long s, Kelvin sign): from that
    // position on it sorts among the non-ASCII texts of the same lead.
    // Without an ASCII lead, the text starts with a non-ASCII character, or
    // with the first letter's ASCII base followed by its combining accents
    // ("E" U+0301 for "é"), which sorts among the texts of that base letter.
    static const QString kFirstNonAscii(QChar(0x80));
    qsizetype lead = 0;
    while (lead < folded.size() && folded[lead].unicode() < 0x80)
        ++lead;
    if (folded.isEmpty())
        return QString();
    QStringList ranges;
    // The first range holds the texts that start with the ASCII lead; the
    // others, texts with a character beyond ASCII early on, are few. Told
    // so, the planner looks them up beside the first and sorts the few rows,
    // where it would otherwise rather read the whole index in its order.
    auto range = [&](const QString &from, const QString &below, bool few) {
        const QString low = QStringLiteral("%1 >= ? COLLATE NOCASE").arg(column);
        QString test = few ? QStringLiteral("likelihood(%1, 0.01)").arg(low) : low;
        binds << from;
        if (!below.isEmpty()) {
            binds << below;
            test = QStringLiteral("(%1 AND %2 < ? COLLATE NOCASE)").arg(test, column);
        }
        ranges << test;
    };
    const QString ascii = folded.left(lead);
    if (lead > 0) {
        range(ascii, successor(ascii), false);
    } else {
        range(kFirstNonAscii, QString(), true);
        if (const char16_t base = asciiBaseOfFirst(folded)) {
            const QString letter(QChar{base});
            range(letter + kFirstNonAscii, successor(letter), true);
        }
    }
    for (qsizetype j = 0; j < lead; ++j)
        if (hasNonAsciiPreimage(folded[j]))
            range(ascii.left(j) + kFirstNonAscii, successor(ascii.left(j)), true);
    return QLatin1Char('(') + ranges.join(QLatin1String(" OR ")) + QLatin1Char(')');
}
} // namespace

QString caseBlindEquals(const QString &column, const QString &value, QVariantList &binds)
{
    const QString folded = TextUtil::foldCase(TextUtil::storable(value));
    if (folded.isEmpty()) {
        binds << folded;
        return QStringLiteral("(%1 = ?)").arg(column);
    }
    const QString ranges = caseBlindRanges(column, folded, binds);
    binds << folded;
    return QStringLiteral("(%1 AND casefold(%2) = ?)").arg(ranges, column);
}

QString jetLikeMatch(const QString &column, const QString &pattern, QVariantList &binds)
{
    const QString folded = TextUtil::foldCase(TextUtil::storable(pattern));
    qsizetype plain = 0;
    while (plain < folded.size() && !QStringView(u"*?#[").contains(folded[plain]))
        ++plain;
    const QString ranges = plain > 0 ? caseBlindRanges(column, folded.left(plain), binds) : QString();
    binds << jetLikeToGlob(pattern);
    const QString test = jetLikeSql(column);
    return ranges.isEmpty() ? QLatin1Char('(') + test + QLatin1Char(')')
                            : QStringLiteral("(%1 AND %2)").arg(ranges, test);
}

QVariant sqlScalarByName(const QString &sql, const QString &column, const QString &name, const QVariantList &others)
{
    QVariantList binds;
    const QString test = caseBlindEquals(column, name, binds);
    return sqlScalar(sql.arg(test), binds + others);
}
