// Another program (a second copy, a database browser, a backup tool) reads
// the recipe database at the moment a change commits: a drink saved in the
// editor, an import's batch, the bulk repricing and an ingredient merge,
// each through its real dialog. A read that outlasts the wait for the lock
// refuses the commit: the dialog says so, nothing of the change lands, the
// connection is back in autocommit with no lock held, and the next save
// after the other program lets go lands and survives a restart. A short
// read only delays the save.
#include "AppFixture.h"
#include "FileHelpers.h"
#include "GuiTestHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "CoolFlexGrid.h"
#include "Database.h"
#include "Dialogs.h"
#include "IngredientTree.h"
#include "RegisterDialogs.h"
#include "frmAddEdit.h"
#include "frmDXImport.h"
#include "frmDrinkPrices.h"
#include "frmIngMaint.h"
#include "frmIngMerge.h"
#include "ui_frmAddEdit.h"
#include "ui_frmDXImport.h"
#include "ui_frmDrinkPrices.h"
#include "ui_frmIngMaint.h"
#include "ui_frmIngMerge.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <functional>
#include <future>
#include <sqlite3.h>
#include <thread>

using zp::Dialogs;

namespace {

const QString kLocked = QStringLiteral("database is locked\n(COMMIT)");

// Another program with the recipe database open: a connection of its own
// through the SQLite library.
class OtherProgram {
public:
    OtherProgram()
    {
        if (sqlite3_open_v2(Database::filePath().toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr)
            != SQLITE_OK)
            qFatal("the other program cannot open the database");
    }
    ~OtherProgram() { sqlite3_close(m_db); }
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // Starts a read and keeps it open, as a database browser does: the file
    // stays locked for reading until stopReading().
    bool startReading()
    {
        return exec("BEGIN") && rows("SELECT count(*) FROM Drinks").size() == 1 && sqlite3_get_autocommit(m_db) == 0;
    }
    bool stopReading() { return exec("COMMIT"); }

    bool exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // The rows of a query, one "a|b" text per row (Null as "NULL").
    QStringList rows(const QString &sql)
    {
        QStringList out;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return {QStringLiteral("failed: ") + QString::fromUtf8(sqlite3_errmsg(m_db))};
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cols;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cols << (sqlite3_column_type(st, c) == SQLITE_NULL
                             ? QStringLiteral("NULL")
                             : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c))));
            out << cols.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            out << QStringLiteral("failed: ") + QString::fromUtf8(sqlite3_errmsg(m_db));
        return out;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Another program that starts a read at the moment of the commit, keeps it
// for half a second (well inside the program's wait for a lock) and lets go.
class BriefReader {
public:
    explicit BriefReader(const QString &path) : m_path(path.toUtf8()) {}
    ~BriefReader() { join(); }

