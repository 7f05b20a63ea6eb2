// Adding an ingredient: the list set-up, the checks in their order, and the
// row that lands.
#include "TestEnv.h"

#include "Database.h"
#include "Dialogs.h"
#include "IngTestSupport.h"
#include "frmIngAdd.h"
#include "ui_frmIngAdd.h"

#include <QTest>

using zp::Dialogs;

namespace {
// Two ingredient rows, so every refused save expects a count of 2, and a highest ID of 7, so
// storesTheRow expects the new row at ID 8. Garnish has no sub type, which the third check in
// checksInOrder needs.
const char *const kFixture = R"SQL(
INSERT INTO IngTypes VALUES (0, 'Undefined'), (1, 'Spirits'), (2, 'Juices'), (3, 'Garnish');
INSERT INTO IngSubTypes (IngSubTypeID, IngTypeID, Name) VALUES (1, 1, 'Vodka'), (2, 1, 'Gin'), (3, 2, 'Citrus'), (4, 0, 'None');
INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (1, 'Gin', 1, 2), (7, 'Lime Juice', 2, 3);
)SQL";
} // namespace

// Each test gets a database freshly loaded with kFixture and a new Add Ingredient dialog, through
// init and cleanup.
class tst_ingadd : public QObject {
    Q_OBJECT
    TestEnv env;
    // Reset in cleanup, so the dialog is gone before the next init opens the database again.
    std::unique_ptr<frmIngAdd> add;

    Ui::frmIngAdd *ui() const { return add->ui(); }
    // Picks a type by its shown text. A name that is not in the list gives findText -1, which
    // leaves no type chosen.
    void chooseType(const QString &name) { ui()->cmbType->setCurrentIndex(ui()->cmbType->findText(name)); }

private slots:
    void init()
    {
        // The database is filled before the dialog is built, so the lists the dialog shows come
        // from this fixture.
        env.openWith(QString::fromUtf8(kFixture));
        // Clears the recorded messages, so Dialogs::shown and shownTexts hold only what this test
        // raises.
        Dialogs::clear();
        add = std::make_unique<frmIngAdd>();
        add->show();
    }
    void cleanup() { add.reset(); }

    void opensOnTheFirstTypeAndItsFirstSubType()
    {
        QCOMPARE(add->windowTitle(), QString("Add Ingredient"));
        // Types are offered by name, so Garnish comes first among Garnish, Juices, Spirits and
        // Undefined. Garnish has no sub types, so the sub type list starts empty.
        QCOMPARE(ui()->cmbType->currentText(), QString("Garnish"));
        QCOMPARE(ui()->cmbSubType->count(), 0);
        chooseType("Spirits");
        // Spirits has Vodka (ID 1) and Gin (ID 2). Gin comes first by name, and its item carries
        // its IngSubTypeID, 2, as data.
        QCOMPARE(ui()->cmbSubType->currentText(), QString("Gin"));
        QCOMPARE(ui()->cmbSubType->currentData().toInt(), 2);
        // Before any successful save the dialog reports itself canceled.
        QVERIFY(add->WasCanceled());
    }

