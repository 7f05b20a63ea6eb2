// The drink price worksheet driven through its controls: the rules it loads
// and stores, its validation, its averages, and the bulk update with its
// Cancel, its failures and its locked drinks.
#include "PricingFixture.h"
#include "TestEnv.h"

#include "CoolFlexGrid.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "GuiTestHelpers.h"
#include "OtherWriter.h"
#include "IngredientDialogs.h"
#include "PricingDialogs.h"
#include "frmDrinkPrices.h"
#include "frmIngMaint.h"
#include "frmMetricConvert.h"
#include "ui_frmDrinkPrices.h"
#include "ui_frmIngMaint.h"
#include "ui_frmMetricConvert.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// The exact texts the worksheet's checks must show, compared word for word with what zp::Dialogs
// recorded. kMsg1 and kMsg2 are for the markup box, kMsg3 for the increase box, kMsg4 to kMsg6 for
// the cost percentage box and kMsg7 and kMsg8 for the minimum price.
const QString kMsg1 = QStringLiteral("The markup precentage is not a valid number");
const QString kMsg2 = QStringLiteral("The markup percentage must be greater than or equal to zero.");
const QString kMsg3 = QStringLiteral("The precent increase is not a valid number");
const QString kMsg4 = QStringLiteral("The cost precentage is not a valid number");
const QString kMsg5 = QStringLiteral("The cost percentage must be greater than zero.");
const QString kMsg6 = QStringLiteral("The cost percentage must be less than or equal to 99%.");
const QString kMsg7 = QStringLiteral(
    "The minimum price is not valid.  You do not need to put a currency symbol in the price field.");
const QString kMsg8 = QStringLiteral("The minimum price must be greater than or equal to zero.");

QStringList constants()
{
    // Every Constants row as "Var=Val", sorted by name so comparisons do not depend on the order
    // rows were written. A NULL value reads as the word NULL. An empty list means the table has no
    // rows at all, which is what "nothing stored" means in these tests.
    return column("SELECT Var || '=' || IFNULL(Val, 'NULL') FROM Constants ORDER BY Var");
}

// "id:price/cost" per drink, four places, NULL spelled out.
QStringList drinkRows()
{
    // Four fixed places turn 9.99 into "9.9900" and 4.66666 into "4.6667", so rows are compared as
    // text with no floating-point tolerance. A NULL price stays distinguishable from 0, as the
    // zero-only row in bulkUpdate needs.
    return column("SELECT ID || ':' || IIF(Price IS NULL, 'NULL', printf('%.4f', Price)) || '/' || "
                  "IIF(Cost IS NULL, 'NULL', printf('%.4f', Cost)) FROM Drinks ORDER BY ID");
}

// The rule controls in one line: method|markup|increase|bcm|zero|round|min.
QString state(const Ui::frmDrinkPrices *ui)
{
    // The same words the worksheet stores in MarkupOpt ("Cost", "BCM", "Cur"). "?" stands for no
    // radio checked, so that state matches no expected row.
    const QString method = ui->optMarkup->isChecked() ? "Cost"
                           : ui->optBCM->isChecked()  ? "BCM"
                           : ui->optIncrease->isChecked() ? "Cur"
                                                          : "?";
    // Empty boxes leave adjacent bars. For example, the defaults read "Cost|0|0||all|0|no min ",
    // with the BCM box empty and a trailing space after "no min" because the minimum box is empty.
    return QStringList{method,
                       ui->txtMarkupPct->text(),
                       ui->txtIncreasePct->text(),
                       ui->txtBCM->text(),
                       ui->chkZeroOnly->isChecked() ? "zero" : "all",
                       QString::number(ui->cmbRounding->currentIndex()),
                       (ui->chkForceMinPrice->isChecked() ? "min " : "no min ") + ui->txtMinPrice->text()}
        .join('|');
}

// Any method other than "Cost" or "BCM" selects the increase radio and box, so "Cur" is simply the
// remaining case.
void setRules(Ui::frmDrinkPrices *ui, const QString &method, const QString &pct, bool zeroOnly, int round,
              bool forceMin, const QString &minText)
{
    QRadioButton *opt = method == "Cost" ? ui->optMarkup : method == "BCM" ? ui->optBCM : ui->optIncrease;
    QLineEdit *box = method == "Cost" ? ui->txtMarkupPct : method == "BCM" ? ui->txtBCM : ui->txtIncreasePct;
    // The method is chosen by a real click inside the radio near its left edge. The checks that
    // follow confirm the click took and that the matching box became usable, as loadsStoredRules
    // shows it must.
    QTest::mouseClick(opt, Qt::LeftButton, {}, QPoint(8, opt->height() / 2));
    QVERIFY(opt->isChecked());
    QVERIFY(box->isEnabled());
    // The box is cleared and then typed into key by key, as a user would. An empty pct leaves the
    // box empty, which the validation rows use.
    box->clear();
    QTest::keyClicks(box, pct);
    // The remaining rules are set directly rather than clicked, since only their values matter to
    // the worksheet.
    ui->chkZeroOnly->setChecked(zeroOnly);
    ui->cmbRounding->setCurrentIndex(round);
    ui->chkForceMinPrice->setChecked(forceMin);
    ui->txtMinPrice->setText(minText);
}

// Clicks "&Update Prices" while a watcher runs whenever the update lets
// window events through; the watcher sees the dialog mid-run.
void runUpdate(frmDrinkPrices &f, const std::function<void()> &watcher)
{
    // An interval of 0 makes the timer fire on every pass of the event loop. It only gets a turn
    // while the synchronous click below is processing events inside the update. It is stopped and
    // destroyed before returning, so the watcher never runs after the update.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, watcher);
    watch.start();
    QTest::mouseClick(f.ui()->cmdUpdate, Qt::LeftButton);
    watch.stop();
}

} // namespace

