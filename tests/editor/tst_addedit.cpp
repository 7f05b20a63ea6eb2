// The drink editor driven as a user drives it: ingredient lines, the checks
// of Add and Save in their order, the rows an add, an edit and a copy write,
// cost and price, the glass and picture pages, and the two dialogs it opens.
#include "TestEnv.h"
#include "EditorFixture.h"

#include "CoolFlexGrid.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "IngredientTree.h"
#include "PictureArchives.h"
#include "ZTabButton.h"
#include "frmAddEdit.h"
#include "modZestora.h"
#include "ColorScheme.h"
#include "ui_frmAddEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace EditorFixture;
using zp::Dialogs;

namespace {

// Drives the drink editor, frmAddEdit, through its widgets as a user would, and checks both what
// the form shows and what Save leaves in the database. Before each test slot, init reopens the
// database from script() and resets the color scheme, the dialog registry, the metric flag and the
// recorded dialogs. open then builds, shows and exposes a fresh editor. Helpers type ingredient
// lines, read rows of the cfIng and cfPrice grids by these column enums, tick categories and
// rewrite the Constants price rules. Dialogs records each message box and hands out queued answers
// and file names, so a test checks messages as text and can answer questions without a real
// dialog.
enum IngCol { ciID, ciAmount, ciMetricAmount, ciIngredient, ciCost, ciUnitCost, ciOzPerUnit, ciUnitType, ciMeasure };
// Column order of the cfPrice grid; priceLine reads exactly these seven columns, so a new column
// needs its loop bound changed too.
enum PriceCol { cpID, cpIngredient, cpUnitPrice, cpOunces, cpPricePerOunce, cpCost, cpCostPercent };

// The most recent recorded dialog text; QList::value returns an empty QString for the out-of-range
// index -1, so an empty record gives an empty string rather than a crash.
QString lastMessage() { return Dialogs::shownTexts().value(Dialogs::shownTexts().size() - 1); }

} // namespace

// QtTest class: each private slot is one test, a slot ending in _data supplies the rows of the
// slot of the same name, and env supplies the database opened in init and the temporary paths.
class tst_addedit : public QObject {
    Q_OBJECT
    TestEnv env;

    std::unique_ptr<frmAddEdit> open(bool edit, bool copy, qint32 id)
    {
        // A new editor per call; the unique_ptr deletes it when the test or the enclosing block
        // ends, so no editor outlives its test.
        auto f = std::make_unique<frmAddEdit>();
        // Setup must run before show: it decides add, edit or copy and loads drink id, so the
        // window is complete when it first appears.
        f->Setup(edit, copy, id);
        f->show();
        f->activateWindow();
        // Clicks and focus checks need a mapped window; a window that never appears only logs a
        // warning and the test goes on.
        if (!QTest::qWaitForWindowExposed(f.get()))
            qWarning("editor not exposed");
        // Clearing after loading means that any message shown while the drink loaded does not
        // count against the test.
        Dialogs::clear();
        return f;
    }

    // A real left click through QTest, so the widget's clicked handling runs as it does for a
    // user.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    // The tab buttons line up with the pnlDispBase pages: clicking button i shows page i, as
    // tabsWrapAndHover checks for page 2.
    static void tab(frmAddEdit *f, int i) { click(f->tabButton(i)); }

    // Types a line into the Ingredients page and presses Add.
    static void addLine(frmAddEdit *f, const QString &name, const QString &unit, const QString &amount,
                        const QString &treeKey = QString())
    {
        // The form's generated widgets; every helper reads or sets the form through this pointer.
        Ui::frmAddEdit *ui = f->ui();
        // Lines are added on page 0, so the Ingredients page is shown first, whichever page the
        // test was on.
        tab(f, 0);
        ui->txtIngName->setText(name);
        // An empty unit sets index -1, meaning no unit chosen; an unknown unit name also gives -1,
        // because findText returns -1 when nothing matches.
        ui->cmbIngUnits->setCurrentIndex(unit.isEmpty() ? -1 : ui->cmbIngUnits->findText(unit));
        ui->txtAmount->setText(amount);
        // The selection and current item are cleared so that a tree node picked for an earlier
        // line does not carry over into this one.
        ui->tvIng->clearSelection();
        ui->tvIng->setCurrentItem(nullptr);
        // A key such as "I2" selects that tree node; when FindKey finds nothing, the current item
        // stays null.
        if (!treeKey.isEmpty())
            ui->tvIng->setCurrentItem(IngredientTree::FindKey(ui->tvIng, treeKey));
        // Add runs all the line checks; a refused line leaves the grid unchanged and records a
        // message.
        click(ui->cmdAddIng);
    }

    // Row 0 of cfIng is the header, so data lines start at row 1; the nine columns are ciID
    // through ciMeasure.
    static QStringList line(frmAddEdit *f, int row)
    {
        QStringList out;
        // Nine is the count of IngCol columns, including the hidden metric and measure columns.
        for (int c = 0; c < 9; ++c)
            out << f->ui()->cfIng->TextMatrix(row, c);
        return out;
    }

    // The matching row of cfPrice, with the same header row and one row per ingredient line.
    static QStringList priceLine(frmAddEdit *f, int row)
    {
        QStringList out;
        // Seven is the count of PriceCol columns, ending with the cost share.
        for (int c = 0; c < 7; ++c)
            out << f->ui()->cfPrice->TextMatrix(row, c);
        return out;
    }

