// The shopping list: moving drinks, the totals in bar, English and metric
// units, list files and the print-out.
#include "Database.h"
#include "Dialogs.h"
#include "OtherWriter.h"
#include "PrintFixture.h"
#include "ShoppingList.h"
#include "TestEnv.h"
#include "Unprivileged.h"
#include "frmShopList.h"
#include "ui_frmShopList.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>

namespace {

// Gimlet: 2 oz gin, 0.75 oz lime. Gin and Tonic: 1.5 oz gin, 4 oz tonic,
// soda to top (0 oz). Tom Collins: 2 oz gin, 1 oz lime, 0.5 oz syrup,
// 3 oz soda. Piña Colada: 4 oz pineapple.
const QString kFixture = QStringLiteral(
    "INSERT INTO Ingredients (ID, Ingredient) VALUES (1, 'Gin'), (2, 'Lime Juice'), (3, 'Tonic Water'), "
    "(4, 'Soda Water'), (5, 'Sugar Syrup'), (6, 'Pineapple Juice');"
    "INSERT INTO Drinks (ID, Name) VALUES (1, 'Gimlet'), (2, 'Gin and Tonic'), (3, 'Tom Collins'), "
    "(4, 'Piña Colada');"
    "INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, measure) VALUES "
    "(1, 1, 1, '2 oz', 2), (1, 2, 2, '3/4 oz', 0.75), "
    "(2, 1, 1, '1 1/2 oz', 1.5), (2, 3, 2, '4 oz', 4), (2, 4, 3, 'Top with', 0), "
    "(3, 1, 1, '2 oz', 2), (3, 2, 2, '1 oz', 1), (3, 5, 3, '1/2 oz', 0.5), (3, 4, 4, '3 oz', 3), "
    "(4, 6, 1, '4 oz', 4);");

// Collects each item's display text in row order, so a whole list can be checked with one
// QCOMPARE; an empty list gives an empty QStringList.
QStringList texts(const QListWidget *lst)
{
    QStringList out;
    for (int i = 0; i < lst->count(); ++i)
        out << lst->item(i)->text();
    return out;
}

// Joins columns 0 and 1 of every grid row from row 1 on with "|", skipping row 0, which holds the
// headings. A grid with only its one empty data row gives {"|"}, which the tests treat as the
// blank grid.
QStringList gridRows(const CoolFlexGrid *g)
{
    QStringList out;
    for (int r = 1; r < g->Rows(); ++r)
        out << g->TextMatrix(r, 0) + QLatin1Char('|') + g->TextMatrix(r, 1);
    return out;
}

// Selects the named drinks of a list (extended selection: with Ctrl).
void select(QListWidget *lst, const QStringList &names)
{
    // Clearing first means the Ctrl-clicks below select exactly the names given, not those names
    // plus whatever an earlier step left selected.
    lst->clearSelection();
    for (const QString &n : names) {
        // value(0) yields null when no item has exactly this text, so the QVERIFY2 below reports
        // the missing name instead of clicking through a null item.
        QListWidgetItem *it = lst->findItems(n, Qt::MatchExactly).value(0);
        QVERIFY2(it, qPrintable(n));
        // Scrolling first puts the item inside the viewport, so its visualItemRect centre is a
        // point on screen; in a long list an item out of view could not be clicked.
        lst->scrollToItem(it);
        // Ctrl adds each click to the selection rather than replacing it, so all the names end up
        // selected together.
        QTest::mouseClick(lst->viewport(), Qt::LeftButton, Qt::ControlModifier, lst->visualItemRect(it).center());
    }
}

// Writes the bytes as they are, with no text conversion, so the tests choose line ends and
// code-page bytes exactly; an existing file is truncated.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as an empty array, so a comparison against expected content
// fails instead of the test stopping.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QtTest runs init before and cleanup after every private slot, so each test gets a fresh TestEnv
// and PrintWorld and sees no database or files from another test.
class TestShopList : public QObject {
    Q_OBJECT

    TestEnv *env = nullptr;
    // The tests fill world->list, either with rows or with a generated count, and then call
    // attach.
    PrintWorld *world = nullptr;

    // Runs the SQL through env, then gives the main list the four fixture drinks with their IDs
    // and attaches it. Tests that need more drinks pass kFixture plus extra statements.
    void open(const QString &sql = kFixture)
    {
        env->openWith(sql);
        // The IDs match the Drinks rows of kFixture. The order is not alphabetical, so the sorted
        // SourceList checked in loadingTakesTheMainListSorted is the dialog's own doing.
        world->list.rows = {{"3", "Tom Collins"}, {"1", "Gimlet"}, {"4", "Piña Colada"}, {"2", "Gin and Tonic"}};
        world->attach();
    }

    // A dialog whose shopping list holds the drinks, the number typed.
    std::unique_ptr<frmShopList> withList(const QStringList &drinks, const QString &number = QStringLiteral("1"))
    {
        // The dialog is shown before select() runs, because the clicks are aimed at the items'
        // visual rects. The number is set only after Add has moved the drinks.
        auto f = std::make_unique<frmShopList>();
        f->show();
        select(f->ui()->SourceList, drinks);
        QTest::mouseClick(f->ui()->Add, Qt::LeftButton);
        // The text is set directly rather than typed, so any string, including the refused ones in
        // numberOfDrinks and saveWithoutANumberWritesNoFile, reaches Make List and Save as given.
        f->ui()->NumDrinks->setText(number);
        return f;
    }

