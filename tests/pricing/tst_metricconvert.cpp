// The unit converter driven through its controls.
#include "TestEnv.h"

#include "Dialogs.h"
#include "frmMetricConvert.h"
#include "ui_frmMetricConvert.h"

#include <QTabBar>
#include <QTest>

namespace {
// The three refusal texts are compared word for word against the whole list from
// zp::Dialogs::shownTexts(), so any change to the form's wording must be made here too.
const QString kNotANumber = QStringLiteral("The amount you wish to convert is not a valid number.");
const QString kNoFrom = QStringLiteral("Please select the units to convert from.");
const QString kNoTo = QStringLiteral("Please select the units to convert to.");

// Clearing and then sending real keystrokes sets the box to exactly text through key events rather
// than setText, so the form sees the edits the way a user makes them.
void type(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}
} // namespace

class tst_metricconvert : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // Runs before every test function and every data row, so shownTexts() holds only the dialogs
    // from the current row.
    void init() { zp::Dialogs::clear(); }

    void opensOnTheConverter()
    {
        frmMetricConvert f;
        f.show();
        auto *ui = f.ui();
        QCOMPARE(f.windowTitle(), QString("English / Metric Conversion Utility and Reference"));
        QCOMPARE(ui->cmbFrom->count(), 15);
        QCOMPARE(ui->cmbTo->count(), 15);
        QCOMPARE(ui->cmbFrom->currentText(), QString("Ounce"));
        QCOMPARE(ui->cmbTo->currentText(), QString("milliliter"));
        QCOMPARE(ui->cmbTo->itemText(9), QString("Fifth (750 ml)"));
        QVERIFY(ui->txtResultAmount->text().isEmpty());
        // currentTab() counts from 1 while tab bar indices count from 0: tabsSwitchPanels clicks
        // tabRect(2) and expects 3.
        QCOMPARE(f.currentTab(), 1);
        QVERIFY(ui->Frames_1->isVisible());
        for (QWidget *w : {ui->Frames_2, ui->Frames_3, ui->Frames_4, ui->Frames_5})
            QVERIFY(!w->isVisible());
        // A doubled ampersand is how Qt keeps a literal ampersand in tab text instead of treating
        // it as a shortcut marker.
        QCOMPARE(ui->tabConversion->tabBar()->tabText(4), QString("Beer && Wine"));
    }

    // Results are compared as exact strings, so the number of digits shown and the lack of group
    // separators are checked along with the arithmetic.
    void converts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("result");
        QTest::newRow("ounce to ml") << "1" << "Ounce" << "milliliter" << "29.5857988165681";
        QTest::newRow("fifth to ml") << "1" << "Fifth (750 ml)" << "milliliter" << "751.479289940828";
        QTest::newRow("english fifth to ounce") << "1" << "English Fifth" << "Ounce" << "25.6";
        QTest::newRow("teaspoons to tablespoon") << "3" << "Teaspoon" << "Tablespoon" << "1";
        QTest::newRow("gallon to pints") << "1" << "Gallon" << "Pint" << "8";
        QTest::newRow("dashes to tablespoons") << "64" << "Dash" << "Tablespoon" << "4";
        QTest::newRow("jigger to ounces") << "1.5" << "Jigger" << "Ounce" << "2.25";
        QTest::newRow("cups to splashes") << "2" << "Cup" << "Splash" << "256";
        QTest::newRow("liter to ml") << "1" << "liter" << "milliliter" << "1000";
        QTest::newRow("ml to fifth") << "750" << "milliliter" << "Fifth (750 ml)" << "0.998031496062992";
        QTest::newRow("no grouping") << "1" << "Gallon" << "milliliter" << "3786.98224852071";
        // Blanks around the amount and exponent notation are accepted, and converting a unit to
        // itself returns the amount, so " 1e1 " gives "10".
        QTest::newRow("blanks and exponent") << " 1e1 " << "Ounce" << "Ounce" << "10";
    }
    void converts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, result);
        frmMetricConvert f;
        f.show();
        auto *ui = f.ui();
        type(ui->txtSourceAmount, amount);
        // Units are chosen by their visible text, so renaming a combo item breaks the rows that
        // name it.
        ui->cmbFrom->setCurrentText(from);
        ui->cmbTo->setCurrentText(to);
        QTest::mouseClick(ui->cmdConvert, Qt::LeftButton);
        // On success no dialog is shown at all.
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QCOMPARE(ui->txtResultAmount->text(), result);
    }

    // Units are chosen by index here so that -1 can stand for no selection.
    void refusesWithItsMessages_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << 4 << 14 << kNotANumber;
        QTest::newRow("letters") << "abc" << 4 << 14 << kNotANumber;
        QTest::newRow("decimal comma") << "12,5" << 4 << 14 << kNotANumber;
        QTest::newRow("fraction") << "1/2" << 4 << 14 << kNotANumber;
        // The amount is judged first, then the units in order.
        QTest::newRow("bad amount and no units") << "x" << -1 << -1 << kNotANumber;
        // With a valid amount and neither unit chosen, only the first missing unit is reported, as
        // a single message.
        QTest::newRow("no from unit") << "1" << -1 << -1 << kNoFrom;
        QTest::newRow("no to unit") << "1" << 4 << -1 << kNoTo;
        // 1e308 is itself a valid number, so this refusal comes from the size of the converted
        // result, not from parsing the amount.
        QTest::newRow("result beyond range") << "1e308" << 11 << 0
                                             << QStringLiteral("The converted amount is too large to show.");
    }
    void refusesWithItsMessages()
    {
        QFETCH(QString, amount);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, message);
        frmMetricConvert f;
        f.show();
        auto *ui = f.ui();
        type(ui->txtSourceAmount, amount);
        ui->cmbFrom->setCurrentIndex(from);
        ui->cmbTo->setCurrentIndex(to);
        QTest::mouseClick(ui->cmdConvert, Qt::LeftButton);
        // Exactly one dialog is expected, since the whole list is compared.
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList({message}));
        // After a refusal the result stays empty, the form stays open and the typed amount is left
        // as it was.
        QVERIFY(ui->txtResultAmount->text().isEmpty());
        QVERIFY(f.isVisible());
        QCOMPARE(ui->txtSourceAmount->text(), amount);
    }

    void resultClearsWhenTheQuestionChanges_data()
    {
        // Each value selects one case of the switch in the test below.
        QTest::addColumn<int>("change");
        QTest::newRow("amount typed") << 0;
        QTest::newRow("from unit chosen") << 1;
        QTest::newRow("to unit chosen") << 2;
        QTest::newRow("same from unit chosen again") << 3;
    }
    void resultClearsWhenTheQuestionChanges()
    {
        QFETCH(int, change);
        frmMetricConvert f;
        f.show();
        auto *ui = f.ui();
        // The default units are kept, so this converts 2 Ounce to milliliter to get a non-empty
        // result first.
        type(ui->txtSourceAmount, "2");
        QTest::mouseClick(ui->cmdConvert, Qt::LeftButton);
        QVERIFY(!ui->txtResultAmount->text().isEmpty());
        switch (change) {
        // keyClicks appends without clearing, so the amount becomes "20".
        case 0: QTest::keyClicks(ui->txtSourceAmount, "0"); break;
        case 1: ui->cmbFrom->setCurrentIndex(7); break;
        case 2: ui->cmbTo->setCurrentIndex(0); break;
        // activated is emitted with the unchanged index, so currentIndexChanged never fires; the
        // result must clear on activation itself.
        case 3: emit ui->cmbFrom->activated(ui->cmbFrom->currentIndex()); break;
        }
        QVERIFY(ui->txtResultAmount->text().isEmpty());
    }

    void tabsSwitchPanels()
    {
        frmMetricConvert f;
        f.show();
        auto *ui = f.ui();
        QTabBar *bar = ui->tabConversion->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(f.currentTab(), 3);
        QVERIFY(ui->Frames_3->isVisible());
        QVERIFY(!ui->Frames_1->isVisible());
        // Clicking the tab that is already selected leaves the same panel shown.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        QCOMPARE(f.currentTab(), 3);
        QVERIFY(ui->Frames_3->isVisible());
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
        QCOMPARE(f.currentTab(), 1);
        QVERIFY(ui->Frames_1->isVisible());
        QVERIFY(!ui->Frames_3->isVisible());
    }

    void okUnloads()
    {
        frmMetricConvert f;
        f.show();
        // OK is expected to both hide the form and mark it unloaded.
        QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton);
        QVERIFY(f.isUnloaded());
        QVERIFY(!f.isVisible());
    }
};

int runMetricConvertTests(int argc, char **argv)
{
    tst_metricconvert t;
    // qExec returns zero only when every test passes, and that value is passed back to the caller
    // as the exit code.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_metricconvert.moc"
