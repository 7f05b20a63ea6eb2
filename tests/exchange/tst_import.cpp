// Exchange file import: a good file lands whole, wrong files are refused,
// a broken record is reported and skipped while the rest is imported,
// known drinks are ignored, a drink that fails in the database leaves
// nothing behind, Cancel stops, and an export reads back as it went out.
#include "TestEnv.h"

#include "CDrinkFacade.h"
#include "Database.h"
#include "Dialogs.h"
#include "ExchangeTestSupport.h"
#include "OtherWriter.h"
#include "frmDXExport.h"
#include "frmDXImport.h"
#include "ui_frmDXExport.h"
#include "ui_frmDXImport.h"

#include <QElapsedTimer>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cerrno>

using zp::Answer;
using zp::Dialogs;

namespace {

// The two header lines every well-formed file starts with. Each label here and in the records is
// padded to ten characters, so every value starts in the same column. The refusal tests change one
// detail of these lines at a time.
const QByteArray kHeader = "Zestora Drink Exchange File\r\nVersion:  1.1\r\n";

// One record as the export writes it, with an empty line after it.
QByteArray record(const QByteArray &name, const QByteArray &glass, const QList<QByteArray> &categories,
                  const QList<QList<QByteArray>> &ings, const QByteArray &recipe)
{
    // The values go in exactly as given, with no trimming. Callers can therefore pass leading
    // blanks, empty fields or a recipe that holds CRLF, and the import's handling of each can be
    // checked.
    QByteArray r = "----------\r\nName:     " + name + "\r\nGlass:    " + glass + "\r\n";
    // Each category becomes one Category line. An empty list gives a record with no category at
    // all, which the "no category" case uses.
    for (const QByteArray &c : categories)
        r += "Category: " + c + "\r\n";
    // Each ingredient entry must hold four items, in the order Ing, MAmount, Amount, Measure; i[0]
    // to i[3] are read without a check. For example, {"Gin", "6 cl", "2 oz", "2"} gives MAmount 6
    // cl, Amount 2 oz and Measure 2.
    for (const QList<QByteArray> &i : ings)
        r += "Ing:      " + i[0] + "\r\nMAmount:  " + i[1] + "\r\nAmount:   " + i[2] + "\r\nMeasure:  " + i[3] + "\r\n";
    // The Recipe line comes last, and the blank line after it closes the record. A recipe holding
    // CRLF spreads over several lines of the file.
    return r + "Recipe:   " + recipe + "\r\n\r\n";
}

QByteArray goodRecord(const QByteArray &name)
{
    // A record that should always import: glass 2, the known category Classic and one Gin line.
    // Tests place it before and after a broken record, or repeat it to test names the database
    // already has.
    return record(name, "2", {"Classic"}, {{"Gin", "6 cl", "2 oz", "2"}}, "Stir.");
}

// The drink as the database holds it, on one line.
QString drinkRow(const QString &name)
{
    // Each drink is flattened as Name|Glass|Description|categories|lines. CR and LF in the
    // description are written as the literal text \r and \n, and categories are sorted and joined
    // by commas. Lines are given as seq:Ingredient=amount/MetricAmount/measure and joined by ';',
    // for example "1:Gin=1 oz/3 cl/1.0". The bound name must match exactly.
    const QStringList rows = column(
        "SELECT d.Name || '|' || d.GlassType || '|' || replace(replace(d.Description, char(13), '\\r'), char(10), '\\n') "
        "|| '|' || IFNULL((SELECT group_concat(t.Type, ',') FROM (SELECT t.Type FROM DrinkTypeRel r JOIN DrinkTypes t "
        "ON t.TypeID = r.DrinkTypeID WHERE r.DrinkID = d.ID ORDER BY t.Type) t), '') || '|' || "
        "IFNULL((SELECT group_concat(x, ';') FROM (SELECT r.seq || ':' || i.Ingredient || '=' || r.amount || '/' || "
        "r.MetricAmount || '/' || r.measure AS x FROM DrinkRel r JOIN Ingredients i ON i.ID = r.IngID WHERE r.DrinkID "
        "= d.ID ORDER BY r.seq)), '') FROM Drinks d WHERE d.Name = ?",
        {name});
    // value(0) gives an empty string when no drink has the name, so a missing drink also fails the
    // comparison with the expected row.
    return rows.value(0);
}

// A drink of the kill test: its lines and categories follow from its number.
int killLines(int i) { return i % 4 + 1; }
// Line counts cycle from 1 to 4 and category counts from 1 to 3. For example, drink 5 gets 5 % 4 +
// 1 = 2 lines and 5 % 3 + 1 = 3 categories. The kill test recomputes both to check that each drink
// is whole.
int killCategories(int i) { return i % 3 + 1; }

// Builds a header and count drinks named "Kill 00000" onward. The glass cycles through 1 to 24:
// drink 23 uses 24 and drink 24 goes back to 1.
QByteArray killFile(int count)
{
    // Four ingredients match the largest line count of 4, so ings[k] never runs past the end.
    static const QList<QByteArray> ings{"Gin", "Lime Juice", "Simple Syrup", "Tequila"};
    // Three categories match the largest category count of 3. "Tiki Kills" is only reached when i
    // % 3 == 2, first by drink 2, which is why the kill test expects that category once more than
    // two drinks are in.
    static const QList<QByteArray> types{"Classic", "Sours", "Tiki Kills"};
    QByteArray bytes = kHeader;
    for (int i = 0; i < count; ++i) {
        QList<QList<QByteArray>> lines;
        for (int k = 0; k < killLines(i); ++k)
            lines.append({k == 0 && i % 50 == 0 ? "Bitters " + QByteArray::number(i) : ings[k], "3 cl", "1 oz", "1"});
        // The number is padded to five digits, so 7 becomes "00007". Sorting by name then gives
        // number order, which the kill test relies on.
        bytes += record("Kill " + QByteArray::number(i).rightJustified(5, '0'), QByteArray::number(1 + i % 24),
                        types.mid(0, killCategories(i)), lines, "Stir.");
    }
    return bytes;
}

// The child of the kill test: imports the file into the database and
// says "ready" just before it starts.
int runKillChild(int argc, char **argv)
{
    // Runs in the child process that the kill test starts from this same executable. The dialog is
    // a widget, so the child needs its own QApplication.
    QApplication app(argc, argv);
    zp::Dialogs::setTestMode(true);
    QString error;
    // When the database cannot be opened, the child ends without printing "ready", and the
    // parent's wait for output fails.
    if (!Database::open(qEnvironmentVariable("ZESTORA_KILL_CHILD_DB"), &error))
        return 2;
    frmDXImport f;
    // "ready" goes out just before the import starts, and fflush pushes it through the pipe at
    // once. Without the flush, output to a pipe can stay buffered and the parent would wait in
    // vain.
    fputs("ready\n", stdout);
    fflush(stdout);
    // The import is started directly rather than through the OK button. The parent kills the
    // child, normally while this call is still running.
    f.ImportZDXFile(qEnvironmentVariable("ZESTORA_KILL_CHILD_FILE"));
    return 0;
}

} // namespace