    // A list of "Gin and Tonic" for 2 made (its grid rows in *gridBefore),
    // then a file of these bytes opened over it.
    std::unique_ptr<frmShopList> openOverMadeList(const QByteArray &content, const QString &name,
                                                  QStringList *gridBefore)
    {
        // The list is made before the file is opened, so the grid rows captured in *gridBefore are
        // real totals. fileThatEndsBeforeTheNumber relies on this to show that opening the file
        // blanked the grid.
        open();
        const QString path = env->tempPath(name);
        writeBytes(path, content);
        auto f = withList({"Gin and Tonic"}, QStringLiteral("2"));
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        *gridBefore = gridRows(f->ui()->gridShopList);
        // The path is supplied before Command1 is clicked, so the file dialog that Command1 shows
        // gets this file.
        zp::Dialogs::pushText(path);
        QTest::mouseClick(f->ui()->Command1, Qt::LeftButton);
        return f;
    }

private slots:
    // One test printer is offered and print-outs go to list.pdf in the temp area; printOut and
    // longListsRunOnToMorePages count that file's pages.
    void init()
    {
        env = new TestEnv;
        world = new PrintWorld;
        zp::Printer::setTestPrinters({QStringLiteral("Test Printer")});
        zp::Printer::setTestOutputFile(env->tempPath(QStringLiteral("list.pdf")));
    }
    void cleanup()
    {
        delete world;
        delete env;
        // The default locale is reset after every test. A test that switches it, as
        // listFileRoundTrip does, would otherwise change how later tests format and read numbers
        // if it failed before its own reset.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // The row names tie unit 1 to bar, 2 to English and 3 to metric. Every expected text starts
    // with a space, and whole counts go up by one: in bar units 2.0 oz gives " 3 Ounces" and 16.0
    // oz gives " 17 Ounces". An amount below the smallest unit gives an empty string, except in
    // metric, where 0.01 oz gives " 0 ml".
    void amountText_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<double>("ounces");
        QTest::addColumn<QString>("text");
        QTest::newRow("bar fifths") << 1 << 26.0 << " 2 Fifths";
        // The next rows pin the comparisons. 25.6 oz is not more than a fifth, so it is counted in
        // pints. Exactly 16 oz is not more than a pint, so it falls through to ounces.
        QTest::newRow("bar: a fifth is not above a fifth") << 1 << 25.6 << " 2 Pints";
        QTest::newRow("bar pints") << 1 << 16.5 << " 2 Pints";
        QTest::newRow("bar: an exact pint counts up in ounces") << 1 << 16.0 << " 17 Ounces";
        QTest::newRow("bar ounces") << 1 << 2.0 << " 3 Ounces";
        QTest::newRow("bar dashes") << 1 << 1.0 << " 33 Dashes";
        // 0.046875 oz is expected as 2 Dashes, a count the row name puts down to rounding half to
        // even. The next row, 0.03125 oz, gives no text at all.
        QTest::newRow("bar dashes, half to even") << 1 << 0.046875 << " 2 Dashes";
        QTest::newRow("bar below a dash") << 1 << 0.03125 << "";
        QTest::newRow("english gallons") << 2 << 129.0 << " 2 Gallons";
        QTest::newRow("english quarts") << 2 << 128.0 << " 5 Quarts";
        QTest::newRow("english pints") << 2 << 17.0 << " 2 Pints";
        QTest::newRow("english cups") << 2 << 16.0 << " 3 Cups";
        QTest::newRow("english ounces") << 2 << 8.0 << " 9 Ounces";
        QTest::newRow("english tablespoons") << 2 << 1.0 << " 3 Tbsp.";
        QTest::newRow("english teaspoons") << 2 << 0.25 << " 3 Tsp.";
        QTest::newRow("english below a teaspoon") << 2 << 0.125 << "";
        QTest::newRow("metric rounds to 0 ml") << 3 << 0.01 << " 0 ml";
        QTest::newRow("metric ml") << 3 << 1.5 << " 44 ml";
        // 33.8 oz is the last amount expected in ml (" 1000 ml"); 33.9 oz is the first in liters.
        // 68.0 oz counts up to " 3 Liters".
        QTest::newRow("metric up to 33.8 oz") << 3 << 33.8 << " 1000 ml";
        QTest::newRow("metric liters") << 3 << 33.9 << " 2 Liters";
        QTest::newRow("metric liters counted up") << 3 << 68.0 << " 3 Liters";
    }
    void amountText()
    {
        QFETCH(int, unit);
        QFETCH(double, ounces);
        QFETCH(QString, text);
        // The double from the data is narrowed to float and the unit to qint16 to fit
        // FormatAmount's parameters, so the boundary rows are checked at float precision.
        QCOMPARE(frmShopList::FormatAmount(static_cast<float>(ounces), static_cast<qint16>(unit)), text);
    }

    // A new dialog shows the main list sorted by name, each item carrying its ID in Qt::UserRole
    // (Tom Collins, fourth, carries 3). Bar units are chosen, the number reads "1", and the grid
    // holds its heading row and one blank row.
    void loadingTakesTheMainListSorted()
    {
        open();
        frmShopList f;
        QCOMPARE(texts(f.ui()->SourceList), (QStringList{"Gimlet", "Gin and Tonic", "Piña Colada", "Tom Collins"}));
        QCOMPARE(f.ui()->SourceList->item(3)->data(Qt::UserRole).toInt(), 3);
        QVERIFY(f.ui()->Bar->isChecked());
        QCOMPARE(f.ui()->NumDrinks->text(), QStringLiteral("1"));
        QCOMPARE(f.ui()->gridShopList->TextMatrix(0, 1), QStringLiteral("Amount Required"));
        QCOMPARE(gridRows(f.ui()->gridShopList), QStringList{QStringLiteral("|")});
    }

