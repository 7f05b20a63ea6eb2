// The print dialog: how it fills its drink list, the count line, the
// printer list, and the saved layouts with their fonts and settings.
#include "CardFont.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "PrintFixture.h"
#include "PrintingDialogs.h"
#include "TestEnv.h"
#include "frmPrint.h"
#include "ui_frmPrint.h"

#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

#include <cmath>

namespace {

// Three drinks are marked and two are not, and the names mix upper and lower case so sorting can
// be checked. The marked ones list as Bramble, mojito, Zombie, with case ignored.
const QString kDrinks = QStringLiteral(
    "INSERT INTO Drinks (ID, Name, Marked) VALUES (1, 'Zombie', 1), (2, 'apple Martini', 0), "
    "(3, 'Bramble', 1), (4, 'Cosmopolitan', 0), (5, 'mojito', 1);");

// The item is scrolled into view first, because visualItemRect gives a point a click can reach
// only when the row is visible. The click is sent to the viewport, which takes the list's mouse
// events.
void clickItem(QListWidget *lst, int row)
{
    QListWidgetItem *it = lst->item(row);
    lst->scrollToItem(it);
    QTest::mouseClick(lst->viewport(), Qt::LeftButton, {}, lst->visualItemRect(it).center());
}

// Collects the item texts in order, so a whole list can be checked with one QCOMPARE.
QStringList itemTexts(const QListWidget *lst)
{
    QStringList out;
    for (int i = 0; i < lst->count(); ++i)
        out << lst->item(i)->text();
    return out;
}

// Collects the entries in order, so a whole combo can be checked with one QCOMPARE.
QStringList comboTexts(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

} // namespace

// Each test gets its own TestEnv and PrintWorld from init, and cleanup drops them. No database,
// drink list or dialog registration carries over to the next test.
class TestPrintDialog : public QObject {
    Q_OBJECT

    TestEnv *env = nullptr;
    // Both are held by pointer so init and cleanup can create and destroy them around every test,
    // not once for the whole object.
    PrintWorld *world = nullptr;

    // The database must be open before attach, because attach creates the current-drink object
    // over it.
    void open(const QString &sql)
    {
        env->openWith(sql);
        world->attach();
    }

private slots:
    void init()
    {
        env = new TestEnv;
        world = new PrintWorld;
        // There is one printer by default, and its output goes to a PDF in the environment's
        // temporary area. Tests that want no printer, or several, replace this list before
        // building a dialog.
        zp::Printer::setTestPrinters({QStringLiteral("Test Printer")});
        zp::Printer::setTestOutputFile(env->tempPath(QStringLiteral("out.pdf")));
    }
    void cleanup()
    {
        // The world goes before the environment that holds the database, so the globals are
        // cleared and the current-drink object is destroyed first. The registry is cleared for
        // tests that called registerPrintingDialogs.
        delete world;
        delete env;
        DialogRegistry::clear();
    }

    // ---- Setup and the drink list