// Each test gets a database freshly filled from the exchange fixture, which holds five drinks,
// four ingredients and three categories, as the counts below show. It also gets a new import
// dialog that is already shown.
class tst_import : public QObject {
    Q_OBJECT
    TestEnv env;
    // The dialog is recreated in init() and destroyed in cleanup(). Its Added and Ignored counts
    // therefore start over in each test but add up across imports within one test.
    std::unique_ptr<frmDXImport> dlg;

    Ui::frmDXImport *ui() const { return dlg->ui(); }
    // Always writes to the same in.zdx, replacing what was there.
    // aDrinkThatFailsInTheDatabaseLeavesNothingBehind relies on this when it imports that path
    // again by name.
    QString fileWith(const QByteArray &bytes)
    {
        const QString path = env.tempPath("in.zdx");
        writeBytes(path, bytes);
        return path;
    }
    // Drives the dialog as a user would, by filling in the name and clicking OK. The checks that
    // follow run at once, so each test expects the import to be over when the click returns.
    void importFile(const QString &path)
    {
        ui()->txtFileName->setText(path);
        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);
    }
    // The fixture holds five drinks, so 5 means the import added nothing.
    static int drinks() { return countRows("SELECT count(*) FROM Drinks"); }
    // Every drink of the list out through the export dialog, as an exchange file.
    static void exportAll(FakeDrinkList &list, const QString &file)
    {
        // The export reads its drinks through this global, which points at the caller's list. It
        // is reset below so that nothing later reaches a list that has gone out of scope.
        modZestora::gDrinkList = &list;
        frmDXExport out;
        // The option for selected drinks and then Select All are clicked, so every row of the list
        // is exported.
        out.Setup(1);
        out.show();
        QTest::mouseClick(out.ui()->optSel, Qt::LeftButton);
        QTest::mouseClick(out.ui()->btnSelectAll, Qt::LeftButton);
        out.ui()->txtFileName->setText(file);
        QTest::mouseClick(out.ui()->cmdOK, Qt::LeftButton);
        modZestora::gDrinkList = nullptr;
        // A closed export dialog is the sign that the file was written.
        QVERIFY(!out.isVisible());
    }