    // Ticks or clears a category by its exact shown name.
    static void checkCategory(frmAddEdit *f, const QString &name, bool on = true)
    {
        const auto items = f->ui()->lstCats->findItems(name, Qt::MatchExactly);
        // A failed QVERIFY returns only from this helper; the test is marked failed but the
        // caller's later checks still run.
        QVERIFY(!items.isEmpty());
        items.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    // Rewrites the markup rules that the editor reads when it opens, so call it before open.
    void setRules(const QString &opt, const QString &pct, const QString &roundTo, const QString &minPrice)
    {
        // Deleting every row first means that a rule left out here is absent, not left over from
        // the opening data.
        sqlExec("DELETE FROM Constants");
        const QList<QPair<QString, QString>> rules{
            {"MarkupOpt", opt}, {"MarkupPct", pct}, {"RoundTo", roundTo}, {"MinPrice", minPrice}};
        for (const auto &r : rules)
            if (!r.second.isNull())
                sqlExec("INSERT INTO Constants (Var, Val) VALUES (?, ?)", {r.first, r.second});
    }

private slots:
    // QtTest calls init before every test function, so each test starts from the same opened data
    // whatever an earlier test wrote.
    void init()
    {
        env.openWith(script());
        modZestora::LoadColorScheme();
        DialogRegistry::clear();
        // metricModeShowsMetricAmount sets this to true; resetting it here keeps the other tests
        // in English mode.
        modZestora::gUseMetric = false;
        Dialogs::clear();
    }

    // ---------------------------------------------------------------- frame

    void opensForAdd()
    {
        // Add mode: no drink id, nothing loaded.
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        QCOMPARE(f->windowTitle(), QString("Add"));
        QCOMPARE(ui->pnlDispBase->currentIndex(), 0);
        QCOMPARE(f->tabButton(0)->BackColor(), modZestora::gHighlightColor);
        // One row means the header alone; the next line checks that it holds the column titles.
        QCOMPARE(ui->cfIng->Rows(), 1);
        QCOMPARE(ui->cfIng->TextMatrix(0, ciIngredient), QString("Ingredient"));
        QCOMPARE(ui->cfPrice->TextMatrix(0, cpUnitPrice), QString("Unit $"));
        // The unit combo is filled (22 entries) but starts with no unit chosen.
        QCOMPARE(ui->cmbIngUnits->count(), 22);
        QCOMPARE(ui->cmbIngUnits->currentIndex(), -1);
        QCOMPARE(ui->lstCats->item(0)->text(), QString("Classic")); // by name
        QCOMPARE(ui->lstGlass->count(), 3);
        QCOMPARE(ui->cmbRating->itemText(0), QString("Poor"));        // by key
        // With no lines there is nothing to remove, so Remove starts disabled.
        QVERIFY(!ui->cmdRemoveIng->isEnabled());
        // Nothing registered the neighbouring dialogs: their buttons wait.
        QVERIFY(!ui->cmdEditIng->isEnabled());
        QVERIFY(!ui->cmdPriceSettings->isEnabled());
        // This label reflects the opening rules: a 50% markup on cost, rounded to a quarter, with
        // no minimum; priceRuleText covers the other wordings.
        QCOMPARE(ui->lblPriceSettings->text(),
                 QString("Drink Price Settings:\n\nThe Drink Price is being calculated based on a markup of 50% from "
                         "the cost.  The price is being rounded to the nearest $0.25 with no minimum price.\n\n"
                         "To change the price calculation, click on the Price Settings button below."));
        // English mode shows the English amount; both are kept.
        QVERIFY(ui->cfIng->ColWidth(ciAmount) > 0);
        // A zero width hides a column while keeping its text; the metric amount is still filled
        // in, only hidden in English mode.
        QCOMPARE(ui->cfIng->ColWidth(ciMetricAmount), 0);
        // The ounce measure column is never shown in either mode; it feeds the cost and the stored
        // measure.
        QCOMPARE(ui->cfIng->ColWidth(ciMeasure), 0);
    }

    void metricModeShowsMetricAmount()
    {
        // Set before open, since the column widths checked are the ones in place once the editor
        // has opened.
        modZestora::gUseMetric = true;
        auto f = open(false, false, 0);
        QCOMPARE(f->ui()->cfIng->ColWidth(ciAmount), 0);
        QVERIFY(f->ui()->cfIng->ColWidth(ciMetricAmount) > 0);
    }

    void tabsWrapAndHover()
    {
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        // Six pages, 0 to 5: starting from page 0, Next visits 1 to 5 and the sixth click wraps to
        // 0, which is why the expected page is i % 6.
        for (int i = 1; i <= 6; ++i) {
            click(ui->cmdNext);
            QCOMPARE(ui->pnlDispBase->currentIndex(), i % 6);
        }
        // From page 0, Prev wraps the other way, to the last page, 5.
        click(ui->cmdPrev);
        QCOMPARE(ui->pnlDispBase->currentIndex(), 5);
        tab(f.get(), 2);
        QCOMPARE(ui->pnlDispBase->currentIndex(), 2);
        // The tab picture's image stands for its look; comparing images shows whether hovering
        // changed it.
        const QImage selected = f->tabButton(2)->picture().toImage();
        f->pnlOpt_MouseEnter(2); // the current tab keeps its look
        QCOMPARE(f->tabButton(2)->picture().toImage(), selected);
        const QImage normal = f->tabButton(3)->picture().toImage();
        // Hovering a tab that is not current changes its picture, and leaving it restores the same
        // image.
        f->pnlOpt_MouseEnter(3);
        QVERIFY(f->tabButton(3)->picture().toImage() != normal);
        f->pnlOpt_MouseExit(3);
        QCOMPARE(f->tabButton(3)->picture().toImage(), normal);
    }

    void cancelWritesNothing()
    {
        // Taken before open, so the comparison covers anything the editor might write from opening
        // to Cancel.
        const QStringList before = snapshot();
        auto f = open(false, false, 0);
        f->ui()->txtName->setText("Never Saved");
        // A name not stored yet; a save would have written a new ingredient row, so the unchanged
        // snapshot proves that Cancel did not.
        addLine(f.get(), "Brand New", "Ounce (Shot)", "1");
        click(f->ui()->cmdCancel);
        QVERIFY(f->isUnloaded());
        QCOMPARE(snapshot(), before);
    }

    // ---------------------------------------------------------------- ingredient lines

    void addLineChecks_data()
    {
        // message is the one expected text, empty for an accepted line; focus is the objectName of
        // the widget expected to hold focus after the message, empty when focus is not checked.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("treeKey");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString pick = "Please select an ingredient from the list or type in a new one.";
        const QString number = "The amount should be a number.  Please enter fractions as decimals (ie: 1/2 = 0.5)";
        const QString range = "The amount should be a number from 0 to 10,000.";
        // The rows follow the check order: ingredient first, then unit, then that an amount is
        // there, then that it parses as a number, then its range.
        QTest::newRow("nothing at all") << "" << "" << "" << "" << pick << "";
        QTest::newRow("blank name") << "   " << "" << "Jigger" << "1" << pick << "";
        // A category node ("C1") is not an ingredient, so selecting it alone counts as no pick.
        QTest::newRow("type node only") << "" << "C1" << "Jigger" << "1" << pick << "";
        QTest::newRow("no unit") << "Gin" << "" << "" << "1" << "Please select the units to use." << "cmbIngUnits";
        QTest::newRow("no amount") << "Gin" << "" << "Jigger" << "" << "Please enter an amount." << "txtAmount";
        // Fractions and decimal commas fail the number check itself, not the range check.
        QTest::newRow("fraction") << "Gin" << "" << "Jigger" << "1/2" << number << "txtAmount";
        QTest::newRow("comma") << "Gin" << "" << "Jigger" << "1,5" << number << "txtAmount";
        QTest::newRow("letters") << "Gin" << "" << "Jigger" << "abc" << number << "txtAmount";
        QTest::newRow("negative") << "Gin" << "" << "Jigger" << "-1" << range << "txtAmount";
        // 1e308 parses as a number, so it reaches the range check and fails on the 10,000 limit.
        QTest::newRow("huge") << "Gin" << "" << "Jigger" << "1e308" << range << "txtAmount";
        // With Top With the amount is not checked at all, so even "abc" adds a line.
        QTest::newRow("top with needs none") << "Club Soda" << "" << "Top With" << "abc" << "" << "";
        QTest::newRow("decimal") << "Gin" << "" << "Jigger" << "0.5" << "" << "";
    }
    void addLineChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, treeKey);
        QFETCH(QString, unit);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        auto f = open(false, false, 0);
        addLine(f.get(), name, unit, amount, treeKey);
        // An accepted line shows no message and adds exactly one row below the header.
        if (message.isEmpty()) {
            QVERIFY(Dialogs::shownTexts().isEmpty());
            QCOMPARE(f->ui()->cfIng->Rows(), 2);
            return;
        }
        QCOMPARE(Dialogs::shownTexts(), QStringList{message});
        // A refused line adds nothing: only the header row remains.
        QCOMPARE(f->ui()->cfIng->Rows(), 1);
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    void addLineFindsTheIngredient()
    {
        auto f = open(false, false, 0);
        // A typed name finds the stored ingredient whatever its letter case.
        addLine(f.get(), "gin", "Jigger", "1");
        // The lowercase "gin" found the stored Gin (ID 1). One jigger is 1.5 oz: Gin's unit costs
        // 25 for 25 oz, so $1.00 an ounce, times 1.5 gives $1.50.
        QCOMPARE(line(f.get(), 1), (QStringList{"1", "1 jigger", "4.5 cl jigger", "Gin", "$1.50", "25", "25",
                                                "Bottle", "1.5"}));
        // A new name becomes a line of its own, priced at nothing.
        addLine(f.get(), "Tom's \"Best\" <b>Syrup</b>", "Dash", "2");
        // An unknown name gets ID -1 and empty unit fields, and quotes and tags stay literal text.
        // Two dashes give a 0.0625 oz measure and cost nothing.
        QCOMPARE(line(f.get(), 2), (QStringList{"-1", "2 dashes", "2 ml dashes", "Tom's \"Best\" <b>Syrup</b>", "$0.00",
                                                "", "", "", "0.0625"}));
        // The tree node is used when no name is typed...
        addLine(f.get(), "", "Ounce (Shot)", "1", "I2");
        // Tree node I2 is Lime Juice; one ounce of it costs $0.10.
        QCOMPARE(f->ui()->cfIng->TextMatrix(3, ciIngredient), QString("Lime Juice"));
        QCOMPARE(f->ui()->cfIng->TextMatrix(3, ciCost), QString("$0.10"));
        // ...and a typed name wins over it.
        addLine(f.get(), "Club Soda", "Top With", "", "I2");
        // The typed Club Soda (ID 3) is used although I2 stays selected; Top With needs no amount
        // and writes Top With in both amount columns.
        QCOMPARE(line(f.get(), 4).mid(0, 5), (QStringList{"3", "Top With", "Top With", "Club Soda", "$0.00"}));
        // The price grid grows with the ingredient grid: header plus four lines.
        QCOMPARE(f->ui()->cfPrice->Rows(), 5);
        // Same worked figures as the Gin line: $25.00 a unit, 1.5 oz at $1.00 gives $1.50; the
        // share is 0.00% because the drink has no cost yet.
        QCOMPARE(priceLine(f.get(), 1), (QStringList{"1", "Gin", "$25.00", "1.5", "$1.00", "$1.50", "0.00%"}));
        // A Top With line has a measure of 0, so it adds nothing to the cost.
        QCOMPARE(priceLine(f.get(), 4), (QStringList{"3", "Club Soda", "$0.00", "0", "$0.00", "$0.00", "0.00%"}));
        // The entries stay for the next line.
        QCOMPARE(f->ui()->txtIngName->text(), QString("Club Soda"));
        // Lines now exist, so Remove is enabled.
        QVERIFY(f->ui()->cmdRemoveIng->isEnabled());
    }

    void ounceCellsIgnoreTheLocale()
    {
        // The line is added while German is the default locale, whose decimal mark is a comma.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        auto f = open(false, false, 0);
        addLine(f.get(), "Gin", "Liter", "1.5");
        // Restored before any comparison, so that a failing QCOMPARE cannot leave later tests
        // running in German.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // 1.5 liters is about 50.7 oz; the measure keeps a decimal point whatever the locale,
        // because it is stored and read back as a number.
        QCOMPARE(f->ui()->cfIng->TextMatrix(1, ciMeasure), QString("50.7"));
        QCOMPARE(f->ui()->cfIng->TextMatrix(1, ciMetricAmount), QString("1,500 lt lt"));
        f->ui()->txtName->setText("Big Gin");
        click(f->ui()->cmdSave);
        // The stored measure has the same point-decimal text; ID 10 is the next drink ID in the
        // opened data.
        QCOMPARE(rows("SELECT measure FROM DrinkRel WHERE DrinkID = 10"), QStringList{"50.7"});
    }

    void moveAndRemoveLines()
    {
        // Drink 5 opens with two lines, Gin then Lime Juice.
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        addLine(f.get(), "Club Soda", "Top With", "");
        // Each entry pairs a cfIng name with the cfPrice name of the same row, so every check
        // proves that the two grids move in step.
        auto names = [&] {
            QStringList n;
            for (int r = 1; r < ui->cfIng->Rows(); ++r)
                n << ui->cfIng->TextMatrix(r, ciIngredient) + "/" + ui->cfPrice->TextMatrix(r, cpIngredient);
            return n;
        };
        QCOMPARE(names(), (QStringList{"Gin/Gin", "Lime Juice/Lime Juice", "Club Soda/Club Soda"}));
        // Row 1 is the first line below the header.
        ui->cfIng->setRow(1);
        // Moving up from the first line does nothing.
        click(ui->cmdMoveUp); // first line: nothing
        QCOMPARE(names().first(), QString("Gin/Gin"));
        click(ui->cmdMoveDown);
        QCOMPARE(names(), (QStringList{"Lime Juice/Lime Juice", "Gin/Gin", "Club Soda/Club Soda"}));
        // The selection follows the moved line to row 2, so pressing again would move the same
        // line.
        QCOMPARE(ui->cfIng->Row(), 2);
        ui->cfIng->setRow(3);
        // Row 3 is the last line: Move Down does nothing there, and Move Up then swaps it with
        // Gin.
        click(ui->cmdMoveDown); // last line: nothing
        click(ui->cmdMoveUp);
        QCOMPARE(names(), (QStringList{"Lime Juice/Lime Juice", "Club Soda/Club Soda", "Gin/Gin"}));
        ui->cfIng->setRow(1);
        // Removes the selected row 1 (Lime Juice) from both grids.
        click(ui->cmdRemoveIng);
        QCOMPARE(names(), (QStringList{"Club Soda/Club Soda", "Gin/Gin"}));
        click(ui->cmdRemoveIng);
        // Two more removals empty both grids down to the header, which disables Remove.
        click(ui->cmdRemoveIng);
        QCOMPARE(ui->cfIng->Rows(), 1);
        QCOMPARE(ui->cfPrice->Rows(), 1);
        QVERIFY(!ui->cmdRemoveIng->isEnabled());
    }

    // ---------------------------------------------------------------- loading

