// The whole program run as main() runs it: the data folder is prepared, the
// database opened, the main window loaded and shown, and the event loop
// runs until the user leaves through File > Exit or the window's close box.
// Afterwards the database must be closed for good: no journal, no handle
// still on the file, every change on disk and the file whole. Start-ups that
// cannot go on end with their own exit status after one message box.
#include "FileHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "DrinkListModel.h"
#include "ZPanel.h"
#include "frmMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

using testfiles::damageDrinkTable;
using testfiles::hashOf;

namespace {

// The files this process still holds open under the given path.
int openHandlesOn(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    int n = 0;
    const QDir fds(u"/proc/self/fd"_s);
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            ++n;
    return n;
}

// One value read from a database file with the SQLite library itself.
QString sqliteValue(const QString &file, const char *sql)
{
    sqlite3 *db = nullptr;
    QString out;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Whether another program can take the file for itself at once: no
// connection of ours still holds a lock on it.
bool exclusiveLockFree(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 0);
    const bool ok = sqlite3_exec(db, "BEGIN EXCLUSIVE; ROLLBACK;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Another program that takes the recipe database for itself (an exclusive
// lock) at the moment the program, having found its tables, first reads a
// drink, and keeps it until let go. Every connection the process opens on
// the file is watched for that read.
class LockAtFirstDrinkRead {
public:
    explicit LockAtFirstDrinkRead(const QString &file) : m_file(QFileInfo(file).canonicalFilePath())
    {
        s_self = this;
        if (sqlite3_open(m_file.toUtf8().constData(), &m_other) != SQLITE_OK)
            qFatal("the other program cannot open the database");
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&LockAtFirstDrinkRead::watch));
    }
    ~LockAtFirstDrinkRead()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&LockAtFirstDrinkRead::watch));
        letGo();
        s_self = nullptr;
    }
    LockAtFirstDrinkRead(const LockAtFirstDrinkRead &) = delete;
    LockAtFirstDrinkRead &operator=(const LockAtFirstDrinkRead &) = delete;

    bool locked() const { return m_locked; }
    void letGo()
    {
        if (m_other)
            sqlite3_close(m_other); // ends the transaction and the lock
        m_other = nullptr;
    }

private:
    static int watch(sqlite3 *db, char **, const void *)
    {
        if (s_self && QFileInfo(QString::fromUtf8(sqlite3_db_filename(db, "main"))).canonicalFilePath() == s_self->m_file)
            sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &LockAtFirstDrinkRead::starting, s_self);
        return SQLITE_OK;
    }
    static int starting(unsigned, void *ctx, void *, void *sql)
    {
        auto *self = static_cast<LockAtFirstDrinkRead *>(ctx);
        const QByteArray text(static_cast<const char *>(sql));
        if (!self->m_locked && self->m_other && text.contains("FROM Drinks"))
            self->m_locked = sqlite3_exec(self->m_other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                                          nullptr, nullptr)
                             == SQLITE_OK;
        return 0;
    }

    static inline LockAtFirstDrinkRead *s_self = nullptr;
    QString m_file;
    sqlite3 *m_other = nullptr;
    bool m_locked = false;
};

// Runs f once on the main window when it shows inside the program's event
// loop. The watch ends with its scope, so it never reaches a later test.
class WhenMainShows {
public:
    explicit WhenMainShows(std::function<void(frmMain *)> f)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, f] {
            if (QThread::currentThread()->loopLevel() < 1)
                return;
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *m = qobject_cast<frmMain *>(w); m && m->isVisible()) {
                    m_timer.stop();
                    f(m);
                    return;
                }
            }
        });
        m_timer.start();
        // Should the window never leave, the loop still ends and says so.
        m_watchdog.setSingleShot(true);
        m_watchdog.setInterval(120000);
        QObject::connect(&m_watchdog, &QTimer::timeout, &m_watchdog, [] { QCoreApplication::exit(99); });
        m_watchdog.start();
    }

private:
    QTimer m_timer;
    QTimer m_watchdog;
};

frmMain *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<frmMain *>(w))
            return m;
    return nullptr;
}

// Warnings the SQL layer gives when a connection is removed while queries
// still use it, or when it cannot be closed.
QStringList g_warnings;
QtMessageHandler g_previousHandler = nullptr;
void recordWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings << msg;
    if (g_previousHandler)
        g_previousHandler(type, ctx, msg);
}

} // namespace

