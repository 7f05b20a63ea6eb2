// The search launcher: which dialog each command opens, what it reports
// back, and the similar-drinks prefill; and the registration the main
// window's commands go through.
#include "SearchFixture.h"

#include "CDrinkFacade.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "SearchDialogs.h"
#include "frmAdvSearch.h"
#include "frmLiquorCab.h"
#include "frmSearch.h"
#include "modZestora.h"
#include "modZestoraSearch.h"
#include "ui_frmAdvSearch.h"
#include "ui_frmLiquorCab.h"
#include "ui_frmSearch.h"

#include <QTest>

using fixture::whenShown;

namespace {
// One entry per row of the advanced search dialog, read back in row order. There is one
// conjunction fewer than rows because a conjunction joins a row to the next.
struct Prefill {
    QStringList fields, comparisons, values, conjunctions;
    QList<bool> fieldEnabled;
};

// Rows are numbered from 1 to frmAdvSearch::kRows inclusive. The conjunction of the last row is
// skipped, so with five rows the tests compare four conjunctions.
Prefill readRows(frmAdvSearch *d)
{
    Prefill p;
    for (int n = 1; n <= frmAdvSearch::kRows; ++n) {
        p.fields << d->cmbField(n)->currentText();
        p.comparisons << d->cmbComp(n)->currentText();
        p.values << d->txtVal(n)->text();
        p.fieldEnabled << d->cmbField(n)->isEnabled();
        if (n < frmAdvSearch::kRows)
            p.conjunctions << d->cmbOp(n)->currentText();
    }
    return p;
}
} // namespace

class tst_searchlauncher : public QObject {
    Q_OBJECT
    TestEnv env;

    // Runs command 307 with drink id current and returns the rows the
    // dialog came up with (the dialog is then cancelled).
    Prefill similarRowsOf(qint32 id)
    {
        // The current drink is set before the command runs, so command 307 builds its prefill from
        // that drink's lines.
        modZestora::gFacade->currentDrinkID(id);
        Prefill seen;
        // The handler is set up before RunSearch shows the dialog. It records the prefilled rows
        // and then cancels, which is why 307 reports false just below.
        whenShown<frmAdvSearch>([&](frmAdvSearch *d) {
            seen = readRows(d);
            QTest::mouseClick(d->ui()->cmdCancel, Qt::LeftButton);
        });
        // QVERIFY leaves the enclosing function with a bare return on failure, so it is wrapped in
        // a lambda called at once; this function returns a Prefill and could not use it directly.
        [&] { QVERIFY(!modZestora::RunSearch(307)); }();
        return seen;
    }

private slots:
    void initTestCase()
    {
        env.openWith(QString::fromUtf8(fixture::kBar));
        // The facade lives for the whole test case and is where command 307 reads the current
        // drink; cleanupTestCase deletes it and resets the pointer to null.
        modZestora::gFacade = new CDrinkFacade();
    }
    void cleanupTestCase()
    {
        delete modZestora::gFacade;
        modZestora::gFacade = nullptr;
    }
    void init()
    {
        zp::Dialogs::clear();
        // Each test starts with one known result row, 99. A search that ran replaces it, and one
        // that was left keeps it.
        sqlExec("DELETE FROM SearchResults");
        sqlExec("INSERT INTO SearchResults VALUES (99, 'Earlier Result')");
    }

    void commandsOutsideTheMenuShowNothing()
    {
        // All four numbers fall outside 301 to 307. 501 is the liquor cabinet, which
        // registeredCommands reaches through DialogRegistry instead.
        for (qint32 cmd : {0, 300, 308, 501})
            QVERIFY(!modZestora::RunSearch(cmd));
    }

    void simpleSearchThatRanReportsTrue()
    {
        QString title;
        whenShown<frmSearch>([&](frmSearch *d) {
            title = d->windowTitle();
            QTest::keyClicks(d->ui()->SearchText, "zzz");
            QTest::mouseClick(d->ui()->OK, Qt::LeftButton);
        });
        // "zzz" names no drink, so the results end up empty, yet the search ran and reports true.
        QVERIFY(modZestora::RunSearch(301)); // also when it found nothing
        QCOMPARE(title, QString("Search by Name"));
        QCOMPARE(fixture::resultIds(), QList<int>{});
    }

    void cancelledOrClosedReportsFalse_data()
    {
        QTest::addColumn<int>("cmd");
        QTest::addColumn<bool>("closeBox");
        // Each row gives a command and whether to leave by the close box (true) or the Cancel
        // button (false).
        QTest::newRow("glass, Cancel") << 304 << false;
        QTest::newRow("category, close box") << 305 << true;
        QTest::newRow("advanced, Cancel") << 306 << false;
        QTest::newRow("advanced, close box") << 306 << true;
    }
    void cancelledOrClosedReportsFalse()
    {
        QFETCH(int, cmd);
        QFETCH(bool, closeBox);
        auto leave = [closeBox](ZForm *d, QPushButton *cancel) {
            if (closeBox)
                d->close();
            else
                QTest::mouseClick(cancel, Qt::LeftButton);
        };
        bool listShown = false;
        // 306 opens the advanced dialog. 304 and 305 open the simple dialog, which shows its list
        // combo for them.
        if (cmd == 306) {
            whenShown<frmAdvSearch>([&](frmAdvSearch *d) { leave(d, d->ui()->cmdCancel); });
        } else {
            whenShown<frmSearch>([&](frmSearch *d) {
                listShown = d->ui()->cmbSearch->isVisible();
                leave(d, d->ui()->Cancel);
            });
        }
        QVERIFY(!modZestora::RunSearch(cmd));
        QCOMPARE(listShown, cmd != 306);
        // Result 99 still being there shows that leaving the dialog wrote no results.
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }

