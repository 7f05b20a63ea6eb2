// Another program (a second copy, a sync tool) commits a change just while a
// change of the program waits for the write lock. The program found what to
// write by reading before it had the lock; what it writes must still be the
// database as it is once it has the lock. What the other program added (a
// drink a search finds, a drink that can be made from the cabinet, a drink
// of a picture update) is then in the result; a change the other program
// made already leaves the program nothing to write.
#include "AppFixture.h"
#include "OtherWriter.h"
#include "TestEnv.h"

#include "Database.h"
#include "Dialogs.h"
#include "LiquorCabinet.h"
#include "PictureArchives.h"
#include "PictureUpdate.h"
#include "PricingRules.h"
#include "RegisterDialogs.h"
#include "ShoppingList.h"
#include "frmAdvSearch.h"
#include "frmConvToCat.h"
#include "frmMain.h"
#include "frmSearch.h"
#include "ui_frmAdvSearch.h"
#include "ui_frmConvToCat.h"
#include "ui_frmSearch.h"

#include <QListWidget>
#include <QTest>
#include <functional>
#include <sqlite3.h>

namespace {

// What a case may need: the test's folders, and a main window whose list
// names the drinks (made before the other program takes its lock, since
// opening it reads the database).
struct Context {
    TestEnv &env;
    std::unique_ptr<frmMain> main;
};

struct Case {
    const char *name;
    std::function<void(Context &)> setup;  // before the other program holds its lock
    QByteArray theirs;                     // what the other program commits meanwhile
    std::function<void(Context &)> change; // the program's change, as the user makes it
    const char *result;                    // SQL of the outcome
    QStringList expected;
};

template <class F> void show(F &f)
{
    f.show();
    if (!QTest::qWaitForWindowExposed(&f))
        qWarning("dialog not exposed");
}

void searchByName(const QString &text)
{
    frmSearch f;
    qint32 mode = 301;
    f.Setup(mode);
    show(f);
    QTest::keyClicks(f.ui()->SearchText, text);
    click(f.ui()->OK);
}

void advancedSearch(const QString &field, const QString &comparison, const QString &value)
{
    frmAdvSearch f;
    show(f);
    f.cmbField(1)->setCurrentIndex(f.cmbField(1)->findText(field));
    f.cmbComp(1)->setCurrentIndex(f.cmbComp(1)->findText(comparison));
    QCOMPARE(f.cmbComp(1)->currentText(), comparison);
    f.txtVal(1)->setText(value);
    click(f.ui()->cmdOK);
}

void intoCategory(const QString &category)
{
    frmConvToCat f;
    show(f);
    const auto found = f.ui()->lstCats->findItems(category, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    f.ui()->lstCats->setCurrentItem(found.first());
    click(f.ui()->cmdOK);
}

// A picture update whose archive brings a picture for drink 1 (Americano),
// which shows none, and for drink 900, which is not there before the other
// program adds it.
void pictureUpdate(Context &c)
{
    const QString path = c.env.tempPath("pictures.zip");
    QCOMPARE(ArchiveFile::add(path, {{"pics/000001.jpg", "one"}, {"pics/000900.jpg", "nine hundred"}},
                              ImageArchive::password()),
             zp::ZipArchive::Status::Ok);
    const PictureUpdate::Result r = PictureUpdate::importArchive(path);
    QCOMPARE(r.status, PictureUpdate::Status::Ok);
}

void unlinkAmericano(Context &) { sqlExec("UPDATE Drinks SET ImageFilePath = NULL WHERE ID = 1"); }

void nothing(Context &) {}

// Gin (34) and Tonic Water (74) on hand: of the shipped drinks only Gin and
// Tonic is made of nothing else.
void ginAndTonicOnHand(Context &) { QVERIFY(LiquorCabinet::FindMatches({74, 34})); }

const QStringList kMartinis{"Dirty Martini", "Espresso Martini", "Martini"};

// The other program adds something the program's change must take in.
const Case kJoined[] = {
    {"search by name", nothing, "INSERT INTO Drinks (ID, Name) VALUES (900, 'Dirty Martini');",
     [](Context &) { searchByName("martini"); }, "SELECT Name FROM SearchResults ORDER BY Name", kMartinis},
    {"advanced search", nothing, "INSERT INTO Drinks (ID, Name) VALUES (900, 'Dirty Martini');",
     [](Context &) { advancedSearch("Name", "Contains the word(s)", "martini"); },
     "SELECT Name FROM SearchResults ORDER BY Name", kMartinis},
    {"advanced search by ingredient", nothing,
     "INSERT INTO Drinks (ID, Name) VALUES (900, 'Tonic Spritz');"
     "INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES (900, 74, 1);",
     [](Context &) { advancedSearch("Ingredient", "Is Equal To", "Tonic Water"); },
     "SELECT Name FROM SearchResults ORDER BY Name", QStringList{"Gin and Tonic", "Tonic Spritz"}},
    {"liquor cabinet", nothing,
     "INSERT INTO Drinks (ID, Name) VALUES (900, 'Tonic and Gin');"
     "INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES (900, 74, 1), (900, 34, 2);",
     ginAndTonicOnHand, "SELECT Name FROM Drinks WHERE LiqCab = 1 ORDER BY Name",
     QStringList{"Gin and Tonic", "Tonic and Gin"}},
    {"picture update", unlinkAmericano, "INSERT INTO Drinks (ID, Name) VALUES (900, 'Their Drink');", pictureUpdate,
     "SELECT ID || ':' || IFNULL(ImageFilePath, '') FROM Drinks WHERE ID IN (1, 900) ORDER BY ID",
     QStringList{"1:000001", "900:000900"}},
};

// The other program makes the very change the program is about to make.
const Case kMadeAlready[] = {
    {"marked drinks into a category", [](Context &) { sqlExec("UPDATE Drinks SET Marked = (ID = 32)"); },
     "INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (32, 3);", [](Context &) { intoCategory("Highballs"); },
     "SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 3 AND DrinkID IN (SELECT ID FROM Drinks WHERE Marked = 1)",
     QStringList{"32"}},
    {"mark all",
     [](Context &c) {
         c.main = std::make_unique<frmMain>();
         QVERIFY(c.main->Form_Load());
     },
     "UPDATE Drinks SET Marked = 1;", [](Context &c) { c.main->DoCommand(402); },
     "SELECT count(*) FROM Drinks WHERE Marked = 0", QStringList{"0"}},
    {"shopping list", nothing, "DELETE FROM tmp_ShopList; INSERT INTO tmp_ShopList (ID) VALUES (32), (1);",
     [](Context &) { ShoppingList::WriteDrinks({32, 1}); }, "SELECT ID FROM tmp_ShopList ORDER BY rowid",
     QStringList{"32", "1"}},
    {"pricing rules", nothing, "UPDATE Constants SET Val = '40' WHERE Var = 'MarkupPct';",
     [](Context &) { PricingRules::writeStoredRules({"BCM", "40", "False", " 1", "None"}); },
     "SELECT Var || '=' || Val FROM Constants WHERE Var IN ('MarkupOpt', 'MarkupPct', 'ApplyZero', 'RoundTo', "
     "'MinPrice') ORDER BY Var",
     QStringList{"ApplyZero=False", "MarkupOpt=BCM", "MarkupPct=40", "MinPrice=None", "RoundTo= 1"}},
    {"liquor cabinet", nothing,
     "UPDATE Ingredients SET Selected = (ID IN (34, 74)); UPDATE Drinks SET LiqCab = (Name = 'Gin and Tonic');",
     ginAndTonicOnHand, "SELECT Name FROM Drinks WHERE LiqCab = 1", QStringList{"Gin and Tonic"}},
    {"picture update", unlinkAmericano, "UPDATE Drinks SET ImageFilePath = '000001' WHERE ID = 1;", pictureUpdate,
     "SELECT ID || ':' || IFNULL(ImageFilePath, '') FROM Drinks WHERE ID IN (1, 900) ORDER BY ID",
     QStringList{"1:000001"}},
};

// The rows the program's own connection has changed since it opened.
qint64 programChanges() { return sqlite3_total_changes64(Database::sqliteHandle()); }

} // namespace

class tst_committedmeanwhile : public QObject {
    Q_OBJECT
    TestEnv env;

