/*
 * Sets up a private test environment, builds SQLite database files and opens them for tests. The
 * constructor creates the data and settings folders inside one temporary folder, points the
 * environment at them, fixes the locale and puts the dialogs in test mode. Each open method closes
 * any open database first. It then writes the file with the SQLite library directly, through
 * runScript, and only afterwards hands that file to Database::open. The two free functions at the
 * end read from whichever database is open at that point.
 */
#include "TestEnv.h"

#include "Database.h"
#include "Dialogs.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTest>
#include <sqlite3.h>
#include <stdexcept>

TestEnv::TestEnv()
{
    // Every folder below lives inside m_dir, so the run stops if the temporary folder could not be
    // made.
    if (!m_dir.isValid())
        qFatal("no temporary folder");
    QDir().mkpath(dataDir());
    QDir().mkpath(configDir());
    qputenv("ZESTORA_HOME", dataDir().toUtf8());
    // XDG_CONFIG_HOME is where Qt looks for per-user settings on Unix, so settings written during
    // the test land in the temporary config folder.
    qputenv("XDG_CONFIG_HOME", configDir().toUtf8());
    // A fixed English (US) default locale keeps number and text formatting the same on every
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    zp::Dialogs::setTestMode(true);
    zp::Dialogs::clear();
}

TestEnv::~TestEnv()
{
    // The destructor body runs before m_dir is destroyed, so the database is closed before its
    // temporary folder is deleted.
    Database::close();
}

QString TestEnv::shippedDatabase()
{
    return QStringLiteral(ZESTORA_TEST_SHARE_DIR "/drinks.db");
}
QString TestEnv::schemaFile() { return QStringLiteral(ZESTORA_SOURCE_DATA_DIR "/schema.sql"); }
QString TestEnv::seedFile() { return QStringLiteral(ZESTORA_SOURCE_DATA_DIR "/seed.sql"); }

QString TestEnv::readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return QString::fromUtf8(f.readAll());
}

void TestEnv::runScript(const QString &dbFile, const QString &sql)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates the file when it does not exist, which lets openWith start from a path
    // it has just removed.
    if (sqlite3_open(dbFile.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(dbFile));
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases err; err stays null when the script
    // succeeds.
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close(db);
    if (rc != SQLITE_OK)
        qFatal("script failed on %s: %s", qPrintable(dbFile), qPrintable(msg));
}

void TestEnv::openFile(const QString &path)
{
    QString error;
    if (!Database::open(path, &error))
        qFatal("cannot open the test database: %s", qPrintable(error));
}

void TestEnv::openShipped()
{
    Database::close();
    const QString path = QDir(dataDir()).filePath(QStringLiteral("drinks.db"));
    // QFile::copy refuses to overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(path);
    if (!QFile::copy(shippedDatabase(), path))
        qFatal("cannot copy the shipped database");
    // Whatever mode the shipped file has, the copy ends up readable and writable by its owner
    // only.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    openFile(path);
}

void TestEnv::openEmpty() { openWith(QString()); }

void TestEnv::openWith(const QString &sqlScript)
{
    Database::close();
    const QString path = QDir(dataDir()).filePath(QStringLiteral("drinks.db"));
    QFile::remove(path);
    // The schema runs before the caller's script so that the script's statements find their
    // tables; an empty script, as openEmpty passes, skips the second run.
    runScript(path, readFile(schemaFile()));
    if (!sqlScript.isEmpty())
        runScript(path, sqlScript);
    openFile(path);
}

void TestEnv::clearSettings()
{
    QDir(configDir()).removeRecursively();
    // Removing the whole folder and making it again leaves it present but empty.
    QDir().mkpath(configDir());
}

bool TestEnv::emptyDataFolder()
{
    Database::close();
    QDir(dataDir()).removeRecursively();
    // mkpath also returns true when the folder already exists.
    return QDir().mkpath(dataDir());
}

int countRows(const QString &sql, const QVariantList &params)
{
    // Takes the single value from sqlScalar through toInt, so a value that does not convert gives
    // 0.
    return sqlScalar(sql, params).toInt();
}

QStringList column(const QString &sql, const QVariantList &params)
{
    QStringList out;
    QSqlQuery q = sqlQuery(sql, params);
    // Collects the first column of every row, as text, in the order the query returns them.
    while (q.next())
        out << q.value(0).toString();
    return out;
}
