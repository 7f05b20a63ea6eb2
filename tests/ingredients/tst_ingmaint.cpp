// Ingredient maintenance: the grid's save, its cell checks and proposals,
// add, remove, merge and usage, driven through the real dialogs.
#include "TestEnv.h"

#include "CoolFlexGrid.h"
#include "Database.h"
#include "Dialogs.h"
#include "IngTestSupport.h"
#include "IngredientOps.h"
#include "IngredientTree.h"
#include "OtherWriter.h"
#include "frmIngAdd.h"
#include "frmIngMaint.h"
#include "frmIngMerge.h"
#include "frmIngTypes.h"
#include "frmIngUsage.h"
#include "ui_frmIngAdd.h"
#include "ui_frmIngMaint.h"
#include "ui_frmIngMerge.h"
#include "ui_frmIngTypes.h"
#include "ui_frmIngUsage.h"

#include <QTest>
#include <QTreeWidget>

using zp::Dialogs;

namespace {
// Three types (one without sub types), five ingredients, three drinks (two
// of them called Gimlet), and a log of every ingredient row the program
// writes.
const char *const kFixture = R"SQL(
INSERT INTO IngTypes VALUES (0, 'Undefined'), (1, 'Spirits'), (2, 'Juices'), (3, 'Garnish');
INSERT INTO IngSubTypes (IngSubTypeID, IngTypeID, Name) VALUES (1, 1, 'Gin'), (2, 1, 'Vodka'), (3, 2, 'Citrus'), (4, 1, 'Rum');
INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected, UnitType, OzPerUnit, unitprice, Notes) VALUES
  (1, 'Gin', 1, 1, 1, 'Fifth', 25.4, 20, NULL),
  (2, 'Vodka', 1, 2, 0, 'Fifth', 25.4, 18, 'house'),
  (3, 'Lime Juice', 2, 3, 0, 'Bottle', 32, 4, NULL),
  (4, 'Bitters', 0, 0, 0, NULL, 0, 0, NULL),
  (5, 'Rum', 1, 4, 0, 'Fifth', 1, 15, NULL);
INSERT INTO Drinks (ID, Name) VALUES (1, 'Gimlet'), (2, 'Vodka Gimlet'), (3, 'Gimlet');
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
  (1, 1, 1, '2 oz', '6 cl', 2), (1, 3, 2, '1 oz', '3 cl', 1),
  (2, 2, 1, '2 oz', '6 cl', 2), (2, 3, 2, '1 oz', '3 cl', 1), (2, 1, 3, '1 dash', '1 dash', 0.03125),
  (3, 1, 1, '2.5 oz', '7.5 cl', 2.5);
CREATE TABLE UpdLog (ID INTEGER);
CREATE TRIGGER ing_upd AFTER UPDATE ON Ingredients BEGIN INSERT INTO UpdLog VALUES (NEW.ID); END;
)SQL";

// Short names for the dialog's grid columns. Data rows cast them with int(), because a QTest
// column declared as int only accepts values of exactly that type.
enum { colID = frmIngMaint::colID, colName = frmIngMaint::colName, colUnit = frmIngMaint::colUnitType,
       colOz = frmIngMaint::colOunces, colPrice = frmIngMaint::colPrice, colType = frmIngMaint::colType,
       colSub = frmIngMaint::colSubType, colNotes = frmIngMaint::colNotes };
} // namespace

// Each test opens the maintenance window on a database freshly loaded with kFixture. UpdLog then
// records every Ingredients row the window writes.
class tst_ingmaint : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmIngMaint> maint;

    // The window's ingredient grid. Row 0 holds the captions, and ingredients start at row 1.
    CoolFlexGrid *grid() const { return maint->ui()->cfIng; }
    // Finds an ingredient's grid row by its name cell, starting below the caption row. -1 means
    // the name is not shown, which the merge test uses to prove a row is gone.
    int rowOf(const QString &name) const
    {
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, colName) == name)
                return r;
        return -1;
    }
    // Focus is put on the grid so that key presses in the editing tests reach it. Tests call this
    // again after a save has closed the window.
    void openMaint()
    {
        maint = std::make_unique<frmIngMaint>();
        showActive(maint.get());
        grid()->setFocus();
    }
    // The UpdLog trigger adds one ID for each UPDATE of an Ingredients row. Ordering by rowid
    // gives the rows in the order the save wrote them.
    QStringList written() const { return column("SELECT ID FROM UpdLog ORDER BY rowid"); }