    void loadingLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("told");
        QTest::newRow("12000") << 12000 << false;
        QTest::newRow("12001") << 12001 << true;
    }
    // With 12000 or 12001 rows on offer, the list shows 12000 either way. A message appears only
    // when more rows were offered than the list took.
    void loadingLimit()
    {
        QFETCH(int, rows);
        QFETCH(bool, told);
        env->openEmpty();
        world->list.generated = rows;
        world->attach();
        frmShopList f;
        QCOMPARE(f.ui()->SourceList->count(), 12000);
        QCOMPARE(zp::Dialogs::shownTexts().size(), told ? 1 : 0);
    }

    // Add moves the selected drinks in sorted order, whatever the click order, and keeps each ID
    // in Qt::UserRole. Tom Collins, second in SelectedList, still carries 3.
    void movingDrinks()
    {
        open();
        frmShopList f;
        f.show();
        Ui::frmShopList *ui = f.ui();
        select(ui->SourceList, {"Tom Collins", "Gimlet"});
        QTest::mouseClick(ui->Add, Qt::LeftButton);
        QCOMPARE(texts(ui->SelectedList), (QStringList{"Gimlet", "Tom Collins"}));
        QCOMPARE(texts(ui->SourceList), (QStringList{"Gin and Tonic", "Piña Colada"}));
        QCOMPARE(ui->SelectedList->item(1)->data(Qt::UserRole).toInt(), 3);

        // The single click selects Piña Colada and the double click moves it. SelectedList stays
        // sorted, so it lands between Gimlet and Tom Collins.
        QListWidgetItem *pina = ui->SourceList->item(1);
        const QPoint at = ui->SourceList->visualItemRect(pina).center();
        QTest::mouseClick(ui->SourceList->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(ui->SourceList->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(texts(ui->SelectedList), (QStringList{"Gimlet", "Piña Colada", "Tom Collins"}));

        // A made list has more than the blank row. ClearList then blanks the grid and sends every
        // chosen drink back to SourceList in sorted order, with its ID.
        QTest::mouseClick(ui->MakeList, Qt::LeftButton);
        QVERIFY(ui->gridShopList->Rows() > 2);
        QTest::mouseClick(ui->ClearList, Qt::LeftButton);
        QCOMPARE(gridRows(ui->gridShopList), QStringList{QStringLiteral("|")});
        QCOMPARE(ui->SelectedList->count(), 0);
        QCOMPARE(texts(ui->SourceList), (QStringList{"Gimlet", "Gin and Tonic", "Piña Colada", "Tom Collins"}));
        QCOMPARE(ui->SourceList->item(0)->data(Qt::UserRole).toInt(), 1);

        // AddAll moves all four drinks at once and leaves SourceList empty.
        QTest::mouseClick(ui->AddAll, Qt::LeftButton);
        QCOMPARE(ui->SelectedList->count(), 4);
        QCOMPARE(ui->SourceList->count(), 0);
    }

    void makeList_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QStringList>("rows");
        // Three of each: gin 10.5 oz, lime 2.25 oz, tonic 12 oz; the soda
        // (0 oz) is left out.
        QTest::newRow("bar") << "Bar" << QStringList{"Gin| 11 Ounces", "Lime Juice| 3 Ounces", "Tonic Water| 13 Ounces"};
        // With the same totals, English shows gin's 10.5 oz and tonic's 12 oz both as " 2 Cups"
        // and lime's 2.25 oz as " 3 Ounces". Metric gives 311, 67 and 355 ml.
        QTest::newRow("english") << "English" << QStringList{"Gin| 2 Cups", "Lime Juice| 3 Ounces", "Tonic Water| 2 Cups"};
        QTest::newRow("metric") << "Metric" << QStringList{"Gin| 311 ml", "Lime Juice| 67 ml", "Tonic Water| 355 ml"};
    }
    // The unit button is found by its object name from the data and clicked 8 pixels from its left
    // edge, at half its height; isChecked confirms the click took. Making the list then shows no
    // message, gives the rows from the data, stores the two drinks' IDs in tmp_ShopList and leaves
    // Make List enabled.
    void makeList()
    {
        QFETCH(QString, units);
        QFETCH(QStringList, rows);
        open();
        auto f = withList({"Gimlet", "Gin and Tonic"}, QStringLiteral("3"));
        QRadioButton *option = f->findChild<QRadioButton *>(units);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        QVERIFY(option->isChecked());
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        QCOMPARE(gridRows(f->ui()->gridShopList), rows);
        // tmp_ShopList is expected to hold the IDs of the drinks on the list: Gimlet 1 and Gin and
        // Tonic 2.
        QCOMPARE(column(QStringLiteral("SELECT ID FROM tmp_ShopList ORDER BY ID")), (QStringList{"1", "2"}));
        QVERIFY(f->ui()->MakeList->isEnabled());
    }

    // Gimlet plus Gin and Tonic use 3.5 oz of gin per drink. "2.5" makes 2 drinks, 7 oz, shown as
    // " 8 Ounces"; "3.5" makes 4 drinks, 14 oz, shown as " 15 Ounces". A number followed by words
    // is read as the number, while values below 1, empty text and words are refused.
    void numberOfDrinks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("gin"); // empty: refused
        QTest::newRow("2.5 makes 2") << "2.5" << " 8 Ounces";  // 7 oz
        QTest::newRow("3.5 makes 4") << "3.5" << " 15 Ounces"; // 14 oz
        QTest::newRow("leading number") << "3 rounds" << " 11 Ounces";
        QTest::newRow("0.5 refused") << "0.5" << "";
        QTest::newRow("empty refused") << "" << "";
        QTest::newRow("words refused") << "lots" << "";
    }
    void numberOfDrinks()
    {
        QFETCH(QString, number);
        QFETCH(QString, gin);
        // tmp_ShopList is seeded with ID 99 so the refused rows can show that a refused number
        // leaves the stored drinks as they were.
        open(kFixture + QStringLiteral("INSERT INTO tmp_ShopList (ID) VALUES (99);"));
        auto f = withList({"Gimlet", "Gin and Tonic"}, number);
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        // A refused number gives exactly one message, keeps the blank grid and leaves 99 as the
        // only stored ID. Otherwise row 1, column 1 of the grid holds gin's total.
        if (gin.isEmpty()) {
            QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral(
                "Please enter a number greater than or equal to 1 for the number of drinks to make.")});
            QCOMPARE(gridRows(f->ui()->gridShopList), QStringList{QStringLiteral("|")});
            QCOMPARE(column(QStringLiteral("SELECT ID FROM tmp_ShopList")), QStringList{QStringLiteral("99")});
        } else {
            QCOMPARE(f->ui()->gridShopList->TextMatrix(1, 1), gin);
        }
    }

    // Drinks stored that are not exactly the list's, in its order, are
    // replaced.
    void otherStoredDrinksAreReplaced_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("more") << "(1), (2), (3)";
        QTest::newRow("others") << "(3), (4)";
        QTest::newRow("another order") << "(2), (1)";
    }
    // Each seeding differs from the list's IDs {1, 2} in count, in members or in order. Reading
    // back by rowid checks that the replacement stores 1 before 2, and the grid shows totals for
    // three drinks of each.
    void otherStoredDrinksAreReplaced()
    {
        QFETCH(QString, stored);
        open(kFixture + QStringLiteral("INSERT INTO tmp_ShopList (ID) VALUES %1;").arg(stored));
        auto f = withList({"Gimlet", "Gin and Tonic"}, QStringLiteral("3"));
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QCOMPARE(column(QStringLiteral("SELECT ID FROM tmp_ShopList ORDER BY rowid")), (QStringList{"1", "2"}));
        QCOMPARE(gridRows(f->ui()->gridShopList),
                 (QStringList{"Gin| 11 Ounces", "Lime Juice| 3 Ounces", "Tonic Water| 13 Ounces"}));
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. The list made again for the drinks it holds already writes
    // nothing and shows its totals with no message; a list of other drinks
    // fails with the dialog's message and leaves the drinks as they were,
    // and is made once the other program has let go.
    void sameDrinksWhileAnotherProgramWrites()
    {
        // tmp_ShopList already holds 1 and 2 in list order, so making the same list while the
        // other program holds the lock has nothing to write.
        open(kFixture + QStringLiteral("INSERT INTO tmp_ShopList (ID) VALUES (1), (2);"));
        const QString stored = QStringLiteral("SELECT ID FROM tmp_ShopList ORDER BY rowid");
        auto f = withList({"Gimlet", "Gin and Tonic"}, QStringLiteral("3"));
        const auto sameDrinks =
            OtherWriter::whileHolding([&] { QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton); });
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QVERIFY2(!sameDrinks.programBeganToWrite, "making the list began to write");
        QVERIFY(sameDrinks.heldAndLetGo);
        QCOMPARE(gridRows(f->ui()->gridShopList),
                 (QStringList{"Gin| 11 Ounces", "Lime Juice| 3 Ounces", "Tonic Water| 13 Ounces"}));
        QCOMPARE(column(stored), (QStringList{"1", "2"}));

        // Adding Tom Collins makes the list differ from the stored IDs, so this Make List has to
        // write and runs into the held lock.
        select(f->ui()->SourceList, {"Tom Collins"});
        QTest::mouseClick(f->ui()->Add, Qt::LeftButton);
        const auto otherDrinks =
            OtherWriter::whileHolding([&] { QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton); });
        QVERIFY(otherDrinks.programBeganToWrite);
        // A failing check inside a helper leaves only the helper. currentTestFailed stops the test
        // here so later checks do not run on a state already known to be wrong.
        verifyOneLockedMessage();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(otherDrinks.heldAndLetGo);
        QCOMPARE(column(stored), (QStringList{"1", "2"}));
        // The recorded dialogs are cleared, so the retry's check sees only its own messages. With
        // the lock released, Make List stores 1, 2 and 3.
        zp::Dialogs::clear();
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QCOMPARE(column(QStringLiteral("SELECT ID FROM tmp_ShopList ORDER BY ID")), (QStringList{"1", "2", "3"}));
    }

    // The first Make List fills the grid. After RemoveAll, the refused second Make List can then
    // be seen to leave the old totals, with Gin in row 1.
    void makeListNeedsDrinks()
    {
        open();
        auto f = withList({"Gimlet"});
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        QTest::mouseClick(f->ui()->RemoveAll, Qt::LeftButton);
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral("Please select the drinks you want the shopping list for.")});
        QCOMPARE(f->ui()->gridShopList->TextMatrix(1, 0), QStringLiteral("Gin")); // untouched
    }

    // Water's only ingredient has a measure of 0 and every amount of 0 is left out, so nothing is
    // to be bought and the grid keeps just its blank row.
    void nothingToBuyLeavesABlankRow()
    {
        open(kFixture + QStringLiteral("INSERT INTO Drinks (ID, Name) VALUES (5, 'Water');"
                                       "INSERT INTO DrinkRel (DrinkID, IngID, seq, measure) VALUES (5, 4, 1, 0);"));
        world->list.rows.append({QStringLiteral("5"), QStringLiteral("Water")});
        auto f = withList({"Water"});
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        QCOMPARE(gridRows(f->ui()->gridShopList), QStringList{QStringLiteral("|")});
    }

    // ---- list files

    void listFileRoundTrip()
    {
        // Under the German locale the typed "2.50" is saved as " 2.5": a dot, a leading space and
        // no trailing zero. The names are saved in sorted order, each line ending in CR LF.
        open();
        const QString path = env->tempPath(QStringLiteral("party.LST"));
        {
            // The number is written with "." whatever the locale.
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            auto f = withList({"Tom Collins", "Gimlet", "Gin and Tonic"}, QStringLiteral("2.50"));
            zp::Dialogs::pushText(path);
            QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
            QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        }
        QCOMPARE(readBytes(path), QByteArray("Selected Drinks:\r\nGimlet\r\nGin and Tonic\r\nTom Collins\r\n"
                                             "Num Drinks:\r\n 2.5\r\n"));
        // The locale is back to English before the file is read, so the number box is expected to
        // show "2.5".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

        // Drinks chosen by hand go back first; the file's drinks come in.
        auto g = withList({"Piña Colada", "Gimlet"});
        zp::Dialogs::pushText(path);
        // Gimlet, Gin and Tonic and Tom Collins come from the file, and Piña Colada, chosen by
        // hand, returns to SourceList. The total 11 oz of gin is shown as " 12 Ounces", counted up
        // as in the bar rows of amountText.
        QTest::mouseClick(g->ui()->Command1, Qt::LeftButton);
        QCOMPARE(texts(g->ui()->SelectedList), (QStringList{"Gimlet", "Gin and Tonic", "Tom Collins"}));
        QCOMPARE(texts(g->ui()->SourceList), QStringList{"Piña Colada"});
        QCOMPARE(g->ui()->NumDrinks->text(), QStringLiteral("2.5"));
        // 2 of each (2.5 to even): gin (2 + 1.5 + 2) * 2 = 11 oz.
        QCOMPARE(gridRows(g->ui()->gridShopList).first(), QStringLiteral("Gin| 12 Ounces"));
    }

    // Answering No to the overwrite question leaves the old bytes. The question text, its title
    // and its Yes/No buttons are compared exactly.
    void saveAsksBeforeOverwriting()
    {
        open();
        const QString path = env->tempPath(QStringLiteral("old.LST"));
        writeBytes(path, "keep me");
        auto f = withList({"Gimlet"});
        zp::Dialogs::pushText(path);
        zp::Dialogs::pushAnswer(zp::Answer::No);
        QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(),
                 QStringList{QStringLiteral("The file '") + path + QStringLiteral("' already exists.  Do you want ot overwrite it?")});
        // The question is asked once: the file dialog itself does not ask.
        QCOMPARE(zp::Dialogs::shown().first().kind, zp::ShownMessage::SaveFile);
        QVERIFY(!zp::Dialogs::shown().first().asksBeforeReplacing);
        QCOMPARE(zp::Dialogs::shown().last().title, QStringLiteral("Shopping List"));
        QCOMPARE(zp::Dialogs::shown().last().buttons, zp::Buttons::YesNo);
        QCOMPARE(readBytes(path), QByteArray("keep me"));

        // The second Save answers Yes and replaces the file with the list and the box's number, "
        // 1".
        zp::Dialogs::pushText(path);
        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
        QCOMPARE(readBytes(path), QByteArray("Selected Drinks:\r\nGimlet\r\nNum Drinks:\r\n 1\r\n"));
    }

    // Without a number in the box no number line can be formed: Save says
    // so, naming the text, before a file is chosen; no file is written, an
    // existing one stays as it was, and the box keeps its text.
    void saveWithoutANumberWritesNoFile_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("existing");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("letters") << QStringLiteral("abc") << false;
        QTest::newRow("number and text") << QStringLiteral("2 ea") << false; // the box takes 4 characters
        QTest::newRow("decimal comma") << QStringLiteral("2,5") << false;
        QTest::newRow("over an existing file") << QStringLiteral("two") << true;
    }
    void saveWithoutANumberWritesNoFile()
    {
        QFETCH(QString, number);
        QFETCH(bool, existing);
        open();
        const QString path = env->tempPath(QStringLiteral("nonumber.LST"));
        if (existing)
            writeBytes(path, "keep me");
        auto f = withList({"Gimlet"}, number);
        zp::Dialogs::pushText(path);
        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(),
                 QStringList{QStringLiteral("There was a problem saving the number of drinks \"") + number
                             + QStringLiteral("\".  Please check that the number of drinks entered is a valid number "
                                              "(no letters or other marks).")});
        QCOMPARE(zp::Dialogs::shown().size(), 1); // no file was asked for
        QCOMPARE(zp::Dialogs::shown().first().title, QString());
        QCOMPARE(f->ui()->NumDrinks->text(), number);
        QCOMPARE(QFile::exists(path), existing);
        if (existing)
            QCOMPARE(readBytes(path), QByteArray("keep me"));
        // The "*.LST*" pattern also matches any file whose name merely starts with a .LST name, so
        // the check shows that no such file was left behind either.
        QCOMPARE(QDir(env->tempPath(QString())).entryList({QStringLiteral("*.LST*")}, QDir::Files),
                 existing ? QStringList{QStringLiteral("nonumber.LST")} : QStringList());
    }

    // The folder in the path does not exist, so the save cannot succeed. The first dialog is the
    // file dialog, and the second is the failure message, which starts with the path.
    void saveFailureIsReported()
    {
        open();
        auto f = withList({"Gimlet"});
        const QString path = env->tempPath(QStringLiteral("no such folder/list.LST"));
        zp::Dialogs::pushText(path);
        QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shown().size(), 2);
        QVERIFY(zp::Dialogs::shown().last().text.startsWith(QStringLiteral("The file '") + path + QStringLiteral("' could not be saved.")));
    }

    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("namesTheFile"); // the message starts "The file '<path>"
        QTest::addColumn<QString>("message");
        const QString format = QStringLiteral("This file is not in the correct format for a saved shopping list.");
        QTest::newRow("other first line") << QByteArray("Shopping list\r\nGimlet\r\n") << false << format;
        QTest::newRow("empty file") << QByteArray() << false << format;
        QTest::newRow("binary") << QByteArray("PK\x03\x04\x00\x01\xff\xfe", 8) << false << format;
    }
    // The Gin and Tonic list for 2, already made, must survive a refused file. One message titled
    // "Shopping List" is shown, and the selection, the number and the grid rows match what they
    // were.
    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, namesTheFile);
        QFETCH(QString, message);
        QStringList before;
        auto f = openOverMadeList(content, QStringLiteral("bad.LST"), &before);
        const QString path = env->tempPath(QStringLiteral("bad.LST"));
        QCOMPARE(zp::Dialogs::shown().last().title, QStringLiteral("Shopping List"));
        QCOMPARE(zp::Dialogs::shownTexts().size(), 1);
        QCOMPARE(zp::Dialogs::shownTexts().first(), namesTheFile ? QStringLiteral("The file '") + path + message : message);
        QCOMPARE(texts(f->ui()->SelectedList), QStringList{"Gin and Tonic"});
        QCOMPARE(f->ui()->NumDrinks->text(), QStringLiteral("2"));
        QCOMPARE(gridRows(f->ui()->gridShopList), before);
    }

    // A file that ends before its number line: no message, the drinks found
    // so far are chosen (those chosen before went back), the grid is blank
    // and the number box keeps its number.
    void fileThatEndsBeforeTheNumber_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("chosen");
        QTest::newRow("cut off in the names")
            << QByteArray("Selected Drinks:\r\nTom Collins\r\nGimlet\r\nGin and To") << QStringList{"Gimlet", "Tom Collins"};
        QTest::newRow("no line end after the last name")
            << QByteArray("Selected Drinks:\r\nTom Collins") << QStringList{"Tom Collins"};
        QTest::newRow("cut off after the marker")
            << QByteArray("Selected Drinks:\r\nGimlet\r\nNum Drinks:\r\n") << QStringList{"Gimlet"};
        QTest::newRow("no drink at all") << QByteArray("Selected Drinks:\r\n") << QStringList();
    }
    // The file's drinks replace the chosen ones and the grid is blanked, but the number box keeps
    // "2". A later Save writes the chosen names followed by that " 2".
    void fileThatEndsBeforeTheNumber()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, chosen);
        QStringList before;
        auto f = openOverMadeList(content, QStringLiteral("cut.LST"), &before);
        // The grid has real totals before the file is opened, so the blank grid checked below
        // comes from opening the file.
        QVERIFY(before != QStringList{QStringLiteral("|")});
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QCOMPARE(texts(f->ui()->SelectedList), chosen);
        QCOMPARE(f->ui()->NumDrinks->text(), QStringLiteral("2"));
        QCOMPARE(gridRows(f->ui()->gridShopList), QStringList{QStringLiteral("|")});
        // A later Save works as ever.
        zp::Dialogs::clear();
        const QString saved = env->tempPath(QStringLiteral("again.LST"));
        zp::Dialogs::pushText(saved);
        QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
        QByteArray expected("Selected Drinks:\r\n");
        // The expected file is built from the chosen names in UTF-8 with CR LF after each. The
        // names in these rows are plain ASCII, so any encoding the writer picks gives the same
        // bytes.
        for (const QString &n : chosen)
            expected += n.toUtf8() + "\r\n";
        QCOMPARE(readBytes(saved), expected + "Num Drinks:\r\n 2\r\n");
    }

    // When no file exists at the chosen path, the only text shown is the not-found message naming
    // the path.
    void missingFile()
    {
        open();
        frmShopList f;
        const QString path = env->tempPath(QStringLiteral("gone.LST"));
        zp::Dialogs::pushText(path);
        QTest::mouseClick(f.ui()->Command1, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral("The file '") + path + QStringLiteral("' Could not be found.")});
    }

    // Blanks around the marker, the names and the number are trimmed, and lines ending in LF alone
    // are accepted. Matching is exact and case-sensitive, so "gin and tonic" is dropped, and
    // unknown names are dropped without a message. The list is then made: gin and lime from Gimlet
    // plus pineapple give 3 rows.
    void openMatchesTrimmedNamesExactly()
    {
        open();
        const QString path = env->tempPath(QStringLiteral("win.LST"));
        // A file of the Windows program: its code page, and loose blanks.
        QByteArray bytes("  Selected Drinks: \n  Gimlet  \ngin and tonic\nNo Such Drink\nPi\xf1" "a Colada\nNum Drinks:\n 3 \n");
        // The last name is stored in the old single-byte code page rather than UTF-8, and it is
        // still expected to match the fixture drink.
        writeBytes(path, bytes);
        frmShopList f;
        zp::Dialogs::pushText(path);
        QTest::mouseClick(f.ui()->Command1, Qt::LeftButton);
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        QCOMPARE(texts(f.ui()->SelectedList), (QStringList{"Gimlet", "Piña Colada"}));
        QCOMPARE(f.ui()->NumDrinks->text(), QStringLiteral("3"));
        QCOMPARE(gridRows(f.ui()->gridShopList).size(), 3); // gin, lime, pineapple
    }

    // List files leave in the old code page when every name has its bytes
    // there, else in UTF-8; both read back.
    void listFilesInEitherEncoding()
    {
        // Two drinks are added: Bee’s Knees and Sake 日本. They are saved together with Piña Colada
        // below, and the tests compare the bytes each save writes.
        open(kFixture + QString::fromUtf8("INSERT INTO Drinks (ID, Name) VALUES (5, 'Bee’s Knees'), (6, 'Sake 日本');"));
        world->list.rows << std::pair<QString, QString>{"5", QString::fromUtf8("Bee’s Knees")}
                         << std::pair<QString, QString>{"6", QString::fromUtf8("Sake 日本")};
        world->attach();

        const QString old = env->tempPath(QStringLiteral("old.LST"));
        // A file in the old code page is read back to the two full names, with no message.
        writeBytes(old, "Selected Drinks:\r\nBee\x92s Knees\r\nPi\xf1" "a Colada\r\nNum Drinks:\r\n 2\r\n");
        {
            frmShopList f;
            zp::Dialogs::pushText(old);
            QTest::mouseClick(f.ui()->Command1, Qt::LeftButton);
            QCOMPARE(texts(f.ui()->SelectedList), (QStringList{QString::fromUtf8("Bee’s Knees"), QString::fromUtf8("Piña Colada")}));
        }

        // Bee’s Knees and Piña Colada are saved sorted, in the same bytes as the old-code-page
        // file above, except that the number is " 1".
        const QString ansi = env->tempPath(QStringLiteral("ansi.LST"));
        {
            auto f = withList({QString::fromUtf8("Piña Colada"), QString::fromUtf8("Bee’s Knees")});
            zp::Dialogs::pushText(ansi);
            QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
        }
        QCOMPARE(readBytes(ansi), QByteArray("Selected Drinks:\r\nBee\x92s Knees\r\nPi\xf1" "a Colada\r\nNum Drinks:\r\n 1\r\n"));

        const QString utf8 = env->tempPath(QStringLiteral("utf8.LST"));
        {
            auto f = withList({QString::fromUtf8("Piña Colada"), QString::fromUtf8("Sake 日本")});
            zp::Dialogs::pushText(utf8);
            QTest::mouseClick(f->ui()->Command2, Qt::LeftButton);
        }
        // Once Sake 日本 is on the list the file is written as UTF-8, and it reads back to the same
        // two names with no message.
        QCOMPARE(readBytes(utf8), QByteArray("Selected Drinks:\r\nPi\xc3\xb1" "a Colada\r\nSake \xe6\x97\xa5\xe6\x9c\xac\r\n"
                                             "Num Drinks:\r\n 1\r\n"));
        frmShopList g;
        zp::Dialogs::pushText(utf8);
        QTest::mouseClick(g.ui()->Command1, Qt::LeftButton);
        QCOMPARE(texts(g.ui()->SelectedList), (QStringList{QString::fromUtf8("Piña Colada"), QString::fromUtf8("Sake 日本")}));
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
    }

    // The file has the marker and the number but no names. Gimlet, chosen before, goes back, the
    // list stays empty, and the same message shows as for Make List with no drinks.
    void listOfNoDrinksAsksForDrinks()
    {
        open();
        const QString path = env->tempPath(QStringLiteral("none.LST"));
        writeBytes(path, "Selected Drinks:\r\nNum Drinks:\r\n 1\r\n");
        auto f = withList({"Gimlet"});
        zp::Dialogs::pushText(path);
        QTest::mouseClick(f->ui()->Command1, Qt::LeftButton);
        QCOMPARE(f->ui()->SelectedList->count(), 0);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral("Please select the drinks you want the shopping list for.")});
    }

    // ---- the print-out

    void printOut()
    {
        // Two drinks made for 3 print to a single PDF page with no message.
        open();
        auto f = withList({"Gimlet", "Gin and Tonic"}, QStringLiteral("3"));
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        QTest::mouseClick(f->ui()->Print, Qt::LeftButton);
        QCOMPARE(pdfPageCount(zp::Printer::testOutputFile()), 1);
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
    }

    // All 600 generated drinks are added before printing, so the print-out is expected to run to
    // at least three pages.
    void longListsRunOnToMorePages()
    {
        env->openWith(generatedDrinksSql(600, false));
        world->list.generated = 600;
        world->attach();
        frmShopList f;
        QTest::mouseClick(f.ui()->AddAll, Qt::LeftButton);
        QTest::mouseClick(f.ui()->Print, Qt::LeftButton);
        QVERIFY(pdfPageCount(zp::Printer::testOutputFile()) >= 3); // 200 lines of names at 8 points
    }

    // Drinks go back from the shopping list to their sorted places with
    // their identifiers: the selected ones with Remove, one with a double
    // click; the totals stay until the next Make List.
    void removingDrinks_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("Remove") << false;
        QTest::newRow("double click") << true;
    }
    // The grid rows are captured after Make List, so the end of the test can show that neither
    // Remove nor a double click changes the totals.
    void removingDrinks()
    {
        QFETCH(bool, doubleClick);
        open();
        auto f = withList({"Tom Collins", "Gimlet", "Piña Colada"});
        Ui::frmShopList *ui = f->ui();
        QTest::mouseClick(ui->MakeList, Qt::LeftButton);
        const QStringList totals = gridRows(ui->gridShopList);
        QCOMPARE(texts(ui->SelectedList), (QStringList{"Gimlet", "Piña Colada", "Tom Collins"}));
        // A double click moves only Tom Collins back. It goes to its sorted place, second after
        // Gin and Tonic, with ID 3.
        if (doubleClick) {
            QListWidgetItem *it = ui->SelectedList->findItems("Tom Collins", Qt::MatchExactly).value(0);
            const QPoint at = ui->SelectedList->visualItemRect(it).center();
            QTest::mouseClick(ui->SelectedList->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(ui->SelectedList->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(texts(ui->SelectedList), (QStringList{"Gimlet", "Piña Colada"}));
            QCOMPARE(texts(ui->SourceList), (QStringList{"Gin and Tonic", "Tom Collins"}));
            QCOMPARE(ui->SourceList->item(1)->data(Qt::UserRole).toInt(), 3);
        } else {
            // Remove sends the two selected drinks back sorted with their IDs, Gimlet 1 and Piña
            // Colada 4. With nothing selected afterwards, a second Remove leaves Tom Collins where
            // it is.
            select(ui->SelectedList, {"Piña Colada", "Gimlet"});
            QTest::mouseClick(ui->Remove, Qt::LeftButton);
            QCOMPARE(texts(ui->SelectedList), (QStringList{"Tom Collins"}));
            QCOMPARE(texts(ui->SourceList), (QStringList{"Gimlet", "Gin and Tonic", "Piña Colada"}));
            QCOMPARE(ui->SourceList->item(0)->data(Qt::UserRole).toInt(), 1);
            QCOMPARE(ui->SourceList->item(2)->data(Qt::UserRole).toInt(), 4);
            // Nothing selected: Remove moves nothing.
            ui->SelectedList->clearSelection();
            QTest::mouseClick(ui->Remove, Qt::LeftButton);
            QCOMPARE(texts(ui->SelectedList), (QStringList{"Tom Collins"}));
        }
        QCOMPARE(gridRows(ui->gridShopList), totals);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
    }

    // The Done button reads "&Cancel". Clicking it hides the dialog without showing a message.
    void doneClosesTheDialog()
    {
        open();
        auto f = withList({"Gimlet"});
        QCOMPARE(f->ui()->Done->text(), QStringLiteral("&Cancel"));
        QTest::mouseClick(f->ui()->Done, Qt::LeftButton);
        QVERIFY(!f->isVisible());
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
    }

    // A list file that is there but cannot be read is reported with the
    // system's reason, and the dialog stays as it was. The file without
    // read permission is opened by a user who is not root; memory a process
    // has not mapped reads with an input/output error, also for root.
    void unreadableListFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no permission to read") << "no permission";
        QTest::newRow("a read error") << "read error";
    }
    // /proc/self/mem exists as a file, but reading it from the start fails with EIO, and the test
    // is skipped where it is absent. In the other row the file exists but cannot be read, which
    // should give EACCES. The message is expected to end with qt_error_string's text for that
    // code.
    void unreadableListFile()
    {
        QFETCH(QString, kind);
        QString path = QStringLiteral("/proc/self/mem");
        QString reason = qt_error_string(EIO);
        if (kind == "no permission") {
            path = env->tempPath(QStringLiteral("locked/locked.LST"));
            reason = qt_error_string(EACCES);
        } else if (!QFileInfo::exists(path)) {
            QSKIP("no /proc here");
        }
        open();
        if (kind == "no permission") {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            writeBytes(path, "Selected Drinks:\r\nTom Collins\r\nNum Drinks:\r\n 1\r\n");
            // Leaving only the owner's write bit removes every read bit, so a user who is not root
            // cannot open the file for reading.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            const QString folder = QFileInfo(path).absolutePath();
            QVERIFY(testfiles::openToUnprivileged(folder, {QFileInfo(folder).absolutePath()}));
        }
        // Gimlet for 3 is made first, so the grid holds two rows, gin and lime. A failed open is
        // then checked against real totals rather than a blank grid.
        auto f = withList({"Gimlet"}, QStringLiteral("3"));
        QTest::mouseClick(f->ui()->MakeList, Qt::LeftButton);
        const QStringList before = gridRows(f->ui()->gridShopList);
        QCOMPARE(before.size(), 2);
        // The checks sit in a lambda so the same steps can run directly or through
        // runUnprivileged, under a user who is not root.
        const auto readAndCheck = [&] {
            // The file is found: only its mode stands in the way.
            QVERIFY(QFileInfo(path).isFile());
            zp::Dialogs::pushText(path);
            QTest::mouseClick(f->ui()->Command1, Qt::LeftButton);
            // The file dialog, then the message.
            QCOMPARE(zp::Dialogs::shown().size(), 2);
            const zp::ShownMessage shown = zp::Dialogs::shown().last();
            QCOMPARE(shown.text, QStringLiteral("The file '") + path + QStringLiteral("' could not be read.  ") + reason);
            QCOMPARE(shown.title, QStringLiteral("Shopping List"));
            QCOMPARE(shown.icon, zp::Icon::Critical);
            QCOMPARE(texts(f->ui()->SelectedList), QStringList{"Gimlet"});
            QCOMPARE(f->ui()->NumDrinks->text(), QStringLiteral("3"));
            QCOMPARE(gridRows(f->ui()->gridShopList), before);
        };
        if (kind == "no permission")
            QVERIFY2(testfiles::runUnprivileged(readAndCheck), "the list read by a user who is not root");
        else
            readAndCheck();
    }
};

// QTEST_MAIN builds the application object and runs the private slots. The moc include is needed
// because this Q_OBJECT class is declared in the .cpp file itself.
QTEST_MAIN(TestShopList)
#include "tst_shoplist.moc"