    void setupRefusesWithNothingToPrint_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("listRows");
        QTest::addColumn<QString>("message");
        // With marked set, Setup looks only for marked drinks in the database. A and B are
        // unmarked, so it refuses even though the main list has five rows.
        QTest::newRow("no marked drinks") << true << 5 << QStringLiteral("There are no marked drinks to print.");
        // Without marked, Setup copies the main list instead, which is empty here, and refuses
        // with the other message.
        QTest::newRow("empty main list") << false << 0 << QStringLiteral("There are no drinks selected to print.");
    }
    void setupRefusesWithNothingToPrint()
    {
        QFETCH(bool, marked);
        QFETCH(int, listRows);
        QFETCH(QString, message);
        open(QStringLiteral("INSERT INTO Drinks (ID, Name) VALUES (1, 'A'), (2, 'B');"));
        world->list.generated = listRows;
        frmPrint f;
        // A refusal returns false, shows exactly one message and leaves lstDrinks empty.
        QVERIFY(!f.Setup(marked));
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{message});
        QCOMPARE(f.ui()->lstDrinks->count(), 0);
    }

    void marksAreListedSortedWithTheirIdentifiers()
    {
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        QListWidget *lst = f.ui()->lstDrinks;
        // The order is by name with case ignored, not by ID: Zombie is drink 1 but is listed last.
        QCOMPARE(itemTexts(lst), (QStringList{"Bramble", "mojito", "Zombie"}));
        // Each item keeps its drink ID in Qt::UserRole. mojito, at row 1, is drink 5.
        QCOMPARE(lst->item(1)->data(Qt::UserRole).toInt(), 5);
        QCOMPARE(f.ui()->lblAvailCount->text(), QStringLiteral("3 Drinks"));
        // The first redraw of the sketch writes the count line.
        QCOMPARE(f.ui()->lblSelCount->text(), QStringLiteral("0 Selected, 0 pages"));
        QCOMPARE(world->facade().currentDrinkID(), 3); // the first listed drink
    }

    void mainListIsCopiedInNameOrder()
    {
        open(kDrinks);
        // The main list is given out of name order, and one ID text has a trailing blank. The
        // dialog sorts by name and still reads "1 " as drink 1.
        world->list.rows = {{"4", "Cosmopolitan"}, {"2", "apple Martini"}, {"1 ", "Zombie"}};
        frmPrint f;
        QVERIFY(f.Setup(false));
        QListWidget *lst = f.ui()->lstDrinks;
        QCOMPARE(itemTexts(lst), (QStringList{"apple Martini", "Cosmopolitan", "Zombie"}));
        QCOMPARE(lst->item(2)->data(Qt::UserRole).toInt(), 1);
    }

    // At most 12000 drinks are listed. 12000 rows pass with no message; 12001 rows from either
    // source bring the message once, and the list still holds 12000.
    void listLimit_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("drinks");
        QTest::addColumn<bool>("told");
        QTest::newRow("main list of 12000") << false << 12000 << false;
        QTest::newRow("main list of 12001") << false << 12001 << true;
        QTest::newRow("12001 marked drinks") << true << 12001 << true;
    }
    void listLimit()
    {
        QFETCH(bool, marked);
        QFETCH(int, drinks);
        QFETCH(bool, told);
        // For the marked source the drinks are generated in the database. For the main list one
        // drink in the database is enough, because FakeDrinkList generates the rows.
        open(marked ? generatedDrinksSql(drinks, true) : QStringLiteral("INSERT INTO Drinks (ID, Name) VALUES (1, 'A');"));
        world->list.generated = marked ? 0 : drinks;
        frmPrint f;
        QVERIFY(f.Setup(marked));
        const QString limit = QStringLiteral(
            "Not all of the drinks in the current list can be displayed.  Only the first 12000 will be shown.");
        QCOMPARE(zp::Dialogs::shownTexts(), told ? QStringList{limit} : QStringList{});
        QCOMPARE(f.ui()->lstDrinks->count(), 12000);
        QCOMPARE(f.ui()->lblAvailCount->text(), QStringLiteral("12000 Drinks"));
        if (!marked) // the rows past the limit are the ones left out
            QVERIFY(f.ui()->lstDrinks->findItems(QStringLiteral("Drink 12001"), Qt::MatchExactly).isEmpty());
    }

    // An empty printer list makes Setup return false after exactly one message.
    void noPrinterRefusesOnce()
    {
        open(kDrinks);
        zp::Printer::setTestPrinters({});
        frmPrint f;
        QVERIFY(!f.Setup(true));
        QCOMPARE(zp::Dialogs::shownTexts(),
                 QStringList{QStringLiteral("There are no printers set up on this computer.  "
                                            "Zestora cannot print if there is no printer set up.")});
    }

    // No Setup call is made here: the printer combo is already filled when the dialog is built. It
    // lists the printers in the given order and starts on the first. Choosing another entry
    // changes the dialog's printer at once.
    void printerListOffersTheDefault()
    {
        open(kDrinks);
        zp::Printer::setTestPrinters({QStringLiteral("Laser"), QStringLiteral("Inkjet")});
        frmPrint f;
        QCOMPARE(comboTexts(f.ui()->cmbPrinter), (QStringList{"Laser", "Inkjet"}));
        QCOMPARE(f.ui()->cmbPrinter->currentText(), QStringLiteral("Laser"));
        QCOMPARE(f.printer()->DeviceName(), QStringLiteral("Laser"));
        f.ui()->cmbPrinter->setCurrentIndex(1);
        QCOMPARE(f.printer()->DeviceName(), QStringLiteral("Inkjet"));
    }

    // ---- Selection, count line and the previewed drink

    void countLineFollowsSelectionAndLayout()
    {
        open(kDrinks);
        // All five drinks are in the main list, so the dialog lists them sorted: apple Martini
        // (2), Bramble (3), Cosmopolitan (4), mojito (5), Zombie (1).
        world->list.rows = {{"1", "Zombie"}, {"2", "apple Martini"}, {"3", "Bramble"},
                            {"4", "Cosmopolitan"}, {"5", "mojito"}};
        frmPrint f;
        QVERIFY(f.Setup(false));
        f.show();
        // Two rows by two columns make four cards a page.
        f.ui()->txtRows->setText(QStringLiteral("2"));
        f.ui()->txtCols->setText(QStringLiteral("2"));
        QListWidget *lst = f.ui()->lstDrinks;

        clickItem(lst, 1); // Bramble
        // One drink at four cards a page needs one page, and the preview switches to the clicked
        // drink.
        QCOMPARE(f.ui()->lblSelCount->text(), QStringLiteral("1 Selected, 1 pages"));
        QCOMPARE(world->facade().currentDrinkID(), 3);
        clickItem(lst, 3); // mojito: the first selected drink not shown is Bramble... which is shown
        // The previewed drink follows the latest click, now mojito.
        QCOMPARE(world->facade().currentDrinkID(), 5);

        QTest::mouseClick(f.ui()->cmdSelectAll, Qt::LeftButton);
        // Five drinks at four a page round up to two pages.
        QCOMPARE(f.ui()->lblSelCount->text(), QStringLiteral("5 Selected, 2 pages"));
        f.ui()->txtCols->setText(QStringLiteral("1.5")); // 2 x 1.5: 3 cards a page
        // Five drinks at three a page also round up to two pages, so the line stays the same.
        QCOMPARE(f.ui()->lblSelCount->text(), QStringLiteral("5 Selected, 2 pages"));
        f.ui()->txtRows->setText(QString()); // no cards a page while typing
        QCOMPARE(f.ui()->lblSelCount->text(), QStringLiteral("5 Selected, ? pages"));

        QTest::mouseClick(f.ui()->cmdClearSelect, Qt::LeftButton);
        // With nothing selected and the rows box still empty, the page count stays unknown.
        QCOMPARE(f.ui()->lblSelCount->text(), QStringLiteral("0 Selected, ? pages"));
        QCOMPARE(world->facade().currentDrinkID(), 2); // the first listed drink

        // Print with an empty selection shows the message and leaves the dialog open instead of
        // printing.
        QTest::mouseClick(f.ui()->cmdPrint, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral("Please select the drinks you want to print.")});
        QVERIFY(f.isVisible());
    }

    void tabsShowOnePanel()
    {
        open(kDrinks);
        modZestora::gBackgroundColor = 0xFFFFFF;
        modZestora::gHighlightColor = 0x800000;
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.show();
        // The dialog opens on tab 0 with only its panel shown. A click on the option panel of tab
        // 1 swaps which panel is visible.
        QCOMPARE(f.SelectedTab(), qint16(0));
        QVERIFY(f.ui()->pnlDisp_0->isVisible());
        QVERIFY(!f.ui()->pnlDisp_1->isVisible());
        QTest::mouseClick(f.ui()->pnlOpt_1, Qt::LeftButton);
        QCOMPARE(f.SelectedTab(), qint16(1));
        QVERIFY(!f.ui()->pnlDisp_0->isVisible());
        QVERIFY(f.ui()->pnlDisp_1->isVisible());
    }

    // ---- The main window's commands

    void commandsShowTheDialogOnlyWithDrinks()
    {
        // There is one unmarked drink and an empty main list, so at first neither source has
        // anything to print.
        open(QStringLiteral("INSERT INTO Drinks (ID, Name) VALUES (1, 'A');"));
        registerPrintingDialogs();
        // With the flag in the argument set, the command finds no marked drinks, returns false and
        // shows only the message.
        QCOMPARE(DialogRegistry::runCommand(5, {nullptr, 0, {true}}), std::optional<bool>(false));
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral("There are no marked drinks to print.")});

        // With a row in the main list, the second command, called with the flag clear, has a drink
        // to show.
        world->list.rows = {{"1", "A"}};
        bool shown = false;
        // The action is queued before runCommand because runCommand blocks in the dialog's modal
        // loop. Once inside, the action checks that the modal widget is an frmPrint and presses
        // Cancel, which ends the loop.
        whenModal([&](QWidget *w) {
            shown = qobject_cast<frmPrint *>(w) != nullptr;
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        // A dialog that was shown and then cancelled still makes the command return true.
        QCOMPARE(DialogRegistry::runCommand(4, {nullptr, 0, {false}}), std::optional<bool>(true));
        QVERIFY(shown);
    }

    // ---- Layouts

    void defaultsWithoutLayouts()
    {
        // With no PrintLayout rows the dialog uses its built-in settings, and the layout combo
        // stays empty.
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        Ui::frmPrint *ui = f.ui();
        QVERIFY(!ui->chkMetric->isChecked());
        // Margins start at one inch, shown with one decimal place.
        for (QLineEdit *t : {ui->txtMarTop, ui->txtMarBottom, ui->txtMarLeft, ui->txtMarRight})
            QCOMPARE(t->text(), QStringLiteral("1.0"));
        QCOMPARE(ui->txtRows->text(), QStringLiteral("1"));
        QCOMPARE(ui->txtCols->text(), QStringLiteral("1"));
        QCOMPARE(ui->txtRowSpacing->text(), QStringLiteral("0"));
        QVERIFY(ui->optPort->isChecked());
        QCOMPARE(ui->txtGlassPH->text(), QStringLiteral("0.5"));
        QCOMPARE(ui->cmbGlassPrint->currentText(), QStringLiteral("Picture"));
        const QList<QCheckBox *> checks = {ui->chkPrint_0, ui->chkPrint_1, ui->chkPrint_2,
                                           ui->chkPrint_3, ui->chkPrint_4, ui->chkPrint_5};
        // Every print option except index 3 starts checked.
        for (int i = 0; i < checks.size(); ++i)
            QCOMPARE(checks[i]->isChecked(), i != 3);
        // The font text holds the name, size, colour and four flags. The name font starts at Arial
        // 14 and the recipe font at Arial 8, and the two differ in the first flag.
        QCOMPARE(CardFonts::FontToText(f.cardFont(ceName)), QStringLiteral("Arial;14;0;True;False;False;False;"));
        QCOMPARE(CardFonts::FontToText(f.cardFont(ceRecipe)), QStringLiteral("Arial;8;0;False;False;False;False;"));
        QCOMPARE(ui->cmbLayout->count(), 0);
    }

    void layoutRoundTrip()
    {
        open(kDrinks);
        {
            // The first dialog lives in its own scope, so it is destroyed before the table is read
            // and before a second dialog loads the saved layout.
            frmPrint f;
            QVERIFY(f.Setup(true));
            f.show();
            Ui::frmPrint *ui = f.ui();
            // Switching to metric converts the lengths shown in inches, so the untouched bottom
            // margin becomes 25 mm. The top margin is typed after the switch, so 12.5 is already
            // in millimetres.
            QTest::mouseClick(ui->chkMetric, Qt::LeftButton);
            ui->txtMarTop->setText(QStringLiteral("12.5"));
            ui->txtRows->setText(QStringLiteral("2"));
            ui->txtCols->setText(QStringLiteral("3"));
            ui->optLand->setChecked(true);
            ui->chkPrint_3->setChecked(true);
            ui->chkPrint_4->setChecked(false);
            ui->cmbGlassPrint->setCurrentIndex(0);
            ui->txtMark->setText(QStringLiteral("JB"));
            // The ingredients in 11.5-point italic red Courier: 12 points.
            QFont chosen(QStringLiteral("Courier"));
            chosen.setPointSizeF(11.5);
            chosen.setItalic(true);
            // The queued font answers the font dialog that cmdFont_3 opens for the ingredients
            // font. The 11.5-point size is stored as 12, and the red as 255 in the third field.
            zp::Dialogs::pushFont(chosen, QColor(255, 0, 0));
            QTest::mouseClick(ui->cmdFont_3, Qt::LeftButton);
            // The queued text answers the name prompt of New Layout, which saves the current
            // settings under that name straight away.
            zp::Dialogs::pushText(QStringLiteral("Index cards"));
            QTest::mouseClick(ui->cmdNewLayout, Qt::LeftButton);
            QCOMPARE(comboTexts(ui->cmbLayout), QStringList{QStringLiteral("Index cards")});
            QCOMPARE(ui->cmbLayout->currentIndex(), 0);
        }
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT Orientation, Metric, MarTop, MarBottom, Rows, Cols, IngFont, "
                                              "NameFont, PrintRecipe, PrintMark, Mark, GlassOpt FROM PrintLayout"));
        QVERIFY(q.next());
        // Orientation 2 comes from the landscape button. GlassOpt 2 comes from the first glass
        // choice, which the second dialog shows as Text.
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toInt(), 1);
        QCOMPARE(q.value(2).toDouble(), 12.5);
        QCOMPARE(q.value(3).toDouble(), 25.0); // the default inch, switched to millimetres
        QCOMPARE(q.value(4).toDouble(), 2.0);
        QCOMPARE(q.value(5).toDouble(), 3.0);
        QCOMPARE(q.value(6).toString(), QStringLiteral("Courier;12;255;False;True;False;False;"));
        QCOMPARE(q.value(7).toString(), QStringLiteral("Arial;14;0;True;False;False;False;"));
        // PrintRecipe follows chkPrint_3 and PrintMark follows chkPrint_4.
        QCOMPARE(q.value(8).toInt(), 1);
        QCOMPARE(q.value(9).toInt(), 0);
        QCOMPARE(q.value(10).toString(), QStringLiteral("JB"));
        QCOMPARE(q.value(11).toInt(), 2);
        QVERIFY(!q.next());

        // A new dialog starts from the stored layout.
        frmPrint g;
        // This dialog is built after the first one is gone, so every value it shows comes from the
        // PrintLayout row.
        QVERIFY(g.Setup(true));
        Ui::frmPrint *ui = g.ui();
        QCOMPARE(ui->cmbLayout->currentText(), QStringLiteral("Index cards"));
        QVERIFY(ui->chkMetric->isChecked());
        QCOMPARE(ui->lblMeas_0->text(), QStringLiteral("mm"));
        QCOMPARE(ui->txtMarTop->text(), QStringLiteral("12.5"));
        // The 25 mm reloads without a decimal place. The glass height was 0.5 inch, and 0.5 × 25.4
        // = 12.7 became 13 mm when metric was switched on.
        QCOMPARE(ui->txtMarBottom->text(), QStringLiteral("25"));
        QCOMPARE(ui->txtGlassPH->text(), QStringLiteral("13"));
        QCOMPARE(ui->txtRows->text(), QStringLiteral("2"));
        QVERIFY(ui->optLand->isChecked());
        QVERIFY(ui->chkPrint_3->isChecked());
        QVERIFY(!ui->chkPrint_4->isChecked());
        QCOMPARE(ui->cmbGlassPrint->currentText(), QStringLiteral("Text"));
        QCOMPARE(ui->txtMark->text(), QStringLiteral("JB"));
        QCOMPARE(CardFonts::FontToText(g.cardFont(ceIngredients)), QStringLiteral("Courier;12;255;False;True;False;False;"));
    }

    void inchLayoutsShowTwoDecimals()
    {
        // Two inch layouts, inserted with the capitalised name first.
        open(kDrinks + QStringLiteral("INSERT INTO PrintLayout (Name, Orientation, Metric, MarTop, MarBottom, MarLeft, "
                                      "MarRight, Rows, Cols, RowSpacing, ColSpacing, GlassHeight, GlassOpt) VALUES "
                                      "('Zeta', 1, 0, 1, 1, 1, 1, 1, 1, 0, 0, 2, 1), "
                                      "('alpha', 1, 0, 0.5, 1, 1, 1, 3, 2, 0.25, 0, 0.5, 1);"));
        frmPrint f;
        QVERIFY(f.Setup(true));
        // Names sort with case ignored, and the first in that order is loaded by Setup.
        QCOMPARE(comboTexts(f.ui()->cmbLayout), (QStringList{"alpha", "Zeta"}));
        // Inch lengths loaded from a layout show two decimals, while counts show as whole numbers.
        QCOMPARE(f.ui()->txtMarTop->text(), QStringLiteral("0.50"));
        QCOMPARE(f.ui()->txtRowSpacing->text(), QStringLiteral("0.25"));
        QCOMPARE(f.ui()->txtRows->text(), QStringLiteral("3"));
        f.ui()->cmbLayout->setCurrentIndex(1); // choosing loads at once
        QCOMPARE(f.ui()->txtGlassPH->text(), QStringLiteral("2.00"));
        QCOMPARE(f.ui()->txtRows->text(), QStringLiteral("1"));
    }

    void saveAsksBeforeReplacing()
    {
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        zp::Dialogs::pushText(QStringLiteral("Cards"));
        // The first New Layout saves Cards with the default of one row.
        QTest::mouseClick(f.ui()->cmdNewLayout, Qt::LeftButton);
        f.ui()->txtRows->setText(QStringLiteral("4"));

        // Cleared so that shown() holds only what Save brings up.
        zp::Dialogs::clear();
        zp::Dialogs::pushAnswer(zp::Answer::No);
        QTest::mouseClick(f.ui()->cmdSave, Qt::LeftButton);
        // Save on a chosen layout asks only the replace question; it does not ask for a name.
        QCOMPARE(zp::Dialogs::shown().size(), 1); // the question, and no name asked for
        QCOMPARE(zp::Dialogs::shown().first().text,
                 QStringLiteral("Do you want to replace the \"Cards\" layout with the current settings?"));
        QCOMPARE(zp::Dialogs::shown().first().title, QStringLiteral("Save Layout"));
        // Answering No writes nothing, so Rows stays 1.
        QCOMPARE(sqlScalar(QStringLiteral("SELECT Rows FROM PrintLayout")).toDouble(), 1.0);

        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        QTest::mouseClick(f.ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(sqlScalar(QStringLiteral("SELECT Rows FROM PrintLayout")).toDouble(), 4.0);

        // New Layout under a taken name (in other letters) overwrites it.
        f.ui()->txtRows->setText(QStringLiteral("5"));
        // CARDS matches Cards only when case is ignored. The row is replaced rather than added,
        // and the combo shows the new spelling.
        zp::Dialogs::pushText(QStringLiteral("CARDS"));
        QTest::mouseClick(f.ui()->cmdNewLayout, Qt::LeftButton);
        QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM PrintLayout")), 1);
        QCOMPARE(sqlScalar(QStringLiteral("SELECT Rows FROM PrintLayout")).toDouble(), 5.0);
        QCOMPARE(comboTexts(f.ui()->cmbLayout), QStringList{QStringLiteral("CARDS")});
        QCOMPARE(f.ui()->cmbLayout->currentIndex(), 0);

        // New Layout cancelled: nothing written, no layout chosen.
        zp::Dialogs::pushText(QString());
        QTest::mouseClick(f.ui()->cmdNewLayout, Qt::LeftButton);
        QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM PrintLayout")), 1);
        QCOMPARE(f.ui()->cmbLayout->currentIndex(), -1);
        QCOMPARE(f.ui()->txtRows->text(), QStringLiteral("5"));
    }

    void deleteLayout()
    {
        // The only layout is loaded by Setup, so its 0.75 top margin shows.
        open(kDrinks + QStringLiteral("INSERT INTO PrintLayout (Name, Orientation, Metric, Rows, Cols, MarTop) "
                                      "VALUES ('Only', 2, 0, 2, 2, 0.75);"));
        frmPrint f;
        QVERIFY(f.Setup(true));
        QCOMPARE(f.ui()->txtMarTop->text(), QStringLiteral("0.75"));

        // The question names the layout, and No keeps the row.
        zp::Dialogs::pushAnswer(zp::Answer::No);
        QTest::mouseClick(f.ui()->cmdDeleteLayout, Qt::LeftButton);
        QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM PrintLayout")), 1);
        QCOMPARE(zp::Dialogs::shown().last().text, QStringLiteral("Are you sure you want to delete the \"Only\" layout?"));

        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        QTest::mouseClick(f.ui()->cmdDeleteLayout, Qt::LeftButton);
        QCOMPARE(countRows(QStringLiteral("SELECT count(*) FROM PrintLayout")), 0);
        // After deletion the combo is empty, but the values that were loaded stay in the boxes.
        QCOMPARE(f.ui()->cmbLayout->count(), 0);
        QCOMPARE(f.ui()->txtMarTop->text(), QStringLiteral("0.75")); // the settings stay

        zp::Dialogs::clear();
        // With no layout chosen, Delete shows a message and asks nothing.
        QTest::mouseClick(f.ui()->cmdDeleteLayout, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral("There is no layout selected.")});
    }

    void failedSaveIsReportedAndChangesNothing()
    {
        // The trigger makes every UPDATE of PrintLayout fail with that error text, so Save takes
        // its failure path.
        open(kDrinks + QStringLiteral("INSERT INTO PrintLayout (Name, Rows, Cols) VALUES ('Cards', 1, 1);"
                                      "CREATE TRIGGER PrintLayout_full BEFORE UPDATE ON PrintLayout "
                                      "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"));
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.ui()->txtRows->setText(QStringLiteral("3"));
        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        QTest::mouseClick(f.ui()->cmdSave, Qt::LeftButton);
        // Two dialogs appear: the replace question, then an error that carries the database's
        // message.
        QCOMPARE(zp::Dialogs::shown().size(), 2);
        QVERIFY(zp::Dialogs::shown().last().text.contains(QStringLiteral("disk is full")));
        // The failed update leaves the stored row at one row.
        QCOMPARE(sqlScalar(QStringLiteral("SELECT Rows FROM PrintLayout")).toDouble(), 1.0);
    }

    void fontText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        const QString start = QStringLiteral("Arial;14;0;True;False;False;False;");
        // A text fills fields in order. Missing fields keep the starting font's values, fields
        // past the seventh are ignored, and a field that does not read as a number or flag keeps
        // its value. "Arial;10;" changes only the size.
        QTest::newRow("whole") << QStringLiteral("Times;9;65280;False;True;True;False;")
                               << QStringLiteral("Times;9;65280;False;True;True;False;");
        QTest::newRow("name and size only") << QStringLiteral("Arial;10;") << QStringLiteral("Arial;10;0;True;False;False;False;");
        QTest::newRow("eighth field ignored") << QStringLiteral("Arial;10;0;True;False;False;False;extra;")
                                              << QStringLiteral("Arial;10;0;True;False;False;False;");
        // Text after the last separator is not read, so "False" there leaves the first flag at its
        // starting True.
        QTest::newRow("tail after last separator") << QStringLiteral("Verdana;11;5;False") << QStringLiteral("Verdana;11;5;True;False;False;False;");
        QTest::newRow("underline after strikethrough") << QStringLiteral("Arial;14;0;True;False;False;True;")
                                                       << QStringLiteral("Arial;14;0;True;False;False;True;");
        QTest::newRow("unreadable fields keep theirs") << QStringLiteral("Arial;big;red;maybe;")
                                                       << start;
        // A negative size and colour are taken as written.
        QTest::newRow("negative size and colour") << QStringLiteral("Arial;-3;-1;")
                                                  << QStringLiteral("Arial;-3;-1;True;False;False;False;");
    }
    void fontText()
    {
        QFETCH(QString, text);
        QFETCH(QString, after);
        CardFont f = CardFonts::DefaultFont(ceName);
        CardFonts::TextToFont(text, f);
        QCOMPARE(CardFonts::FontToText(f), after);
        // Changing the copy in f leaves DefaultFont's result as it was.
        QCOMPARE(CardFonts::FontToText(CardFonts::DefaultFont(ceName)), QStringLiteral("Arial;14;0;True;False;False;False;"));
    }

    void cancelledFontChangesNothing()
    {
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        QTest::mouseClick(f.ui()->cmdFont_0, Qt::LeftButton); // nothing queued: Cancel
        QCOMPARE(CardFonts::FontToText(f.cardFont(ceName)), QStringLiteral("Arial;14;0;True;False;False;False;"));
        QFont half(QStringLiteral("Arial"));
        half.setPointSizeF(10.5);
        // 10.5 points is stored as 10, while layoutRoundTrip's 11.5 became 12.
        zp::Dialogs::pushFont(half);
        QTest::mouseClick(f.ui()->cmdFont_0, Qt::LeftButton);
        QCOMPARE(f.cardFont(ceName).size, qint16(10)); // halves go to the even neighbour
    }

    // ---- Units and spin buttons

    void unitSwitchConvertsLengths()
    {
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        Ui::frmPrint *ui = f.ui();
        // A count with a fraction is typed first, to check that the unit switch leaves counts
        // alone.
        ui->txtRows->setText(QStringLiteral("2.5"));
        // Inches to millimetres: 1.0 becomes 25, 0 stays 0 and 0.5 becomes 13, each shown as a
        // whole number.
        ui->chkMetric->setChecked(true);
        QCOMPARE(ui->txtMarTop->text(), QStringLiteral("25"));
        QCOMPARE(ui->txtColSpacing->text(), QStringLiteral("0"));
        QCOMPARE(ui->txtGlassPH->text(), QStringLiteral("13"));
        QCOMPARE(ui->txtRows->text(), QStringLiteral("2.5")); // counts stay
        QCOMPARE(ui->lblMeas_6->text(), QStringLiteral("mm"));
        // Back in inches the values show one decimal. 25 mm gives 1.0 and 13 mm gives 0.5, so this
        // round trip returns the starting values.
        ui->chkMetric->setChecked(false);
        QCOMPARE(ui->txtMarTop->text(), QStringLiteral("1.0"));
        QCOMPARE(ui->txtColSpacing->text(), QStringLiteral("0.0"));
        QCOMPARE(ui->txtGlassPH->text(), QStringLiteral("0.5"));
        QCOMPARE(ui->lblMeas_0->text(), QStringLiteral("in."));
    }

    void spinButtons_data()
    {
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        // Inch boxes step by 0.1 and show one decimal. Nothing goes below 0: a negative text steps
        // down to 0.0, and empty text counts as 0.
        QTest::newRow("inch down to zero") << false << "0.1" << false << "0.0";
        QTest::newRow("zero stays zero") << false << "0.0" << false << "0.0";
        QTest::newRow("negative goes to zero") << false << "-3" << false << "0.0";
        QTest::newRow("inch up from empty") << false << "" << true << "0.1";
        QTest::newRow("inch up") << false << "1.0" << true << "1.1";
        QTest::newRow("mm down to zero") << true << "1" << false << "0";
        // Millimetre boxes round to a whole number first and then step by 1. 2.6 rounds to 3, so
        // up gives 4 and down gives 2.
        QTest::newRow("mm up rounds") << true << "2.6" << true << "4";
        QTest::newRow("mm down rounds") << true << "2.6" << false << "2";
        QTest::newRow("mm up from empty") << true << "" << true << "1";
    }
    void spinButtons()
    {
        QFETCH(bool, metric);
        QFETCH(QString, before);
        QFETCH(bool, up);
        QFETCH(QString, after);
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.show();
        f.ui()->chkMetric->setChecked(metric);
        f.ui()->txtMarLeft->setText(before);
        // udLeft steps txtMarLeft. The dialog is shown so its buttons can take a real click.
        ZUpDown *ud = f.ui()->udLeft;
        QTest::mouseClick(up ? ud->upButton() : ud->downButton(), Qt::LeftButton);
        QCOMPARE(f.ui()->txtMarLeft->text(), after);
    }

    void countSpinButtonsStayInRange()
    {
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.show();
        // The rows count at 1 does not go below 1.
        QTest::mouseClick(f.ui()->udRows->downButton(), Qt::LeftButton);
        QCOMPARE(f.ui()->txtRows->text(), QStringLiteral("1"));
        f.ui()->txtCols->setText(QStringLiteral("10"));
        // The columns count at 10 does not go above 10, but it can still step down.
        QTest::mouseClick(f.ui()->udCols->upButton(), Qt::LeftButton);
        QCOMPARE(f.ui()->txtCols->text(), QStringLiteral("10"));
        QTest::mouseClick(f.ui()->udCols->downButton(), Qt::LeftButton);
        QCOMPARE(f.ui()->txtCols->text(), QStringLiteral("9"));
    }

    // A length or count that is no number stops Save Layout before any
    // question, with a message naming the box and the text; the stored
    // layout and the box stay as they were. An empty box saves 0.
    void layoutNumbersOnSave_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // "!": refused
        QTest::newRow("top margin letters") << "txtMarTop" << "top margin" << "MarTop" << "abc" << "!";
        // A decimal comma and a unit after the number are refused, the same as letters.
        QTest::newRow("top margin decimal comma") << "txtMarTop" << "top margin" << "MarTop" << "1,5" << "!";
        QTest::newRow("top margin with unit") << "txtMarTop" << "top margin" << "MarTop" << "1.5 in" << "!";
        QTest::newRow("rows word") << "txtRows" << "number of rows" << "Rows" << "two" << "!";
        QTest::newRow("column spacing") << "txtColSpacing" << "column spacing" << "ColSpacing" << "0,2" << "!";
        QTest::newRow("glass height") << "txtGlassPH" << "glass picture height" << "GlassHeight" << "half" << "!";
        // Empty or blank text is saved as 0. Surrounding blanks are trimmed, so " 1.25 " saves
        // 1.25.
        QTest::newRow("top margin empty") << "txtMarTop" << "top margin" << "MarTop" << "" << "0.000";
        QTest::newRow("top margin blanks") << "txtMarTop" << "top margin" << "MarTop" << "  " << "0.000";
        QTest::newRow("top margin number") << "txtMarTop" << "top margin" << "MarTop" << " 1.25 " << "1.250";
        // Counts accept a fraction and store it as typed.
        QTest::newRow("rows fraction") << "txtRows" << "number of rows" << "Rows" << "2.5" << "2.500";
    }
    void layoutNumbersOnSave()
    {
        QFETCH(QString, box);
        QFETCH(QString, what);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        // The stored layout has no Mark, so after a refused save Mark still reads NULL.
        open(kDrinks + QStringLiteral("INSERT INTO PrintLayout (Name, Orientation, Metric, MarTop, MarBottom, MarLeft, "
                                      "MarRight, Rows, RowSpacing, Cols, ColSpacing, GlassHeight) "
                                      "VALUES ('Cards', 1, 0, 0.75, 1, 1, 1, 3, 0.1, 2, 0.2, 0.5);"));
        // printf to three places lets stored doubles be compared as text.
        const QString sql = QStringLiteral("SELECT printf('%.3f', %1) FROM PrintLayout").arg(column);
        const QString before = sqlScalar(sql).toString();
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.show();
        QLineEdit *edit = f.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        edit->setText(typed);
        // A Mark is typed as well, to show that a refused save writes none of the other settings
        // either.
        f.ui()->txtMark->setText(QStringLiteral("JB"));
        zp::Dialogs::clear();
        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        QTest::mouseClick(f.ui()->cmdSave, Qt::LeftButton);
        if (stored == QLatin1String("!")) {
            QCOMPARE(zp::Dialogs::shownTexts(),
                     QStringList{QStringLiteral("There was a problem saving the ") + what + QStringLiteral(" \"") + typed
                                 + QStringLiteral("\".  Please check that the ") + what
                                 + QStringLiteral(" entered is a valid number (no letters or other marks).")});
            // The refusal message has an empty title.
            QCOMPARE(zp::Dialogs::shown().first().title, QString());
            QCOMPARE(edit->text(), typed);
            QCOMPARE(f.ui()->txtMark->text(), QStringLiteral("JB"));
            QCOMPARE(sqlScalar(sql).toString(), before);
            QCOMPARE(sqlScalar(QStringLiteral("SELECT IFNULL(Mark, 'NULL') FROM PrintLayout")).toString(),
                     QStringLiteral("NULL"));
            QCOMPARE(f.ui()->cmbLayout->currentText(), QStringLiteral("Cards"));
            return;
        }
        // An accepted value brings only the replace question, answered by the queued Yes.
        QCOMPARE(zp::Dialogs::shownTexts(),
                 QStringList{QStringLiteral("Do you want to replace the \"Cards\" layout with the current settings?")});
        QCOMPARE(sqlScalar(sql).toString(), stored);
        QCOMPARE(sqlScalar(QStringLiteral("SELECT Mark FROM PrintLayout")).toString(), QStringLiteral("JB"));
    }

    // Every spin button of the Layout tab steps its own box and no other:
    // the lengths by 0.1 inch without a bound above and not below 0, the
    // counts by 1 between 1 and 10.
    void everySpinButtonStepsItsOwnBox_data()
    {
        QTest::addColumn<QString>("spin");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QString>("down");
        QTest::newRow("top margin") << "udTop" << "txtMarTop" << "1.0" << "1.1" << "0.9";
        QTest::newRow("bottom margin") << "udBottom" << "txtMarBottom" << "0.1" << "0.2" << "0.0";
        QTest::newRow("left margin") << "udLeft" << "txtMarLeft" << "2.5" << "2.6" << "2.4";
        QTest::newRow("right margin") << "udRight" << "txtMarRight" << "0.0" << "0.1" << "0.0";
        QTest::newRow("row spacing") << "udRowSpacing" << "txtRowSpacing" << "0.2" << "0.3" << "0.1";
        // 99.9 steps up to 100.0, so lengths have no upper bound.
        QTest::newRow("column spacing") << "udColSpacing" << "txtColSpacing" << "99.9" << "100.0" << "99.8";
        QTest::newRow("glass height") << "udGlassPH" << "txtGlassPH" << "0.5" << "0.6" << "0.4";
        // At the count limits the blocked direction leaves the text as it was: 10 stays 10 going
        // up, and 1 stays 1 going down.
        QTest::newRow("rows at the top") << "udRows" << "txtRows" << "10" << "10" << "9";
        QTest::newRow("columns at the bottom") << "udCols" << "txtCols" << "1" << "2" << "1";
    }
    void everySpinButtonStepsItsOwnBox()
    {
        QFETCH(QString, spin);
        QFETCH(QString, box);
        QFETCH(QString, start);
        QFETCH(QString, up);
        QFETCH(QString, down);
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.show();
        QTest::mouseClick(f.ui()->pnlOpt_1, Qt::LeftButton); // the Layout tab
        auto *ud = f.findChild<ZUpDown *>(spin);
        auto *txt = f.findChild<QLineEdit *>(box);
        QVERIFY(ud && txt);
        const QStringList boxes{"txtMarTop", "txtMarBottom", "txtMarLeft", "txtMarRight", "txtRowSpacing",
                                "txtColSpacing", "txtGlassPH", "txtRows", "txtCols"};
        // Gathers the text of every other box, so a button that changed a neighbour would show up
        // as a difference.
        auto others = [&] {
            QStringList out;
            for (const QString &b : boxes)
                if (b != box)
                    out << f.findChild<QLineEdit *>(b)->text();
            return out;
        };
        const QStringList before = others();
        for (const bool isUp : {true, false}) {
            // The start text is reset before each click, so up and down are both measured from the
            // same value.
            txt->setText(start);
            QTest::mouseClick(isUp ? ud->upButton() : ud->downButton(), Qt::LeftButton);
            QCOMPARE(txt->text(), isUp ? up : down);
        }
        QCOMPARE(others(), before);
    }

    // Portrait and Landscape turn the page of the sketch and the cards:
    // Letter paper (12240 by 15840 twips), margins of 1 inch, 3 rows, 2
    // columns half an inch apart make cards of 4320 by 4320 twips upright
    // and (15840 - 2880 - 720) / 2 = 6120 by (12240 - 2880) / 3 = 3120
    // turned.
    void orientationTurnsThePage()
    {
        open(kDrinks);
        // Puts back the global background colour when the test leaves, including the early return
        // of a failed QCOMPARE.
        struct Restore {
            quint32 background = modZestora::gBackgroundColor;
            ~Restore() { modZestora::gBackgroundColor = background; }
        } restore;
        modZestora::gBackgroundColor = 0x808080; // the page is the only white
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.show();
        // Waits until the dialog is exposed, so the sketch has been painted before its pixels are
        // read.
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        Ui::frmPrint *ui = f.ui();
        QTest::mouseClick(ui->pnlOpt_1, Qt::LeftButton);
        ui->txtRows->setText("3");
        ui->txtCols->setText("2");
        ui->txtColSpacing->setText("0.5");
        ui->txtRowSpacing->setText("0");
        // The white page in the sketch: its width over its height.
        auto pageShape = [&] {
            const QImage img = ui->pctSPreview->surface().image();
            QRect white;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) == 0xFFFFFFFFu)
                        white |= QRect(x, y, 1, 1);
            return white.isEmpty() ? 0.0 : double(white.width()) / white.height();
        };
        QVERIFY(ui->optPort->isChecked());
        // Upright, the cards are (12240 - 2880 - 720) / 2 = 4320 wide and (15840 - 2880) / 3 =
        // 4320 high.
        QCOMPARE(f.CardWidth(), 4320.0f);
        QCOMPARE(f.CardHeight(), 4320.0f);
        // The 0.03 tolerance allows for the sketch being drawn in whole pixels.
        QVERIFY2(std::abs(pageShape() - 12240.0 / 15840.0) < 0.03, qPrintable(QString::number(pageShape())));

        // The click lands 8 pixels in from the button's left end, on the button itself.
        QTest::mouseClick(ui->optLand, Qt::LeftButton, {}, QPoint(8, ui->optLand->height() / 2));
        QVERIFY(ui->optLand->isChecked() && !ui->optPort->isChecked());
        QCOMPARE(f.CardWidth(), 6120.0f);
        QCOMPARE(f.CardHeight(), 3120.0f);
        QVERIFY2(std::abs(pageShape() - 15840.0 / 12240.0) < 0.03, qPrintable(QString::number(pageShape())));

        // Switching back restores the upright card width and page shape.
        QTest::mouseClick(ui->optPort, Qt::LeftButton, {}, QPoint(8, ui->optPort->height() / 2));
        QVERIFY(ui->optPort->isChecked());
        QCOMPARE(f.CardWidth(), 4320.0f);
        QVERIFY2(std::abs(pageShape() - 12240.0 / 15840.0) < 0.03, qPrintable(QString::number(pageShape())));
    }

    // Where there is no page or no card to draw, the picture says "Page
    // cannot be displayed." in its top left corner instead: the sketch
    // for a printer without paper, the card preview for margins wider than
    // the page.
    void pageCannotBeDisplayed_data()
    {
        QTest::addColumn<bool>("noPaper");
        QTest::addColumn<bool>("sketchToo");
        // A page 0.01 point square leaves nothing to draw in either picture.
        QTest::newRow("a printer without paper") << true << true;
        // A 9-inch left margin on 8.5-inch Letter leaves no room for a card, but the sketch still
        // draws the page.
        QTest::newRow("margins wider than the page") << false << false;
    }
    void pageCannotBeDisplayed()
    {
        QFETCH(bool, noPaper);
        QFETCH(bool, sketchToo);
        // Also puts back Letter paper, because the noPaper row replaces it before the database is
        // opened.
        struct Restore {
            quint32 background = modZestora::gBackgroundColor;
            ~Restore()
            {
                modZestora::gBackgroundColor = background;
                zp::Printer::setTestPaper(QPageSize(QPageSize::Letter), QMarginsF(15, 15, 15, 15));
            }
        } restore;
        modZestora::gBackgroundColor = 0x808080;
        // The paper is set before open and Setup, so the dialog reads it when it is built.
        if (noPaper)
            zp::Printer::setTestPaper(QPageSize(QSizeF(0.01, 0.01), QPageSize::Point), QMarginsF(0, 0, 0, 0));
        open(kDrinks);
        frmPrint f;
        QVERIFY(f.Setup(true));
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QTest::mouseClick(f.ui()->pnlOpt_1, Qt::LeftButton);
        if (!noPaper)
            f.ui()->txtMarLeft->setText("9.0"); // Letter is 8.5 inches wide
        const QColor back(0x80, 0x80, 0x80);
        // Ink only in a line of text as wide as the words, at the top left.
        auto saysCannotBeDisplayed = [&](ZPictureBox *box) {
            const QImage img = box->surface().image();
            QRect ink;
            bool white = false;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    white = white || p == 0xFFFFFFFFu;
                    if (p != back.rgba())
                        ink |= QRect(x, y, 1, 1);
                }
            const QFontMetricsF fm(f.font(), &img);
            const double words = fm.horizontalAdvance(QStringLiteral("Page cannot be displayed."));
            return !white && !ink.isEmpty() && ink.left() <= 3 && ink.top() < fm.height() && ink.bottom() <= fm.height()
                   && std::abs(ink.width() - words) <= 4;
        };
        // The card preview shows the message in both rows; the sketch shows it only when there is
        // no paper.
        QVERIFY(saysCannotBeDisplayed(f.ui()->pctLPreview));
        QCOMPARE(saysCannotBeDisplayed(f.ui()->pctSPreview), sketchToo);
    }
};

// QTEST_MAIN supplies main: it builds the application object and runs this class's slots.
QTEST_MAIN(TestPrintDialog)
#include "tst_printdialog.moc"