private slots:
    void init()
    {
        env.openWith(QString::fromUtf8(kFixture));
        Dialogs::clear();
        openMaint();
    }
    void cleanup() { maint.reset(); }

    void loadsEveryIngredientInTheViewsOrder()
    {
        QCOMPARE(maint->windowTitle(), QString("Edit Ingredients"));
        // 6 = the caption row plus the five fixture ingredients, which are listed by name.
        QCOMPARE(grid()->Rows(), 6);
        QStringList names;
        for (int r = 1; r < grid()->Rows(); ++r)
            names << grid()->TextMatrix(r, colName);
        QCOMPARE(names, QStringList({"Bitters", "Gin", "Lime Juice", "Rum", "Vodka"}));
        const int gin = rowOf("Gin");
        QCOMPARE(grid()->TextMatrix(gin, colID), QString("1"));
        QCOMPARE(grid()->TextMatrix(gin, colOz), QString("25.4"));
        QCOMPARE(grid()->TextMatrix(gin, colPrice), QString("20"));
        QCOMPARE(grid()->TextMatrix(gin, colType), QString("Spirits"));
        QCOMPARE(grid()->TextMatrix(gin, colSub), QString("Gin"));
        // A NULL UnitType is shown as an empty cell.
        QCOMPARE(grid()->TextMatrix(rowOf("Bitters"), colUnit), QString());
        QCOMPARE(grid()->TextMatrix(0, colSub), QString("Sub Type"));
        // Width 0 hides the ID column, while its text stays readable for the save.
        QCOMPARE(grid()->ColWidth(colID), 0);
        // The type combo offers every type by name, including Undefined.
        QCOMPARE(grid()->ComboBoxItems(colType), QStringList({"Garnish", "Juices", "Spirits", "Undefined"}));
    }

    void priceEditSavesOnlyThatRow()
    {
        const int lime = rowOf("Lime Juice");
        grid()->setCurrent(lime, colPrice);
        QLineEdit *ed = openLineEditor(grid());
        QVERIFY(ed);
        ed->selectAll();
        // The text is still in the open editor when Save is clicked, so the save must take it from
        // there.
        QTest::keyClicks(ed, "$4.25"); // still typing when Save is clicked
        QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton);
        QVERIFY(!maint->isVisible());
        // Only the edited row is written, and its other columns keep their stored values.
        QCOMPARE(written(), QStringList({"3"}));
        QCOMPARE(sqlScalar("SELECT unitprice FROM Ingredients WHERE ID = 3").toDouble(), 4.25);
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = 3 AND Ingredient = 'Lime Juice' AND Type = 2 "
                           "AND SubType = 3 AND UnitType = 'Bottle' AND OzPerUnit = 32 AND Notes IS NULL"),
                 1);
    }

    void unchangedRowsAreNotWritten()
    {
        const int gin = rowOf("Gin");
        grid()->setTextMatrix(gin, colNotes, "changed");
        // Save compares the cells with what was loaded, not with whether a cell was touched, so
        // this row counts as unchanged.
        grid()->setTextMatrix(gin, colNotes, QString()); // typed back as it was
        maint->cmdSave_Click();
        QVERIFY(written().isEmpty());
        // A change of letter case alone is a change.
        grid()->setTextMatrix(gin, colName, "GIN");
        maint->cmdSave_Click();
        QCOMPARE(written(), QStringList({"1"}));
        QCOMPARE(sqlScalar("SELECT Ingredient FROM Ingredients WHERE ID = 1").toString(), QString("GIN"));
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. Save with no row changed writes nothing and closes with no
    // message; an edited row fails with the window's message, stays on
    // screen, and is saved once the other program has let go.
    void saveWhileAnotherProgramWrites()
    {
        const QString stored = "SELECT ID || '|' || Ingredient || '|' || IFNULL(Notes, '') FROM Ingredients ORDER BY ID";
        const QStringList before{"1|Gin|", "2|Vodka|house", "3|Lime Juice|", "4|Bitters|", "5|Rum|"};
        // whileHolding runs the click while another connection holds the write lock, and reports
        // whether the program began to write and whether the lock was held and then released.
        const auto noneChanged =
            OtherWriter::whileHolding([&] { QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton); });
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY2(!noneChanged.programBeganToWrite, "the save began to write");
        QVERIFY(!maint->isVisible());
        QVERIFY(noneChanged.heldAndLetGo);
        QCOMPARE(column(stored), before);

        // The first save closed the window, so it is opened again.
        openMaint();
        grid()->setTextMatrix(rowOf("Gin"), colNotes, "juniper");
        const auto edited = OtherWriter::whileHolding([&] { QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton); });
        QVERIFY(edited.programBeganToWrite);
        verifyOneLockedMessage();
        // Stops here if the locked message check failed, because the next line reads first() and
        // needs a message to exist.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(Dialogs::shownTexts().first().startsWith("Your changes could not be saved."), qPrintable(Dialogs::shownTexts().first()));
        QVERIFY(maint->isVisible());
        QCOMPARE(grid()->TextMatrix(rowOf("Gin"), colNotes), QString("juniper"));
        QVERIFY(edited.heldAndLetGo);
        // Nothing from the edit landed while the lock was held.
        QCOMPARE(column(stored), before);
        Dialogs::clear();
        // After the other writer lets go, the same edits still in the grid save without a message.
        QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(column(stored), QStringList({"1|Gin|juniper", "2|Vodka|house", "3|Lime Juice|", "4|Bitters|", "5|Rum|"}));
    }

    void cellExitChecks_data()
    {
        QTest::addColumn<QString>("ingredient");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("colAfter");
        // An empty name and a name of only blanks both give this message, and the cursor stays in
        // the name column.
        const QStringList blank{"The Ingredient name cannot be blank."};
        const QStringList ounces{"Please enter a number that represents the number of ounces or peices per purchased unit."};
        QTest::newRow("empty name") << "Gin" << int(colName) << "" << blank << int(colName);
        QTest::newRow("blank name") << "Vodka" << int(colName) << "   " << blank << int(colName);
        QTest::newRow("name") << "Vodka" << int(colName) << "Vodka 100" << QStringList() << int(colUnit);
        // A non-number in ounces gives a message, but the cursor still moves on to the price
        // column.
        QTest::newRow("ounces abc") << "Bitters" << int(colOz) << "abc" << ounces << int(colPrice);
        // Blanks in ounces pass the check without a message.
        QTest::newRow("ounces blanks") << "Bitters" << int(colOz) << "  " << QStringList() << int(colPrice);
        QTest::newRow("ounces number") << "Bitters" << int(colOz) << "1.5" << QStringList() << int(colPrice);
    }
    void cellExitChecks()
    {
        QFETCH(QString, ingredient);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QStringList, messages);
        QFETCH(int, colAfter);
        const int row = rowOf(ingredient);
        grid()->setCurrent(row, col);
        QLineEdit *ed = openLineEditor(grid());
        QVERIFY(ed);
        // Types the text into the open editor and leaves the cell with Tab.
        typeInto(ed, typed, Qt::Key_Tab);
        QCOMPARE(Dialogs::shownTexts(), messages);
        QCOMPARE(grid()->Row(), row);
        QCOMPARE(grid()->Col(), colAfter);
        // Even refused text is kept in the cell.
        QCOMPARE(grid()->TextMatrix(row, col), typed); // the text stays as typed
        if (colAfter == col) {
            // Back in the name cell, typing again.
            QLineEdit *again = openLineEditor(grid());
            QVERIFY(again);
            QVERIFY(again->hasFocus());
            QCOMPARE(grid()->currentColumn(), int(colName));
        }
    }

    void ouncesProposal_data()
    {
        QTest::addColumn<QString>("ingredient");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Rum's unit is a Fifth. Ounces of 1 or empty are replaced with 25.4 when the cell is
        // entered.
        QTest::newRow("one") << "Rum" << "1" << "25.4";
        QTest::newRow("empty") << "Rum" << "" << "25.4";
        // A value above 1 is kept as entered.
        QTest::newRow("more than one") << "Rum" << "2" << "2";
        // Bitters has no unit, so its 0 is left alone.
        QTest::newRow("no unit") << "Bitters" << "0" << "0";
    }
    void ouncesProposal()
    {
        QFETCH(QString, ingredient);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const int row = rowOf(ingredient);
        grid()->setTextMatrix(row, colOz, before);
        // The proposal is made on entering the cell, and without a message.
        grid()->setCurrent(row, colOz);
        QCOMPARE(grid()->TextMatrix(row, colOz), after);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void subTypeListFollowsTheRowsType()
    {
        const int lime = rowOf("Lime Juice");
        grid()->setCurrent(lime, colSub);
        // The sub type combo is refilled from the current row's type: Juices offers only Citrus,
        // and Spirits offers its three by name.
        QCOMPARE(grid()->ComboBoxItems(colSub), QStringList({"Citrus"}));
        grid()->setCurrent(rowOf("Gin"), colSub);
        QCOMPARE(grid()->ComboBoxItems(colSub), QStringList({"Gin", "Rum", "Vodka"}));
        // A type without sub types offers an empty list.
        grid()->setTextMatrix(lime, colType, "Garnish");
        grid()->setCurrent(lime, colSub);
        QVERIFY(grid()->ComboBoxItems(colSub).isEmpty());
        // The row keeps its old sub type's name, which does not belong to the
        // new type: it is saved without a sub type.
        maint->cmdSave_Click();
        // The row is saved with Type 3 (Garnish) and SubType 0, because the old sub type name is
        // not found under Garnish.
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = 3 AND Type = 3 AND SubType = 0"), 1);
    }

    void saveRefusesARowItCannotWrite_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString tail = "\n\nNo changes have been saved.  Please correct the row and save again.";
        // Gin is row 2, and "vodka" clashes with Vodka regardless of case.
        QTest::newRow("duplicate name")
            << int(colName) << "vodka"
            << QString("Row 2 (\"vodka\") could not be saved: another ingredient is already called \"vodka\".") + tail;
        QTest::newRow("bad ounces")
            << int(colOz) << "2 oz"
            << QString("Row 2 (\"Gin\") could not be saved: \"2 oz\" is not a number of ounces or pieces per purchased unit.")
                   + tail;
        // A blank name leaves nothing to quote, so the message names only the row.
        QTest::newRow("blank name") << int(colName) << " "
                                    << QString("Row 2 could not be saved: the Ingredient name cannot be blank.") + tail;
    }
    void saveRefusesARowItCannotWrite()
    {
        QFETCH(int, col);
        QFETCH(QString, text);
        QFETCH(QString, message);
        // A good change in the row before must not land alone either.
        grid()->setTextMatrix(rowOf("Bitters"), colNotes, "keep");
        const int gin = rowOf("Gin");
        // The expected messages name row 2, so the test depends on Gin sitting there.
        QCOMPARE(gin, 2);
        grid()->setTextMatrix(gin, col, text);
        QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList({message}));
        QVERIFY(maint->isVisible());
        // A refused row stops the whole save, so even the good Bitters edit is not written.
        QVERIFY(written().isEmpty());
        QCOMPARE(grid()->Row(), gin);
        // The current cell moves to the refused cell for the user to correct.
        QCOMPARE(grid()->Col(), col);
        // Once corrected, everything saves.
        Dialogs::clear();
        grid()->setTextMatrix(gin, col, col == colOz ? "2" : "Dry Gin");
        QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton);
        QVERIFY(Dialogs::shown().isEmpty());
        // Rows are written in grid order: Bitters (ID 4), then Gin (ID 1).
        QCOMPARE(written(), QStringList({"4", "1"}));
    }

    // Two names that differ only in the case of any letter are one name.
    void duplicateNamesIgnoreTheCaseOfEveryLetter()
    {
        sqlExec("INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (50, ?, 0, 0)",
                {QString::fromUtf8("Orange Curaçao")});
        const int gin = rowOf("Gin");
        grid()->setTextMatrix(gin, colName, QString::fromUtf8("ORANGE CURAÇAO"));
        QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{QString::fromUtf8("Row 2 (\"ORANGE CURAÇAO\") could not be saved: another ingredient is "
                                               "already called \"ORANGE CURAÇAO\".\n\nNo changes have been saved.  "
                                               "Please correct the row and save again.")});
        // The refused save left Gin's stored name unchanged.
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE Ingredient = 'Gin'"), 1);
    }

    // ... and however its accents are written.
    void duplicateNamesIgnoreHowAccentsAreWritten()
    {
        // The stored name is written with one UTF-8 form of its accent. The typed name below uses
        // another form and another case.
        sqlExec("INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (50, ?, 0, 0)",
                {QString::fromUtf8("Cre\xcc\x80me de Cassis")});
        const int gin = rowOf("Gin");
        const QString typed = QString::fromUtf8("CR\xc3\x88ME DE CASSIS");
        grid()->setTextMatrix(gin, colName, typed);
        QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{"Row 2 (\"" + typed + "\") could not be saved: another ingredient is already called \""
                             + typed + "\".\n\nNo changes have been saved.  Please correct the row and save again."});
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE Ingredient = 'Gin'"), 1);
    }

    void priceThatIsNoMoneyKeepsTheStoredPrice_data()
    {
        // quote() shows a real value as 20.0 and a missing one as NULL, so the two cases can be
        // told apart.
        QTest::addColumn<QString>("storedPrice"); // SQL literal
        QTest::addColumn<QString>("priceCell");   // null: left as loaded
        QTest::addColumn<QString>("expected");    // quote(unitprice) afterwards
        // An emptied cell keeps the stored 20, rather than writing 0.
        QTest::newRow("emptied") << "20" << "" << "20.0";
        QTest::newRow("not money") << "20" << "abc" << "20.0";
        QTest::newRow("blanks") << "20" << "  " << "20.0";
        // A NULL price left untouched stays NULL, and is not turned into 0.
        QTest::newRow("Null stays Null") << "NULL" << QString() << "NULL";
        QTest::newRow("money is written") << "20" << "$21.50" << "21.5";
    }
    void priceThatIsNoMoneyKeepsTheStoredPrice()
    {
        QFETCH(QString, storedPrice);
        QFETCH(QString, priceCell);
        QFETCH(QString, expected);
        // Setting the price fires the log trigger, so the log is cleared next, and the window is
        // reopened to load the new price.
        sqlExec("UPDATE Ingredients SET unitprice = " + storedPrice + " WHERE ID = 1");
        sqlExec("DELETE FROM UpdLog");
        openMaint();
        const int gin = rowOf("Gin");
        // A NULL price shows as an empty cell.
        QCOMPARE(grid()->TextMatrix(gin, colPrice), storedPrice == "NULL" ? QString() : storedPrice);
        if (!priceCell.isNull())
            grid()->setTextMatrix(gin, colPrice, priceCell);
        // Notes and unit are edited so that the row is written whatever the price cell holds.
        grid()->setTextMatrix(gin, colNotes, "juniper");
        grid()->setTextMatrix(gin, colUnit, "Liter");
        QTest::mouseClick(maint->ui()->cmdSave, Qt::LeftButton);
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(!maint->isVisible());
        QCOMPARE(written(), QStringList({"1"}));
        // The row read back: the other cells landed, the price is as expected.
        QCOMPARE(column("SELECT quote(unitprice) || '|' || Notes || '|' || UnitType || '|' || Ingredient || '|' "
                        "|| OzPerUnit || '|' || Type || '|' || SubType FROM Ingredients WHERE ID = 1"),
                 QStringList({expected + "|juniper|Liter|Gin|25.4|1|1"}));
    }

    void removeAsksThenDeletesLinesAndIngredient()
    {
        const int gin = rowOf("Gin");
        grid()->setCurrent(gin, colNotes);
        // No comes first: after the question, nothing may be removed.
        Dialogs::pushAnswer(zp::Answer::No);
        maint->cmdRemove_Click();
        QCOMPARE(Dialogs::shown().size(), 1);
        const zp::ShownMessage ask = Dialogs::shown().first();
        QCOMPARE(ask.text, QString("Are you sure you want to remove the selected ingredient?\r\nIt will no longer appear in any drink."));
        QCOMPARE(ask.title, QString("Remove Ingredient"));
        QCOMPARE(ask.buttons, zp::Buttons::YesNo);
        // Gin is in three drink lines, one each in drinks 1, 2 and 3.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = 1"), 3);

        // Yes: edits are saved first, then the lines and the ingredient go.
        grid()->setTextMatrix(rowOf("Rum"), colNotes, "dark");
        Dialogs::pushAnswer(zp::Answer::Yes);
        maint->cmdRemove_Click();
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = 1"), 0);
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = 1"), 0);
        // 3 = the fixture's six lines less Gin's three.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel"), 3);
        QCOMPARE(sqlScalar("SELECT Notes FROM Ingredients WHERE ID = 5").toString(), QString("dark"));
        // The row number stays: it now shows the next ingredient.
        QCOMPARE(grid()->Rows(), 5);
        // The current row number stays at 2, which now shows Lime Juice.
        QCOMPARE(grid()->Row(), gin);
        QCOMPARE(grid()->TextMatrix(gin, colName), QString("Lime Juice"));

        // On the last row the new last row becomes current.
        grid()->setRow(grid()->Rows() - 1);
        Dialogs::pushAnswer(zp::Answer::Yes);
        maint->cmdRemove_Click();
        QCOMPARE(grid()->Rows(), 4);
        // Removing the last ingredient (Vodka, row 4) moves the cursor to the new last row, Rum at
        // row 3.
        QCOMPARE(grid()->Row(), 3);
        QCOMPARE(grid()->TextMatrix(3, colName), QString("Rum"));
    }

    void addSavesEditsReloadsAndSelectsTheNewRow()
    {
        grid()->setTextMatrix(rowOf("Vodka"), colNotes, "premium");
        // The handler is registered first, and then comes the click that opens the Add dialog.
        whenShown<frmIngAdd>([](frmIngAdd *add) { add->ui()->cmdCancel->click(); });
        maint->cmdAdd_Click();
        QVERIFY(written().isEmpty()); // Cancel: nothing saved, nothing reloaded
        // The edit is still in the grid, so the grid was not reloaded.
        QCOMPARE(grid()->TextMatrix(rowOf("Vodka"), colNotes), QString("premium"));

        whenShown<frmIngAdd>([](frmIngAdd *add) {
            add->ui()->txtName->setText("Cointreau");
            add->ui()->cmbType->setCurrentIndex(add->ui()->cmbType->findText("Spirits"));
            add->ui()->cmdSave->click();
        });
        maint->cmdAdd_Click();
        // Saving in the Add dialog first writes the pending Vodka edit (ID 2).
        QCOMPARE(written(), QStringList({"2"}));
        QCOMPARE(grid()->Rows(), 7);
        QCOMPARE(grid()->TextMatrix(grid()->Row(), colName), QString("Cointreau"));
        // The grid is reloaded with 7 rows, and the new ingredient is current with ID 6, one past
        // the highest ID of 5.
        QCOMPARE(grid()->TextMatrix(grid()->Row(), colID), QString("6"));
    }

    void mergeMovesTheLinesAndDeletesTheSource()
    {
        grid()->setCurrent(rowOf("Vodka"), colName);
        whenShown<frmIngMerge>([](frmIngMerge *m) {
            QCOMPARE(m->ui()->lblNote->text(),
                     QString("All the places where  'Vodka' is used will be combined with the ingredient you select "
                             "below.  The 'Vodka' ingredient will then be deleted."));
            QTreeWidget *tv = m->ui()->tvIng;
            // A type node is not an ingredient.
            tv->setCurrentItem(IngredientTree::FindKey(tv, "C1"));
            m->ui()->cmdSave->click();
            QCOMPARE(Dialogs::shownTexts(), QStringList({"Please select an ingredient."}));
            QVERIFY(m->isVisible());
            // I1 is Gin, the target of the merge.
            tv->setCurrentItem(IngredientTree::FindKey(tv, "I1"));
            m->ui()->cmdSave->click();
        });
        maint->cmdMerge_Click();
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = 2"), 0);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = 2"), 0);
        // Drink 2 now names Gin twice, its lines otherwise as they were.
        QCOMPARE(column("SELECT IngID || ':' || seq || ':' || amount FROM DrinkRel WHERE DrinkID = 2 ORDER BY seq"),
                 QStringList({"1:1:2 oz", "3:2:1 oz", "1:3:1 dash"}));
        QCOMPARE(rowOf("Vodka"), -1);
        // The grid is reloaded without Vodka: the caption row plus four ingredients.
        QCOMPARE(grid()->Rows(), 5);
    }

    void mergeIntoItselfIsRefusedAfterTheSave()
    {
        const int gin = rowOf("Gin");
        grid()->setTextMatrix(gin, colNotes, "london dry");
        grid()->setCurrent(gin, colName);
        whenShown<frmIngMerge>([](frmIngMerge *m) {
            m->ui()->tvIng->setCurrentItem(IngredientTree::FindKey(m->ui()->tvIng, "I1"));
            m->ui()->cmdSave->click();
        });
        maint->cmdMerge_Click();
        QCOMPARE(Dialogs::shownTexts(), QStringList({"You cannot merge an ingredient with itself."}));
        // The pending Gin edit is saved before the merge is refused.
        QCOMPARE(written(), QStringList({"1"}));
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 5);

        // Cancel in the merge dialog changes nothing.
        whenShown<frmIngMerge>([](frmIngMerge *m) { m->ui()->cmdCancel->click(); });
        maint->cmdMerge_Click();
        // Gin still has all three of its fixture lines.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = 1"), 3);
    }

    void mergeIsAllOrNothing()
    {
        // Every delete from Ingredients now aborts, so the last step of a merge or a remove fails.
        sqlExec("CREATE TRIGGER no_delete BEFORE DELETE ON Ingredients BEGIN SELECT RAISE(ABORT, 'locked'); END");
        QVERIFY_THROWS_EXCEPTION(DbError, IngredientOps::MergeIngredient(2, 1));
        // The merge's moved line is rolled back with the failed delete: Vodka keeps its one line,
        // in drink 2.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = 2"), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, IngredientOps::RemoveIngredient(2));
        // A remove likewise keeps the drink line it had deleted before the failure.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = 2"), 1);
    }

    void mergeTreeGroupsByTypeAndSubType()
    {
        frmIngMerge m;
        m.show();
        QTreeWidget *tv = m.ui()->tvIng;
        QStringList top;
        for (int i = 0; i < tv->topLevelItemCount(); ++i)
            top << tv->topLevelItem(i)->text(0) + "=" + IngredientTree::Key(tv->topLevelItem(i));
        // Types are listed by name, with key C plus the type ID. Garnish has no ingredient and
        // gets no node.
        QCOMPARE(top, QStringList({"Juices=C2", "Spirits=C1", "Undefined=C0"}));
        QTreeWidgetItem *spirits = tv->topLevelItem(1);
        QStringList subs;
        for (int i = 0; i < spirits->childCount(); ++i) {
            QStringList ings;
            for (int j = 0; j < spirits->child(i)->childCount(); ++j)
                ings << spirits->child(i)->child(j)->text(0) + "=" + IngredientTree::Key(spirits->child(i)->child(j));
            subs << spirits->child(i)->text(0) + ":" + ings.join(",");
        }
        QCOMPARE(subs, QStringList({"Gin:Gin=I1", "Rum:Rum=I5", "Vodka:Vodka=I2"}));
        // Ingredients without a sub type sit under a sub type without a name.
        QTreeWidgetItem *undefined = tv->topLevelItem(2);
        QCOMPARE(undefined->childCount(), 1);
        QCOMPARE(undefined->child(0)->text(0), QString());
        QCOMPARE(undefined->child(0)->child(0)->text(0), QString("Bitters"));
        // Tag and IngredientID both give the ingredient's ID, as text and as a number.
        QCOMPARE(IngredientTree::Tag(undefined->child(0)->child(0)), QString("4"));
        QCOMPARE(IngredientTree::IngredientID(undefined->child(0)->child(0)), 4);

        // With check boxes, ingredients on hand come ticked.
        IngredientTree::Fill(tv, true);
        // Fill with check boxes ticks ingredients whose Selected is 1 (Gin) and leaves the others
        // unticked.
        QCOMPARE(IngredientTree::FindKey(tv, "I1")->checkState(0), Qt::Checked);
        QCOMPARE(IngredientTree::FindKey(tv, "I2")->checkState(0), Qt::Unchecked);
    }

    void usageListsEachDrinkNameOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("drinks");
        QTest::addColumn<QString>("count");
        // Gin is in drinks 1, 2 and 3. The two drinks called Gimlet are listed once, and the count
        // is of names: 2.
        QTest::newRow("two drinks called Gimlet and one more")
            << "Gin" << "'Gin' is used in the following drinks:" << QStringList({"Gimlet", "Vodka Gimlet"})
            << "2 drinks.";
        QTest::newRow("one drink") << "Vodka" << "'Vodka' is used in the following drinks:"
                                   << QStringList({"Vodka Gimlet"}) << "1 drinks.";
        // An unused ingredient gets its own note and an empty count.
        QTest::newRow("not used") << "Bitters" << "'Bitters' is not being used." << QStringList() << "";
    }
    void usageListsEachDrinkNameOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, note);
        QFETCH(QStringList, drinks);
        QFETCH(QString, count);
        grid()->setCurrent(rowOf(name), colNotes);
        // The checks run inside the dialog's handler, and Close ends it so that cmdUsage_Click
        // returns.
        whenShown<frmIngUsage>([&](frmIngUsage *u) {
            QCOMPARE(u->windowTitle(), QString("Ingredient Usage"));
            QCOMPARE(u->ui()->lblNote->text(), note);
            QStringList listed;
            for (int i = 0; i < u->ui()->lstDrinks->count(); ++i)
                listed << u->ui()->lstDrinks->item(i)->text();
            QCOMPARE(listed, drinks);
            QCOMPARE(u->ui()->lblCount->text(), count);
            u->ui()->cmdClose->click();
        });
        maint->cmdUsage_Click();
    }

    void typeEditorChangesKeepTheRowsTypes()
    {
        // Rename Spirits and delete Juices in the type editor, then edit two
        // rows: Gin keeps its type under the new name, Lime Juice shows and
        // keeps the fallback type.
        whenShown<frmIngTypes>([](frmIngTypes *t) {
            QTreeWidget *tv = t->ui()->tvIngTypes;
            for (int i = 0; i < tv->topLevelItemCount(); ++i) {
                QTreeWidgetItem *n = tv->topLevelItem(i);
                if (n->text(0) == "Spirits")
                    n->setText(0, "Liquor");
            }
            for (int i = 0; i < tv->topLevelItemCount(); ++i)
                if (tv->topLevelItem(i)->text(0) == "Juices")
                    tv->setCurrentItem(tv->topLevelItem(i));
            // Answers Yes to the delete question the type editor asks.
            Dialogs::pushAnswer(zp::Answer::Yes);
            t->ui()->cmdDelete->click();
            t->ui()->cmdSave->click();
        });
        grid()->setCurrent(rowOf("Gin"), colType);
        maint->cmdCats_Click();
        // Cleared so that written() shows only what the grid's save writes.
        sqlExec("DELETE FROM UpdLog"); // the editor's own resets
        // After the type editor, the cursor has moved from the type column to the price column.
        QCOMPARE(grid()->Col(), int(colPrice));
        // The type list is refilled with the new name, and without Juices.
        QCOMPARE(grid()->ComboBoxItems(colType), QStringList({"Garnish", "Liquor", "Undefined"}));
        const int gin = rowOf("Gin");
        const int lime = rowOf("Lime Juice");
        QCOMPARE(grid()->TextMatrix(gin, colType), QString("Liquor"));
        QCOMPARE(grid()->TextMatrix(gin, colSub), QString("Gin"));
        // Lime Juice's deleted type shows as Undefined, with no sub type.
        QCOMPARE(grid()->TextMatrix(lime, colType), QString("Undefined"));
        QCOMPARE(grid()->TextMatrix(lime, colSub), QString());
        grid()->setTextMatrix(gin, colNotes, "n1");
        grid()->setTextMatrix(lime, colNotes, "n2");
        maint->cmdSave_Click();
        // Only the two edited rows are written, in grid order.
        QCOMPARE(written(), QStringList({"1", "3"}));
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = 1 AND Type = 1 AND SubType = 1"), 1);
        // Lime Juice is stored as Type 0 and SubType 0, matching what the grid showed.
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = 3 AND Type = 0 AND SubType = 0"), 1);
        QCOMPARE(countRows("SELECT count(*) FROM UpdLog WHERE ID NOT IN (1, 3)"), 0);
    }

    void emptyIngredientTableOpensAnEmptyGrid()
    {
        // The window is destroyed before the database is reopened with only one type and no
        // ingredients.
        maint.reset();
        env.openWith("INSERT INTO IngTypes VALUES (0, 'Undefined');");
        openMaint();
        // Only the caption row remains, so the current row is 0.
        QCOMPARE(grid()->Rows(), 1);
        QCOMPARE(grid()->Row(), 0);
        QCOMPARE(grid()->TextMatrix(0, colName), QString("Ingredient"));
        maint->cmdRemove_Click();
        maint->cmdMerge_Click();
        // Remove and merge with no ingredient rows do nothing and show no message.
        QVERIFY(Dialogs::shown().isEmpty());
        // With nothing to write, Save closes the window silently.
        maint->cmdSave_Click();
        QVERIFY(!maint->isVisible());
        QVERIFY(Dialogs::shown().isEmpty());
    }
};

QTEST_MAIN(tst_ingmaint)
#include "tst_ingmaint.moc"