    // Runs the case's change while the other program commits its own: the
    // change met the other program's lock, waited, and landed with no
    // message. Returns the rows the program changed, -1 on failure.
    qint64 runMeanwhile(const Case &c)
    {
        Context context{env, nullptr};
        c.setup(context);
        if (QTest::currentTestFailed())
            return -1;
        zp::Dialogs::clear();
        OtherWriter other(OtherWriter::SecondAfterProgramWrites, c.theirs, OtherWriter::Keep);
        other.hold();
        const qint64 before = programChanges();
        c.change(context);
        const qint64 written = programChanges() - before;
        other.letGo();
        if (QTest::currentTestFailed())
            return -1;
        [&] {
            QVERIFY(other.heldAndLetGo());
            QVERIFY2(other.metTheProgram(), "the change did not begin to write while the other program held its lock");
            QCOMPARE(messages(), QStringList());
            QCOMPARE(autocommit(), 1);
            QCOMPARE(column(c.result), c.expected);
        }();
        return QTest::currentTestFailed() ? -1 : written;
    }

    template <std::size_t N> static void addRows(const Case (&cases)[N])
    {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < N; ++i)
            QTest::newRow(cases[i].name) << static_cast<int>(i);
    }

private slots:
    void initTestCase() { zestora::registerDialogs(); }
    void init() { startFromShippedFiles(env); }
    void cleanup() { Database::close(); }

    void whatTheOtherProgramAddedIsTakenIn_data() { addRows(kJoined); }
    void whatTheOtherProgramAddedIsTakenIn()
    {
        QFETCH(int, index);
        runMeanwhile(kJoined[index]);
    }

    void aChangeMadeAlreadyLeavesNothingToWrite_data() { addRows(kMadeAlready); }
    void aChangeMadeAlreadyLeavesNothingToWrite()
    {
        QFETCH(int, index);
        const qint64 written = runMeanwhile(kMadeAlready[index]);
        if (written >= 0)
            QCOMPARE(written, 0);
    }
};

QTEST_MAIN(tst_committedmeanwhile)
#include "tst_committedmeanwhile.moc"
