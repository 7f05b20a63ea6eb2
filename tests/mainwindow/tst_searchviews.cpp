// Every view of the main window while a search is active: the real search
// dialog fills the search result through the Search menu's command, then
// each view, alphabet set, selector item and marked option lists exactly
// the drinks that the search's own condition and the view's condition,
// written here as SQL on Drinks, give together.
#include "GuiTestHelpers.h"
#include "MainWindowFixture.h"
#include "TestEnv.h"

#include "CLocalConfig.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "SearchDialogs.h"
#include "frmSearch.h"
#include "modZestora.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The shipped drinks plus a few: names before "A", in lower case and from
// "Z" on; marked and makeable drinks; a drink that sits in a category twice
// (a new one and a shipped one) and one that uses an ingredient on two
// lines.
const char *const kMoreRows[] = {
    "UPDATE Drinks SET Marked = 1 WHERE ID IN (1, 32, 33, 37, 57)",
    "UPDATE Drinks SET LiqCab = 1 WHERE ID IN (4, 30, 31, 39, 57)",
    "INSERT INTO Drinks (ID, Name, GlassType, Marked, LiqCab) VALUES "
    "(101, '1 Bar Spoon Sour', 3, 1, 1), (102, 'zany Zest', 1, 0, 1), "
    "(103, 'apple Sour', 2, 1, 0), (104, 'Mango Sour', 16, 0, 1), (105, 'Yellow Bird', 1, 0, 0), "
    "(106, '7 Up Fizz', 3, 1, 1), (107, 'Zoot Suit', 16, 0, 0)",
    "INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (101, 2), (103, 2), (103, 2), (104, 2), (55, 2)",
    "INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, measure) VALUES "
    "(103, 34, 1, '1 oz', 1), (103, 34, 2, '1 oz', 1), (104, 53, 1, '1 oz', 1)",
};

struct Row {
    qint32 id;
    QString name;
};

QList<Row> expectedRows(const QString &where)
{
    QList<Row> out;
    QSqlQuery q = sqlQuery(u"SELECT ID, Name FROM Drinks WHERE "_s + where + u" ORDER BY Name"_s);
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

QList<qint32> sortedIds(const QList<Row> &rows)
{
    QList<qint32> ids;
    for (const Row &r : rows)
        ids << r.id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList namesOf(const QList<Row> &rows)
{
    QStringList names;
    for (const Row &r : rows)
        names << r.name;
    return names;
}

} // namespace

class tst_searchviews : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;

    // The search as the user runs it: the Search menu's command opens the
    // real search dialog, which is answered and searches.
    void search(int command, const QString &text, bool matchFirst, int itemId)
    {
        bool answered = false;
        bool firstLettersTaken = false;
        whenShown<frmSearch>([&](frmSearch *dlg) {
            answered = true;
            if (command <= 303) {
                QTest::keyClicks(child<QLineEdit>(dlg, "SearchText"), text);
                if (matchFirst) {
                    // On the button's circle: the rest of its width is no button.
                    auto *first = child<QRadioButton>(dlg, "optMatchFirst");
                    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(6, first->height() / 2));
                    firstLettersTaken = first->isChecked();
                }
            } else {
                auto *cmb = child<QComboBox>(dlg, "cmbSearch");
                cmb->setCurrentIndex(cmb->findData(itemId));
            }
            QTest::mouseClick(child<QPushButton>(dlg, "OK"), Qt::LeftButton);
        });
        w->DoCommand(static_cast<qint16>(command));
        QVERIFY(answered);
        QCOMPARE(firstLettersTaken, matchFirst);
        QVERIFY(w->searchActive());
    }

