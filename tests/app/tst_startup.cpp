// The first steps of start-up: data folder and recipe database.
#include "FileHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>

using testfiles::hashOf;

namespace {
// With Truncate an empty array leaves a zero-byte file. The file is closed when f goes out of
// scope, so the bytes are on disk before the caller hashes them. A failed open returns only from
// this helper, and the test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

class tst_startup : public QObject {
    Q_OBJECT
    TestEnv env;
    QString db() const { return DataFolder::file("drinks.db"); }

private slots:
    // The database is closed before the data folder is removed, so no connection still points at
    // deleted files. Each test then starts with an empty folder and no recorded message boxes.
    void init()
    {
        Database::close();
        QDir(env.dataDir()).removeRecursively();
        zp::Dialogs::clear();
    }

    // With an empty data folder, prepareStart copies the shipped database in and opens it,
    // returning 0 without a message.
    void firstStartCopiesWhatShipsAndOpens()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        QVERIFY(Database::isOpen());
        QVERIFY(QFile::exists(db()));
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
    }

    void existingFilesAreNeverOverwritten()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        sqlExec("UPDATE Drinks SET Name = 'Mine' WHERE ID = (SELECT MIN(ID) FROM Drinks)");
        Database::close();
        // The hash is taken only after close, so the comparison shows that the second start did
        // not rewrite the file.
        const QByteArray before = hashOf(db());
        QCOMPARE(zestora::prepareStart(), 0);
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Name = 'Mine'"), 1);
        Database::close();
        QCOMPARE(hashOf(db()), before);
    }

    void badDatabaseIsRefusedUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        QTest::newRow("garbage") << QByteArray("this is not a database at all\n").repeated(200)
                                 << "The file is not a database.";
        QTest::newRow("empty file") << QByteArray() << "The file is empty; it is not a recipe database.";
        // The 16 bytes of the header string plus 84 filler bytes make exactly the 100-byte SQLite
        // header, with no pages after it.
        QTest::newRow("truncated header") << QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\x01')
                                          << "The file is not a database (file is not a database).";
    }
    void badDatabaseIsRefusedUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        QDir().mkpath(env.dataDir());
        writeFile(db(), content);
        const QByteArray before = hashOf(db());
        const int rc = zestora::prepareStart();
        QCOMPARE(rc, 3);
        QVERIFY(!Database::isOpen());
        QCOMPARE(zp::Dialogs::shownTexts(),
                 QStringList{QString("The recipe database %1 could not be opened.\n\n%2").arg(db(), why)});
        QCOMPARE(hashOf(db()), before);
        // The size is checked as well as the hash, so a refused file is shown to be neither
        // truncated nor extended.
        QCOMPARE(QFileInfo(db()).size(), qint64(content.size()));
    }

    void foreignDatabaseIsRefused()
    {
        QDir().mkpath(env.dataDir());
        TestEnv::runScript(db(), "CREATE TABLE Other (x INTEGER); INSERT INTO Other VALUES (1);");
        const QByteArray before = hashOf(db());
        // Only a non-zero status is required here, not a particular code.
        QVERIFY(zestora::prepareStart() != 0);
        QVERIFY(zp::Dialogs::shownTexts().first().contains("not a recipe database"));
        QCOMPARE(hashOf(db()), before);
    }

    void lockedDatabaseIsReported()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        // The program's own connection is closed, so the only lock on the file is the other
        // program's.
        Database::close();
        // Another program holds an exclusive lock on the file.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(db().toUtf8().constData(), &other), SQLITE_OK);
        // EXCLUSIVE locking mode keeps the lock for the whole transaction, so even reads by
        // prepareStart are refused.
        QCOMPARE(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        const QByteArray before = hashOf(db());
        const int rc = zestora::prepareStart();
        // The lock is released before any check, because a failing QCOMPARE returns and would
        // otherwise leave the file locked.
        sqlite3_exec(other, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QCOMPARE(rc, 3);
        QVERIFY(!Database::isOpen());
        QCOMPARE(zp::Dialogs::shownTexts(),
                 QStringList{QString("The recipe database %1 could not be opened.\n\ndatabase is locked").arg(db())});
        QCOMPARE(hashOf(db()), before);
    }

    void missingEverywhereIsReported()
    {
        qputenv("ZESTORA_SHIPPED", env.tempPath("nowhere").toUtf8());
        const int rc = zestora::prepareStart();
        // The shipped path is restored before the checks, so a failure cannot leave it wrong for
        // later tests.
        qputenv("ZESTORA_SHIPPED", QByteArray(ZESTORA_TEST_SHARE_DIR));
        QVERIFY(rc != 0);
        QVERIFY(zp::Dialogs::shownTexts().first().contains("does not exist"));
    }
};

QTEST_MAIN(tst_startup)
#include "tst_startup.moc"