    // "0.00%" has no digit grouping, however large the share.
    void largeSharesAreNotGrouped()
    {
        // The cost in place while the drink loads is what the shares are computed from.
        sqlExec("UPDATE Drinks SET Cost = 0.1 WHERE ID = 5");
        auto f = open(true, false, 5);
        // Restored after loading; the grid already holds shares worked out against 0.10.
        sqlExec("UPDATE Drinks SET Cost = 2.1 WHERE ID = 5");
        // 2.00 / 0.10 and 0.10 / 0.10, by hand.
        QCOMPARE(priceLine(f.get(), 1).last(), QString("2000.00%"));
        QCOMPARE(priceLine(f.get(), 2).last(), QString("100.00%"));
    }

    void loadsAStoredDrink()
    {
        // Edit mode for drink 5, which is stored as a Gimlet.
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        QCOMPARE(f->windowTitle(), QString("Edit"));
        QCOMPARE(ui->txtName->text(), QString("Gimlet"));
        // The name as loaded is kept apart from the box; the duplicate check uses it to allow a
        // change of letter case alone (editKeepsIdentityMarksAndSearchPlace).
        QCOMPARE(f->originalName(), QString("Gimlet"));
        QCOMPARE(ui->txtRecipe->toPlainText(), QString("Shake."));
        QCOMPARE(ui->txtComment->toPlainText(), QString("Old one"));
        QCOMPARE(ui->txtPrice->text(), QString("$4.00"));
        QCOMPARE(ui->txtCost->text(), QString("$2.10"));
        QCOMPARE(ui->lstGlass->currentItem()->text(), QString("Cocktail"));
        QCOMPARE(ui->lblGlasswareDesc->text(), QString("Stemmed"));
        QCOMPARE(ui->cmbGarnish->currentText(), QString("Lime Wheel"));
        QCOMPARE(ui->cmbBuild->currentText(), QString("Shaken"));
        QCOMPARE(ui->cmbRating->currentText(), QString("Good"));
        QVERIFY(ui->chkLockPrice->isChecked());
        // The stored texts come back as stored, including the trailing space in "6.0 cl "; 2 oz at
        // $1.00 an ounce is $2.00.
        QCOMPARE(line(f.get(), 1), (QStringList{"1", "2 oz", "6.0 cl ", "Gin", "$2.00", "25", "25", "Bottle", "2"}));
        // The shares are of the stored cost.
        QCOMPARE(priceLine(f.get(), 1), (QStringList{"1", "Gin", "$25.00", "2", "$1.00", "$2.00", "95.24%"}));
        // Lime Juice at $3.20 a unit and $0.10 an ounce, so one ounce costs $0.10.
        QCOMPARE(priceLine(f.get(), 2), (QStringList{"2", "Lime Juice", "$3.20", "1", "$0.10", "$0.10", "4.76%"}));
        QStringList checked;
        for (int i = 0; i < ui->lstCats->count(); ++i)
            if (ui->lstCats->item(i)->checkState() == Qt::Checked)
                checked << ui->lstCats->item(i)->text();
        // Checked categories are listed in the list's own order.
        QCOMPARE(checked, (QStringList{"Classic", "Sours"}));
        QVERIFY(ui->cmdRemoveIng->isEnabled());
    }

    void loadsNullsAndMissingDrinks()
    {
        {
            // Drink 9 has a NULL price, shown as $0.00, and no garnish or rating, so both combos
            // have no choice (-1).
            auto f = open(true, false, 9);
            Ui::frmAddEdit *ui = f->ui();
            QCOMPARE(ui->txtPrice->text(), QString("$0.00"));
            QCOMPARE(ui->cmbGarnish->currentIndex(), -1);
            QCOMPARE(ui->cmbRating->currentIndex(), -1);
            QCOMPARE(ui->lblGlasswareDesc->text(), QString()); // Highball has no notes
        }
        {
            // Each block destroys its editor before the next UPDATE; a NULL glass type selects the
            // "Any Glass" entry.
            sqlExec("UPDATE Drinks SET GlassType = NULL WHERE ID = 9");
            auto f = open(true, false, 9);
            QCOMPARE(f->ui()->lstGlass->currentItem()->text(), QString("Any Glass"));
        }
        {
            // A glass ID that matches no listed glass leaves the list with no selection.
            sqlExec("UPDATE Drinks SET GlassType = 17 WHERE ID = 9");
            auto f = open(true, false, 9);
            QVERIFY(f->ui()->lstGlass->selectedItems().isEmpty());
        }
        {
            // Edit with ID 0 finds no drink and leaves the form empty, showing no error.
            auto f = open(true, false, 0); // nothing to load
            QCOMPARE(f->ui()->txtName->text(), QString());
            QCOMPARE(f->ui()->cfIng->Rows(), 1);
        }
    }

    // ---------------------------------------------------------------- saving