private slots:
    void init()
    {
        // Each test starts from the fixture, and recorded messages are cleared, so
        // Dialogs::shown() holds only what this test caused.
        env.openWith(exchangeFixtureSql());
        Dialogs::clear();
        dlg = std::make_unique<frmDXImport>();
        dlg->show();
    }
    void cleanup() { dlg.reset(); }

    void importsAGoodFile()
    {
        // The results frame stays hidden until an import has run through.
        QVERIFY(!ui()->fraResults->isVisible());
        // A new category beside a known one (in another letter case), a
        // new ingredient, a known one in another case, a line without an
        // ingredient that keeps its place, a recipe of two lines.
        const QByteArray bytes =
            kHeader
            + record("  Bramble ", "7", {"sours", "Brambles"},
                     {{"gin", "4.5 cl", "1.5 oz", "1.5"}, {"", "", "", "0"}, {"Creme de Mure", "1.5 cl", "1/2 oz", "0.5"}},
                     "Shake.\r\nDrizzle the liqueur over.")
            + record("Negroni", "2", {"Classic", "Unknown / Other"}, {{"Gin", "3 cl", "1 oz", "1"}}, "Stir.");
        importFile(fileWith(bytes));
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(ui()->fraResults->isVisible());
        QCOMPARE(ui()->txtAdded->text(), QString("2"));
        QCOMPARE(ui()->txtIgnored->text(), QString());
        // The leading and trailing blanks of "  Bramble " are dropped. The file's "gin" and
        // "sours" turn into the stored spellings "Gin" and "Sours". The empty second line takes
        // seq 2 but makes no row, so Creme de Mure keeps seq 3.
        QCOMPARE(drinkRow("Bramble"),
                 QString("Bramble|7|Shake.\\r\\nDrizzle the liqueur over.|Brambles,Sours|1:Gin=1.5 oz/4.5 cl/1.5;"
                         "3:Creme de Mure=1/2 oz/1.5 cl/0.5"));
        // The fallback category is never linked.
        QCOMPARE(drinkRow("Negroni"), QString("Negroni|2|Stir.|Classic|1:Gin=1 oz/3 cl/1.0"));
        // New drinks take IDs 6 and 7 in file order, after the five fixture drinks.
        QCOMPARE(column("SELECT ID || ' ' || Name FROM Drinks WHERE ID > 5 ORDER BY ID"),
                 QStringList({"6 Bramble", "7 Negroni"}));
        // Only "Brambles" is new. The differently cased "sours" made no second row.
        QCOMPARE(column("SELECT TypeID || ' ' || Type FROM DrinkTypes WHERE TypeID > 2"), QStringList({"3 Brambles"}));
        // The new ingredient gets ID 5 and Type 0, and its UnitType stays NULL, shown here as '-'.
        QCOMPARE(column("SELECT ID || ' ' || Ingredient || ' ' || Type || ' ' || IFNULL(UnitType, '-') FROM Ingredients "
                        "WHERE ID > 4"),
                 QStringList({"5 Creme de Mure 0 -"}));
        // The dialog stays open after a successful import, with both buttons usable for another
        // run.
        QVERIFY(dlg->isVisible());
        QVERIFY(ui()->cmdCancel->isEnabled() && ui()->cmdOK->isEnabled());
    }

    void refusesFilesThatAreNotExchangeFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString notValid = QStringLiteral("This file is not a valid Zestora Drink Exchange file.");
        const QString version = QStringLiteral("This file uses an unknown version of the Zestora drink Exchange "
                                               "format.\r\nThis verison of Zestora supports ZDX file version 1.0 and 1.1.");
        const QByteArray body = goodRecord("Fresh");
        // The first line differs from the header only in the case of one letter, so the header
        // check is case-sensitive.
        QTest::newRow("first line") << "Zestora Drink Exchange file\r\nVersion:  1.1\r\n" + body << notValid;
        // An empty file gets the same message as a wrong first line.
        QTest::newRow("empty file") << QByteArray() << notValid;
        QTest::newRow("version 1.2") << "Zestora Drink Exchange File\r\nVersion:  1.2\r\n" + body << version;
        QTest::newRow("version 2") << "Zestora Drink Exchange File\r\nVersion:  2\r\n" + body << version;
        // A Version line with nothing after the label counts as an unknown version, not as an
        // invalid file.
        QTest::newRow("short second line") << "Zestora Drink Exchange File\r\nVersion:\r\n" + body << version;
    }
    void refusesFilesThatAreNotExchangeFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        importFile(fileWith(bytes));
        // Exactly one message is shown, the fixture's five drinks stay as they were, and the
        // results frame stays hidden.
        QCOMPARE(Dialogs::shownTexts(), QStringList({message}));
        QCOMPARE(drinks(), 5);
        QVERIFY(!ui()->fraResults->isVisible());
    }

    void refusesWhatCannotBeRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "Please enter the name of the file to import.";
        // The missing-file message ends with the system's text for the error.
        QTest::newRow("missing file") << env.tempPath("none.zdx") << "The file " + env.tempPath("none.zdx")
                                                                          + " could not be opened.\r\nNo such file or directory";
        // tempPath("") names the temporary folder itself, which gets a message of its own rather
        // than the system's text.
        QTest::newRow("a folder") << env.tempPath("") << "The file " + env.tempPath("") + " could not be opened.\r\nIt is a folder.";
    }
    void refusesWhatCannotBeRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        importFile(name);
        QCOMPARE(Dialogs::shownTexts(), QStringList({message}));
        QCOMPARE(drinks(), 5);
    }

    // 1.0 and 1.10 are accepted like 1.1. The "any label" row puts ten x's where "Version:  "
    // stands, so the test expects only what follows the first ten characters to be read.
    void readsVersions10And110Alike_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("1.0") << QByteArray("Version:  1.0");
        QTest::newRow("1.10") << QByteArray("Version:  1.10");
        QTest::newRow("any label") << QByteArray("xxxxxxxxxx1.1");
    }
    void readsVersions10And110Alike()
    {
        QFETCH(QByteArray, line);
        importFile(fileWith("Zestora Drink Exchange File\r\n" + line + "\r\n" + goodRecord("Fresh")));
        QVERIFY(Dialogs::shown().isEmpty());
        // One good record comes in with no message.
        QCOMPARE(ui()->txtAdded->text(), QString("1"));
    }

    void aBrokenRecordIsReportedAndSkipped_data()
    {
        QTest::addColumn<QByteArray>("broken");
        QTest::addColumn<QString>("reason");
        const QList<QList<QByteArray>> gin{{"Gin", "6 cl", "2 oz", "2"}};
        // Each broken record stands second between "Before" and "After", so every reason begins
        // "Record 2". Most of them also name a new category or ingredient, which must be absent
        // afterwards.
        QTest::newRow("glass 0") << record("Bad", "0", {"New Category"}, gin, "x")
                                 << "Record 2 (\"Bad\"): The glass \"0\" is not a glass number from 1 to 24.";
        QTest::newRow("glass 25") << record("Bad", "25", {"New Category"}, gin, "x")
                                  << "Record 2 (\"Bad\"): The glass \"25\" is not a glass number from 1 to 24.";
        // A glass number too large for a 32-bit int must still be reported with its own text, not
        // read as some other number.
        QTest::newRow("glass too large") << record("Bad", "99999999999", {"New Category"}, gin, "x")
                                         << "Record 2 (\"Bad\"): The glass \"99999999999\" is not a glass number from 1 to 24.";
        QTest::newRow("no category") << record("Bad", "3", {}, {{"New Ingredient", "", "", "1"}}, "x")
                                     << "Record 2 (\"Bad\"): The drink has no category.";
        QTest::newRow("measure not a number")
            << record("Bad", "3", {"New Category"}, {{"New Ingredient", "3 cl", "1 oz", "one"}}, "x")
            << "Record 2 (\"Bad\"): The measure \"one\" of the ingredient \"New Ingredient\" is not a number.";
        // Under the locale these rows run with, a comma in the measure is refused; the locale test
        // below shows where a comma is read.
        QTest::newRow("measure with a comma")
            << record("Bad", "3", {"New Category"}, {{"New Ingredient", "3 cl", "1 oz", "1,5"}}, "x")
            << "Record 2 (\"Bad\"): The measure \"1,5\" of the ingredient \"New Ingredient\" is not a number.";
        // The MAmount line is missing between Ing and Amount, so the three lines after an
        // ingredient must come in that order.
        QTest::newRow("incomplete ingredient")
            << QByteArray("----------\r\nName:     Bad\r\nGlass:    3\r\nCategory: New Category\r\nIng:      New "
                          "Ingredient\r\nAmount:   1 oz\r\nMeasure:  1\r\nRecipe:   x\r\n\r\n")
            << "Record 2 (\"Bad\"): The ingredient \"New Ingredient\" is not followed by its MAmount, Amount and Measure lines.";
        // Without a Name line the message can only give the record's number, with no name in
        // quotes.
        QTest::newRow("no name line") << QByteArray("----------\r\nGlass:    3\r\nCategory: New Category\r\nRecipe:   x\r\n\r\n")
                                      << "Record 2: The line \"Glass:    3\" stands where the Name line belongs.";
        // An unknown label after the categories stands where the Recipe line is expected, so the
        // record is refused rather than the line being skipped.
        QTest::newRow("stray line") << QByteArray("----------\r\nName:     Bad\r\nGlass:    3\r\nCategory: New "
                                                  "Category\r\nComment:  nice\r\nRecipe:   x\r\n\r\n")
                                    << "Record 2 (\"Bad\"): The line \"Comment:  nice\" stands where the Recipe line belongs.";
    }
    void aBrokenRecordIsReportedAndSkipped()
    {
        QFETCH(QByteArray, broken);
        QFETCH(QString, reason);
        importFile(fileWith(kHeader + goodRecord("Before") + broken + goodRecord("After")));
        // All skipped records are reported together in one message after the import, with the
        // count first and then each reason.
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList({"1 drink in the file could not be imported and was skipped:\r\n\r\n" + reason}));
        // Both good records arrive, in file order, even though the broken one between them was
        // refused.
        QCOMPARE(column("SELECT Name FROM Drinks WHERE ID > 5 ORDER BY ID"), QStringList({"Before", "After"}));
        // Nothing of the broken record is in the database.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes WHERE Type = 'New Category'"), 0);
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE Ingredient = 'New Ingredient'"), 0);
        QCOMPARE(ui()->txtAdded->text(), QString("2"));
        QCOMPARE(ui()->txtRejected->text(), QString("1"));
    }

    void aFileEndingInsideARecord()
    {
        // The file stops after a Category line, with no Recipe and no closing blank line. The
        // drink before it still comes in.
        importFile(fileWith(kHeader + goodRecord("Before") + "----------\r\nName:     Cut\r\nGlass:    3\r\nCategory: X\r\n"));
        QCOMPARE(Dialogs::shownTexts(), QStringList({"1 drink in the file could not be imported and was skipped:"
                                                     "\r\n\r\nRecord 2 (\"Cut\"): The file ends before its Recipe line."}));
        QCOMPARE(column("SELECT Name FROM Drinks WHERE ID > 5"), QStringList({"Before"}));
    }

    void manyBrokenRecordsAreCountedInOneMessage()
    {
        QByteArray bytes = kHeader;
        for (int i = 0; i < 12; ++i)
            bytes += record("Bad " + QByteArray::number(i), "0", {"C"}, {}, "x");
        importFile(fileWith(bytes));
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        const QString text = Dialogs::shownTexts().first();
        // With more than one record, the message uses the plural and lists reasons in file order,
        // starting with record 1.
        QVERIFY(text.startsWith("12 drinks in the file could not be imported and were skipped:\r\n\r\nRecord 1 (\"Bad 0\")"));
        // Only ten reasons are listed, and the rest are counted: 12 - 10 = 2 gives "... and 2
        // more."
        QVERIFY(text.endsWith("\r\n... and 2 more."));
        QCOMPARE(drinks(), 5);
    }

    void knownDrinksAreIgnored()
    {
        // "GIMLET" matches a fixture drink in another letter case. "fresh" matches "Fresh" from
        // earlier in the same file, which is then already in the database.
        const QString file = fileWith(kHeader + goodRecord("GIMLET") + goodRecord("Fresh") + goodRecord("fresh"));
        importFile(file);
        QCOMPARE(ui()->txtAdded->text(), QString("1"));
        // First run: Fresh is added, and GIMLET and fresh are ignored, which makes 2.
        QCOMPARE(ui()->txtIgnored->text(), QString("2"));
        // A second import in the same showing goes on counting.
        importFile(file);
        QCOMPARE(ui()->txtAdded->text(), QString("1"));
        // On the second run all three are known, so Ignored grows by 3 to 5 while Added stays at
        // 1. drinks() confirms the single new drink.
        QCOMPARE(ui()->txtIgnored->text(), QString("5"));
        QCOMPARE(drinks(), 6);
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. A file whose drinks are all there is read through with no
    // message; a file with a new drink fails with the import's message and
    // adds nothing, and adds the drink once the other program has let go.
    void knownDrinksWhileAnotherProgramWrites()
    {
        const QByteArray known = kHeader + goodRecord("GIMLET") + goodRecord("margarita");
        // whileHolding runs the import while the other program holds the write lock. The result
        // records whether the program began to write and whether the lock was held and then let
        // go.
        const auto allKnown = OtherWriter::whileHolding([&] { importFile(fileWith(known)); });
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY2(!allKnown.programBeganToWrite, "the import began to write");
        // Reading through a file of known drinks is not a failed import.
        QVERIFY(!dlg->lastImportFailed());
        QCOMPARE(ui()->txtIgnored->text(), QString("2"));
        QVERIFY(allKnown.heldAndLetGo);
        QCOMPARE(drinks(), 5);

        const QString withNew = fileWith(known + goodRecord("Fresh"));
        // This file has a new drink, so the import has to write and meets the lock.
        const auto oneNew = OtherWriter::whileHolding([&] { importFile(withNew); });
        QVERIFY(oneNew.programBeganToWrite);
        const QStringList shown = Dialogs::shownTexts();
        QCOMPARE(shown.size(), 1);
        // The text after the first line is the database's own reason, here "database is locked".
        QVERIFY2(shown.first().startsWith("The import stopped because of a database error.\r\ndatabase is locked"),
                 qPrintable(shown.first()));
        QVERIFY(dlg->lastImportFailed());
        QVERIFY(oneNew.heldAndLetGo);
        // Nothing from the refused run stayed, not even the new drink.
        QCOMPARE(drinks(), 5);
        Dialogs::clear();
        // The same file again, with the lock free, adds only Fresh; the other two are known.
        importFile(withNew);
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(column("SELECT Name FROM Drinks WHERE ID > 5"), QStringList{"Fresh"});
    }

    // Another program adds a drink of the file while the import waits for
    // its write lock: the drink is then known and is not added again.
    void aDrinkAddedMeanwhileIsNotAddedTwice()
    {
        // The other program is set to insert FRESH with ID 50 a second after this program begins
        // to write. Keep leaves that row in place.
        OtherWriter other(OtherWriter::SecondAfterProgramWrites, "INSERT INTO Drinks (ID, Name) VALUES (50, 'FRESH');",
                          OtherWriter::Keep);
        // The lock is taken before the import starts, so the import has to wait for it.
        other.hold();
        importFile(fileWith(kHeader + goodRecord("Fresh") + goodRecord("Newer")));
        other.letGo();
        QVERIFY(other.heldAndLetGo());
        QVERIFY(other.metTheProgram());
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        // The import's Fresh is not added. Newer gets ID 51, one past the highest ID present,
        // which is now the other program's 50.
        QCOMPARE(column("SELECT ID || ':' || Name FROM Drinks WHERE ID > 5 ORDER BY ID"),
                 QStringList({"50:FRESH", "51:Newer"}));
        QCOMPARE(ui()->txtAdded->text(), QString("1"));
        QCOMPARE(ui()->txtIgnored->text(), QString("1"));
    }

    // Files from older installations are in the Windows 8-bit code page.
    void readsTheOldCodePage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The split literals such as "Cura\xe7" "ao" end the hex escape. A \x escape would
        // otherwise swallow the hex digits that follow, such as the letter a.
        QTest::newRow("windows-1252") << kHeader
                                             + record("Bee\x92s Knees", "2", {"Caf\xe9"}, {{"Cura\xe7" "ao", "3 cl", "1 oz", "1"}},
                                                      "\x93Shake\x94 \x96 \x80 5\x85");
        QTest::newRow("utf-8") << kHeader
                                      + record("Bee\xe2\x80\x99s Knees", "2", {"Caf\xc3\xa9"},
                                               {{"Cura\xc3\xa7" "ao", "3 cl", "1 oz", "1"}},
                                               "\xe2\x80\x9cShake\xe2\x80\x9d \xe2\x80\x93 \xe2\x82\xac 5\xe2\x80\xa6");
        // A UTF-8 byte order mark before the header must not make the file invalid.
        QTest::newRow("utf-8 with bom") << "\xef\xbb\xbf" + kHeader
                                               + record("Bee\xe2\x80\x99s Knees", "2", {"Caf\xc3\xa9"},
                                                        {{"Cura\xc3\xa7" "ao", "3 cl", "1 oz", "1"}},
                                                        "\xe2\x80\x9cShake\xe2\x80\x9d \xe2\x80\x93 \xe2\x82\xac 5\xe2\x80\xa6");
    }
    void readsTheOldCodePage()
    {
        QFETCH(QByteArray, bytes);
        importFile(fileWith(bytes));
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        // All three rows must give this same stored row, whatever the file's encoding.
        QCOMPARE(drinkRow(QString::fromUtf8("Bee’s Knees")),
                 QString::fromUtf8("Bee’s Knees|2|“Shake” – € 5…|Café|1:Curaçao=1 oz/3 cl/1.0"));
    }

    // A drink, category or ingredient is known whatever the letter case of
    // any of its letters.
    void knownNamesIgnoreTheCaseOfEveryLetter()
    {
        // The stored names are added first, so the file's capitalised spellings have something to
        // match.
        sqlExec("INSERT INTO Drinks (ID, Name, GlassType) VALUES (6, ?, 1)", {QString::fromUtf8("Café Royale")});
        sqlExec("INSERT INTO Ingredients (ID, Ingredient) VALUES (5, ?)", {QString::fromUtf8("Orange Curaçao")});
        sqlExec("INSERT INTO DrinkTypes (TypeID, Type) VALUES (3, ?)", {QString::fromUtf8("Crème Drinks")});
        importFile(fileWith(kHeader + record("CAF\xc9 ROYALE", "1", {"Classic"}, {}, "x")
                            + record("Fresh", "1", {"CR\xc8ME DRINKS"}, {{"ORANGE CURA\xc7" "AO", "3 cl", "1 oz", "1"}}, "x")));
        QCOMPARE(ui()->txtAdded->text(), QString("1"));
        QCOMPARE(ui()->txtIgnored->text(), QString("1"));
        QCOMPARE(drinkRow("Fresh"), QString::fromUtf8("Fresh|1|x|Crème Drinks|1:Orange Curaçao=1 oz/3 cl/1.0"));
        // 5 ingredients and 4 categories are just what was there after the inserts above, so the
        // file's capitalised names made no new rows.
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 5);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes"), 4);
    }

    // A name is known however its accents are written: precomposed in the
    // database and combining in the file, or the other way round, and two
    // spellings of a new name in one file make one row.
    void knownNamesIgnoreHowAccentsAreWritten()
    {
        sqlExec("INSERT INTO Drinks (ID, Name, GlassType) VALUES (6, ?, 1)", {QString::fromUtf8("Cafe\xcc\x81 Royale")});
        sqlExec("INSERT INTO Ingredients (ID, Ingredient) VALUES (5, ?)", {QString::fromUtf8("Cr\xc3\xa8me de Cassis")});
        sqlExec("INSERT INTO DrinkTypes (TypeID, Type) VALUES (3, ?)", {QString::fromUtf8("Ape\xcc\x81ritifs")});
        // El Presidente gives the two Bénédictine spellings of Vieux Carre their first row.
        importFile(fileWith(kHeader + record("Caf\xc3\xa9 Royale", "1", {"Classic"}, {}, "x")
                            + record("El Presidente", "1", {"AP\xc3\x89RITIFS"},
                                     {{"Cre\xcc\x80me de Cassis", "1 cl", "1/3 oz", "0.33"},
                                      {"B\xc3\xa9n\xc3\xa9" "dictine", "2 cl", "2/3 oz", "0.67"}},
                                     "x")
                            + record("Vieux Carre", "1", {"Classic"},
                                     {{"BE\xcc\x81NE\xcc\x81" "DICTINE", "1 cl", "1/3 oz", "0.33"}}, "x")));
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        QCOMPARE(ui()->txtAdded->text(), QString("2"));
        QCOMPARE(ui()->txtIgnored->text(), QString("1"));
        // 8 drinks = 5 fixture drinks + the inserted one (the file's copy is ignored) + El
        // Presidente + Vieux Carre.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), 8);
        // 6 ingredients = 4 + the inserted Crème de Cassis + one Bénédictine row for both
        // spellings.
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), 6);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes"), 4);
        // The stored spellings stay as they were, byte for byte.
        QCOMPARE(drinkRow("El Presidente"),
                 QString::fromUtf8("El Presidente|1|x|Ape\xcc\x81ritifs|1:Cr\xc3\xa8me de Cassis=1/3 oz/1 cl/0.33;"
                                   "2:B\xc3\xa9n\xc3\xa9" "dictine=2/3 oz/2 cl/0.67"));
        // Vieux Carre's line is linked to the row that El Presidente created, so it shows that
        // spelling.
        QCOMPARE(drinkRow("Vieux Carre"), QString::fromUtf8("Vieux Carre|1|x|Classic|1:B\xc3\xa9n\xc3\xa9" "dictine=1/3 oz/1 cl/0.33"));
        // The inserted drink's name is compared as hex, byte for byte, so the import rewrote no
        // stored name.
        QCOMPARE(sqlScalar("SELECT hex(Name) FROM Drinks WHERE ID = 6").toString(), QString("43616665CC8120526F79616C65"));
    }

    // What leaves in the old code page, or in UTF-8 where it must, comes
    // back whole into an empty database.
    void exportsInEitherEncodingReadBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("recipe");
        // The row tag decides which encoding the file is expected to be in: the old code page for
        // the "windows-1252" row and UTF-8 for the other.
        QTest::newRow("windows-1252") << QString::fromUtf8("Piña Colada ’€’") << QString::fromUtf8("“Blend” – ½ minute…");
        QTest::newRow("utf-8") << QString::fromUtf8("Sake 日本 Piña") << QString::fromUtf8("Stir 🍸 – ½ minute");
    }
    void exportsInEitherEncodingReadBack()
    {
        QFETCH(QString, name);
        QFETCH(QString, recipe);
        // Drink 1, ingredient 2 and category 2 take names built from the row, so the drink, one of
        // its lines and one of its categories all carry its characters.
        sqlExec("UPDATE Drinks SET Name = ?, Description = ? WHERE ID = 1", {name, recipe});
        sqlExec("UPDATE Ingredients SET Ingredient = ? WHERE ID = 2", {name + " Juice"});
        sqlExec("UPDATE DrinkTypes SET Type = ? WHERE TypeID = 2", {name + " Sours"});
        const QString before = drinkRow(name);
        QVERIFY(before.contains(recipe));
        const QString file = env.tempPath("either.zdx");
        // The file is removed first so that a file left by the previous data row cannot pass the
        // checks.
        QFile::remove(file);
        FakeDrinkList list;
        list.rows = {{1, name}};
        exportAll(list, file);
        const bool oldCodePage = QTest::currentDataTag() == QByteArray("windows-1252");
        // The single-byte form must appear in an old-code-page file, and the two-byte UTF-8 form
        // in a UTF-8 file.
        QCOMPARE(readBytes(file).contains("Pi\xf1" "a"), oldCodePage);
        QCOMPARE(readBytes(file).contains("Pi\xc3\xb1" "a"), !oldCodePage);

        // The new database has no trace of the renamed ingredient or category, so the import must
        // create both again from the file.
        env.openWith(QStringLiteral("INSERT INTO DrinkTypes (TypeID, Type) VALUES (0, 'Unknown / Other');"));
        Dialogs::clear();
        importFile(file);
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        // The drink reads back exactly as the export found it.
        QCOMPARE(drinkRow(name), before);
    }

    void categoryLinks()
    {
        // The second record names Classic twice in different case and then a category of one
        // blank.
        importFile(fileWith(kHeader + record("Other Only", "1", {"Unknown / Other"}, {}, "x")
                            + record("Twice", "1", {"Classic", "CLASSIC", " "}, {}, "x")));
        // A drink whose only category is the fallback gets no category link.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypeRel r JOIN Drinks d ON d.ID = r.DrinkID WHERE d.Name = 'Other Only'"), 0);
        // Classic in two cases makes one link.
        QCOMPARE(column("SELECT DrinkTypeID FROM DrinkTypeRel r JOIN Drinks d ON d.ID = r.DrinkID WHERE d.Name = 'Twice'"),
                 QStringList({"1"}));
        // A blank category line names no category.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes"), 3);
    }

    void aDrinkThatFailsInTheDatabaseLeavesNothingBehind()
    {
        // The database refuses lines of one ingredient, as a full disk would.
        sqlExec("CREATE TRIGGER refuse BEFORE INSERT ON DrinkRel WHEN (SELECT Ingredient FROM Ingredients WHERE ID = "
                "NEW.IngID) = 'Poison' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        importFile(fileWith(kHeader + goodRecord("First")
                            + record("Second", "4", {"Brand New"}, {{"Bitters", "", "2 dashes", "0.06"}, {"Poison", "", "1", "1"}}, "x")
                            + goodRecord("Third")));
        // A database error stops the whole import with one message. Third is never reached, unlike
        // the records a broken file line causes to be skipped.
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(Dialogs::shownTexts().first().startsWith("The import stopped because of a database error.\r\n"));
        QVERIFY(Dialogs::shownTexts().first().contains("refused"));
        // First stays, while Second's drink, its new category and both its new ingredients are all
        // gone.
        QCOMPARE(column("SELECT Name FROM Drinks WHERE ID > 5"), QStringList({"First"}));
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes WHERE Type = 'Brand New'"), 0);
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE Ingredient IN ('Bitters', 'Poison')"), 0);
        // First has ID 6, so any line with a higher drink ID would be left over from Second.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE DrinkID > 6"), 0);
        QVERIFY(dlg->lastImportFailed());
        // The OK button is enabled again after the failure, so the same file can be tried again.
        QVERIFY(ui()->cmdOK->isEnabled());

        // Once the database takes them again, the rest of the file imports.
        sqlExec("DROP TRIGGER refuse");
        // The same file: First is now known and ignored, and Second and Third come in.
        importFile(env.tempPath("in.zdx"));
        QCOMPARE(column("SELECT Name FROM Drinks WHERE ID > 5 ORDER BY ID"), QStringList({"First", "Second", "Third"}));
        // Bitters has an empty MAmount, which shows as nothing between the slashes.
        QCOMPARE(drinkRow("Second"), QString("Second|4|x|Brand New|1:Bitters=2 dashes//0.06;2:Poison=1//1.0"));
    }

    // The import gives the page cache more room while it runs and gives it
    // back its size afterwards, also after a failure.
    void thePageCacheIsGivenBackItsSize()
    {
        // In SQLite a negative cache_size is a size in KiB, and a positive one a number of pages.
        sqlExec("PRAGMA cache_size = -1234");
        importFile(fileWith(kHeader + goodRecord("Cached One") + goodRecord("Cached Two")));
        QCOMPARE(sqlScalar("PRAGMA cache_size").toInt(), -1234);
        // This trigger refuses every line, so Cached Three fails.
        sqlExec("CREATE TRIGGER refuse BEFORE INSERT ON DrinkRel BEGIN SELECT RAISE(ABORT, 'refused'); END");
        importFile(fileWith(kHeader + goodRecord("Cached Three")));
        QVERIFY(dlg->lastImportFailed());
        QCOMPARE(sqlScalar("PRAGMA cache_size").toInt(), -1234);
        sqlExec("DROP TRIGGER refuse");
        // A size in pages comes back in pages.
        sqlExec("PRAGMA cache_size = 100");
        importFile(fileWith(kHeader + goodRecord("Cached Four")));
        QCOMPARE(sqlScalar("PRAGMA cache_size").toInt(), 100);
        // 3 = Cached One, Two and Four. Cached Three left nothing behind.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Name LIKE 'Cached %'"), 3);
    }

    // A kill at any moment of an import leaves a sound database in which
    // the drinks of the file are there from the first on, each whole.
    void aKilledImportLeavesEveryDrinkWhole()
    {
        // 40000 drinks are meant to take long enough that a kill can land in the middle of the
        // import.
        const int total = 40000;
        const QString file = fileWith(killFile(total));
        // The test's database is closed so that it can be copied and each child has its copy to
        // itself. It is reopened at the end.
        const QString base = Database::filePath();
        Database::close();
        bool stoppedHalfway = false;
        // Each kill comes a while after the child's first commit, which
        // shows as the file growing: a busy machine then still kills the
        // import in its middle rather than before it began.
        for (const int ms : {0, 300, 800}) {
            const QString db = env.tempPath(QStringLiteral("killed-%1.db").arg(ms));
            QFile::remove(db);
            // Each kill round starts from an unchanged copy of the database.
            QVERIFY(QFile::copy(base, db));
            QProcess child;
            QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
            e.insert("ZESTORA_KILL_CHILD_DB", db);
            e.insert("ZESTORA_KILL_CHILD_FILE", file);
            child.setProcessEnvironment(e);
            // The child is this same test program. main() sees the variables and runs runKillChild
            // instead of the tests.
            child.start(QCoreApplication::applicationFilePath(), {});
            // The child prints "ready" just before it begins, so the wait for growth below starts
            // from the import and not from the child's start-up.
            QVERIFY(child.waitForReadyRead(20000));
            QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));
            const qint64 startSize = QFileInfo(db).size();
            QDeadlineTimer firstCommit(60000);
            // The loop checks every 5 ms until the database file grows, the child ends, or 60 s
            // pass.
            while (QFileInfo(db).size() == startSize && child.state() == QProcess::Running && !firstCommit.hasExpired())
                QThread::msleep(5);
            QThread::msleep(ms);
            child.kill();
            QVERIFY(child.waitForFinished(20000));

            QString error;
            QVERIFY2(Database::open(db, &error), qPrintable(error));
            // Whatever point the kill came at, the reopened file must pass SQLite's integrity
            // check.
            QCOMPARE(sqlScalar("PRAGMA integrity_check").toString(), QString("ok"));
            QList<int> numbers;
            // substr(Name, 6) drops "Kill " (five characters), so "Kill 00042" gives 42.
            QSqlQuery q = sqlQuery("SELECT substr(d.Name, 6), (SELECT count(*) FROM DrinkRel r WHERE r.DrinkID = d.ID), "
                                   "(SELECT count(*) FROM DrinkTypeRel r WHERE r.DrinkID = d.ID) FROM Drinks d "
                                   "WHERE d.Name LIKE 'Kill %' ORDER BY d.Name");
            while (q.next()) {
                const int i = q.value(0).toInt();
                numbers << i;
                // Each drink that is there must have every line and category that killFile gave
                // it.
                QCOMPARE(q.value(1).toInt(), killLines(i));
                QCOMPARE(q.value(2).toInt(), killCategories(i));
            }
            // The numbers must run 0, 1, 2, ... with no gap, so the drinks form an unbroken start
            // of the file.
            for (int i = 0; i < numbers.size(); ++i)
                QCOMPARE(numbers[i], i);
            // Every new ingredient and category belongs to a drink that came in.
            QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE Ingredient LIKE 'Bitters %'"),
                     static_cast<int>((numbers.size() + 49) / 50));
            QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes WHERE Type = 'Tiki Kills'"), numbers.size() > 2 ? 1 : 0);
            // At least one round must have caught the import part way through, with some but not
            // all drinks in.
            stoppedHalfway = stoppedHalfway || (numbers.size() > 0 && numbers.size() < total);
            Database::close();
        }
        QVERIFY2(stoppedHalfway, "no kill came in the middle of the import");
        QString error;
        QVERIFY(Database::open(base, &error));
    }

    void cancelStopsTheImportBetweenDrinks()
    {
        QByteArray bytes = kHeader;
        for (int i = 0; i < 300; ++i)
            bytes += record("Many " + QByteArray::number(i), "1", {"Classic"},
                            {{"Gin", "6 cl", "2 oz", "2"}, {"Lime Juice", "3 cl", "1 oz", "1"}}, "x");
        bool lockedWhileRunning = false;
        // The timer can only fire once the running import lets events through. It then checks that
        // OK and Browse are disabled and Cancel enabled, and clicks Cancel.
        QTimer::singleShot(0, this, [&] {
            lockedWhileRunning = dlg->isImporting() && !ui()->cmdOK->isEnabled() && !ui()->cmdBrowse->isEnabled()
                                 && ui()->cmdCancel->isEnabled();
            QTest::mouseClick(ui()->cmdCancel, Qt::LeftButton);
        });
        importFile(fileWith(bytes));
        QVERIFY(lockedWhileRunning);
        QVERIFY(dlg->isVisible()); // Cancel stopped the import, it did not close
        const int added = ui()->txtAdded->text().toInt();
        // The test expects at least one drink in before Cancel takes effect, and the import to
        // stop before the 300th.
        QVERIFY2(added >= 1 && added < 300, qPrintable(QString::number(added)));
        QCOMPARE(drinks(), 5 + added);
        // Every drink that came in came whole.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE DrinkID > 5"), 2 * added);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypeRel WHERE DrinkID > 5"), added);

        // With no import running, Cancel closes the dialog.
        QTest::mouseClick(ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
    }

    void browseFillsTheFileName()
    {
        // The queued text is what the next file dialog returns.
        Dialogs::pushText(env.tempPath("chosen.zdx"));
        QTest::mouseClick(ui()->cmdBrowse, Qt::LeftButton);
        QCOMPARE(ui()->txtFileName->text(), env.tempPath("chosen.zdx"));
        // The file dialog is recorded with its kind and its title.
        QCOMPARE(Dialogs::shown().first().kind, zp::ShownMessage::OpenFile);
        QCOMPARE(Dialogs::shown().first().text, QString("Find Drink Exchange Files"));
        // Cancelling the file dialog changes nothing.
        QTest::mouseClick(ui()->cmdBrowse, Qt::LeftButton);
        QCOMPARE(ui()->txtFileName->text(), env.tempPath("chosen.zdx"));
    }

    void anExportReadsBackAsItWentOut()
    {
        // Every shipped drink out through the export dialog ...
        env.openShipped();
        FakeDrinkList list;
        {
            QSqlQuery q = sqlQuery("SELECT ID, Name FROM Drinks ORDER BY Name");
            while (q.next())
                list.rows.append({q.value(0).toInt(), q.value(1).toString()});
        }
        QVERIFY(list.rows.size() > 50);
        // Recipe lines that look like the record separator come back as
        // they were, blanks and all.
        sqlExec("UPDATE Drinks SET Description = 'Muddle.' || char(13, 10) || '----------' || char(13, 10) || "
                "'---------- ' || char(13, 10) || 'Top up.' || char(13, 10) || '----------' WHERE Name = 'Mojito'");
        auto snapshot = [] {
            // Links to TypeID 0 are left out, since the fallback is never linked on import. NULLs
            // are turned into '' or 0, and lines are compared in order without their seq numbers.
            return column("SELECT d.Name || '|' || d.GlassType || '|' || IFNULL(d.Description, '') || '|' || "
                          "IFNULL((SELECT group_concat(Type, ',') FROM (SELECT t.Type FROM DrinkTypeRel r JOIN DrinkTypes t "
                          "ON t.TypeID = r.DrinkTypeID WHERE r.DrinkID = d.ID AND t.TypeID > 0 ORDER BY t.Type)), '') || '|' || "
                          "IFNULL((SELECT group_concat(x, ';') FROM (SELECT i.Ingredient || '=' || IFNULL(r.amount, '') || '/' || "
                          "IFNULL(r.MetricAmount, '') || '/' || IFNULL(r.measure, 0) AS x FROM DrinkRel r JOIN Ingredients i "
                          "ON i.ID = r.IngID WHERE r.DrinkID = d.ID ORDER BY r.seq)), '') FROM Drinks d ORDER BY d.Name");
        };
        const QStringList before = snapshot();
        const QString file = env.tempPath("all.zdx");
        exportAll(list, file);

        // ... and into a database that has only the glasses.
        env.openWith(QStringLiteral("INSERT INTO DrinkTypes (TypeID, Type) VALUES (0, 'Unknown / Other');"));
        importFile(file);
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        // Every exported drink is added, with no message.
        QCOMPARE(ui()->txtAdded->text(), QString::number(list.rows.size()));
        QCOMPARE(snapshot(), before);

        // The same file again adds nothing.
        importFile(file);
        // The second run finds every drink known and ignores all of them.
        QCOMPARE(ui()->txtIgnored->text(), QString::number(list.rows.size()));
        QCOMPARE(snapshot(), before);
    }

    // Older installations wrote the measure with the system's decimal
    // separator; "." reads under every locale, group separators never.
    void measuresInTheSystemsNumberFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("measure");
        // -1 marks a row whose record must be refused.
        QTest::addColumn<double>("ounces"); // -1: the record is refused
        QTest::newRow("de_DE 0,5") << "de_DE" << QByteArray("0,5") << 0.5;
        QTest::newRow("de_DE 0.75") << "de_DE" << QByteArray("0.75") << 0.75;
        QTest::newRow("de_DE 1,25 with blanks") << "de_DE" << QByteArray(" 1,25 ") << 1.25;
        // In de_DE, '.' is the group separator, so "1.250,5" is refused although "0.75" reads
        // under the same locale.
        QTest::newRow("de_DE 1.250,5") << "de_DE" << QByteArray("1.250,5") << -1.0;
        QTest::newRow("en_US 0.75") << "en_US" << QByteArray("0.75") << 0.75;
        // In en_US the comma is the group separator, so "1,250" is refused.
        QTest::newRow("en_US 1,250") << "en_US" << QByteArray("1,250") << -1.0;
        QTest::newRow("fr_FR 0,5") << "fr_FR" << QByteArray("0,5") << 0.5;
        // The UTF-8 narrow no-break space is a group separator in fr_FR and is refused there.
        QTest::newRow("fr_FR 1 250 narrow no-break") << "fr_FR" << QByteArray("1\xe2\x80\xaf" "250") << -1.0;
    }
    void measuresInTheSystemsNumberFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, measure);
        QFETCH(double, ounces);
        struct Restore {
            // The destructor restores en_US even when a failed check returns early, so later tests
            // run under the usual locale.
            ~Restore() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
        } restore;
        QLocale::setDefault(QLocale(locale));
        importFile(fileWith(kHeader + record("Old Sour", "5", {"Sours"}, {{"Gin", "6 cl", "2 oz", "2"},
                                                                         {"Lemon Juice", "", "1 oz", measure}}, "Shake.")));
        if (ounces < 0) {
            QCOMPARE(Dialogs::shownTexts(),
                     QStringList({"1 drink in the file could not be imported and was skipped:\r\n\r\nRecord 1 (\"Old "
                                  "Sour\"): The measure \"" + QString::fromUtf8(measure.trimmed())
                                  + "\" of the ingredient \"Lemon Juice\" is not a number."}));
            QCOMPARE(drinks(), 5);
            return;
        }
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        QSqlQuery q = sqlQuery("SELECT r.seq, r.measure FROM DrinkRel r JOIN Drinks d ON d.ID = r.DrinkID "
                               "WHERE d.Name = 'Old Sour' ORDER BY r.seq");
        QVERIFY(q.next());
        // The Gin line's measure "2" reads as 2.0 under every locale.
        QCOMPARE(q.value(1).toDouble(), 2.0);
        QVERIFY(q.next());
        // The measure under test sits on the second line, and no third line follows.
        QCOMPARE(q.value(0).toInt(), 2);
        QCOMPARE(q.value(1).toDouble(), ounces);
        QVERIFY(!q.next());
    }

    // A file far larger than any exchange file is not read at all (a
    // sparse file: it takes no room on the disk), and a file whose reading
    // fails after it was opened (memory a process has not mapped reads
    // with an input/output error) is refused with the system's reason.
    // Neither leaves a drink behind nor shows the results.
    void filesThatCannotBeTaken_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message"); // %1 the file name
        // %1 is replaced with the path in the check below.
        QTest::newRow("too large") << "large" << "The file %1 is too large to be a Zestora Drink Exchange file.";
        QTest::newRow("a read error") << "unreadable"
                                      << "The file %1 could not be read.\r\n" + qt_error_string(EIO);
    }
    void filesThatCannotBeTaken()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // On Linux, opening /proc/self/mem succeeds but reading from its start fails with EIO,
        // because that address is not mapped.
        QString path = "/proc/self/mem";
        if (kind == "large") {
            path = env.tempPath("huge.zdx");
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.write(kHeader + goodRecord("Huge")) > 0);
            // 257 × 1024 × 1024 = 269,484,032 bytes. resize() extends the file without writing
            // data.
            QVERIFY(f.resize(257LL * 1024 * 1024));
        } else if (!QFileInfo::exists(path)) {
            // Systems without /proc skip the read-error row.
            QSKIP("no /proc here");
        }
        importFile(path);
        QCOMPARE(Dialogs::shownTexts(), QStringList({message.arg(path)}));
        QCOMPARE(drinks(), 5);
        QVERIFY(!ui()->fraResults->isVisible());
        QVERIFY(dlg->lastImportFailed());
        // After either refusal, both buttons are enabled for another try.
        QVERIFY(ui()->cmdOK->isEnabled() && ui()->cmdCancel->isEnabled());
        if (kind == "large")
            QFile::remove(path);
    }
};

int main(int argc, char **argv)
{
    // The kill test starts this program with the child's database variable set. It must branch
    // before the test setup below, because the child builds its own QApplication.
    if (qEnvironmentVariableIsSet("ZESTORA_KILL_CHILD_DB"))
        return runKillChild(argc, argv);
    QTest::Internal::callInitMain<tst_import>();
    // The rest is the usual QtTest main for one test class.
    QTEST_MAIN_SETUP()
    tst_import tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "tst_import.moc"