    void similarDrinksPrefill()
    {
        const QString c = "Contains the word(s)";
        // Three ingredients: rows 1 to 3, row 4 open, row 5 shut.
        Prefill p = similarRowsOf(1);
        QCOMPARE(p.fields, (QStringList{"Ingredient", "Ingredient", "Ingredient", "", ""}));
        QCOMPARE(p.comparisons, (QStringList{c, c, c, "", ""}));
        QCOMPARE(p.values, (QStringList{"Gin", "Tonic Water", "Lime Juice", "", ""}));
        QCOMPARE(p.conjunctions, (QStringList{"And", "And", "And", ""}));
        // Three rows are filled, the fourth is enabled as the next free row, and the fifth stays
        // disabled.
        QCOMPARE(p.fieldEnabled, (QList<bool>{true, true, true, true, false}));

        // Seven ingredients: the first five only.
        for (int seq = 4; seq <= 7; ++seq)
            sqlExec("INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES (1, ?, ?)", {QList<int>{5, 6, 8, 11}[seq - 4], seq});
        // Seq 4 to 7 add ingredients 5, 6, 8 and 11, so drink 1 has seven lines. Only the first
        // five fit the rows.
        p = similarRowsOf(1);
        QCOMPARE(p.values, (QStringList{"Gin", "Tonic Water", "Lime Juice", "Vodka", "Simple Syrup"}));
        QCOMPARE(p.conjunctions, (QStringList{"And", "And", "And", "And"}));
        // The database is opened once per test case, so drink 1 goes back to its three lines for
        // the later tests.
        sqlExec("DELETE FROM DrinkRel WHERE DrinkID = 1 AND seq > 3");

        // No lines: an empty advanced search.
        p = similarRowsOf(9);
        QCOMPARE(p.fields, (QStringList{"", "", "", "", ""}));
        // Drink 9 has no lines, so only the first row is enabled.
        QCOMPARE(p.fieldEnabled, (QList<bool>{true, false, false, false, false}));
    }

    void similarDrinksSearch()
    {
        // Gimlet: Gin, Lime Juice, Simple Syrup. Only it has all three.
        modZestora::gFacade->currentDrinkID(5);
        whenShown<frmAdvSearch>([](frmAdvSearch *d) { QTest::mouseClick(d->ui()->cmdOK, Qt::LeftButton); });
        QVERIFY(modZestora::RunSearch(307));
        // Drink 5 is the Gimlet.
        QCOMPARE(fixture::resultIds(), QList<int>{5});
    }

    void registeredCommands()
    {
        DialogRegistry::clear();
        registerSearchDialogs();
        for (int cmd = 301; cmd <= 307; ++cmd)
            QVERIFY(DialogRegistry::hasCommand(cmd));
        QVERIFY(DialogRegistry::hasCommand(501));
        QVERIFY(DialogRegistry::hasDialog("RunSearch"));
        QVERIFY(DialogRegistry::hasDialog("frmLiquorCab"));

        // 307 takes the list's current drink: Vodka Tonic.
        modZestora::gFacade->currentDrinkID(1);
        QStringList values;
        whenShown<frmAdvSearch>([&](frmAdvSearch *d) {
            values = readRows(d).values;
            QTest::mouseClick(d->ui()->cmdOK, Qt::LeftButton);
        });
        // The facade still holds drink 1, yet the rows are Vodka and Tonic Water. The drink comes
        // from the 7 in the request, and the search then finds only drink 7.
        QCOMPARE(DialogRegistry::runCommand(307, DialogRequest{nullptr, 7, {307}}), std::optional<bool>(true));
        QCOMPARE(values, (QStringList{"Vodka", "Tonic Water", "", "", ""}));
        QCOMPARE(fixture::resultIds(), QList<int>{7});

        whenShown<frmSearch>([](frmSearch *d) { QTest::mouseClick(d->ui()->Cancel, Qt::LeftButton); });
        // Asking for the dialog by name with 303 opens the simple search. Cancel gives a false
        // value that is present, not an empty optional.
        QCOMPARE(DialogRegistry::runDialog("RunSearch", DialogRequest{nullptr, 0, {303}}), std::optional<bool>(false));

        // The liquor cabinet answers whether it found the makeable drinks.
        whenShown<frmLiquorCab>([](frmLiquorCab *d) { QTest::mouseClick(d->ui()->cmdCancel, Qt::LeftButton); });
        // Cancel in the liquor cabinet answers false, and OK with a stored choice answers true.
        QCOMPARE(DialogRegistry::runCommand(501, DialogRequest{}), std::optional<bool>(false));
        whenShown<frmLiquorCab>([](frmLiquorCab *d) { QTest::mouseClick(d->ui()->OK, Qt::LeftButton); });
        QCOMPARE(DialogRegistry::runDialog("frmLiquorCab", DialogRequest{}), std::optional<bool>(true));
        DialogRegistry::clear();
    }
};

QTEST_MAIN(tst_searchlauncher)
#include "tst_searchlauncher.moc"