private slots:
    void initTestCase()
    {
        env.clearSettings();
        env.openShipped();
        for (const char *sql : kMoreRows)
            sqlExec(QString::fromLatin1(sql));
        DialogRegistry::clear();
        registerSearchDialogs();
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(!w->searchActive());
    }
    void cleanupTestCase() { w.reset(); }

    void viewsListTheSearchResult_data()
    {
        QTest::addColumn<int>("searchCommand");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<bool>("matchFirst");
        QTest::addColumn<int>("searchItem");
        QTest::addColumn<QString>("searchWhere"); // what the search finds
        QTest::addColumn<int>("viewCommand");
        QTest::addColumn<int>("choice");          // alphabet set or selector item
        QTest::addColumn<bool>("unmarked");
        QTest::addColumn<QString>("viewWhere");   // what the view shows of all drinks

        const QString nameA = u"Name LIKE '%a%'"_s;        // by name, "a" anywhere
        const QString nameM = u"Name LIKE 'm%'"_s;         // by name, first letters "m"
        const QString sours = u"ID IN (SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 2)"_s;
        const QString oldFashioned = u"GlassType = 2"_s;

        // By Name: the alphabet sets.
        QTest::newRow("N 0-9, name a") << 301 << u"a"_s << false << 0 << nameA << 201 << 0 << false << u"Name < 'A'"_s;
        QTest::newRow("N A, sours") << 305 << QString() << false << 2 << sours << 201 << 1 << false << u"Name >= 'A' AND Name < 'B'"_s;
        QTest::newRow("N M, name a") << 301 << u"a"_s << false << 0 << nameA << 201 << 13 << false << u"Name >= 'M' AND Name < 'N'"_s;
        QTest::newRow("N S, sours") << 305 << QString() << false << 2 << sours << 201 << 19 << false << u"Name >= 'S' AND Name < 'T'"_s;
        QTest::newRow("N Y, name a (none)") << 301 << u"a"_s << false << 0 << nameA << 201 << 25 << false << u"Name >= 'Y' AND Name < 'Z'"_s;
        QTest::newRow("N Z, name a") << 301 << u"a"_s << false << 0 << nameA << 201 << 26 << false << u"Name >= 'Z'"_s;
        // By Liquor, a drink with the ingredient on two lines.
        QTest::newRow("P gin, sours") << 305 << QString() << false << 2 << sours << 202 << 34 << false
                                      << u"ID IN (SELECT DrinkID FROM DrinkRel WHERE IngID = 34)"_s;
        // By Glass.
        QTest::newRow("G old fashioned, name a") << 301 << u"a"_s << false << 0 << nameA << 203 << 2 << false << u"GlassType = 2"_s;
        QTest::newRow("G sour, sours") << 305 << QString() << false << 2 << sours << 203 << 16 << false << u"GlassType = 16"_s;
        QTest::newRow("G cocktail, first m") << 301 << u"m"_s << true << 0 << nameM << 203 << 1 << false << u"GlassType = 1"_s;
        // By Category, the category a drink is in twice.
        QTest::newRow("C sours, name a") << 301 << u"a"_s << false << 0 << nameA << 204 << 2 << false
                                         << u"ID IN (SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 2)"_s;
        QTest::newRow("C sours, glass old fashioned") << 304 << QString() << false << 2 << oldFashioned << 204 << 2 << false
                                                      << u"ID IN (SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 2)"_s;
        QTest::newRow("C martinis, first m") << 301 << u"m"_s << true << 0 << nameM << 204 << 7 << false
                                             << u"ID IN (SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 7)"_s;
        // Marked, both options.
        QTest::newRow("M 0-9 marked, name a") << 301 << u"a"_s << false << 0 << nameA << 205 << 0 << false << u"Name < 'A' AND Marked = 1"_s;
        QTest::newRow("M A unmarked, sours") << 305 << QString() << false << 2 << sours << 205 << 1 << true
                                              << u"Name >= 'A' AND Name < 'B' AND Marked = 0"_s;
        QTest::newRow("M M marked, name a") << 301 << u"a"_s << false << 0 << nameA << 205 << 13 << false
                                             << u"Name >= 'M' AND Name < 'N' AND Marked = 1"_s;
        QTest::newRow("M M unmarked, name a") << 301 << u"a"_s << false << 0 << nameA << 205 << 13 << true
                                               << u"Name >= 'M' AND Name < 'N' AND Marked = 0"_s;
        QTest::newRow("M Z unmarked, name a") << 301 << u"a"_s << false << 0 << nameA << 205 << 26 << true << u"Name >= 'Z' AND Marked = 0"_s;
        // Liquor Cabinet.
        QTest::newRow("L M, sours") << 305 << QString() << false << 2 << sours << 206 << 13 << false
                                      << u"Name >= 'M' AND Name < 'N' AND LiqCab = 1"_s;
        QTest::newRow("L Z, name a") << 301 << u"a"_s << false << 0 << nameA << 206 << 26 << false << u"Name >= 'Z' AND LiqCab = 1"_s;
        QTest::newRow("L 0-9, sours") << 305 << QString() << false << 2 << sours << 206 << 0 << false << u"Name < 'A' AND LiqCab = 1"_s;
        // All.
        QTest::newRow("A, sours") << 305 << QString() << false << 2 << sours << 207 << 0 << false << u"1"_s;
    }
    void viewsListTheSearchResult()
    {
        QFETCH(int, searchCommand);
        QFETCH(QString, searchText);
        QFETCH(bool, matchFirst);
        QFETCH(int, searchItem);
        QFETCH(QString, searchWhere);
        QFETCH(int, viewCommand);
        QFETCH(int, choice);
        QFETCH(bool, unmarked);
        QFETCH(QString, viewWhere);

        // The case shows something only when the search narrows the view.
        const QList<Row> expected = expectedRows(u"("_s + searchWhere + u") AND ("_s + viewWhere + u")"_s);
        QVERIFY(sortedIds(expected) != sortedIds(expectedRows(viewWhere)));

        search(searchCommand, searchText, matchFirst, searchItem);
        // The search found its drinks, each once.
        QCOMPARE(column("SELECT ID FROM SearchResults ORDER BY ID"),
                 column(u"SELECT ID FROM Drinks WHERE "_s + searchWhere + u" ORDER BY ID"_s));

        w->DoCommand(static_cast<qint16>(viewCommand));
        QCOMPARE(modZestora::gView, viewCommand - 201);
        if (viewCommand >= 202 && viewCommand <= 204) {
            auto *cmb = child<QComboBox>(w.get(), "cmbSelect");
            const int index = cmb->findData(choice);
            QVERIFY(index >= 0);
            cmb->setCurrentIndex(index);
        } else if (viewCommand != 207) {
            if (choice != 0)
                QTest::mouseClick(arrayItem(w.get(), "pnlListSet", choice), Qt::LeftButton);
            QCOMPARE(w->listSet(), choice);
            if (unmarked)
            {
                auto *option = child<QRadioButton>(w.get(), "ssoptUnmarked");
                QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
                QVERIFY(option->isChecked());
            }
        }
        QVERIFY(w->searchActive());

        QList<Row> listed;
        const DrinkListModel *list = w->listModel();
        for (int r = 0; r < list->Rows(); ++r)
            listed.append({list->drinkId(r), list->drinkName(r)});
        QCOMPARE(sortedIds(listed), sortedIds(expected));
        QCOMPARE(namesOf(listed), namesOf(expected));
        // The page follows the first drink listed.
        if (!expected.isEmpty())
            QCOMPARE(w->shownDrinkID(), expected.first().id);
    }

    // Clearing the search lists the view's drinks from all drinks again.
    void clearingTheSearchListsAllDrinksOfTheView()
    {
        search(301, u"m"_s, true, 0);
        w->DoCommand(204);
        auto *cmb = child<QComboBox>(w.get(), "cmbSelect");
        cmb->setCurrentIndex(cmb->findData(2));
        QCOMPARE(listedNames(), column("SELECT Name FROM Drinks WHERE Name LIKE 'm%' AND ID IN "
                                       "(SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 2) ORDER BY Name"));
        w->DoCommand(308);
        QVERIFY(!w->searchActive());
        QCOMPARE(listedNames(), column("SELECT Name FROM Drinks WHERE ID IN "
                                       "(SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 2) ORDER BY Name"));
    }
};

QTEST_MAIN(tst_searchviews)
#include "tst_searchviews.moc"