class tst_programrun : public QObject {
    Q_OBJECT
    TestEnv env;
    QString db() const { return DataFolder::file(u"drinks.db"_s); }

    // The program as main() runs it, with no command line.
    int runProgram() { return zestora::runApplication(*qApp, {}); }

    // The shipped database in the data folder, changed by a script first,
    // so that the run shows it is this database it opened.
    void prepareFolder(const QString &script)
    {
        QVERIFY(QDir().mkpath(env.dataDir()));
        QVERIFY(QFile::copy(TestEnv::shippedDatabase(), db()));
        QFile::setPermissions(db(), QFile::ReadOwner | QFile::WriteOwner);
        if (!script.isEmpty())
            TestEnv::runScript(db(), script);
    }

private slots:
    void init()
    {
        Database::close();
        QDir(env.dataDir()).removeRecursively();
        qputenv("ZESTORA_HOME", env.dataDir().toUtf8());
        env.clearSettings();
        zp::Dialogs::clear();
        g_warnings.clear();
    }
    void cleanup()
    {
        qputenv("ZESTORA_HOME", env.dataDir().toUtf8());
        Database::close();
    }

    void runsUntilTheUserLeaves_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("File menu, Exit") << u"menu"_s;
        QTest::newRow("Exit command") << u"command"_s;
        QTest::newRow("window close box") << u"close box"_s;
    }
    void runsUntilTheUserLeaves()
    {
        QFETCH(QString, how);
        prepareFolder(u"UPDATE Drinks SET Name = '0 Run Check' WHERE ID = 21;"_s);

        struct Seen {
            bool called = false;
            bool visible = false;
            bool open = false;
            QString firstListed;
            qint32 shown = 0;
            QString exitItem;
        } seen;
        WhenMainShows watch([&](frmMain *w) {
            seen.called = true;
            seen.visible = w->isVisible();
            seen.open = Database::isOpen();
            seen.shown = w->shownDrinkID();
            const auto *list = w->listModel();
            seen.firstListed = list && list->Rows() > 0 ? list->drinkName(0) : QString();
            // A change made during the run, by the program: mark the drink
            // shown (Ctrl-M).
            QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier);
            if (how == u"menu"_s) {
                for (ZPanel *title : w->findChildren<ZPanel *>(u"pnlMenu"_s))
                    if (title->index == 0)
                        QTest::mousePress(title, Qt::LeftButton);
                for (ZPanel *p : w->findChildren<ZPanel *>(u"pnlPopupItem"_s))
                    if (p->isVisible() && p->command == 6) {
                        seen.exitItem = p->text();
                        QTest::mouseClick(p, Qt::LeftButton);
                        break;
                    }
            } else if (how == u"command"_s) {
                w->DoCommand(6);
            } else {
                w->windowHandle()->close();
            }
        });
        g_previousHandler = qInstallMessageHandler(recordWarnings);
        const int rc = runProgram();
        qInstallMessageHandler(g_previousHandler);

        QVERIFY(seen.called);
        QCOMPARE(rc, 0);
        QVERIFY(seen.visible);
        QVERIFY(seen.open);
        if (how == u"menu"_s)
            QCOMPARE(seen.exitItem, u"Exit"_s);
        // It ran on the database of the data folder, listing all drinks by
        // name, the first shown.
        QCOMPARE(seen.firstListed, u"0 Run Check"_s);
        QCOMPARE(seen.shown, 21);
        QVERIFY2(zp::Dialogs::shown().isEmpty(), qPrintable(zp::Dialogs::shownTexts().join(u'|')));

        // The window is gone and the database closed for good.
        QVERIFY(!mainWindow());
        QVERIFY(!Database::isOpen());
        QVERIFY(!QSqlDatabase::contains(QLatin1String(Database::kConnection)));
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(u'\n')));
        QCOMPARE(openHandlesOn(db()), 0);
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QVERIFY2(!QFile::exists(db() + QLatin1String(suffix)), suffix);
        QVERIFY(exclusiveLockFree(db()));
        QCOMPARE(sqliteValue(db(), "PRAGMA integrity_check"), u"ok"_s);
        // The mark made during the run is on disk.
        QCOMPARE(sqliteValue(db(), "SELECT Marked FROM Drinks WHERE ID = 21"), u"1"_s);
        QCOMPARE(sqliteValue(db(), "SELECT count(*) FROM Drinks WHERE Marked <> 0"), u"1"_s);
    }

    // Start-ups that cannot go on: one message box, the exit status, no
    // window, and the database neither open nor changed.
    void startThatCannotGoOn_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("exactText"); // "%1" stands for the data folder
        QTest::addColumn<QString>("textPart");
        QTest::newRow("data folder is a plain file")
            << u"file as folder"_s << 2 << u"Could not create the data folder %1."_s << QString();
        QTest::newRow("database of another program")
            << u"foreign"_s << 3 << QString() << u"not a recipe database"_s;
        QTest::newRow("no colour schemes")
            << u"DROP TABLE ColorSchemes;"_s << 1 << QString() << u"ColorSchemes"_s;
        // The file's first bytes and its table list are right; the drink
        // table cannot be read.
        QTest::newRow("drink table damaged")
            << u"damaged"_s << 3 << u"The recipe database %1 could not be opened.\n\ndatabase disk image is malformed"_s
            << QString();
        QTest::newRow("drink table locked by another program")
            << u"locked"_s << 3 << u"The recipe database %1 could not be opened.\n\ndatabase is locked"_s << QString();
    }
    void startThatCannotGoOn()
    {
        QFETCH(QString, setup);
        QFETCH(int, status);
        QFETCH(QString, exactText);
        QFETCH(QString, textPart);

        QString watched = db();
        if (setup == u"file as folder"_s) {
            // The data folder's path names a plain file.
            QVERIFY(QDir().mkpath(env.tempPath(u"files"_s)));
            watched = env.tempPath(u"files/zestora-home"_s);
            QFile f(watched);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("a plain file, not a folder\n");
            f.close();
            qputenv("ZESTORA_HOME", watched.toUtf8());
        } else if (setup == u"foreign"_s) {
            QVERIFY(QDir().mkpath(env.dataDir()));
            TestEnv::runScript(db(), u"CREATE TABLE Other (x INTEGER); INSERT INTO Other VALUES (1);"_s);
        } else if (setup == u"damaged"_s) {
            prepareFolder(QString());
            damageDrinkTable(db());
            if (QTest::currentTestFailed())
                return;
        } else if (setup == u"locked"_s) {
            prepareFolder(QString());
        } else {
            prepareFolder(setup);
        }
        const QByteArray before = hashOf(watched);
        std::optional<LockAtFirstDrinkRead> other;
        if (setup == u"locked"_s)
            other.emplace(db());
        // Should a window come up after all, it is closed, so the test ends.
        bool windowShown = false;
        WhenMainShows watch([&](frmMain *w) {
            windowShown = true;
            w->close();
        });

        const int rc = runProgram();
        if (other) {
            // It held the file from the program's first drink read until
            // after the program gave up.
            QVERIFY(other->locked());
            other.reset();
        }
        QCOMPARE(rc, status);
        QVERIFY(!windowShown);
        QVERIFY(!mainWindow());
        const auto &shown = zp::Dialogs::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().kind, zp::ShownMessage::Message);
        if (!exactText.isEmpty())
            QCOMPARE(shown.first().text, exactText.arg(watched));
        else
            QVERIFY2(shown.first().text.contains(textPart), qPrintable(shown.first().text));
        QCOMPARE(shown.first().title, u"Zestora"_s);
        QCOMPARE(shown.first().icon, zp::Icon::Critical);
        QCOMPARE(shown.first().buttons, zp::Buttons::OK);
        // The pointer is the ordinary one again for the message.
        QVERIFY(!QApplication::overrideCursor());

        QVERIFY(!Database::isOpen());
        QCOMPARE(openHandlesOn(watched), 0);
        QCOMPARE(hashOf(watched), before);
        if (status == 2)
            QVERIFY(QFileInfo(watched).isFile());
    }

    // The first steps alone give the same answer for a data folder that is
    // a plain file.
    void prepareStartRefusesAFileAsDataFolder()
    {
        const QString home = env.tempPath(u"plain-file"_s);
        QFile f(home);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        qputenv("ZESTORA_HOME", home.toUtf8());
        QCOMPARE(zestora::prepareStart(), 2);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{u"Could not create the data folder %1."_s.arg(home)});
        QVERIFY(!Database::isOpen());
    }
};

QTEST_MAIN(tst_programrun)
#include "tst_programrun.moc"