    // Returns once the reader holds its lock.
    void start()
    {
        std::promise<bool> reading;
        std::future<bool> started = reading.get_future();
        m_thread = std::thread([this, &reading] {
            sqlite3 *db = nullptr;
            bool ok = sqlite3_open_v2(m_path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                      && sqlite3_exec(db, "BEGIN; SELECT count(*) FROM Drinks;", nullptr, nullptr, nullptr) == SQLITE_OK
                      && sqlite3_get_autocommit(db) == 0;
            reading.set_value(ok);
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            m_letGo = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close(db);
        });
        m_held = started.get();
    }
    void join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool heldAndLetGo() const { return m_held && m_letGo; }

private:
    QByteArray m_path;
    std::thread m_thread;
    bool m_held = false;
    bool m_letGo = false;
};

// Runs an action while the program's connection makes its n-th change that
// writes: at the first row that change writes, after the changes before it
// have committed and before it commits itself. (At the commit itself it
// would be too late: the commit takes its lock before any hook runs.) A
// change that took the write lock but wrote no row (a save with nothing
// to save) does not count.
class DuringChange {
public:
    DuringChange(int n, std::function<void()> action)
        : m_db(Database::sqliteHandle()), m_n(n), m_action(std::move(action))
    {
        sqlite3_commit_hook(m_db, &DuringChange::committing, this);
        sqlite3_rollback_hook(m_db, &DuringChange::undone, this);
        sqlite3_update_hook(m_db, &DuringChange::writing, this);
    }
    ~DuringChange()
    {
        sqlite3_commit_hook(m_db, nullptr, nullptr);
        sqlite3_rollback_hook(m_db, nullptr, nullptr);
        sqlite3_update_hook(m_db, nullptr, nullptr);
    }
    DuringChange(const DuringChange &) = delete;
    DuringChange &operator=(const DuringChange &) = delete;
    // The changes that wrote rows and got as far as their commit (one
    // refused for want of its lock does not).
    int commits() const { return m_commits; }
    bool ran() const { return m_ran; }

private:
    static int committing(void *p)
    {
        auto *self = static_cast<DuringChange *>(p);
        if (self->m_wrote)
            ++self->m_commits;
        self->m_wrote = false;
        return 0;
    }
    static void undone(void *p) { static_cast<DuringChange *>(p)->m_wrote = false; }
    static void writing(void *p, int, const char *, const char *, sqlite3_int64)
    {
        auto *self = static_cast<DuringChange *>(p);
        self->m_wrote = true;
        if (!self->m_ran && self->m_commits == self->m_n - 1) {
            self->m_ran = true;
            self->m_action();
        }
    }
    sqlite3 *m_db;
    int m_n;
    int m_commits = 0;
    bool m_wrote = false;
    bool m_ran = false;
    std::function<void()> m_action;
};

// The rows of a query through the program's connection, as OtherProgram::rows
// gives them.
QStringList ourRows(const QString &sql)
{
    QStringList out;
    QSqlQuery q = sqlQuery(sql);
    while (q.next()) {
        QStringList cols;
        for (int c = 0; c < q.record().count(); ++c)
            cols << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString());
        out << cols.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class tst_lockedcommit : public QObject {
    Q_OBJECT
    TestEnv env;

    // Ends the program's connection and starts again on the same file.
    static void restart()
    {
        Database::close();
        QCOMPARE(zestora::prepareStart(), 0);
    }

    // The drink as the database holds it: name, price and its lines.
    static QString drinkSql(qint32 id)
    {
        return QStringLiteral("SELECT d.Name, (SELECT group_concat(x, ',') FROM (SELECT r.seq || ':' || r.IngID || ':' "
                              "|| r.amount AS x FROM DrinkRel r WHERE r.DrinkID = d.ID ORDER BY r.seq)) FROM Drinks d "
                              "WHERE d.ID = %1")
            .arg(id);
    }

private slots:
    void initTestCase() { zestora::registerDialogs(); }

    void init() { startFromShippedFiles(env); }
    void cleanup() { Database::close(); }

    void drinkSaveRefusedThenLands()
    {
        const qint32 id = sqlScalar("SELECT ID FROM Drinks WHERE Name = 'Margarita'").toInt();
        QVERIFY(id > 0);
        OtherProgram other;
        const QStringList before = other.rows(drinkSql(id));
        QVERIFY(before.value(0).startsWith("Margarita|1:"));
        auto f = editDrink(id, "Margarita Grande");

        bool reading = false;
        {
            DuringChange at(1, [&] { reading = other.startReading(); });
            click(f->ui()->cmdSave);
            QCOMPARE(at.commits(), 0);
        }
        QVERIFY(reading);
        QCOMPARE(messages(), QStringList{"The drink could not be saved.  The recipe database was left as it was.\n\n"
                                         + kLocked});
        QVERIFY(!f->isUnloaded());
        QCOMPARE(autocommit(), 1);
        QCOMPARE(ourRows(drinkSql(id)), before);
        QCOMPARE(other.rows(drinkSql(id)), before);
        QVERIFY(other.stopReading());
        QCOMPARE(other.rows(drinkSql(id)), before);

        // Once the other program has let go, the same save lands.
        Dialogs::clear();
        click(f->ui()->cmdSave);
        QCOMPARE(messages(), QStringList());
        QVERIFY(f->isUnloaded());
        const QString after = QString(before.first()).replace("Margarita|", "Margarita Grande|");
        QCOMPARE(other.rows(drinkSql(id)), QStringList{after});
        f.reset();
        restart();
        QCOMPARE(ourRows(drinkSql(id)), QStringList{after});
    }

    void shortReadOnlyDelaysTheSave()
    {
        const qint32 id = sqlScalar("SELECT ID FROM Drinks WHERE Name = 'Margarita'").toInt();
        auto f = editDrink(id, "Margarita Grande");
        BriefReader reader(Database::filePath());
        {
            DuringChange at(1, [&] { reader.start(); });
            click(f->ui()->cmdSave);
            QCOMPARE(at.commits(), 1);
        }
        reader.join();
        QVERIFY(reader.heldAndLetGo());
        QCOMPARE(messages(), QStringList());
        QVERIFY(f->isUnloaded());
        QCOMPARE(autocommit(), 1);
        OtherProgram other;
        QCOMPARE(other.rows(QString("SELECT Name FROM Drinks WHERE ID = %1").arg(id)), QStringList{"Margarita Grande"});
    }

    // The import commits its drinks in batches; a batch refused in the
    // middle of the file stops the import, and the drinks of that batch
    // are not counted as added.
    void importStopsAtARefusedBatch()
    {
        const int n = 2000;
        QList<QByteArray> names;
        for (int i = 0; i < n; ++i)
            names << "Locked " + QByteArray::number(i).rightJustified(4, '0');
        const QString path = env.tempPath("locked.zdx");
        testfiles::writeAll(path, ginDrinksFile(names));
        if (QTest::currentTestFailed())
            return;
        const QString imported = "SELECT count(*) FROM Drinks d JOIN DrinkRel r ON r.DrinkID = d.ID "
                                 "WHERE d.Name LIKE 'Locked %'";
        frmDXImport dlg;
        dlg.show();
        OtherProgram other;

        // Every pass of the window events takes longer than the import's
        // batch, so it commits after a drink or a few and its second commit
        // comes while most of the file is still unread.
        QTimer slow;
        slow.setInterval(0);
        connect(&slow, &QTimer::timeout, [] { QThread::msleep(300); });
        bool reading = false;
        {
            DuringChange at(2, [&] { reading = other.startReading(); });
            slow.start();
            dlg.ui()->txtFileName->setText(path);
            click(dlg.ui()->cmdOK);
            slow.stop();
            // The first batch committed; none after the refused one tried.
            QCOMPARE(at.commits(), 1);
        }
        QVERIFY(reading);
        QCOMPARE(messages().size(), 1);
        static const QRegularExpression said(
            "^The import stopped because of a database error\\.\r\n" + QRegularExpression::escape(kLocked)
            + "\r\n(?:The drink read just before the failure|The last (\\d+) drinks read before the failure) could "
              "not be kept either\\.$");
        const QRegularExpressionMatch m = said.match(messages().first());
        QVERIFY2(m.hasMatch(), qPrintable(messages().first()));
        const int lost = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
        QVERIFY(lost >= 1);
        QVERIFY(dlg.lastImportFailed());
        QCOMPARE(autocommit(), 1);

        // The first batch stays, whole; the added box counts it alone.
        const int landed = countRows(imported);
        QVERIFY(landed >= 1);
        QVERIFY2(landed + lost < n, qPrintable(QString("%1 landed, %2 lost").arg(landed).arg(lost)));
        QCOMPARE(dlg.Added(), landed);
        QStringList first;
        for (int i = 0; i < landed; ++i)
            first << "Locked " + QString::number(i).rightJustified(4, '0');
        QCOMPARE(column("SELECT Name FROM Drinks WHERE Name LIKE 'Locked %' ORDER BY Name"), first);
        QCOMPARE(other.rows(imported), QStringList{QString::number(landed)});
        QVERIFY(other.stopReading());
        QCOMPARE(other.rows(imported), QStringList{QString::number(landed)});

        // Once the other program has let go, importing the file again adds
        // the rest.
        Dialogs::clear();
        click(dlg.ui()->cmdOK);
        QCOMPARE(messages(), QStringList());
        QCOMPARE(dlg.Added(), n);
        QCOMPARE(dlg.Ignored(), landed);
        QCOMPARE(other.rows(imported), QStringList{QString::number(n)});
        restart();
        QCOMPARE(countRows(imported), n);
    }

    // The price worksheet's update commits three times: the recalculated
    // costs, the pricing rules, the new prices. Each refused commit is
    // reported with its own message and leaves the later steps undone.
    void repricingRefusedAtEachCommit_data()
    {
        QTest::addColumn<int>("commit");
        QTest::addColumn<QString>("lead");
        QTest::addColumn<bool>("costsLand");
        QTest::addColumn<bool>("rulesLand");
        QTest::newRow("costs") << 1 << "The drink costs could not be recalculated.  No cost or price was changed."
                               << false << false;
        QTest::newRow("rules") << 2
                               << "The pricing rules could not be saved.  The drink costs were recalculated, but no "
                                  "price was changed."
                               << true << false;
        QTest::newRow("prices") << 3
                                << "The drink prices could not be updated.  Every price was left as it was before "
                                   "the update."
                                << true << true;
    }
    void repricingRefusedAtEachCommit()
    {
        QFETCH(int, commit);
        QFETCH(QString, lead);
        QFETCH(bool, costsLand);
        QFETCH(bool, rulesLand);
        // Costs to recalculate, every price 10.00, a few of them locked.
        sqlExec("UPDATE Drinks SET Cost = 0, Price = 10, LockPrice = (ID % 5 = 0)");
        const int drinks = countRows("SELECT count(*) FROM Drinks");
        const int locked = countRows("SELECT count(*) FROM Drinks WHERE LockPrice = 1");
        QVERIFY(locked > 0 && locked < drinks);
        const QString costsRight = "SELECT count(*) FROM Drinks d JOIN DrinkCost c ON c.DrinkID = d.ID "
                                   "WHERE d.Cost IS c.Cost AND c.Cost > 0";
        const QString costsZero = "SELECT count(*) FROM Drinks WHERE Cost = 0";
        const QString rules = "SELECT Var || '=' || Val FROM Constants ORDER BY Var";
        const QString prices = "SELECT printf('%.2f', Price), count(*) FROM Drinks GROUP BY 1 ORDER BY 1";
        OtherProgram other;
        const QStringList rulesBefore = other.rows(rules);

        frmDrinkPrices f;
        raiseTenPercent(f);
        if (QTest::currentTestFailed())
            return;
        auto *ui = f.ui();
        const QStringList rulesAfter{"ApplyZero=False", "MarkupOpt=Cur", "MarkupPct=10", "MinPrice=None", "RoundTo= 0"};
        Dialogs::clear();

        bool reading = false;
        {
            DuringChange at(commit, [&] { reading = other.startReading(); });
            click(ui->cmdUpdate);
            QCOMPARE(at.commits(), commit - 1);
        }
        QVERIFY(reading);
        QCOMPARE(messages().size(), 1);
        QVERIFY2(messages().first().startsWith(lead + "\n\ndatabase is locked\n("), qPrintable(messages().first()));
        QVERIFY(f.isVisible());
        QCOMPARE(autocommit(), 1);
        for (int pass = 0; pass < 2; ++pass) {
            // Through the program's connection, then through the other one.
            auto rowsOf = [&](const QString &sql) { return pass == 0 ? ourRows(sql) : other.rows(sql); };
            QCOMPARE(rowsOf(prices), QStringList{QString("10.00|%1").arg(drinks)});
            QCOMPARE(rowsOf(rules), rulesLand ? rulesAfter : rulesBefore);
            if (costsLand)
                QVERIFY(rowsOf(costsRight).value(0).toInt() > 0);
            QCOMPARE(rowsOf(costsZero).value(0).toInt() == drinks, !costsLand);
        }
        QVERIFY(other.stopReading());

        // Once the other program has let go, the update lands.
        Dialogs::clear();
        click(ui->cmdUpdate);
        QCOMPARE(messages(), QStringList());
        QVERIFY(!f.isVisible());
        const QStringList updated{QString("10.00|%1").arg(locked), QString("11.00|%1").arg(drinks - locked)};
        QCOMPARE(other.rows(prices), updated);
        restart();
        QCOMPARE(other.rows(prices), updated);
        QCOMPARE(other.rows(rules), rulesAfter);
        QCOMPARE(countRows("SELECT count(*) FROM Drinks d JOIN DrinkCost c ON c.DrinkID = d.ID "
                           "WHERE d.Cost IS NOT c.Cost"),
                 0);
    }

    void mergeRefusedThenLands()
    {
        const qint32 source = sqlScalar("SELECT ID FROM Ingredients WHERE Ingredient = ?", {QString::fromUtf8("Orange Curaçao")}).toInt();
        const qint32 target = sqlScalar("SELECT ID FROM Ingredients WHERE Ingredient = 'Triple Sec'").toInt();
        QVERIFY(source > 0 && target > 0);
        const QString lines = QString("SELECT DrinkID || ':' || seq || ':' || IngID FROM DrinkRel WHERE IngID IN (%1, %2) "
                                      "ORDER BY DrinkID, seq")
                                  .arg(source)
                                  .arg(target);
        const QString sourceLeft = QString("SELECT count(*) FROM Ingredients WHERE ID = %1").arg(source);
        OtherProgram other;
        const QStringList before = other.rows(lines);
        QVERIFY(before.filter(QRegularExpression(QString(":%1$").arg(source))).size() > 0);

        frmIngMaint maint;
        maint.show();
        QVERIFY(QTest::qWaitForWindowExposed(&maint));
        CoolFlexGrid *grid = maint.ui()->cfIng;
        const int row = ingredientRow(grid, source);
        QVERIFY(row > 0);
        auto mergeIntoTarget = [&] {
            grid->setCurrent(row, frmIngMaint::colName);
            whenShown<frmIngMerge>([target](frmIngMerge *m) {
                m->ui()->tvIng->setCurrentItem(IngredientTree::FindKey(m->ui()->tvIng, QString("I%1").arg(target)));
                m->ui()->cmdSave->click();
            });
            maint.cmdMerge_Click();
        };
        Dialogs::clear();

        bool reading = false;
        {
            DuringChange at(1, [&] { reading = other.startReading(); });
            mergeIntoTarget();
            QCOMPARE(at.commits(), 0);
        }
        QVERIFY(reading);
        QCOMPARE(messages(), QStringList{"The ingredients could not be merged.\n\n" + kLocked});
        QCOMPARE(autocommit(), 1);
        QCOMPARE(column(lines), before);
        QCOMPARE(countRows(sourceLeft), 1);
        QCOMPARE(other.rows(lines), before);
        QVERIFY(other.stopReading());
        QCOMPARE(other.rows(lines), before);
        QCOMPARE(grid->TextMatrix(row, frmIngMaint::colID), QString::number(source));

        // Once the other program has let go, the merge lands.
        Dialogs::clear();
        mergeIntoTarget();
        QCOMPARE(messages(), QStringList());
        QStringList after = before;
        for (QString &l : after)
            l = l.section(':', 0, 1) + ':' + QString::number(target);
        QCOMPARE(other.rows(lines), after);
        QCOMPARE(other.rows(sourceLeft), QStringList{"0"});
        restart();
        QCOMPARE(column(lines), after);
    }
};

QTEST_MAIN(tst_lockedcommit)
#include "tst_lockedcommit.moc"