    void checksInOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("ounces");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        // Each case also breaks every later check, so only the first failing
        // one may speak.
        QTest::newRow("1 name") << "" << "" << "abc" << "x" << "Please enter the ingredient name.";
        QTest::newRow("2 type") << "gin" << "" << "abc" << "x" << "Please select the ingredient type.";
        // Garnish has no sub type to choose, so the sub type check fails.
        QTest::newRow("3 sub type") << "gin" << "Garnish" << "abc" << "x" << "Please select the ingredient sub type.";
        QTest::newRow("4 ounces") << "gin" << "Spirits" << "abc" << "x"
                                  << "Please enter only numbers for the Ounces or Pieces per unit.";
        // "25.4" passes the ounces check, while "x" fails the price check. The name "gin" still
        // matches "Gin", so the price is checked before the duplicate.
        QTest::newRow("price") << "gin" << "Spirits" << "25.4" << "x"
                               << "There was a problem saving the unit price \"x\".  Please check that the unit "
                                  "price entered is a valid number (no letters or other marks).";
        // "gin" against the stored "Gin": the duplicate check ignores case, and the message quotes
        // the name as typed.
        QTest::newRow("5 duplicate, any case") << "gin" << "Spirits" << "25.4" << "$20.00"
                                               << "The ingredient name you have entered, \"gin\" is already in the "
                                                  "list.  Please enter a different name.";
    }
    void checksInOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, ounces);
        QFETCH(QString, price);
        QFETCH(QString, message);
        ui()->txtName->setText(name);
        // Index -1 leaves the type box with nothing chosen, which the type check must refuse.
        if (type.isEmpty())
            ui()->cmbType->setCurrentIndex(-1);
        else
            chooseType(type);
        ui()->txtOzPerUnit->setText(ounces);
        ui()->txtUnitPrice->setText(price);
        QTest::mouseClick(ui()->cmdSave, Qt::LeftButton);
        // Exactly one message, the first failing check's.
        QCOMPARE(Dialogs::shownTexts(), QStringList({message}));
        QCOMPARE(Dialogs::shown().first().title, QString());
        // A refused save keeps the dialog open and still counts as canceled.
        QVERIFY(add->isVisible());
        QVERIFY(add->WasCanceled());
        QCOMPARE(ui()->txtName->text(), name); // everything stays as typed
        // No row was added beyond the fixture's two.
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 2);
    }

    void duplicateNamesIgnoreTheCaseOfEveryLetter()
    {
        // A name with a non-ASCII letter, so the case check is tested beyond ASCII.
        sqlExec("INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (50, ?, 0, 0)",
                {QString::fromUtf8("Orange Curaçao")});
        ui()->txtName->setText(QString::fromUtf8("ORANGE CURAÇAO"));
        chooseType("Spirits");
        ui()->txtOzPerUnit->setText("25.4");
        ui()->txtUnitPrice->setText("$20.00");
        QTest::mouseClick(ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{QString::fromUtf8("The ingredient name you have entered, \"ORANGE CURAÇAO\" is already in "
                                               "the list.  Please enter a different name.")});
        // 3 = the fixture's 2 plus the row inserted above. The save added nothing.
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 3);
    }

    // Each row stores one UTF-8 spelling of a name and types another spelling in a different case.
    // The row names say which side is composed and which is decomposed.
    void duplicateNamesIgnoreHowAccentsAreWritten_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("typed");
        QTest::newRow("stored decomposed") << QByteArray("Cre\xcc\x80me de Cassis") << QByteArray("Cr\xc3\xa8me de cassis");
        QTest::newRow("stored composed") << QByteArray("B\xc3\xa9n\xc3\xa9" "dictine") << QByteArray("BE\xcc\x81NE\xcc\x81" "DICTINE");
    }
    void duplicateNamesIgnoreHowAccentsAreWritten()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, typed);
        sqlExec("INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (50, ?, 0, 0)", {QString::fromUtf8(stored)});
        ui()->txtName->setText(QString::fromUtf8(typed));
        chooseType("Spirits");
        // Ounces and price are left empty, and empty boxes pass those checks, so the duplicate
        // check is the one that speaks.
        QTest::mouseClick(ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{"The ingredient name you have entered, \"" + QString::fromUtf8(typed)
                             + "\" is already in the list.  Please enter a different name."});
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 3);
    }

    void storesTheRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("ounces");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("onHand");
        QTest::addColumn<QString>("expected");
        // Fields are ID|Ingredient|Type|SubType|Selected|UnitType|OzPerUnit|unitprice. Example: ID
        // 8 is one past 7, Spirits is type 1, Vodka is sub type 1, a ticked box is 1, and "$2.50"
        // is stored as 2.5.
        QTest::newRow("everything") << "Tonic Water" << "Liter" << "33.8" << "$2.50" << true
                                    << "8|Tonic Water|1|1|1|Liter|33.8|2.5";
        // Empty boxes leave unit empty (or NULL, which IFNULL shows the same way), and ounces and
        // price at 0.
        QTest::newRow("empty boxes keep the defaults") << "Cola" << "" << "" << "" << false << "8|Cola|1|1|0||0|0";
        // The name check refuses only an empty box. Two blanks are kept untrimmed.
        QTest::newRow("blanks are a name, stored as typed") << "  " << "" << "2.5" << "3" << false
                                                           << "8|  |1|1|0||2.5|3";
    }
    void storesTheRow()
    {
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(QString, ounces);
        QFETCH(QString, price);
        QFETCH(bool, onHand);
        QFETCH(QString, expected);
        chooseType("Spirits");
        // The type is chosen first, because the sub type list is filled from the chosen type.
        ui()->cmbSubType->setCurrentIndex(ui()->cmbSubType->findText("Vodka"));
        ui()->txtName->setText(name);
        ui()->txtUnitType->setText(unit);
        ui()->txtOzPerUnit->setText(ounces);
        ui()->txtUnitPrice->setText(price);
        ui()->chkSelected->setChecked(onHand);
        QTest::mouseClick(ui()->cmdSave, Qt::LeftButton);
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(!add->isVisible());
        QVERIFY(!add->WasCanceled());
        // The dialog hands back the saved name for its caller.
        QCOMPARE(add->IngName(), name);
        QCOMPARE(column("SELECT ID || '|' || Ingredient || '|' || Type || '|' || SubType || '|' || Selected || '|' || "
                        "IFNULL(UnitType, '') || '|' || printf('%g', OzPerUnit) || '|' || printf('%g', unitprice) FROM Ingredients WHERE ID = 8"),
                 QStringList({expected}));
    }

    // Cancel and the window's close box both hide the dialog, leave it canceled, and add no row.
    void cancelAndCloseBoxWriteNothing()
    {
        ui()->txtName->setText("Orgeat");
        QTest::mouseClick(ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(!add->isVisible());
        QVERIFY(add->WasCanceled());
        add->show();
        add->close();
        QVERIFY(!add->isVisible());
        QVERIFY(add->WasCanceled());
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 2);
    }

    // With no rows, the new ID starts at 1.
    void firstIngredientOfAnEmptyTableGetsId1()
    {
        sqlExec("DELETE FROM Ingredients");
        chooseType("Spirits");
        ui()->txtName->setText("Gin");
        ui()->cmdSave->click();
        QCOMPARE(column("SELECT ID FROM Ingredients"), QStringList({"1"}));
    }

    // A unit price that is no amount is refused with a message naming the
    // text, and nothing is added; an empty box keeps the column's default.
    void unitPriceTexts_data()
    {
        QTest::addColumn<QString>("price");
        // The column is either the expected printf('%.4f') text of unitprice or the "!" marker.
        QTest::addColumn<QString>("stored"); // "!": refused
        QTest::newRow("letters") << "abc" << "!";
        // A comma is taken as a group separator, not a decimal point, so "9,00" is refused while
        // "$1,234.50" below becomes 1234.5.
        QTest::newRow("decimal comma") << "9,00" << "!";
        QTest::newRow("blanks") << "  " << "!";
        // An empty box is not refused and leaves the column's default of 0.
        QTest::newRow("empty") << "" << "0.0000";
        QTest::newRow("plain") << "9.00" << "9.0000";
        QTest::newRow("currency") << "$9.00" << "9.0000";
        QTest::newRow("grouped") << "$1,234.50" << "1234.5000";
        // The fourth decimal place survives: 9.005 is stored as 9.0050.
        QTest::newRow("four places") << "9.005" << "9.0050";
    }
    void unitPriceTexts()
    {
        QFETCH(QString, price);
        QFETCH(QString, stored);
        ui()->txtName->setText("Tonic");
        chooseType("Spirits");
        ui()->txtOzPerUnit->setText("33.8");
        ui()->txtUnitPrice->setText(price);
        QTest::mouseClick(ui()->cmdSave, Qt::LeftButton);
        // A refused price leaves the message naming the text, the dialog open, the boxes as typed,
        // and the table at the fixture's two rows.
        if (stored == "!") {
            QCOMPARE(Dialogs::shownTexts(),
                     QStringList{"There was a problem saving the unit price \"" + price + "\".  Please check that the "
                                 "unit price entered is a valid number (no letters or other marks)."});
            QVERIFY(add->isVisible());
            QVERIFY(add->WasCanceled());
            QCOMPARE(ui()->txtUnitPrice->text(), price);
            QCOMPARE(ui()->txtName->text(), QString("Tonic"));
            QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 2);
            return;
        }
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(!add->WasCanceled());
        QCOMPARE(column("SELECT printf('%.4f', unitprice) FROM Ingredients WHERE Ingredient = 'Tonic'"),
                 QStringList{stored});
    }
};

QTEST_MAIN(tst_ingadd)
#include "tst_ingadd.moc"