// Drives a real frmDrinkPrices against the database that env opens afresh in each test through
// openWith or openEmpty. Dialog texts are captured by zp::Dialogs instead of being shown.
class tst_drinkprices : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // Set once for every test. progressCountsToTheTotal and cancelMidwayRollsBackEveryPrice expect
    // the watcher to see each drink's progress text, and that depends on this interval.
    void initTestCase() { frmDrinkPrices::setEventPumpInterval(0); }
    // Runs before every test function and every data row, so shownTexts holds only what the
    // current row produced.
    void init() { zp::Dialogs::clear(); }

    // The rows are spliced into an INSERT on Constants. The expected string is state()'s line for
    // the window that opens on them.
    void loadsStoredRules_data()
    {
        QTest::addColumn<QString>("rows"); // Constants rows as SQL values, "" for none
        QTest::addColumn<QString>("expected");
        QTest::newRow("no rows: defaults") << "" << "Cost|0|0||all|0|no min ";
        // MarkupPct goes into the box of the stored method: with BCM, 25 lands in the BCM box
        // while the other two show 0. " 1" with its leading space selects rounding entry 1.
        // MinPrice "None" leaves the minimum unticked and its box empty.
        QTest::newRow("shipped rules") << "('MarkupOpt','BCM'),('MarkupPct','25'),('ApplyZero','False'),"
                                          "('RoundTo',' 1'),('MinPrice','None')"
                                       << "BCM|0|0|25|all|1|no min ";
        QTest::newRow("markup with minimum") << "('MarkupOpt','Cost'),('MarkupPct','40'),('ApplyZero','True'),"
                                                "('RoundTo',' 4'),('MinPrice','2.50')"
                                             << "Cost|40|0||zero|4|min 2.50";
        // An unrecognised method falls to the increase radio, and its percentage follows it into
        // the increase box.
        QTest::newRow("unknown method reads as increase") << "('MarkupOpt','xyz'),('MarkupPct','7')"
                                                          << "Cur|0|7||all|0|no min ";
        QTest::newRow("percentage without method goes to markup") << "('MarkupPct','12')"
                                                                  << "Cost|12|0||all|0|no min ";
        // A RoundTo that is not a number gives entry 0, as if nothing were stored. A number past
        // the six entries gives -1, no entry selected, the same as a stored -1.
        QTest::newRow("rounding without a number") << "('RoundTo','abc')" << "Cost|0|0||all|0|no min ";
        QTest::newRow("rounding beyond the list") << "('RoundTo',' 9')" << "Cost|0|0||all|-1|no min ";
        QTest::newRow("no rounding stored") << "('RoundTo','-1')" << "Cost|0|0||all|-1|no min ";
        // The stored minimum is not checked on loading. Anything but "None" ticks the minimum and
        // shows the text as it is, even "abc".
        QTest::newRow("minimum as stored") << "('MinPrice','abc')" << "Cost|0|0||all|0|min abc";
    }
    void loadsStoredRules()
    {
        QFETCH(QString, rows);
        QFETCH(QString, expected);
        // An empty row string opens the database with no Constants rows, so the defaults apply.
        env.openWith(rows.isEmpty() ? QString() : "INSERT INTO Constants (Var, Val) VALUES " + rows + ";");
        frmDrinkPrices f;
        f.show();
        QCOMPARE(state(f.ui()), expected);
        // Only the chosen method's box (and its labels) can be used; the
        // unit label of the increase never greys out.
        auto *ui = f.ui();
        // Each pair ties a box and its label to its radio. Checking all three pairs, whatever was
        // loaded, covers the state every data row leaves.
        QCOMPARE(ui->txtMarkupPct->isEnabled(), ui->optMarkup->isChecked());
        QCOMPARE(ui->lblMark1->isEnabled(), ui->optMarkup->isChecked());
        QCOMPARE(ui->txtIncreasePct->isEnabled(), ui->optIncrease->isChecked());
        QCOMPARE(ui->lblInc2->isEnabled(), ui->optIncrease->isChecked());
        QCOMPARE(ui->txtBCM->isEnabled(), ui->optBCM->isChecked());
        QCOMPARE(ui->lblBCM2->isEnabled(), ui->optBCM->isChecked());
        QVERIFY(ui->Label9->isEnabled());
        // The six rounding entries. bulkUpdate shows their effect: entry 0 rounds up to whole
        // units, entry 4 to $0.05 steps, and entry 5 leaves prices unrounded.
        QCOMPARE(ui->cmbRounding->count(), 6);
        QCOMPARE(ui->cmbRounding->itemText(4), QString("$0.05"));
        // Loading shows no progress panel and no message. That includes the malformed rows above,
        // which fall back silently.
        QVERIFY(!ui->pnlProgress->isVisible());
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
    }

    // Each row sets one method's percentage and the minimum, then presses OK. The message column
    // is the one text expected, or empty when OK must be accepted.
    void validation_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<bool>("forceMin");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("markup letters") << "Cost" << "abc" << false << "" << kMsg1;
        QTest::newRow("markup empty") << "Cost" << "" << false << "" << kMsg1;
        // A decimal comma is refused, here and for the minimum, while a point is accepted.
        QTest::newRow("markup decimal comma") << "Cost" << "12,5" << false << "" << kMsg1;
        QTest::newRow("markup negative") << "Cost" << "-5" << false << "" << kMsg2;
        // Zero is a valid markup, and a negative increase is a valid decrease. The cost percentage
        // must lie above 0 and at most 99, so 99 passes and 99.5 fails.
        QTest::newRow("markup zero") << "Cost" << "0" << false << "" << "";
        QTest::newRow("increase letters") << "Cur" << "ten" << false << "" << kMsg3;
        QTest::newRow("increase negative") << "Cur" << "-5" << false << "" << "";
        QTest::newRow("cost percentage empty") << "BCM" << "" << false << "" << kMsg4;
        QTest::newRow("cost percentage zero") << "BCM" << "0" << false << "" << kMsg5;
        QTest::newRow("cost percentage negative") << "BCM" << "-1" << false << "" << kMsg5;
        QTest::newRow("cost percentage 99") << "BCM" << "99" << false << "" << "";
        QTest::newRow("cost percentage 99.5") << "BCM" << "99.5" << false << "" << kMsg6;
        QTest::newRow("minimum with currency symbol") << "Cost" << "10" << true << "$1.00" << kMsg7;
        QTest::newRow("minimum with decimal comma") << "Cost" << "10" << true << "1,50" << kMsg7;
        QTest::newRow("minimum empty") << "Cost" << "10" << true << "" << kMsg7;
        QTest::newRow("minimum negative") << "Cost" << "10" << true << "-1" << kMsg8;
        QTest::newRow("minimum zero") << "Cost" << "10" << true << "0" << "";
        // An unticked minimum is never read, so junk in its box passes. When both the method and
        // the minimum are bad, only the method's message appears.
        QTest::newRow("minimum not asked for is not read") << "Cost" << "10" << false << "junk" << "";
        QTest::newRow("method judged before minimum") << "Cost" << "-5" << true << "junk" << kMsg2;
    }
    void validation()
    {
        QFETCH(QString, method);
        QFETCH(QString, pct);
        QFETCH(bool, forceMin);
        QFETCH(QString, minText);
        QFETCH(QString, message);
        env.openWith(PricingFixture::drinks());
        frmDrinkPrices f;
        // Setup(true) puts the worksheet in OK mode. modesAndTheRegistry shows that this mode
        // shows OK and hides Update.
        f.Setup(true);
        f.show();
        setRules(f.ui(), method, pct, false, 0, forceMin, minText);
        QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton);
        // An accepted OK shows nothing, hides the window and writes all five rule rows into a
        // table that started empty.
        if (message.isEmpty()) {
            QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
            QVERIFY(!f.isVisible());
            QCOMPARE(constants().size(), 5);
        } else {
            // A refusal shows exactly one message, keeps the window open and writes no rule at
            // all.
            QCOMPARE(zp::Dialogs::shownTexts(), QStringList({message}));
            QVERIFY(f.isVisible());
            QCOMPARE(constants(), QStringList());
            // The entries stay as typed.
            QCOMPARE(f.ui()->txtMinPrice->text(), minText);
        }
    }

    // The rows column is the full sorted Constants content expected after OK. The reloaded column
    // is state() for a fresh window opened on it.
    void storesTheRules_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<bool>("zeroOnly");
        QTest::addColumn<int>("round");
        QTest::addColumn<bool>("forceMin");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("reloaded");
        // The five rules are always written, whichever method is chosen. The chosen method's
        // percentage is always stored under MarkupPct.
        QTest::newRow("beverage cost 30")
            << "BCM" << "30" << false << 0 << false << ""
            << QStringList{"ApplyZero=False", "MarkupOpt=BCM", "MarkupPct=30", "MinPrice=None", "RoundTo= 0"}
            << "BCM|0|0|30|all|0|no min ";
        // A minimum that is typed but not ticked is stored as "None". RoundTo holds the entry
        // index with a space where a sign would go: " 4" here, "-1" when nothing is selected.
        QTest::newRow("step 0.05, minimum not ticked")
            << "Cost" << "15" << false << 4 << false << "5"
            << QStringList{"ApplyZero=False", "MarkupOpt=Cost", "MarkupPct=15", "MinPrice=None", "RoundTo= 4"}
            << "Cost|15|0||all|4|no min ";
        // The minimum is stored exactly as typed, leading space included, and it comes back the
        // same way, hence the two spaces in "min  0.50".
        QTest::newRow("decrease, zero only, minimum as typed")
            << "Cur" << "-5" << true << 5 << true << " 0.50"
            << QStringList{"ApplyZero=True", "MarkupOpt=Cur", "MarkupPct=-5", "MinPrice= 0.50", "RoundTo= 5"}
            << "Cur|0|-5||zero|5|min  0.50";
        QTest::newRow("no step selected")
            << "Cost" << "20" << false << -1 << false << ""
            << QStringList{"ApplyZero=False", "MarkupOpt=Cost", "MarkupPct=20", "MinPrice=None", "RoundTo=-1"}
            << "Cost|20|0||all|-1|no min ";
    }
    void storesTheRules()
    {
        QFETCH(QString, method);
        QFETCH(QString, pct);
        QFETCH(bool, zeroOnly);
        QFETCH(int, round);
        QFETCH(bool, forceMin);
        QFETCH(QString, minText);
        QFETCH(QStringList, rows);
        QFETCH(QString, reloaded);
        // One row already there, one row that is not a rule: the first is
        // updated, not doubled, and the second is left alone.
        env.openWith("INSERT INTO Constants (Var, Val) VALUES ('MarkupOpt', 'Cost'), ('Other', 'x');");
        {
            // The first window lives in its own scope, so it is destroyed before the reload and
            // the second window can only show what reached the database.
            frmDrinkPrices f;
            f.Setup(true);
            f.show();
            setRules(f.ui(), method, pct, zeroOnly, round, forceMin, minText);
            QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton);
            QVERIFY(!f.isVisible());
        }
        // Index 4 is where "Other=x" falls in name order, between MinPrice and RoundTo, matching
        // constants()' ORDER BY Var.
        rows.insert(4, "Other=x");
        QCOMPARE(constants(), rows);
        frmDrinkPrices again;
        again.show();
        QCOMPARE(state(again.ui()), reloaded);
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. OK on the rules as they are stored writes nothing and closes
    // with no message; a changed rule fails with the dialog's message and
    // nothing is stored.
    void unchangedRulesWhileAnotherProgramWrites()
    {
        env.openWith("INSERT INTO Constants (Var, Val) VALUES ('MarkupOpt', 'BCM'), ('MarkupPct', '25'), "
                     "('ApplyZero', 'False'), ('RoundTo', ' 1'), ('MinPrice', 'None');");
        // The rules exactly as stored, in constants()' format. Both halves of the test must end
        // with the table unchanged.
        const QStringList before{"ApplyZero=False", "MarkupOpt=BCM", "MarkupPct=25", "MinPrice=None", "RoundTo= 1"};
        frmDrinkPrices f;
        f.Setup(true);
        f.show();
        // The window loads the same rules it is asked to save. OK must therefore finish without
        // trying to write, or it would wait on the held lock and fail.
        const auto unchanged = OtherWriter::whileHolding([&] { QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton); });
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QVERIFY2(!unchanged.programBeganToWrite, "OK began to write");
        QVERIFY(!f.isVisible());
        QVERIFY(unchanged.heldAndLetGo);
        QCOMPARE(constants(), before);

        // The window hidden by the first OK is shown again with its loaded rules. Changing the
        // percentage from 25 to 30 forces a write, which the held lock makes fail after the wait.
        f.show();
        setRules(f.ui(), "BCM", "30", false, 1, false, "");
        const auto changed = OtherWriter::whileHolding([&] { QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton); });
        QVERIFY(changed.programBeganToWrite);
        QCOMPARE(zp::Dialogs::shownTexts().size(), 1);
        QVERIFY2(zp::Dialogs::shownTexts().first().startsWith(
                     "The pricing rules could not be saved.  Nothing was changed."),
                 qPrintable(zp::Dialogs::shownTexts().first()));
        // After the failed save the dialog stays open, and constants() shows that nothing partial
        // was written.
        QVERIFY(f.isVisible());
        QVERIFY(changed.heldAndLetGo);
        QCOMPARE(constants(), before);
    }

    void cancelStoresNothing()
    {
        env.openWith(PricingFixture::drinks());
        frmDrinkPrices f;
        f.Setup(true);
        f.show();
        setRules(f.ui(), "BCM", "30", true, 2, false, "");
        // Cancel closes the window without writing, even though every rule differs from the
        // defaults.
        QTest::mouseClick(f.ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(constants(), QStringList());
    }

    // The three ways the worksheet is opened: directly with Setup(true), as a form name, and as
    // two numbered commands.
    void modesAndTheRegistry()
    {
        env.openWith(PricingFixture::drinks());
        {
            frmDrinkPrices f;
            f.Setup(true);
            f.show();
            // Cancel and the ingredient button are shown in OK mode as in any other, while OK
            // replaces Update.
            QVERIFY(f.ui()->cmdOK->isVisible());
            QVERIFY(!f.ui()->cmdUpdate->isVisible());
            QVERIFY(f.ui()->cmdCancel->isVisible() && f.ui()->cmdIng->isVisible());
        }
        // The drink editor's opening, then the main window's, in one run.
        DialogRegistry::clear();
        registerPricingDialogs();
        QStringList seen;
        // Runs inside the modal loop of whichever worksheet is open. It records which of OK and
        // Update is visible, or "none" if the active modal window is not a worksheet, then presses
        // Cancel so the run returns.
        auto inspectAndCancel = [&] {
            auto *d = qobject_cast<frmDrinkPrices *>(QApplication::activeModalWidget());
            if (!d) {
                seen << "none";
                return;
            }
            seen << QString(d->ui()->cmdOK->isVisible() ? "OK" : "") + (d->ui()->cmdUpdate->isVisible() ? "Update" : "");
            QTest::mouseClick(d->ui()->cmdCancel, Qt::LeftButton);
        };
        DialogRequest editor;
        // Passes true to the worksheet as the drink editor does, so it opens in OK mode like
        // Setup(true).
        editor.args = {true};
        // Queued before the modal run starts, so it fires only once the dialog's own event loop is
        // running.
        QTimer::singleShot(0, inspectAndCancel);
        // The run yields true even though Cancel closed the dialog, as does each run below.
        QCOMPARE(DialogRegistry::runDialog("frmDrinkPrices", editor), std::optional<bool>(true));
        QTimer::singleShot(0, inspectAndCancel);
        // Command 505 opens the worksheet in Update mode, and command 507 opens the metric
        // converter, which its OK closes.
        QCOMPARE(DialogRegistry::runCommand(505, DialogRequest{}), std::optional<bool>(true));
        QTimer::singleShot(0, [&] {
            auto *c = qobject_cast<frmMetricConvert *>(QApplication::activeModalWidget());
            seen << (c ? "converter" : "none");
            if (c)
                QTest::mouseClick(c->ui()->cmdOK, Qt::LeftButton);
        });
        QCOMPARE(DialogRegistry::runCommand(507, DialogRequest{}), std::optional<bool>(true));
        QCOMPARE(seen, QStringList({"OK", "Update", "converter"}));
        DialogRegistry::clear();
    }

    void averages_data()
    {
        QTest::addColumn<bool>("withDrinks");
        QTest::addColumn<QStringList>("labels");
        // Liquor: gin 0.50 and vodka 0.80 an ounce; other: tonic 0.10 (lime
        // has no ounces per unit). Costs above 0: only 3.33. Prices above 0:
        // 9.99, 7.77 and 2.00.
        QTest::newRow("fixture") << true << QStringList{"$0.65", "$0.10", "$3.33", "$6.59"};
        // With no drinks or ingredients, every average shows $0.00.
        QTest::newRow("nothing priced") << false << QStringList{"$0.00", "$0.00", "$0.00", "$0.00"};
    }
    void averages()
    {
        QFETCH(bool, withDrinks);
        QFETCH(QStringList, labels);
        // The fixture's stored costs are read as they are on opening, not recalculated. Only drink
        // 4's 3.33 is above 0, so the cost average is $3.33, and (9.99 + 7.77 + 2.00) / 3 = 6.5867
        // shows as $6.59.
        if (withDrinks)
            env.openWith(PricingFixture::drinks());
        else
            env.openEmpty();
        frmDrinkPrices f;
        f.show();
        auto *ui = f.ui();
        QCOMPARE(QStringList({ui->lblAvgCPOLiq->text(), ui->lblAvgCPOOth->text(), ui->lblAvgCost->text(),
                              ui->lblAvgPrice->text()}),
                 labels);
    }

    // Each row's drinks list is drinkRows() after Update. Costs come from the fixture's lines: for
    // drink 1, 2 oz gin at 12.80 / 25.6 = 0.50 plus 4 oz tonic at 0.10 gives 1.40, whatever rule
    // is chosen.
    void bulkUpdate_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<bool>("zeroOnly");
        QTest::addColumn<int>("round");
        QTest::addColumn<bool>("forceMin");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<QStringList>("drinks");
        // Locked drinks 3 and 6 keep their prices and take their new costs;
        // drink 4 has no lines and keeps its cost.
        QTest::newRow("markup 50, whole units")
            << "Cost" << "50" << false << 0 << false << ""
            << QStringList{"1:3.0000/1.4000", "2:2.0000/0.7500", "3:7.7700/1.5000",
                           "4:5.0000/3.3300", "5:1.0000/0.2000", "6:0.0000/0.5000"};
        // The beverage cost method divides cost by the percentage: 1.40 / 0.25 = 5.60 and 3.33 /
        // 0.25 = 13.32.
        QTest::newRow("beverage cost 25, unrounded")
            << "BCM" << "25" << false << 5 << false << ""
            << QStringList{"1:5.6000/1.4000", "2:3.0000/0.7500", "3:7.7700/1.5000",
                           "4:13.3200/3.3300", "5:0.8000/0.2000", "6:0.0000/0.5000"};
        // The increase works on the current price: 9.99 × 0.9 = 8.991, shown as 9.00 on a 0.05
        // step. Drink 5's NULL price counts as 0 and comes out 0.
        QTest::newRow("decrease 10, step 0.05, empty price from 0")
            << "Cur" << "-10" << false << 4 << false << ""
            << QStringList{"1:9.0000/1.4000", "2:0.0000/0.7500", "3:7.7700/1.5000",
                           "4:1.8000/3.3300", "5:0.0000/0.2000", "6:0.0000/0.5000"};
        // Only drink 2, priced 0, is repriced: 0 × 1.1 = 0 is raised to the 0.30 minimum, then
        // entry 1 rounds it up to 0.50. Drink 5's NULL price is not taken as zero-priced and stays
        // NULL.
        QTest::newRow("zero priced only, minimum rounded up")
            << "Cur" << "10" << true << 1 << true << "0.30"
            << QStringList{"1:9.9900/1.4000", "2:0.5000/0.7500", "3:7.7700/1.5000",
                           "4:2.0000/3.3300", "5:NULL/0.2000", "6:0.0000/0.5000"};
        // With no step selected the quotient is kept as computed: 1.40 / 0.30 = 4.6667.
        QTest::newRow("no step selected leaves prices unrounded")
            << "BCM" << "30" << false << -1 << false << ""
            << QStringList{"1:4.6667/1.4000", "2:2.5000/0.7500", "3:7.7700/1.5000",
                           "4:11.1000/3.3300", "5:0.6667/0.2000", "6:0.0000/0.5000"};
    }
    void bulkUpdate()
    {
        QFETCH(QString, method);
        QFETCH(QString, pct);
        QFETCH(bool, zeroOnly);
        QFETCH(int, round);
        QFETCH(bool, forceMin);
        QFETCH(QString, minText);
        QFETCH(QStringList, drinks);
        env.openWith(PricingFixture::drinks());
        frmDrinkPrices f;
        f.show();
        setRules(f.ui(), method, pct, zeroOnly, round, forceMin, minText);
        // One click validates, recalculates costs, stores the rules and reprices. It then closes
        // without a message.
        QTest::mouseClick(f.ui()->cmdUpdate, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QVERIFY(!f.isVisible());
        QCOMPARE(drinkRows(), drinks);
        // Update stores the rules as OK does, so the method word and the percentage text come back
        // unchanged.
        QCOMPARE(sqlScalar("SELECT Val FROM Constants WHERE Var = 'MarkupOpt'").toString(), method);
        QCOMPARE(sqlScalar("SELECT Val FROM Constants WHERE Var = 'MarkupPct'").toString(), pct);
        // No transaction is left open.
        sqlExec("BEGIN");
        // COMMIT at once, so the check itself leaves no transaction open.
        sqlExec("COMMIT");
    }

    void progressCountsToTheTotal()
    {
        // Five identical drinks with cost 0.50, priced at 100% markup and left unrounded, must all
        // end at exactly 1.0.
        env.openWith(PricingFixture::sameDrinks(5));
        frmDrinkPrices f;
        f.show();
        setRules(f.ui(), "Cost", "100", false, 5, false, "");
        QStringList texts;
        // The timer fires many times per step, so a text is recorded only when the panel is
        // visible and the text differs from the last one kept.
        runUpdate(f, [&] {
            const QString t = f.ui()->lblProgress->text();
            if (f.ui()->pnlProgress->isVisible() && (texts.isEmpty() || texts.last() != t))
                texts << t;
        });
        // The expected texts are the cost pass, then drinks 2 to 5 counting up to the total. No
        // "drink 1" text is expected.
        QCOMPARE(texts, QStringList({"Recalculating the drink costs...", "Updating drink 2 of 5.",
                                     "Updating drink 3 of 5.", "Updating drink 4 of 5.", "Updating drink 5 of 5."}));
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Price = 1.0 AND Cost = 0.5"), 5);
    }

    void cancelMidwayRollsBackEveryPrice_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("progress Cancel button") << 0;
        QTest::newRow("window close box") << 1;
        QTest::newRow("Escape key") << 2;
    }
    void cancelMidwayRollsBackEveryPrice()
    {
        QFETCH(int, how);
        env.openWith(PricingFixture::sameDrinks(10));
        // Ten drinks of 1.11 each. After the interruption every price must read the same again.
        const QStringList before = column("SELECT printf('%.4f', Price) FROM Drinks ORDER BY ID");
        frmDrinkPrices f;
        f.show();
        auto *ui = f.ui();
        setRules(ui, "Cost", "100", false, 5, false, "");
        bool stopped = false;
        bool othersLocked = true;
        runUpdate(f, [&] {
            // Once stopped is set, later timer ticks return at once, so the interruption happens
            // exactly once.
            if (!ui->pnlProgress->isVisible() || stopped)
                return;
            // Nothing but the progress panel's Cancel can be used meanwhile.
            for (QWidget *w : {static_cast<QWidget *>(ui->cmdUpdate), static_cast<QWidget *>(ui->cmdCancel),
                               static_cast<QWidget *>(ui->cmdIng), static_cast<QWidget *>(ui->txtMarkupPct),
                               static_cast<QWidget *>(ui->optBCM), static_cast<QWidget *>(ui->cmbRounding),
                               static_cast<QWidget *>(ui->chkZeroOnly), static_cast<QWidget *>(ui->lblSBM)})
                othersLocked = othersLocked && !w->isEnabled();
            othersLocked = othersLocked && ui->cmdCancelSearch->isEnabled();
            // The test waits for the fourth drink's text, by which point exactly three prices have
            // been written.
            if (ui->lblProgress->text() != "Updating drink 4 of 10.")
                return;
            // Three drinks have been written: their prices are in the open
            // transaction.
            QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Price = 1.0"), 3);
            stopped = true;
            // Row 0 presses the panel's Cancel, row 1 closes the window, and row 2 presses Escape.
            // All three must end the same way.
            if (how == 0)
                QTest::mouseClick(ui->cmdCancelSearch, Qt::LeftButton);
            else if (how == 1)
                f.close();
            else
                QTest::keyClick(&f, Qt::Key_Escape);
        });
        QVERIFY(stopped);
        QVERIFY(othersLocked);
        // Each way of interrupting hides the window without a message and rolls back every price
        // written so far.
        QVERIFY(!f.isVisible());
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QCOMPARE(column("SELECT printf('%.4f', Price) FROM Drinks ORDER BY ID"), before);
        // Costs and rules were final before the repricing began.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Cost = 0.5"), 10);
        QCOMPARE(sqlScalar("SELECT Val FROM Constants WHERE Var = 'MarkupPct'").toString(), QString("100"));
        // No transaction is left open.
        sqlExec("BEGIN");
        sqlExec("COMMIT");
    }

    void failureRollsBackAndSaysSo()
    {
        // The trigger aborts only drink 3's price update, so drinks 1 and 2 have already been
        // written when the failure comes.
        env.openWith(PricingFixture::sameDrinks(10)
                     + "CREATE TRIGGER NoPrice3 BEFORE UPDATE OF Price ON Drinks WHEN NEW.ID = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'drink 3 cannot be priced'); END;");
        frmDrinkPrices f;
        f.show();
        auto *ui = f.ui();
        setRules(ui, "Cost", "100", false, 5, false, "");
        QTest::mouseClick(ui->cmdUpdate, Qt::LeftButton);
        const QStringList shown = zp::Dialogs::shownTexts();
        QCOMPARE(shown.size(), 1);
        // The message starts with the worksheet's text and carries the database's reason, which
        // here is the trigger's text.
        QVERIFY(shown.first().startsWith("The drink prices could not be updated."));
        QVERIFY(shown.first().contains("drink 3 cannot be priced"));
        // All ten prices still read 1.11, so drinks 1 and 2 were rolled back too.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Price = 1.11"), 10);
        // The dialog stays open and usable.
        QVERIFY(f.isVisible());
        QVERIFY(!ui->pnlProgress->isVisible());
        // After the failure the panel is gone and the controls are enabled again.
        QVERIFY(ui->cmdUpdate->isEnabled() && ui->cmdCancel->isEnabled() && ui->txtMarkupPct->isEnabled());
        sqlExec("BEGIN");
        sqlExec("COMMIT");
    }

    void updateStopsAtValidation()
    {
        env.openWith(PricingFixture::drinks());
        const QStringList before = drinkRows();
        frmDrinkPrices f;
        f.show();
        // An empty cost percentage is refused before anything is written. drinkRows() includes the
        // costs, which would otherwise turn from 0 into 1.40 and the other recalculated values.
        setRules(f.ui(), "BCM", "", false, 0, false, "");
        QTest::mouseClick(f.ui()->cmdUpdate, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList({kMsg4}));
        QVERIFY(f.isVisible());
        QCOMPARE(drinkRows(), before);
        QCOMPARE(constants(), QStringList());
    }

    void nothingToRepriceStillUpdatesCosts()
    {
        // Every drink is locked, so no price is repriced. Update still recalculates costs to 0.50,
        // stores the five rules and closes without a message.
        env.openWith(PricingFixture::sameDrinks(3) + "UPDATE Drinks SET LockPrice = 1;");
        frmDrinkPrices f;
        f.show();
        setRules(f.ui(), "Cost", "50", false, 0, false, "");
        QTest::mouseClick(f.ui()->cmdUpdate, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QVERIFY(!f.isVisible());
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Price = 1.11 AND Cost = 0.5"), 3);
        QCOMPARE(constants().size(), 5);
    }

    // "&Edit Ingredient List..." keeps the window it opened: pressed again,
    // the same window comes back with an edit that was cancelled still in
    // its grid, and Save then writes it. Command 503 and the form name the
    // drink editor uses still give a freshly loaded window each time.
    void ingredientWindowIsKeptByTheWorksheet()
    {
        // Gin's type must exist, or the save files Gin under no type.
        env.openWith(PricingFixture::drinks() + "INSERT INTO IngTypes (IngTypeID, IngType) VALUES (0, 'Undefined'), (1, 'Gin');");
        DialogRegistry::clear();
        registerIngredientDialogs();
        // Held in a unique_ptr so the worksheet can be destroyed at a chosen point near the end,
        // to show its kept window going with it.
        auto f = std::make_unique<frmDrinkPrices>();
        f->Setup(false);
        f->show();
        Ui::frmDrinkPrices *ui = f->ui();
        // Gin at 0.50 and vodka at 0.80 an ounce average to $0.65 before any edit.
        QCOMPARE(ui->lblAvgCPOLiq->text(), QString("$0.65"));
        // Gin's stored price and type.
        const auto gin = [] { return column("SELECT unitprice || '|' || Type FROM Ingredients WHERE ID = 1").value(0); };
        // Looks for Gin's row by its ID column, starting at row 1. It gives -1 when no row holds
        // ID 1.
        const auto ginRow = [](frmIngMaint *m) {
            for (int r = 1; r < m->ui()->cfIng->Rows(); ++r)
                if (m->ui()->cfIng->TextMatrix(r, frmIngMaint::colID) == "1")
                    return r;
            return -1;
        };
        // Types a price into Gin's cell through the grid's own editor.
        const auto typePrice = [&](frmIngMaint *m, const QString &text) {
            CoolFlexGrid *g = m->ui()->cfIng;
            showActive(m);
            g->setFocus();
            g->setCurrent(ginRow(m), frmIngMaint::colPrice);
            QLineEdit *ed = openLineEditor(g);
            QVERIFY(ed);
            typeInto(ed, text, Qt::Key_Return);
        };
        // One press of the worksheet's button; inside(m) runs on the window
        // shown, which it leaves by one of its buttons.
        const auto press = [&](const std::function<void(frmIngMaint *)> &inside) {
            bool seen = false;
            whenShown<frmIngMaint>([&](frmIngMaint *m) {
                seen = true;
                inside(m);
                if (m->isVisible())
                    m->close();
            });
            QTest::mouseClick(ui->cmdIng, Qt::LeftButton);
            QVERIFY(seen);
        };

        // QPointer turns null if the window is destroyed. That is how the test tells a hidden,
        // kept window from one that was unloaded.
        QPointer<frmIngMaint> kept;
        press([&](frmIngMaint *m) {
            kept = m;
            // The stored 12.80 is shown as 12.8.
            QCOMPARE(m->ui()->cfIng->TextMatrix(ginRow(m), frmIngMaint::colPrice), QString("12.8"));
            typePrice(m, "17.5");
            QCOMPARE(m->ui()->cfIng->TextMatrix(ginRow(m), frmIngMaint::colPrice), QString("17.5"));
            // Cancel hides the window with the typed 17.5 still in its grid. Nothing is written,
            // and the worksheet's averages stay at $0.65.
            QTest::mouseClick(m->ui()->cmdCancel, Qt::LeftButton);
        });
        QVERIFY(kept);
        QVERIFY(kept->isHidden());
        QCOMPARE(gin(), QString("12.8|1"));
        QCOMPARE(ui->lblAvgCPOLiq->text(), QString("$0.65"));

        press([&](frmIngMaint *m) {
            // The second press brings back the very same window, with the cancelled edit still in
            // place, and Save writes it. Gin's type 1 is written back unchanged.
            QCOMPARE(m, kept.data());
            QCOMPARE(m->ui()->cfIng->TextMatrix(ginRow(m), frmIngMaint::colPrice), QString("17.5"));
            QTest::mouseClick(m->ui()->cmdSave, Qt::LeftButton);
        });
        QCOMPARE(gin(), QString("17.5|1"));
        // (17.5 / 25.6 + 20 / 25) / 2 = 0.7418 an ounce.
        QCOMPARE(ui->lblAvgCPOLiq->text(), QString("$0.74"));

        // Typed back to the price the window first showed, it is written too.
        press([&](frmIngMaint *m) {
            QCOMPARE(m, kept.data());
            // 12.8 is what the window first showed, yet Save writes it. The price goes back to
            // 12.8 and the average to $0.65.
            typePrice(m, "12.8");
            QTest::mouseClick(m->ui()->cmdSave, Qt::LeftButton);
        });
        QCOMPARE(gin(), QString("12.8|1"));
        QCOMPARE(ui->lblAvgCPOLiq->text(), QString("$0.65"));

        // The other openers unload the window when it returns.
        for (int pass = 0; pass < 2; ++pass) {
            QPointer<frmIngMaint> opened;
            bool fresh = false;
            whenShown<frmIngMaint>([&](frmIngMaint *m) {
                opened = m;
                fresh = m->ui()->cfIng->TextMatrix(ginRow(m), frmIngMaint::colPrice) == "12.8";
                // Each pass types 99 and cancels. If pass 1 reused pass 0's window it would show
                // 99 and fail the freshness check, and opened turning null proves the window was
                // destroyed on return.
                typePrice(m, "99");
                QTest::mouseClick(m->ui()->cmdCancel, Qt::LeftButton);
            });
            if (pass == 0)
                QCOMPARE(DialogRegistry::runCommand(503, DialogRequest{f.get(), 0, {}}), std::optional<bool>(true));
            else
                QCOMPARE(DialogRegistry::runDialog("frmIngMaint", DialogRequest{f.get(), 0, {}}), std::optional<bool>(true));
            QVERIFY(fresh);
            QVERIFY(opened.isNull());
        }
        // Both passes were cancelled, so Gin's stored price is still 12.8.
        QCOMPARE(gin(), QString("12.8|1"));

        // Unloading the worksheet takes its kept window with it.
        DialogRegistry::clear();
        QVERIFY(kept);
        f.reset();
        QVERIFY(kept.isNull());
    }

    // Every way the database can fail the worksheet: the message names
    // what could not be done and what was kept, followed by the
    // database's reason; the dialog stays open.
    void databaseFailuresAreReported_data()
    {
        // Each row breaks the database in one way before the window opens, then performs one
        // action. The last two columns say whether costs were recalculated and whether the rules
        // were stored before the failure.
        QTest::addColumn<QString>("sql");    // run on the database before the dialog opens
        QTest::addColumn<QString>("action"); // open, ok, update, update zero only, ingredients
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("costsRecalculated");
        QTest::addColumn<bool>("rulesStored");
        // Constants starts empty in the fixture, so saving the rules needs inserts. A BEFORE
        // INSERT trigger is enough to make every save fail.
        const QString noRules = "CREATE TRIGGER NoRules BEFORE INSERT ON Constants "
                                "BEGIN SELECT RAISE(ABORT, 'the rules are locked'); END";
        // With Constants renamed, the failure comes on opening. SQLite's "no such table" reason
        // names the missing table, hence "Constants".
        QTest::newRow("the rules cannot be read")
            << "ALTER TABLE Constants RENAME TO ConstantsGone" << "open" << "The pricing rules could not be read."
            << "Constants" << false << false;
        QTest::newRow("OK cannot store the rules")
            << noRules << "ok" << "The pricing rules could not be saved.  Nothing was changed."
            << "the rules are locked" << false << false;
        QTest::newRow("the costs cannot be recalculated")
            << "CREATE TRIGGER NoCost BEFORE UPDATE OF Cost ON Drinks BEGIN SELECT RAISE(ABORT, 'costs are locked'); END"
            << "update" << "The drink costs could not be recalculated.  No cost or price was changed."
            << "costs are locked" << false << false;
        // The rules are stored after costs are recalculated. Costs have therefore changed while
        // the rules and prices have not.
        QTest::newRow("the update cannot store the rules")
            << noRules << "update"
            << "The pricing rules could not be saved.  The drink costs were recalculated, but no price was changed."
            << "the rules are locked" << true << false;
        // Dropping the zero-price view makes only the zero-only repricing fail. By that point
        // costs and rules have both been committed, yet no price changed.
        QTest::newRow("the zero-priced drinks cannot be read")
            << "DROP VIEW GetZeroPriceDrinks" << "update zero only"
            << "The drink prices could not be updated.  Every price was left as it was before the update."
            << "GetZeroPriceDrinks" << true << true;
        // No SQL is run beforehand. The drinks table is renamed while the ingredient window is
        // open, so the failure comes when the worksheet re-reads its averages after the window
        // returns.
        QTest::newRow("the averages cannot be read after the ingredient list")
            << "" << "ingredients" << "The ingredient list could not be edited." << "Drinks" << false << false;
    }
    void databaseFailuresAreReported()
    {
        QFETCH(QString, sql);
        QFETCH(QString, action);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        QFETCH(bool, costsRecalculated);
        QFETCH(bool, rulesStored);
        env.openWith(PricingFixture::drinks());
        const QStringList before = drinkRows();
        if (!sql.isEmpty())
            sqlExec(sql);
        frmDrinkPrices f;
        // The OK row needs OK mode, because OK is hidden in Update mode.
        f.Setup(action == "ok");
        f.show();
        Ui::frmDrinkPrices *ui = f.ui();
        // For every action but "open", opening must show nothing, so the one message counted below
        // comes from the action.
        if (action != "open")
            QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        if (action == "ok") {
            setRules(ui, "Cost", "50", false, 0, false, "");
            QTest::mouseClick(ui->cmdOK, Qt::LeftButton);
        } else if (action.startsWith("update")) {
            setRules(ui, "Cost", "50", action.endsWith("zero only"), 0, false, "");
            QTest::mouseClick(ui->cmdUpdate, Qt::LeftButton);
        } else if (action == "ingredients") {
            // The real maintenance dialog; the drinks table goes away while
            // it is open.
            DialogRegistry::clear();
            registerIngredientDialogs();
            bool maintained = false;
            whenShown<frmIngMaint>([&](frmIngMaint *m) {
                maintained = true;
                // The rename goes through the database file directly while the maintenance window
                // is still open.
                TestEnv::runScript(Database::filePath(), "ALTER TABLE Drinks RENAME TO DrinksGone");
                m->close();
            });
            QTest::mouseClick(ui->cmdIng, Qt::LeftButton);
            DialogRegistry::clear();
            QVERIFY(maintained);
        }
        const QStringList shown = zp::Dialogs::shownTexts();
        QCOMPARE(shown.size(), 1);
        // The worksheet's own text comes first, then a blank line. The reason is looked for only
        // after the text, so words in the text cannot satisfy the check.
        QVERIFY2(shown.first().startsWith(message + "\n\n"), qPrintable(shown.first()));
        QVERIFY2(shown.first().mid(message.size()).contains(reason), qPrintable(shown.first()));
        QCOMPARE(zp::Dialogs::shown().first().icon, zp::Icon::Critical);
        QVERIFY(f.isVisible());
        QVERIFY(!ui->pnlProgress->isVisible());
        // After any failure the window stays usable, with Cancel and Frame1 enabled and no
        // progress panel.
        QVERIFY(ui->cmdCancel->isEnabled() && ui->Frame1->isEnabled());
        // The ingredient row changed no drink or rule, and its Drinks table has been renamed, so
        // the checks below do not apply.
        if (action == "ingredients")
            return;
        // Prices never changed; costs only once recalculated.
        const QStringList after = drinkRows();
        QCOMPARE(after.size(), before.size());
        // Only the part before the slash is compared, so every price must match while costs may
        // differ.
        for (int i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].section('/', 0, 0), before[i].section('/', 0, 0));
        // The fixture stores drink 1's cost as 0, so "1.4000" appears only if costs were
        // recalculated and committed.
        QCOMPARE(after.contains("1:9.9900/1.4000"), costsRecalculated);
        if (action != "open")
            QCOMPARE(constants().size(), rulesStored ? 5 : 0);
        // No transaction is left open.
        sqlExec("BEGIN");
        sqlExec("COMMIT");
    }
};

// Runs every test in the class with the program's arguments. It returns QTest::qExec's result,
// which main adds to the results of the other pricing classes.
int runDrinkPricesTests(int argc, char **argv)
{
    tst_drinkprices t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_drinkprices.moc"