    void saveChecksInOrder_data()
    {
        // mode picks the form: 0 add, 1 edit of drink 5, 2 copy of drink 5.
        QTest::addColumn<int>("mode"); // 0 add, 1 edit of 5, 2 copy of 5
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withLine");
        // An empty picture value leaves the path box empty, which passes the picture check.
        QTest::addColumn<QString>("picture"); // "dir", "text", "missing" or a path box text
        QTest::addColumn<QString>("message");
        // page is the page expected after a line or picture message; a name message moves focus to
        // txtName instead, and a duplicate message leaves page 3 shown.
        QTest::addColumn<int>("page");
        const QString noName = "Please enter the drink name.";
        const QString noLine = "There must be at least one ingredient selected.";
        const QString noFile = "The drink image specified does not exist.";
        // The rows fix the order of the checks: name, then at least one line, then the picture,
        // then duplicate names.
        QTest::newRow("empty name before no line") << 0 << "" << false << "missing" << noName << 0;
        QTest::newRow("blank name") << 0 << "   " << true << "" << noName << 0;
        QTest::newRow("no line before picture") << 0 << "Fresh" << false << "missing" << noLine << 0;
        QTest::newRow("missing picture") << 0 << "Fresh" << true << "missing" << noFile << 5;
        QTest::newRow("folder as picture") << 0 << "Fresh" << true << "dir" << noFile << 5;
        QTest::newRow("not a picture") << 0 << "Fresh" << true << "text"
                                       << "The drink image specified is not a picture." << 5;
        // A duplicate name with a missing picture reports the picture, which proves the picture
        // check comes first.
        QTest::newRow("picture before name") << 0 << "Gimlet" << true << "missing" << noFile << 5;
        // Drink names compare without regard to letter case, so GIMLET clashes with the stored
        // Gimlet.
        QTest::newRow("same name other case")
            << 0 << "GIMLET" << true << "" << "Another drink with the name \"GIMLET\" already exists.  Please choose a "
                                              "different name." << 0;
        // Quotes in a name are accepted and the save goes through.
        QTest::newRow("quoted name") << 0 << "Gin \"Fizz\"" << true << "" << "" << 0;
        // A copy whose name is unchanged gets its own message; a copy in capitals gets the
        // ordinary duplicate message instead.
        QTest::newRow("copy unchanged")
            << 2 << "Gimlet" << true << ""
            << "This drink is a copy of \"Gimlet\".  The name must be changed before it can be saved." << 0;
        QTest::newRow("copy renamed to its source in capitals")
            << 2 << "GIMLET" << true << ""
            << "Another drink with the name \"GIMLET\" already exists.  Please choose a different name." << 0;
        // Editing drink 5 to the name of another stored drink, written in lower case, is refused.
        QTest::newRow("edit to another drink's name")
            << 1 << "gin fizz" << true << ""
            << "Another drink with the name \"gin fizz\" already exists.  Please choose a different name." << 0;
    }
    // The names "CAFÉ ROYALE" and "Café Royale" are one name; accents still
    // tell names apart.
    void duplicateNamesIgnoreTheCaseOfEveryLetter()
    {
        // An extra drink with ID 900, far from the opening IDs, so new drinks still get ID 10.
        sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (900, ?, 0, 0, 0)",
                {QString::fromUtf8("Café Royale")});
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        addLine(f.get(), "Gin", "Jigger", "1");
        ui->txtName->setText(QString::fromUtf8("CAFÉ ROYALE"));
        click(ui->cmdSave);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{QString::fromUtf8("Another drink with the name \"CAFÉ ROYALE\" already exists.  Please "
                                               "choose a different name.")});
        Dialogs::clear();
        // Without its accent the spelling no longer matches the stored drink, so it counts as a
        // new name and saves.
        ui->txtName->setText("Cafe Royale");
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        // Exactly one drink row has the unaccented name.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Name = 'Cafe Royale'"), 1);
    }

    // A name is the same name however its accents are written.
    void duplicateNamesIgnoreHowAccentsAreWritten_data()
    {
        // QByteArray columns carry the exact UTF-8 bytes to fromUtf8, so the two ways of writing
        // an accent reach the editor unchanged.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("typed");
        // By the row names, one row stores the form with combining marks and types the precomposed
        // one, and the other row does the reverse.
        QTest::newRow("stored decomposed") << QByteArray("Cre\xcc\x80me de Cassis Fizz") << QByteArray("CR\xc3\x88ME DE CASSIS FIZZ");
        QTest::newRow("stored composed") << QByteArray("\xc3\x89" "clair") << QByteArray("e\xcc\x81" "clair");
    }
    void duplicateNamesIgnoreHowAccentsAreWritten()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, typed);
        sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (900, ?, 0, 0, 0)",
                {QString::fromUtf8(stored)});
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        addLine(f.get(), "Gin", "Jigger", "1");
        ui->txtName->setText(QString::fromUtf8(typed));
        click(ui->cmdSave);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{"Another drink with the name \"" + QString::fromUtf8(typed)
                             + "\" already exists.  Please choose a different name."});
        // Only the inserted drink has an ID above 899; a new drink 10 would make the count 2.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE ID > 899"), 1);
    }

    // Typed names find the stored ingredient and garnish however either
    // writes its accents, and two spellings of a new ingredient make one row.
    void accentsWrittenOtherwiseNameTheSameRows()
    {
        // A stored ingredient (ID 50) and a stored garnish (ID 3), both written with combining
        // marks.
        sqlExec("INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (50, ?, 0, 0)",
                {QString::fromUtf8("Cre\xcc\x80me de Cassis")});
        sqlExec("INSERT INTO Garnish (id, Name) VALUES (3, ?)", {QString::fromUtf8("Cre\xcc\x80me Swirl")});
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        ui->txtName->setText("Kir Test");
        // Typed in capitals with a different encoding of its accent, this name still finds
        // ingredient 50.
        addLine(f.get(), QString::fromUtf8("CR\xc3\x88ME DE CASSIS"), "Jigger", "1");
        addLine(f.get(), QString::fromUtf8("B\xc3\xa9n\xc3\xa9" "dictine"), "Jigger", "1");
        // The same new name typed twice, each time encoding its accents differently; both lines
        // must share one new ingredient.
        addLine(f.get(), QString::fromUtf8("Be\xcc\x81ne\xcc\x81" "dictine"), "Dash", "2");
        // The typed garnish differs from the stored one only in how its accent is encoded.
        ui->txtNewGarnish->setText(QString::fromUtf8("Cr\xc3\xa8me Swirl"));
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        // The first line uses 50; the two spellings of the new name share 51, the next ID after
        // 50.
        QCOMPARE(rows("SELECT IngID FROM DrinkRel WHERE DrinkID = 10 ORDER BY seq"), (QStringList{"50", "51", "51"}));
        QCOMPARE(rows("SELECT ID, Ingredient FROM Ingredients WHERE ID > 3 ORDER BY ID"),
                 (QStringList{QString::fromUtf8("50|Cre\xcc\x80me de Cassis"),
                              QString::fromUtf8("51|B\xc3\xa9n\xc3\xa9" "dictine")}));
        QCOMPARE(rows("SELECT GarnishID FROM Drinks WHERE ID = 10"), QStringList{"3"});
        // Stored garnishes plus the one inserted above make 3; no new garnish was written.
        QCOMPARE(countRows("SELECT COUNT(*) FROM Garnish"), 3);
    }

    void saveChecksInOrder()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(bool, withLine);
        QFETCH(QString, picture);
        QFETCH(QString, message);
        QFETCH(int, page);
        // Edit and copy both open drink 5; add opens with no drink.
        auto f = open(mode != 0, mode == 2, mode == 0 ? 0 : 5);
        Ui::frmAddEdit *ui = f->ui();
        // Edit and copy already load two lines; only add needs one typed.
        if (withLine && ui->cfIng->Rows() < 2)
            addLine(f.get(), "Gin", "Jigger", "1");
        if (!withLine)
            while (ui->cfIng->Rows() > 1)
                click(ui->cmdRemoveIng);
        // A text file written fresh each time, so the "not a picture" row has a real file whose
        // contents are not an image.
        const QString textFile = env.tempPath("notes.txt");
        QFile t(textFile);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("not a picture");
        t.close();
        // Turns the row's picture word into the path box text: a file that does not exist, the
        // temp folder itself, the text file, or the row's value as typed.
        const QString box = picture == "missing" ? env.tempPath("nowhere.jpg")
                            : picture == "dir"   ? env.tempPath("")
                            : picture == "text"  ? textFile
                                                 : picture;
        ui->txtDrinkImagePath->setText(box);
        ui->txtName->setText(name);
        // Page 3 shows neither the lines nor the picture, so a move to page 0 or 5 proves that the
        // check moved it.
        tab(f.get(), 3); // somewhere neither check shows
        // Taken after the form is set up and just before Save, so the comparison covers only what
        // Save writes.
        const QStringList before = snapshot();
        Dialogs::clear();
        click(ui->cmdSave);
        if (message.isEmpty()) {
            // A successful save shows no message and closes the editor; the joined texts are
            // printed if it fails.
            QVERIFY2(Dialogs::shownTexts().isEmpty(), qPrintable(Dialogs::shownTexts().join("; ")));
            QVERIFY(f->isUnloaded());
            return;
        }
        QCOMPARE(Dialogs::shownTexts(), QStringList{message});
        // Check messages have an empty title.
        QCOMPARE(Dialogs::shown().first().title, QString());
        QVERIFY(!f->isUnloaded());
        // A refused save writes nothing at all.
        QCOMPARE(snapshot(), before);
        if (message == "Please enter the drink name.")
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui->txtName));
        else if (message.startsWith("There must") || message.startsWith("The drink image"))
            QCOMPARE(ui->pnlDispBase->currentIndex(), page);
        else
            QCOMPARE(ui->pnlDispBase->currentIndex(), 3);
    }

    // A new drink with awkward text, several lines and new entries, checked row by row after Save.
    void addWritesTheNewDrink()
    {
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        const QString name = "Tom's \"Best\" <b>Fizz</b>";
        // Ten thousand characters followed by markup and quotes, to show that a long recipe is
        // stored byte for byte.
        const QString recipe = QString(10000, QChar('x')) + "<script>'\"";
        ui->txtName->setText(name);
        // Lowercase "gin" finds ID 1; the stored amount keeps the typed "1.50".
        addLine(f.get(), "gin", "Ounce (Shot)", "1.50");
        addLine(f.get(), "Yuzu", "Dash", "2");
        // A trailing space and lower case still name the new ingredient Yuzu, so both lines share
        // ID 4.
        addLine(f.get(), "yuzu ", "Splash", "1");           // the same new name again
        addLine(f.get(), "Club Soda", "Top With", "");
        ui->txtRecipe->setPlainText(recipe);
        ui->txtComment->setPlainText("");
        // An exact match reuses garnish 1, so the Garnish count stays at 2.
        ui->txtNewGarnish->setText("Lime Wheel"); // exactly a listed garnish
        // Build names are matched by exact text, so "shaken" becomes build 3 beside "Shaken".
        ui->txtNewBuild->setText("shaken");       // another letter case: a new build
        ui->cmbRating->setCurrentIndex(ui->cmbRating->findText("Good"));
        // With the new-rating box empty, the combo's choice, Good (RatingID 2), is saved.
        ui->txtNewRating->setText("");
        ui->lstGlass->setCurrentRow(1); // Highball
        checkCategory(f.get(), "Sours");
        checkCategory(f.get(), "Tiki");
        ui->txtPrice->setText("$5.50");
        // An empty cost box saves NULL, just as the empty comment does.
        ui->txtCost->setText(""); // an empty box: no cost
        ui->chkLockPrice->setChecked(true);
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QVERIFY(f->isUnloaded());
        // A new drink takes ID 10, and drinkID reports it after the save.
        QCOMPARE(f->drinkID(), 10);

        QCOMPARE(rows("SELECT ID, Name, GlassType, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, "
                      "ImageFilePath, Marked, LiqCab FROM Drinks WHERE ID = 10"),
                 QStringList{"10|" + name + "|2|NULL|5.5|NULL|3|1|2|1|NULL|0|0"});
        QCOMPARE(sqlScalar("SELECT Description FROM Drinks WHERE ID = 10").toString(), recipe);
        QCOMPARE(rows("SELECT IngID, seq, amount, MetricAmount, measure FROM DrinkRel WHERE DrinkID = 10 ORDER BY seq"),
                 (QStringList{"1|1|1.50 oz|4.5 cl |1.5", "4|2|2 dashes|2 ml dashes|0.0625",
                              "4|3|1 splash|2 ml splash|0.0625", "3|4|Top With|Top With|0"}));
        QCOMPARE(rows("SELECT ID, Ingredient, Type, SubType, Selected, UnitType, OzPerUnit, unitprice, Notes "
                      "FROM Ingredients WHERE ID > 3"),
                 QStringList{"4|Yuzu|0|0|0|NULL|0|0|NULL"});
        QCOMPARE(rows("SELECT id, Name FROM Build ORDER BY id"), (QStringList{"1|Shaken", "2|Stirred", "3|shaken"}));
        QCOMPARE(countRows("SELECT COUNT(*) FROM Garnish"), 2);
        // Sours and Tiki are saved as category IDs 2 and 7.
        QCOMPARE(rows("SELECT DrinkTypeID FROM DrinkTypeRel WHERE DrinkID = 10 ORDER BY DrinkTypeID"),
                 (QStringList{"2", "7"}));
        // A new drink is not put into SearchResults.
        QCOMPARE(countRows("SELECT COUNT(*) FROM SearchResults WHERE ID = 10"), 0);
    }

    // Recipe and comment keep their line breaks as CR LF: typed in the box,
    // kept from a stored CR LF (one break each, not two), and a bare LF or
    // CR stored by another tool shown as one break and saved as CR LF.
    void lineBreaksAreStoredAsCrLf_data()
    {
        // stored is an SQL expression written into both Description and Comments; empty keeps the
        // opening text "Shake." and "Old one".
        QTest::addColumn<QString>("stored"); // SQL expression, "" to keep the fixture's
        QTest::addColumn<QString>("typed");  // "new": typed anew; "append": a line added at the end
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("saved");  // SQL expression
        // SQLite's char(13, 10) builds a CR LF pair inside the expression.
        const QString crlf = "'Stir.' || char(13, 10) || 'Serve.'";
        QTest::newRow("typed") << "" << "new" << "Stir.\nServe." << crlf;
        QTest::newRow("CR LF, untouched") << crlf << "" << "Stir.\nServe." << crlf;
        QTest::newRow("bare LF, untouched") << "'Stir.' || char(10) || 'Serve.'" << "" << "Stir.\nServe." << crlf;
        QTest::newRow("bare CR, untouched") << "'Stir.' || char(13) || 'Serve.'" << "" << "Stir.\nServe." << crlf;
        QTest::newRow("mixed, empty line, break at the end")
            << "'Stir.' || char(10, 10) || 'Serve.' || char(13, 10)" << "" << "Stir.\n\nServe.\n"
            << "'Stir.' || char(13, 10, 13, 10) || 'Serve.' || char(13, 10)";
        QTest::newRow("CR LF, a line added") << crlf << "append" << "Stir.\nServe.\nSip."
                                             << crlf + " || char(13, 10) || 'Sip.'";
    }
    void lineBreaksAreStoredAsCrLf()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, saved);
        if (!stored.isEmpty())
            sqlExec(QString("UPDATE Drinks SET Description = %1, Comments = %1 WHERE ID = 5").arg(stored));
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        tab(f.get(), 1);
        // The recipe and the comment box get the same typing and the same checks.
        for (QPlainTextEdit *box : {ui->txtRecipe, ui->txtComment}) {
            if (typed == "new") {
                box->clear();
                // Real key presses, so the breaks are made by the box itself, not by setPlainText.
                QTest::keyClicks(box, "Stir.");
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClicks(box, "Serve.");
            } else if (typed == "append") {
                box->moveCursor(QTextCursor::End);
                QTest::keyClick(box, Qt::Key_Return);
                QTest::keyClicks(box, "Sip.");
            }
            QCOMPARE(box->toPlainText(), shown);
            // One block per break plus one, so a stored CR LF that showed as two breaks would fail
            // here.
            QCOMPARE(box->blockCount(), int(shown.count('\n')) + 1);
        }
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QVERIFY(f->isUnloaded());
        // Comparing hex compares exact bytes, so CR LF and LF cannot be mistaken for each other.
        QCOMPARE(rows("SELECT hex(Description), hex(Comments) FROM Drinks WHERE ID = 5"),
                 rows(QString("SELECT hex(%1), hex(%1)").arg(saved)));
    }

    void editKeepsIdentityMarksAndSearchPlace()
    {
        // Drink 9 is read first so that the end of the test can show the edit left it untouched.
        const QStringList drink9 = rows("SELECT * FROM Drinks WHERE ID = 9");
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        // A change of letter case only is allowed because the name matches the drink's own loaded
        // name.
        ui->txtName->setText("GIMLET"); // only the letter case: allowed
        ui->cfIng->setRow(1);
        // Row 1 is Gin; removing it makes Lime Juice the first line.
        click(ui->cmdRemoveIng);
        // Tree node I1 is Gin: 1.5 jiggers at 1.5 oz each give the 2.25 measure stored below.
        addLine(f.get(), "", "Jigger", "1.5", "I1");
        // A typed new rating becomes rating 3 and is used over the combo.
        ui->txtNewRating->setText("Superb");
        // No build chosen saves a NULL BuildID.
        ui->cmbBuild->setCurrentIndex(-1);
        checkCategory(f.get(), "Classic", false);
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QVERIFY(f->isUnloaded());
        QCOMPARE(rows("SELECT ID, Name, GlassType, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, Marked, LiqCab "
                      "FROM Drinks WHERE ID = 5"),
                 QStringList{"5|GIMLET|1|4|2.1|NULL|1|3|1|1|1"});
        QCOMPARE(rows("SELECT RatingID, Name FROM Ratings WHERE RatingID = 3"), QStringList{"3|Superb"});
        QCOMPARE(rows("SELECT IngID, seq, amount, measure FROM DrinkRel WHERE DrinkID = 5 ORDER BY seq"),
                 (QStringList{"2|1|1 oz|1", "1|2|1.5 jiggers|2.25"}));
        QCOMPARE(rows("SELECT DrinkTypeID FROM DrinkTypeRel WHERE DrinkID = 5"), QStringList{"2"});
        // The drink's row in SearchResults follows the new name.
        QCOMPARE(rows("SELECT ID, Name FROM SearchResults"), QStringList{"5|GIMLET"});
        QCOMPARE(rows("SELECT * FROM Drinks WHERE ID = 9"), drink9);
        // An edit adds no drink row.
        QCOMPARE(countRows("SELECT COUNT(*) FROM Drinks"), 2);
    }

    void copyIsANewDrink()
    {
        // Drink 5's rows in all three tables, compared at the end to show that the copy left its
        // source alone.
        const QStringList source = rows("SELECT * FROM Drinks WHERE ID = 5")
                                   + rows("SELECT * FROM DrinkRel WHERE DrinkID = 5")
                                   + rows("SELECT * FROM DrinkTypeRel WHERE DrinkID = 5");
        auto f = open(true, true, 5);
        // A copy opens through edit mode, so its title reads Edit.
        QCOMPARE(f->windowTitle(), QString("Edit"));
        // -1 until the first save: the copy has no row yet.
        QCOMPARE(f->drinkID(), -1);
        f->ui()->txtName->setText("Gimlet No. 2");
        click(f->ui()->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QCOMPARE(f->drinkID(), 10);
        QCOMPARE(rows("SELECT ID, Name, GlassType, Description, Price, Cost, LockPrice, Marked, LiqCab FROM Drinks "
                      "WHERE ID = 10"),
                 QStringList{"10|Gimlet No. 2|1|Shake.|4|2.1|1|0|0"});
        QCOMPARE(rows("SELECT IngID, seq, amount FROM DrinkRel WHERE DrinkID = 10 ORDER BY seq"),
                 (QStringList{"1|1|2 oz", "2|2|1 oz"}));
        // Lines and categories are written again under ID 10.
        QCOMPARE(rows("SELECT DrinkTypeID FROM DrinkTypeRel WHERE DrinkID = 10 ORDER BY 1"), (QStringList{"1", "2"}));
        // Only the source stays in SearchResults; the copy is not added.
        QCOMPARE(rows("SELECT ID FROM SearchResults"), QStringList{"5"});
        QCOMPARE(rows("SELECT * FROM Drinks WHERE ID = 5") + rows("SELECT * FROM DrinkRel WHERE DrinkID = 5")
                     + rows("SELECT * FROM DrinkTypeRel WHERE DrinkID = 5"),
                 source);
    }

    void failedSaveKeepsTheOldDrink_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("edit") << 1;
        QTest::newRow("add") << 0;
    }
    void failedSaveKeepsTheOldDrink()
    {
        QFETCH(int, mode);
        // Edit of drink 5 or add of a new drink.
        auto f = open(mode == 1, false, mode == 1 ? 5 : 0);
        Ui::frmAddEdit *ui = f->ui();
        ui->txtName->setText("Gimlet Royale");
        // In edit mode Elderflower becomes the third line after Gin and Lime Juice; in add mode it
        // is the first, and Lime Juice the third.
        addLine(f.get(), "Elderflower", "Ounce (Shot)", "0.5"); // a new ingredient, written first
        ui->txtNewGarnish->setText("Edible Flower");
        checkCategory(f.get(), "Tiki");
        if (mode == 0) {
            addLine(f.get(), "Gin", "Ounce (Shot)", "2");
            addLine(f.get(), "Lime Juice", "Ounce (Shot)", "1");
        }
        // The third line of the drink cannot be written.
        sqlExec("CREATE TEMP TRIGGER fail_third_line BEFORE INSERT ON DrinkRel WHEN NEW.seq = 3 "
                "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
        // Equal snapshots after the failure show that every one of those partial writes was
        // undone.
        const QStringList before = snapshot();
        click(ui->cmdSave);
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        QVERIFY(lastMessage().startsWith("The drink could not be saved.  The recipe database was left as it was."));
        // The database's own error text is passed on inside the message.
        QVERIFY(lastMessage().contains("the disk is full"));
        QVERIFY(!f->isUnloaded());
        QCOMPARE(snapshot(), before);
        // The editor keeps its old ID: 5 when editing, 0 when adding, so a retry is still an edit
        // or an add.
        QCOMPARE(f->drinkID(), mode == 1 ? 5 : 0);

        // Once the fault is gone the same editor saves as it should have.
        sqlExec("DROP TRIGGER fail_third_line");
        Dialogs::clear();
        // The same editor, untouched since the failure, saves again.
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        const int id = mode == 1 ? 5 : 10;
        QCOMPARE(f->drinkID(), id);
        QCOMPARE(countRows("SELECT COUNT(*) FROM DrinkRel WHERE DrinkID = ?", {id}), 3);
        // One Elderflower and one Edible Flower: the failed attempt left no second copy behind.
        QCOMPARE(countRows("SELECT COUNT(*) FROM Ingredients WHERE Ingredient = 'Elderflower'"), 1);
        QCOMPARE(countRows("SELECT COUNT(*) FROM Garnish WHERE Name = 'Edible Flower'"), 1);
        if (mode == 1) {
            // The retried edit keeps drink 5's marks and renames its SearchResults row.
            QCOMPARE(rows("SELECT Marked, LiqCab FROM Drinks WHERE ID = 5"), QStringList{"1|1"});
            QCOMPARE(rows("SELECT Name FROM SearchResults WHERE ID = 5"), QStringList{"Gimlet Royale"});
        }
    }

    // ---------------------------------------------------------------- cost and price

    void resetCostSumsTheLines()
    {
        // A new drink, so the cost box starts empty.
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        addLine(f.get(), "Gin", "Ounce (Shot)", "2");
        addLine(f.get(), "Lime Juice", "Ounce (Shot)", "1");
        // An ingredient not stored yet has no price and adds nothing to the cost.
        addLine(f.get(), "Quince Syrup", "Dash", "2"); // not priced yet
        addLine(f.get(), "Club Soda", "Fill With", "");
        // With no cost the shares stay 0.00% until Reset Cost runs.
        QCOMPARE(priceLine(f.get(), 1).last(), QString("0.00%")); // no cost yet
        tab(f.get(), 4);
        click(ui->cmdResetCost);
        // 2 oz Gin at $1.00 ($2.00) plus 1 oz Lime Juice ($0.10), plus $0 for the unpriced and
        // Fill With lines, gives $2.10.
        QCOMPARE(ui->txtCost->text(), QString("$2.10"));
        // The shares are recomputed against the new $2.10: 2.00 / 2.10 = 95.24%.
        QCOMPARE(priceLine(f.get(), 1), (QStringList{"1", "Gin", "$25.00", "2", "$1.00", "$2.00", "95.24%"}));
        QCOMPARE(priceLine(f.get(), 2).last(), QString("4.76%"));
        // The unpriced line keeps ID -1 and its 0.0625 measure but costs $0.00.
        QCOMPARE(priceLine(f.get(), 3), (QStringList{"-1", "Quince Syrup", "$0.00", "0.0625", "$0.00", "$0.00", "0.00%"}));
        // Fill With measures 0, like Top With.
        QCOMPARE(priceLine(f.get(), 4).mid(3), (QStringList{"0", "$0.00", "$0.00", "0.00%"}));
        QVERIFY(Dialogs::shownTexts().isEmpty());
    }

    void resetPrice_data()
    {
        // opt, pct, roundTo and minPrice become the MarkupOpt, MarkupPct, RoundTo and MinPrice
        // rows.
        QTest::addColumn<QString>("opt");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<QString>("roundTo"); // a null string: no row
        QTest::addColumn<QString>("minPrice");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("price");
        // answer is queued for the current-price question when it is not 0.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("expected"); // "!" the failure message
        const QString none = "None";
        // By the row names, " 2" rounds up to a quarter, " 0" to whole dollars, " 1" to halves, "
        // 3" to dimes and " 4" to nickels. Here $1.00 plus 50% is $1.50, already on a quarter.
        QTest::newRow("markup, quarter") << "Cost" << "50" << " 2" << none << "$1.00" << "" << 0 << "$1.50";
        // $1.10 plus 50% is $1.65, rounded up to $1.75, not down to $1.50.
        QTest::newRow("markup, rounded up") << "Cost" << "50" << " 2" << none << "$1.10" << "" << 0 << "$1.75";
        // The same $1.65 rounded up to whole dollars gives $2.00.
        QTest::newRow("whole dollars") << "Cost" << "50" << " 0" << none << "$1.10" << "" << 0 << "$2.00";
        // 100% on $1.00 is exactly $2.00 and stays there.
        QTest::newRow("whole price stays") << "Cost" << "100" << " 0" << none << "$1.00" << "" << 0 << "$2.00";
        QTest::newRow("halves, already on one") << "Cost" << "25" << " 1" << none << "$2.00" << "" << 0 << "$2.50";
        // 30% on $2.00 is $2.60, rounded up to $3.00.
        QTest::newRow("halves") << "Cost" << "30" << " 1" << none << "$2.00" << "" << 0 << "$3.00";
        QTest::newRow("dimes") << "Cost" << "50" << " 3" << none << "$1.10" << "" << 0 << "$1.70";
        // $1.11 plus 50% is $1.665, rounded up to $1.70.
        QTest::newRow("nickels") << "Cost" << "50" << " 4" << none << "$1.11" << "" << 0 << "$1.70";
        // An unknown step, like a missing step row, leaves the figure unrounded: 33% on $1.00
        // gives $1.33.
        QTest::newRow("unknown step") << "Cost" << "33" << " 7" << none << "$1.00" << "" << 0 << "$1.33";
        QTest::newRow("no step row") << "Cost" << "33" << QString() << none << "$1.00" << "" << 0 << "$1.33";
        // The beverage-cost method divides: $1.00 at 20% is $5.00.
        QTest::newRow("beverage cost") << "BCM" << "20" << " 1" << none << "$1.00" << "" << 0 << "$5.00";
        // A 0% beverage cost is refused with the failure message, and the typed price stays.
        QTest::newRow("beverage cost of 0") << "BCM" << "0" << " 1" << none << "$1.00" << "$3.00" << 0 << "!";
        // 20% on $1.00 is $1.20, raised to the $2.00 minimum.
        QTest::newRow("minimum") << "Cost" << "20" << " 2" << "2.00" << "$1.00" << "" << 0 << "$2.00";
        // A $2.10 minimum is itself rounded up to the half step: $2.50.
        QTest::newRow("minimum rounded up") << "Cost" << "20" << " 1" << "2.10" << "$1.00" << "" << 0 << "$2.50";
        // $1.50 is above the $1.00 minimum, so the minimum does not apply.
        QTest::newRow("below minimum only") << "Cost" << "50" << " 2" << "1.00" << "$1.00" << "" << 0 << "$1.50";
        // -150% on $1.00 is -$0.50, which shows as $0.00.
        QTest::newRow("negative markup") << "Cost" << "-150" << " 2" << none << "$1.00" << "" << 0 << "$0.00";
        // Markup from the current price: answered one way, $2.00 plus 10% gives $2.20, with
        // neither the half step nor the $5.00 minimum applied.
        QTest::newRow("current price, yes") << "Cur" << "10" << " 1" << "5.00" << "$1.00" << "$2.00" << 6 << "$2.20";
        // Answered the other way, the current price stays at $2.00.
        QTest::newRow("current price, no") << "Cur" << "10" << " 1" << none << "$1.00" << "$2.00" << 7 << "$2.00";
        // A cost or minimum that is not money gives the failure message and leaves the price as
        // typed.
        QTest::newRow("cost not money") << "Cost" << "50" << " 2" << none << "abc" << "$3.00" << 0 << "!";
        QTest::newRow("minimum not money") << "Cost" << "50" << " 2" << "lots" << "$1.00" << "$3.00" << 0 << "!";
    }
    void resetPrice()
    {
        QFETCH(QString, opt);
        QFETCH(QString, pct);
        QFETCH(QString, roundTo);
        QFETCH(QString, minPrice);
        QFETCH(QString, cost);
        QFETCH(QString, price);
        QFETCH(int, answer);
        QFETCH(QString, expected);
        // Rules are written before open because the editor reads them when it opens.
        setRules(opt, pct, roundTo, minPrice);
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        tab(f.get(), 4);
        ui->txtCost->setText(cost);
        ui->txtPrice->setText(price);
        // Only rows that expect the question queue an answer.
        if (answer)
            Dialogs::pushAnswer(zp::Answer(answer));
        click(ui->cmdResetPrice);
        // "!" stands for the failure message; the price box must keep its text.
        if (expected == "!") {
            QCOMPARE(Dialogs::shownTexts(),
                     QStringList{"There was a problem calculating the drink price.  Please check that the cost and "
                                 "price entered are valid numbers (no letters or other marks).\n\nNote:  If you are "
                                 "using an international version of Windows where the decimal place is something "
                                 "other than a period (.) try replacing your local decimal place with a period when "
                                 "updating the cost or price."});
            QCOMPARE(ui->txtPrice->text(), price);
            return;
        }
        QCOMPARE(ui->txtPrice->text(), expected);
        // The current-price rule asks exactly one question with the Drink Pricing title, naming
        // the price in the box.
        if (opt == "Cur") {
            QCOMPARE(Dialogs::shown().size(), 1);
            QCOMPARE(Dialogs::shown().first().title, QString("Drink Pricing"));
            QCOMPARE(Dialogs::shown().first().text,
                     QString("The price is based on a markup from the current price.  Should the current price of "
                             "$2.00 be used?"));
        } else {
            QVERIFY(Dialogs::shownTexts().isEmpty());
        }
    }

    void priceRuleText_data()
    {
        QTest::addColumn<QString>("opt");
        QTest::addColumn<QString>("roundTo");
        QTest::addColumn<QString>("minPrice");
        QTest::addColumn<QString>("text");
        const QString ending = "\n\nTo change the price calculation, click on the Price Settings button below.";
        // " 4" is named as $0.05 and "9" as $0.01; the beverage-cost text keeps its double space
        // before "Beverage".
        QTest::newRow("beverage cost") << "BCM" << " 4" << "2.50"
                                       << "Drink Price Settings:\n\nThe Drink Price is being calculated using the  "
                                          "Beverage Cost Method with a Cost Percentage of 25%.  The price is being "
                                          "rounded to the nearest $0.05 with a minimum price of 2.50." + ending;
        QTest::newRow("no rounding") << "Cost" << "9" << "None"
                                     << "Drink Price Settings:\n\nThe Drink Price is being calculated based on a "
                                        "markup of 25% from the cost.  The price is being rounded to the nearest "
                                        "$0.01 with no minimum price." + ending;
        // The current-price rule gets a shorter text with no heading and no rounding or minimum.
        QTest::newRow("current price") << "Cur" << " 1" << "None"
                                       << "The Drink Price is not being calculated because Markup from Current Price "
                                          "is selected.  Click on the Price Settings button below to change the rules "
                                          "for calculating the drink price.";
    }
    void priceRuleText()
    {
        QFETCH(QString, opt);
        QFETCH(QString, roundTo);
        QFETCH(QString, minPrice);
        QFETCH(QString, text);
        // The markup is 25% in every row, so each text can name it.
        setRules(opt, "25", roundTo, minPrice);
        auto f = open(false, false, 0);
        QCOMPARE(f->ui()->lblPriceSettings->text(), text);
    }

    void priceSettingsOpensTheRulesDialog()
    {
        QVariantList seen;
        // Registering before open enables Price Settings, which opensForAdd shows disabled when
        // nothing is registered. The handler records its arguments and switches the rule as the
        // real dialog would.
        DialogRegistry::registerDialog("frmDrinkPrices", [&](const DialogRequest &r) {
            seen = r.args;
            sqlExec("UPDATE Constants SET Val = 'BCM' WHERE Var = 'MarkupOpt'");
            return true;
        });
        auto f = open(false, false, 0);
        QVERIFY(f->ui()->cmdPriceSettings->isEnabled());
        tab(f.get(), 4);
        click(f->ui()->cmdPriceSettings);
        // The dialog receives a single argument, true.
        QCOMPARE(seen, QVariantList{true});
        // The label is rebuilt after the dialog returns; the percentage is still the opening 50%.
        QVERIFY(f->ui()->lblPriceSettings->text().contains("Beverage Cost Method with a Cost Percentage of 50%"));
    }

    void editIngredientsRefreshesTheLines()
    {
        // Maintenance renames Gin, merges Lime Juice into a new "Lime",
        // removes Club Soda and adds Yuzu while the editor waits.
        DialogRegistry::registerDialog("frmIngMaint", [](const DialogRequest &) {
            // The changes go in together inside one transaction, as one maintenance session would.
            Transaction t;
            sqlExec("UPDATE Ingredients SET Ingredient = 'London Gin', unitprice = 50 WHERE ID = 1");
            sqlExec("INSERT INTO Ingredients (ID, Ingredient, unitprice, OzPerUnit) VALUES (4, 'Lime', 6.4, 32)");
            sqlExec("UPDATE DrinkRel SET IngID = 4 WHERE IngID = 2");
            sqlExec("DELETE FROM Ingredients WHERE ID = 2");
            sqlExec("DELETE FROM DrinkRel WHERE IngID = 3");
            sqlExec("DELETE FROM Ingredients WHERE ID = 3");
            sqlExec("INSERT INTO Ingredients (ID, Ingredient) VALUES (5, 'Yuzu')");
            t.commit();
            return true;
        });
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        // Club Soda will be deleted by maintenance; Yuzu is typed while still unknown, so its line
        // starts with ID -1.
        addLine(f.get(), "Club Soda", "Top With", "");
        addLine(f.get(), "Yuzu", "Dash", "1");
        // A registered frmIngMaint enables Edit Ingredients.
        QVERIFY(ui->cmdEditIng->isEnabled());
        click(ui->cmdEditIng);
        // Lines whose ingredient is gone are removed, and one message names them.
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{"These ingredients no longer exist, so their lines were taken out of this drink:\n\n"
                             "Club Soda"});
        QCOMPARE(ui->cfIng->Rows(), 4);
        // Gin's line shows its new name and price: 50 for 25 oz is $2.00 an ounce, times 2 oz
        // gives $4.00.
        QCOMPARE(line(f.get(), 1).mid(0, 6), (QStringList{"1", "2 oz", "6.0 cl ", "London Gin", "$4.00", "50"}));
        // The Lime Juice line now points at the merged ingredient Lime, ID 4.
        QCOMPARE(line(f.get(), 2).mid(0, 4), (QStringList{"4", "1 oz", "3.0 cl ", "Lime"}));
        // The typed Yuzu line takes the ID, 5, of the row that maintenance added under that name.
        QCOMPARE(line(f.get(), 3).mid(0, 4), (QStringList{"5", "1 dash", "1 ml dash", "Yuzu"}));
        QCOMPARE(ui->cfPrice->Rows(), 4);
        // The tree is rebuilt: the new Yuzu node is there and the deleted Lime Juice node is gone.
        QVERIFY(IngredientTree::FindKey(ui->tvIng, "I5"));
        QVERIFY(!IngredientTree::FindKey(ui->tvIng, "I2"));
        Dialogs::clear();
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QCOMPARE(rows("SELECT IngID, seq FROM DrinkRel WHERE DrinkID = 5 ORDER BY seq"),
                 (QStringList{"1|1", "4|2", "5|3"}));
        // London Gin, Lime and Yuzu: the save added no second Yuzu.
        QCOMPARE(countRows("SELECT COUNT(*) FROM Ingredients"), 3);
    }

    // ---------------------------------------------------------------- glass and picture

    void glassPictures()
    {
        // The glass picture file is copied in only when it exists, and the picture check further
        // down runs only in that case.
        const QString shipped = QStringLiteral(ZESTORA_TEST_SHARE_DIR "/zestora.glw");
        if (QFile::exists(shipped))
            QVERIFY(QFile::copy(shipped, GlassPictures::path()));
        // A glass with notes but no picture; it is last in the list.
        sqlExec("INSERT INTO Glassware (GlassID, Name, Notes) VALUES (99, 'Odd Glass', 'Not pictured')");
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        // Before any glass is chosen the label shows its placeholder text.
        QCOMPARE(ui->lblGlasswareDesc->text(), QString("Glassware description"));
        tab(f.get(), 2);
        ui->lstGlass->setCurrentRow(0);
        QCOMPARE(ui->lblGlasswareDesc->text(), QString("Stemmed"));
        if (QFile::exists(shipped))
            QVERIFY(!ui->pnlGlass->pixmap().isNull());
        // The last row is the inserted glass 99.
        ui->lstGlass->setCurrentRow(ui->lstGlass->count() - 1);
        QCOMPARE(ui->lblGlasswareDesc->text(), QString("Not pictured"));
        // A glass without a picture clears the panel rather than keeping the previous picture.
        QVERIFY(ui->pnlGlass->pixmap().isNull());
        ui->txtName->setText("Odd One");
        addLine(f.get(), "Gin", "Jigger", "1");
        click(ui->cmdSave);
        // The glass chosen last is the one saved.
        QCOMPARE(sqlScalar("SELECT GlassType FROM Drinks WHERE ID = 10").toInt(), 99);
    }

    void archivePicture_data()
    {
        // Each row sets up the picture archive differently before drink 9 opens.
        QTest::addColumn<QString>("archive"); // "good", "missing", "corrupt", "no entry"
        QTest::newRow("in the archive") << "good";
        QTest::newRow("archive missing") << "missing";
        QTest::newRow("archive corrupt") << "corrupt";
        QTest::newRow("entry missing") << "no entry";
    }
    void archivePicture()
    {
        QFETCH(QString, archive);
        // Starts each row with no archive at all.
        QFile::remove(ImageArchive::path());
        // A small red picture encoded as JPEG in memory, to put into the archive.
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray jpg;
        {
            QBuffer b(&jpg);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "JPG");
        }
        // "good" stores the drink's own entry; "no entry" stores only another name, so the archive
        // exists but lacks drink 9's entry.
        if (archive == "good" || archive == "no entry")
            QCOMPARE(ImageArchive::add({{archive == "good" ? "000009.jpg" : "000001.jpg", jpg}}),
                     zp::ZipArchive::Status::Ok);
        if (archive == "corrupt") {
            QFile z(ImageArchive::path());
            QVERIFY(z.open(QIODevice::WriteOnly));
            // A file that begins like a zip archive but is not one.
            z.write("PK\x03\x04 this is not really a zip archive");
        }
        auto f = open(true, false, 9);
        Ui::frmAddEdit *ui = f->ui();
        // Drink 9's stored picture code.
        QCOMPARE(f->imagePath(), QString("000009"));
        // Whether or not the picture can be read now, it stays the drink's.
        QCOMPARE(ui->txtDrinkImagePath->text(), QString("Zestora Internal Image"));
        // Only a readable archive entry puts a picture on the panel.
        QCOMPARE(ui->pnlDrinkImage->pixmap().isNull(), archive != "good");
        click(ui->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        // The code is saved back unchanged even when the picture could not be read.
        QCOMPARE(sqlScalar("SELECT ImageFilePath FROM Drinks WHERE ID = 9").toString(), QString("000009"));
    }

    void browseForAPicture()
    {
        // A real PNG file for the file dialog to return.
        const QString png = env.tempPath("lime.png");
        QImage img(20, 20, QImage::Format_RGB32);
        img.fill(Qt::green);
        QVERIFY(img.save(png));
        // Gives drink 5 an internal picture code, so Browse first asks before replacing it.
        sqlExec("UPDATE Drinks SET ImageFilePath = '000009' WHERE ID = 5");
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        tab(f.get(), 5);
        // No: nothing changes, and no file dialog opens.
        Dialogs::pushAnswer(zp::Answer::No);
        click(ui->cmdBrowse);
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().title, QString("Replace Internal Image"));
        QCOMPARE(Dialogs::shown().first().icon, zp::Icon::Information);
        QCOMPARE(Dialogs::shown().first().text,
                 QString("If you replace the Zestora internal image with one of your own, the internal image will be "
                         "lost.  Do you want to continue?"));
        QCOMPARE(ui->txtDrinkImagePath->text(), QString("Zestora Internal Image"));
        // Yes, then Cancel in the file dialog: still nothing.
        Dialogs::clear();
        Dialogs::pushAnswer(zp::Answer::Yes);
        // An empty file name stands for Cancel in the file dialog.
        Dialogs::pushText(QString());
        click(ui->cmdBrowse);
        // The question and then the file dialog were both shown.
        QCOMPARE(Dialogs::shown().size(), 2);
        QCOMPARE(Dialogs::shown().at(1).kind, zp::ShownMessage::OpenFile);
        QCOMPARE(ui->txtDrinkImagePath->text(), QString("Zestora Internal Image"));
        // Yes and a picture: the box holds its path, the panel shows it.
        Dialogs::pushAnswer(zp::Answer::Yes);
        // The file dialog returns the PNG this time.
        Dialogs::pushText(png);
        click(ui->cmdBrowse);
        QCOMPARE(ui->txtDrinkImagePath->text(), png);
        QVERIFY(!ui->pnlDrinkImage->pixmap().isNull());
        // With a path in the box the file dialog opens at once.
        Dialogs::clear();
        Dialogs::pushText(QString());
        click(ui->cmdBrowse);
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().kind, zp::ShownMessage::OpenFile);
        Dialogs::clear();
        click(ui->cmdSave);
        // The chosen path is saved in place of the internal code.
        QCOMPARE(sqlScalar("SELECT ImageFilePath FROM Drinks WHERE ID = 5").toString(), png);
    }

    void emptyPictureBoxSavesNoPath()
    {
        auto f = open(true, false, 9);
        // Drink 9 has an internal picture; an empty box removes it and saves NULL.
        f->ui()->txtDrinkImagePath->clear();
        click(f->ui()->cmdSave);
        QVERIFY(sqlScalar("SELECT ImageFilePath FROM Drinks WHERE ID = 9").isNull());
    }

    // ---------------------------------------------------------------- money boxes on save

    // A price or cost text that is no amount stops the save with a message
    // naming the box and the text; the editor stays as typed and the stored
    // amount stays. An empty box stores Null; an untouched box keeps the
    // stored amount to four places, though it shows only cents.
    void moneyBoxesOnSave_data()
    {
        // box is the money box under test, Price or Cost.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed"); // "<untouched>": left as loaded
        QTest::addColumn<QString>("stored"); // "!": refused; else the column as printf('%.4f') or NULL
        const QString untouched = "<untouched>";
        // Refused: letters, a decimal comma, a comma and a point together, two signs, and a number
        // followed by a word.
        QTest::newRow("price letters") << "Price" << "abc" << "!";
        QTest::newRow("price decimal comma") << "Price" << "9,00" << "!";
        QTest::newRow("price comma and point") << "Price" << "9,00.5" << "!";
        QTest::newRow("price two signs") << "Price" << "--9" << "!";
        QTest::newRow("price number and word") << "Price" << "9 dollars" << "!";
        QTest::newRow("price empty") << "Price" << "" << "NULL";
        // Blanks count as empty and save NULL.
        QTest::newRow("price blanks") << "Price" << "   " << "NULL";
        QTest::newRow("price plain") << "Price" << "9.00" << "9.0000";
        QTest::newRow("price currency") << "Price" << "$9.00" << "9.0000";
        // A currency sign and a thousands comma are accepted: $1,234.5 is saved as 1234.5.
        QTest::newRow("price grouped") << "Price" << "$1,234.5" << "1234.5000";
        QTest::newRow("price four places") << "Price" << "9.0051" << "9.0051";
        // Untouched, the box keeps the stored 9.005 even though it shows $9.01.
        QTest::newRow("price untouched") << "Price" << untouched << "9.0050";
        // Typing the shown $9.01 is a change, so 9.01 is saved.
        QTest::newRow("price typed as shown") << "Price" << "$9.01" << "9.0100";
        QTest::newRow("cost letters") << "Cost" << "abc" << "!";
        QTest::newRow("cost decimal comma") << "Cost" << "2,10" << "!";
        QTest::newRow("cost empty") << "Cost" << "" << "NULL";
        QTest::newRow("cost currency") << "Cost" << "$2.25" << "2.2500";
        QTest::newRow("cost untouched") << "Cost" << untouched << "2.0075";
    }
    void moneyBoxesOnSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // Four-place amounts, so the tests can tell a stored amount from the amount shown.
        sqlExec("UPDATE Drinks SET Price = 9.005, Cost = 2.0075 WHERE ID = 5");
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        QLineEdit *edit = box == "Price" ? ui->txtPrice : ui->txtCost;
        const QString other = box == "Price" ? "Cost" : "Price";
        // The other box is never touched, so it must keep its four-place amount.
        const QString otherBefore = box == "Price" ? "2.0075" : "9.0050";
        // 9.005 shows as $9.01 and 2.0075 as $2.01.
        QCOMPARE(edit->text(), QString(box == "Price" ? "$9.01" : "$2.01")); // shown to the cent
        if (typed != "<untouched>") {
            edit->clear();
            // Typed key by key, so the box counts as edited.
            QTest::keyClicks(edit, typed);
        }
        // A second change that a refused save must not write either.
        ui->txtComment->setPlainText("changed too");
        // Page 0, so a move to the pricing page (4) can be seen.
        tab(f.get(), 0);
        const QStringList before = snapshot();
        click(ui->cmdSave);
        // Writes NULL as the word and numbers with four places; arg puts the tested column first
        // and the other second.
        const QString sql = QString("SELECT IIF(%1 IS NULL, 'NULL', printf('%.4f', %1)), "
                                    "IIF(%2 IS NULL, 'NULL', printf('%.4f', %2)), Comments FROM Drinks WHERE ID = 5")
                                .arg(box, other);
        if (stored == "!") {
            const QString what = box == "Price" ? "drink price" : "drink cost";
            QCOMPARE(Dialogs::shownTexts(),
                     QStringList{"There was a problem saving the " + what + " \"" + typed + "\".  Please check that "
                                 "the " + what + " entered is a valid number (no letters or other marks).\n\n"
                                 "Note:  If you are using an international version of Windows where the decimal "
                                 "place is something other than a period (.) try replacing your local decimal place "
                                 "with a period when updating the cost or price."});
            QCOMPARE(Dialogs::shown().first().title, QString());
            QVERIFY(!f->isUnloaded());
            QCOMPARE(edit->text(), typed);
            QCOMPARE(ui->txtComment->toPlainText(), QString("changed too"));
            // The refusal shows the pricing page and puts focus in the box that holds the bad
            // text.
            QCOMPARE(ui->pnlDispBase->currentIndex(), 4);
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
            QCOMPARE(snapshot(), before);
            // Both amounts and the comment keep their stored values.
            QCOMPARE(rows(sql), QStringList{(box == "Price" ? "9.0050|2.0075" : "2.0075|9.0050")
                                            + QString("|Old one")});
            // Mended, the same editor saves.
            Dialogs::clear();
            // After a valid amount is typed, the same editor saves both its changes.
            edit->setText("7.5");
            click(ui->cmdSave);
            QVERIFY(Dialogs::shownTexts().isEmpty());
            QVERIFY(f->isUnloaded());
            QCOMPARE(rows(sql), QStringList{"7.5000|" + otherBefore + "|changed too"});
            return;
        }
        QVERIFY2(Dialogs::shownTexts().isEmpty(), qPrintable(Dialogs::shownTexts().join("; ")));
        QVERIFY(f->isUnloaded());
        QCOMPARE(rows(sql), QStringList{stored + "|" + otherBefore + "|changed too"});
    }

    // A new drink is refused the same way and nothing is written.
    void newDrinkWithAnUnreadablePriceWritesNothing()
    {
        auto f = open(false, false, 0);
        Ui::frmAddEdit *ui = f->ui();
        ui->txtName->setText("Daiquiri");
        addLine(f.get(), "Gin", "Jigger", "1");
        // A decimal comma, refused as in moneyBoxesOnSave.
        ui->txtPrice->setText("9,00");
        const QStringList before = snapshot();
        Dialogs::clear();
        click(ui->cmdSave);
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        QVERIFY(lastMessage().startsWith("There was a problem saving the drink price \"9,00\"."));
        QVERIFY(!f->isUnloaded());
        // No drink, line or category row was written for the new drink.
        QCOMPARE(snapshot(), before);
    }

    // Reset Price writes a new text: the amount shown is then the one stored.
    void resetPriceReplacesTheStoredAmount()
    {
        sqlExec("UPDATE Drinks SET Price = 9.005 WHERE ID = 5");
        auto f = open(true, false, 5);
        click(f->ui()->cmdResetPrice); // 2.10 + 50 %, up to a quarter: 3.25
        QCOMPARE(f->ui()->txtPrice->text(), QString("$3.25"));
        click(f->ui()->cmdSave);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        // The reset figure is saved, not the 9.005 loaded with the drink.
        QCOMPARE(rows("SELECT printf('%.4f', Price) FROM Drinks WHERE ID = 5"), QStringList{"3.2500"});
    }

    // A Reset counts as a change of its box even when the figure it computes
    // shows the same cents as the stored amount: Save then stores that
    // figure, not the four-place amount loaded with the drink. Gin costs
    // 19.625 for 25 oz, so the drink's 2 oz cost 1.57 and its ounce of lime
    // juice 0.10: Reset Cost gives 1.67, as shown for the stored 1.6749.
    // 50 % on 1.67 is 2.505, up to a quarter 2.75, as shown for 2.7549.
    void resetStoresTheAmountShown_data()
    {
        // An empty rule keeps the opening markup rules (50% on cost).
        QTest::addColumn<QString>("rule");   // MarkupOpt|MarkupPct, "" for the fixture's
        QTest::addColumn<QStringList>("press"); // buttons in order
        QTest::addColumn<int>("answer");     // to the current-price question, 0 none
        QTest::addColumn<QString>("stored"); // Cost|Price after the save
        QTest::newRow("nothing reset") << "" << QStringList{} << 0 << "1.6749|2.7549";
        QTest::newRow("cost") << "" << QStringList{"cost"} << 0 << "1.6700|2.7549";
        QTest::newRow("price") << "" << QStringList{"price"} << 0 << "1.6749|2.7500";
        QTest::newRow("cost, then price") << "" << QStringList{"cost", "price"} << 0 << "1.6700|2.7500";
        // "Cur|0" is markup from the current price at 0%; taking the current price stores the 2.75
        // that Reset computes.
        QTest::newRow("current price, yes") << "Cur|0" << QStringList{"price"} << int(zp::Answer::Yes)
                                            << "1.6749|2.7500";
        // Declining keeps the stored 2.7549.
        QTest::newRow("current price, no") << "Cur|0" << QStringList{"price"} << int(zp::Answer::No)
                                           << "1.6749|2.7549";
    }
    void resetStoresTheAmountShown()
    {
        QFETCH(QString, rule);
        QFETCH(QStringList, press);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        // Four-place amounts that show as $1.67 and $2.75.
        sqlExec("UPDATE Drinks SET Cost = 1.6749, Price = 2.7549 WHERE ID = 5");
        // 19.625 for 25 oz is 0.785 an ounce, so Gin's 2 oz cost 1.57.
        sqlExec("UPDATE Ingredients SET unitprice = 19.625 WHERE ID = 1");
        if (!rule.isEmpty())
            setRules(rule.section('|', 0, 0), rule.section('|', 1, 1), " 2", "None");
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        tab(f.get(), 4);
        QCOMPARE(ui->txtCost->text(), QString("$1.67"));
        QCOMPARE(ui->txtPrice->text(), QString("$2.75"));
        if (answer)
            Dialogs::pushAnswer(zp::Answer(answer));
        for (const QString &b : press)
            click(b == "cost" ? ui->cmdResetCost : ui->cmdResetPrice);
        // The texts did not change.
        QCOMPARE(ui->txtCost->text(), QString("$1.67"));
        QCOMPARE(ui->txtPrice->text(), QString("$2.75"));
        // Only the current-price rule asks its question, and only on Reset Price.
        QCOMPARE(Dialogs::shownTexts().size(), answer ? 1 : 0);
        click(ui->cmdSave);
        // Save adds no message of its own.
        QCOMPARE(Dialogs::shownTexts().size(), answer ? 1 : 0);
        QVERIFY(f->isUnloaded());
        // Both amounts printed to four places and joined by "|" to match the row's stored column.
        QCOMPARE(rows("SELECT printf('%.4f', Cost) || '|' || printf('%.4f', Price) FROM Drinks WHERE ID = 5"),
                 QStringList{stored});
    }

    // The two error messages of the ingredient lines and the pricing page
    // that no input check can prevent: an ingredient removed from the
    // database after the tree was filled, and ingredient prices that
    // cannot be read when Reset Cost recalculates the lines. Each ends its
    // handler and leaves the lines as they were.
    void errorsFromTheDatabase_data()
    {
        const QString note = "Note:  If you are using an international version of Windows where the decimal place is "
                             "something other than a period (.) try replacing your local decimal place with a period "
                             "when updating the cost or price.";
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("the chosen ingredient is gone") << "add" << "The ingredient was not found.";
        QTest::newRow("the ingredient prices cannot be read")
            << "reset cost"
            << "There was a problem calculating the drink cost.  Please check that the cost entered is a valid number "
               "(no letters or other marks).\n\n" + note;
    }
    void errorsFromTheDatabase()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        auto f = open(true, false, 5);
        Ui::frmAddEdit *ui = f->ui();
        // The two loaded lines as text, so the end can show they were not altered.
        const QStringList lines{line(f.get(), 1).join('|'), line(f.get(), 2).join('|')};
        if (action == "add") {
            // The ingredient is removed after the tree was filled, so node I2 is still there to
            // pick.
            sqlExec("DELETE FROM DrinkRel WHERE IngID = 2");
            sqlExec("DELETE FROM Ingredients WHERE ID = 2");
            addLine(f.get(), "", "Ounce (Shot)", "1", "I2");
        } else {
            tab(f.get(), 4);
            // Renaming the table makes the price query fail; init reopens the database before the
            // next test, so it is not renamed back.
            sqlExec("ALTER TABLE Ingredients RENAME TO IngredientsGone");
            click(ui->cmdResetCost);
        }
        QCOMPARE(Dialogs::shownTexts(), QStringList({message}));
        const zp::ShownMessage shown = Dialogs::shown().first();
        // Both errors use an OK button, no icon and no title, unlike the questions elsewhere.
        QCOMPARE(shown.buttons, zp::Buttons::OK);
        QCOMPARE(shown.icon, zp::Icon::None);
        QCOMPARE(shown.title, QString());
        // Header plus drink 5's two lines: the failed action added and changed nothing.
        QCOMPARE(ui->cfIng->Rows(), 3);
        QCOMPARE((QStringList{line(f.get(), 1).join('|'), line(f.get(), 2).join('|')}), lines);
        // An error does not close the editor.
        QVERIFY(f->isVisible());
    }
};

// QTEST_MAIN supplies main, which creates the application object the widgets need and runs every
// slot; Q_OBJECT in a .cpp file is why the moc output is included next.
QTEST_MAIN(tst_addedit)
#include "tst_addedit.moc"
