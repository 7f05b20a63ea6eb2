// The advanced search dialog: its condition rows, the searches they run
// (with and without ingredient conditions), and saved searches.
#include "SearchFixture.h"

#include "Dialogs.h"
#include "OtherWriter.h"
#include "SavedSearches.h"
#include "SearchQueries.h"
#include "frmAdvSearch.h"
#include "ui_frmAdvSearch.h"

#include <QTest>

using zp::Dialogs;

namespace {
// One row as a test writes it: "And"/"Or" (ignored on row 1), field,
// comparison, value (typed text or the list item's text).
struct Row {
    // conj is read only for rows after the first, where it sets the link combo of the row before;
    // value is picked from the list when the row shows one and typed otherwise, so for list fields
    // it must equal an item's text exactly.
    QString conj, field, comp, value;
};
using Rows = QList<Row>;

// Returns the combo's item texts in list order, or an empty list for an empty combo, which is how
// the tests describe a row that takes a typed value.
QStringList items(const QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
} // namespace
// Registers Row with Qt's meta-type system so that Rows, a list of Row, can be a QTest data column
// and be read back with QFETCH.
Q_DECLARE_METATYPE(Row)

class tst_advsearch : public QObject {
    Q_OBJECT
    TestEnv env;
    // Each open() replaces the dialog and destroys the one before; cleanup resets it so no dialog
    // outlives the database of its test.
    std::unique_ptr<frmAdvSearch> dlg;

    void open()
    {
        dlg = std::make_unique<frmAdvSearch>();
        // The dialog is shown and made active before any test drives it; the tests read isVisible
        // on its widgets, which stays false until the window is shown.
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }

    // Fills row n as the user would: pick the field, the comparison and the
    // value, and the conjunction of the row before.
    void setRow(int n, const Row &r)
    {
        // The link for row n sits on the combo between rows n-1 and n, so it is set here; changing
        // row n's field later resets only the link after row n, not this one.
        if (n > 1)
            dlg->cmbOp(n - 1)->setCurrentIndex(dlg->cmbOp(n - 1)->findText(r.conj));
        // A row opens only once the row before has a field, so a Rows list with a gap fails here
        // with the row number instead of a quiet findText mismatch.
        QVERIFY2(dlg->cmbField(n)->isEnabled(), qPrintable(QString("row %1 is not open").arg(n)));
        dlg->cmbField(n)->setCurrentIndex(dlg->cmbField(n)->findText(r.field));
        // The comparison list depends on the field just chosen; if that field does not offer the
        // comparison, findText gives -1 and the check below fails showing both texts.
        dlg->cmbComp(n)->setCurrentIndex(dlg->cmbComp(n)->findText(r.comp));
        QCOMPARE(dlg->cmbComp(n)->currentText(), r.comp);
        // List fields such as Glassware, Category and Marked show the value combo; text and number
        // fields show the text box instead.
        if (dlg->cmbVal(n)->isVisible()) {
            dlg->cmbVal(n)->setCurrentIndex(dlg->cmbVal(n)->findText(r.value));
            QCOMPARE(dlg->cmbVal(n)->currentText(), r.value);
        } else if (r.value.toLatin1() == r.value.toUtf8()) {
            QTest::keyClicks(dlg->txtVal(n), r.value);
        } else {
            dlg->txtVal(n)->setText(r.value); // test keys are ASCII only
        }
    }
    // Rows are filled from the first in order, because each row opens only after the one before
    // has its field.
    void setRows(const Rows &rows)
    {
        for (int n = 1; n <= rows.size(); ++n)
            setRow(n, rows[n - 1]);
    }
    // The tests read SearchResults and the recorded messages as soon as this returns, so the
    // search has run to its end by then.
    void clickSearch() { QTest::mouseClick(dlg->ui()->cmdOK, Qt::LeftButton); }
    bool beeped() const
    {
        // Looks only at the messages recorded since the last Dialogs::clear, which init calls, so
        // a beep from an earlier test never counts.
        return std::any_of(Dialogs::shown().cbegin(), Dialogs::shown().cend(),
                           [](const zp::ShownMessage &m) { return m.kind == zp::ShownMessage::Beep; });
    }

private slots:
    void init()
    {
        // Every test starts from the small bar, whose SearchResults holds only ID 99: a result of
        // {99} after a search means the earlier result was kept and nothing was written.
        env.openWith(QString::fromUtf8(fixture::kBar));
        Dialogs::clear();
        open();
    }
    // Destroys the dialog after each test, before the next init opens a new database.
    void cleanup() { dlg.reset(); }

    // ---- the rows

    void freshDialog()
    {
        QCOMPARE(dlg->windowTitle(), QString("Advanced Search"));
        QCOMPARE(items(dlg->cmbField(1)), SearchQueries::FieldNames());
        // Row 5 offers the same fields as row 1, checked here by their count only.
        QCOMPARE(items(dlg->cmbField(5)).size(), 12);
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(dlg->cmbField(n)->currentIndex(), -1);
            QCOMPARE(dlg->cmbField(n)->isEnabled(), n == 1);
            QVERIFY(!dlg->cmbComp(n)->isEnabled());
            QVERIFY(dlg->txtVal(n)->isVisible());
        }
        // The small bar has no saved search, so only the placeholder is listed.
        QCOMPARE(items(dlg->ui()->cmbSavedSearch), QStringList{"<<Unsaved Search>>"});
        // No search has run yet, so the dialog reports a cancel.
        QVERIFY(dlg->WasCanceled());
    }

    void rowSetUpByField_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("comparisons");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("values"); // empty: a typed value
        const QString c = "Contains the word(s)";
        // Text fields open on "Contains the word(s)", the last comparison; Price opens on "Is
        // Equal To". List values come in alphabetical order ignoring letter case, so "cocktail
        // glass" comes before "Highball".
        QTest::newRow("name row 1") << 1 << "Name" << QStringList{"Is Equal To", "Starts With", "Ends With", c} << c << QStringList();
        QTest::newRow("ingredient row 3") << 3 << "Ingredient" << QStringList{"Is Equal To", "Is Greater Than", "Is Less Than", c} << c << QStringList();
        QTest::newRow("recipe") << 2 << "Recipe" << QStringList{"Is Equal To", c} << c << QStringList();
        QTest::newRow("price") << 4 << "Price" << QStringList{"Is Equal To", "Is Greater Than", "Is Less Than"} << "Is Equal To" << QStringList();
        QTest::newRow("glassware") << 1 << "Glassware" << QStringList{"Is Equal To"} << "Is Equal To"
                                   << QStringList{"cocktail glass", "Highball", "Old Fashioned"};
        QTest::newRow("category") << 5 << "Category" << QStringList{"Is Equal To"} << "Is Equal To"
                                  << QStringList{"Classics", "highballs", "Sours", "Unknown / Other"};
        QTest::newRow("marked") << 2 << "Marked" << QStringList{"Is Equal To"} << "Is Equal To" << QStringList{"Marked", "Unmarked"};
    }
    void rowSetUpByField()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QStringList, comparisons);
        QFETCH(QString, selected);
        QFETCH(QStringList, values);
        // The rows before the one under test get a Name field so that the row under test is open.
        for (int n = 1; n < row; ++n)
            setRow(n, {"And", "Name", "Is Equal To", "x"});
        dlg->cmbField(row)->setCurrentIndex(dlg->cmbField(row)->findText(field));
        QCOMPARE(items(dlg->cmbComp(row)), comparisons);
        QCOMPARE(dlg->cmbComp(row)->currentText(), selected);
        QCOMPARE(dlg->cmbVal(row)->isVisible(), !values.isEmpty());
        QCOMPARE(dlg->txtVal(row)->isVisible(), values.isEmpty());
        QCOMPARE(items(dlg->cmbVal(row)), values);
        // A list row selects its first item at once; a typed row has no item to select.
        QCOMPARE(dlg->cmbVal(row)->currentIndex(), values.isEmpty() ? -1 : 0);
        // Choosing a field enables the link after the row, set to And, and the next row's field,
        // but not the row after that.
        if (row < 5) {
            QVERIFY(dlg->cmbOp(row)->isEnabled());
            QCOMPARE(dlg->cmbOp(row)->currentText(), QString("And"));
            QVERIFY(dlg->cmbField(row + 1)->isEnabled());
            if (row < 4)
                QVERIFY(!dlg->cmbField(row + 2)->isEnabled());
        }
        // The value list items carry the table's key as data, not only their text.
        if (field == "Glassware")
            QCOMPARE(dlg->cmbVal(row)->currentData().toInt(), 2); // cocktail glass
    }

    void changingAFieldResetsTheRow()
    {
        // Row 2's link is set to Or through row 1's link combo.
        setRows({{"", "Name", "Is Equal To", "x"}, {"Or", "Glassware", "Is Equal To", "Highball"}});
        QCOMPARE(dlg->cmbOp(1)->currentText(), QString("Or"));
        // Switching row 2 from a list field to a text field empties its list, shows an empty text
        // box and puts the link after row 2 back to And, while the link before it, on row 1, stays
        // Or.
        dlg->cmbField(2)->setCurrentIndex(dlg->cmbField(2)->findText("Recipe"));
        QCOMPARE(dlg->cmbVal(2)->count(), 0);
        QVERIFY(!dlg->cmbVal(2)->isVisible());
        QVERIFY(dlg->txtVal(2)->isVisible());
        QCOMPARE(dlg->txtVal(2)->text(), QString());
        QCOMPARE(dlg->cmbOp(2)->currentText(), QString("And"));
        QCOMPARE(dlg->cmbOp(1)->currentText(), QString("Or"));
    }

    void clearEmptiesEveryRow()
    {
        setRows({{"", "Name", "Is Equal To", "x"}, {"And", "Marked", "Is Equal To", "Unmarked"}});
        // Clear also puts the saved-search combo back on the placeholder.
        QTest::mouseClick(dlg->ui()->cmdClear, Qt::LeftButton);
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(dlg->cmbField(n)->currentIndex(), -1);
            QCOMPARE(dlg->cmbField(n)->isEnabled(), n == 1);
            QVERIFY(!dlg->cmbComp(n)->isEnabled());
            QVERIFY(!dlg->cmbVal(n)->isVisible());
            QVERIFY(dlg->txtVal(n)->isVisible());
            QCOMPARE(dlg->txtVal(n)->text(), QString());
        }
        QCOMPARE(dlg->ui()->cmbSavedSearch->currentIndex(), 0);
    }

    // ---- searching

    void searches_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<int>>("expected"); // {-1}: a beep, the earlier result stays
        const QString c = "Contains the word(s)";
        const QString eq = "Is Equal To";
        // Without ingredient conditions.
        QTest::newRow("name contains") << Rows{{"", "Name", c, "sour"}} << QList<int>{2, 3, 10};
        QTest::newRow("name equal ignores case") << Rows{{"", "Name", eq, "gimlet"}} << QList<int>{5};
        // The double quotes in the value are matched as plain characters.
        QTest::newRow("name with a double quote") << Rows{{"", "Name", eq, "The \"Quoted\" Fizz"}} << QList<int>{6};
        // Empty Glass has price 0, so it joins the three sours; Vodka Tonic at 5 is not less than
        // 5.
        QTest::newRow("name or price") << Rows{{"", "Name", c, "sour"}, {"Or", "Price", "Is Less Than", "5"}}
                                       << QList<int>{2, 3, 9, 10};
        // Gimlet is marked too but sits in a cocktail glass, so only Gin and Tonic has both.
        QTest::newRow("glass and marked") << Rows{{"", "Glassware", eq, "Highball"}, {"And", "Marked", eq, "Marked"}}
                                          << QList<int>{1};
        // Gimlet is the marked one of the two cocktail-glass drinks, leaving The "Quoted" Fizz.
        QTest::newRow("unmarked") << Rows{{"", "Marked", eq, "Unmarked"}, {"And", "Glassware", eq, "cocktail glass"}}
                                  << QList<int>{6};
        // Categories come from DrinkTypeRel: Boston Sour, Tonic Sour and The "Quoted" Fizz are
        // Sours.
        QTest::newRow("category") << Rows{{"", "Category", eq, "Sours"}} << QList<int>{2, 3, 6};
        // Greater is strict: The "Quoted" Fizz costs exactly 2 and is left out, while Boston Sour
        // at 2.5 and Double Gin at 3 are found.
        QTest::newRow("cost greater") << Rows{{"", "Cost", "Is Greater Than", "2"}} << QList<int>{2, 8};
        QTest::newRow("rating") << Rows{{"", "Rating", eq, "Excellent"}} << QList<int>{2, 5};
        // Stir (Build 2) gives drinks 1, 3, 4, 7 and 8, the lime wheel (Garnish 1) gives 1, 4, 5
        // and 7; And keeps 1, 4 and 7.
        QTest::newRow("build and garnish") << Rows{{"", "Build", eq, "Stir"}, {"And", "Garnish", eq, "Lime Wheel"}}
                                           << QList<int>{1, 4, 7};
        // Only the recipes of drinks 1 and 6 contain "top", written in lower case there.
        QTest::newRow("recipe ignores case") << Rows{{"", "Recipe", c, "TOP"}} << QList<int>{1, 6};
        QTest::newRow("comment equal") << Rows{{"", "Comment", eq, "tart"}} << QList<int>{5};
        // Tonic Sour and The "Quoted" Fizz start with a t; " Gin Rickey" starts with a blank.
        QTest::newRow("name starts with") << Rows{{"", "Name", "Starts With", "t"}} << QList<int>{3, 6};
        // Only the drink name counts: Sloe Gin is an ingredient, not a name, so only Double Gin is
        // found.
        QTest::newRow("name ends with") << Rows{{"", "Name", "Ends With", "gin"}} << QList<int>{8};
        // And binds before Or: (gin And Highball) gives 1 and 4, and Or "tonic sour" adds 3.
        // Grouping the Or first would give only 1 and 4, since Double Gin is not in a Highball.
        QTest::newRow("And before Or")
            << Rows{{"", "Name", c, "gin"}, {"And", "Glassware", eq, "Highball"}, {"Or", "Name", c, "tonic sour"}}
            << QList<int>{1, 3, 4};
        // A search without ingredient rows that finds nothing still writes an empty result and
        // closes; an ingredient search that finds nothing beeps instead.
        QTest::newRow("plain form finds nothing") << Rows{{"", "Name", c, "zzz"}} << QList<int>{};
        // With ingredient conditions.
        QTest::newRow("ingredient contains") << Rows{{"", "Ingredient", c, "lime"}} << QList<int>{1, 4, 5, 10};
        // Is Equal To on an ingredient counts letter case, so "gin" matches no line and the search
        // beeps.
        QTest::newRow("ingredient equal is exact") << Rows{{"", "Ingredient", eq, "gin"}} << QList<int>{-1};
        // Drinks with a line that is exactly Gin; Sloe Sour has only Sloe Gin and is left out.
        QTest::newRow("ingredient equal") << Rows{{"", "Ingredient", eq, "Gin"}} << QList<int>{1, 4, 5, 6, 8};
        // Sloe Sour counts through its Sloe Gin line; each of the four also has Lime Juice.
        QTest::newRow("two ingredients") << Rows{{"", "Ingredient", c, "gin"}, {"And", "Ingredient", c, "lime"}}
                                         << QList<int>{1, 4, 5, 10};
        // Two lines must match: one Gin line is not enough, Gin twice is.
        QTest::newRow("count of matching lines")
            << Rows{{"", "Ingredient", c, "gin"}, {"And", "Ingredient", eq, "Gin"}} << QList<int>{6, 8};
        // Sloe Sour has two juices and Sloe Gin, but nothing starts with gin.
        QTest::newRow("starts with is kept")
            << Rows{{"", "Ingredient", "Starts With", "gin"}, {"And", "Ingredient", c, "juice"}}
            << QList<int>{1, 4, 5, 6};
        // The ? stands for one character, so "g?n" finds every drink with a Gin or Sloe Gin line.
        QTest::newRow("wildcard in an ingredient") << Rows{{"", "Ingredient", c, "g?n"}} << QList<int>{1, 4, 5, 6, 8, 10};
        // Or between ingredient rows: drink 7 has vodka, drink 2 has bourbon.
        QTest::newRow("ingredients joined by Or")
            << Rows{{"", "Ingredient", c, "vodka"}, {"Or", "Ingredient", c, "bourbon"}} << QList<int>{2, 7};
        // Names with "tonic" are 1, 3 and 7, and only Vodka Tonic has a vodka line.
        QTest::newRow("name and ingredient") << Rows{{"", "Name", c, "tonic"}, {"And", "Ingredient", c, "vodka"}}
                                             << QList<int>{7};
        // The Ingredient row holds whatever links the other rows: bourbon Or
        // a glass is bourbon And (true Or the glass).
        QTest::newRow("ingredient or a plain row")
            << Rows{{"", "Ingredient", c, "bourbon"}, {"Or", "Glassware", eq, "cocktail glass"}} << QList<int>{2};
        // lime And (under 6 Or Old Fashioned): Boston Sour and Double Gin
        // are Old Fashioned but have no lime.
        QTest::newRow("ingredient, And before Or among the other rows")
            << Rows{{"", "Ingredient", c, "lime"}, {"And", "Price", "Is Less Than", "6"}, {"Or", "Glassware", eq, "Old Fashioned"}}
            << QList<int>{4, 10};
        // The Or before the Ingredient row acts as And here: the marked drinks, 1 and 5, have no
        // lemon line, so nothing is found and it beeps.
        QTest::newRow("plain row or ingredient")
            << Rows{{"", "Marked", eq, "Marked"}, {"Or", "Ingredient", c, "lemon"}} << QList<int>{-1};
        // The Highball drinks are 1, 3, 4 and 7; only Tonic Sour also has a lemon line.
        QTest::newRow("plain row or ingredient, some found")
            << Rows{{"", "Glassware", eq, "Highball"}, {"Or", "Ingredient", c, "lemon"}} << QList<int>{3};
        // Or between Ingredient rows gives alternatives; the other rows
        // still hold for each.
        QTest::newRow("ingredient alternatives and a plain row")
            << Rows{{"", "Ingredient", c, "vodka"}, {"Or", "Ingredient", c, "sloe"}, {"And", "Price", "Is Greater Than", "5.5"}}
            << QList<int>{6, 10};
        // An ingredient search that finds nothing beeps and keeps the earlier result.
        QTest::newRow("ingredient form finds nothing") << Rows{{"", "Ingredient", c, "rum"}} << QList<int>{-1};
    }
    void searches()
    {
        QFETCH(Rows, rows);
        QFETCH(QList<int>, expected);
        setRows(rows);
        clickSearch();
        // A beep leaves the dialog open, still reporting a cancel, and SearchResults as it was.
        if (expected == QList<int>{-1}) {
            QVERIFY(beeped());
            QVERIFY(dlg->isVisible());
            QVERIFY(dlg->WasCanceled());
            QCOMPARE(fixture::resultIds(), QList<int>{99});
            return;
        }
        // A search that finds drinks shows no message, hides the dialog and no longer reports a
        // cancel.
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY(!beeped());
        QVERIFY(!dlg->isVisible());
        QVERIFY(!dlg->WasCanceled());
        QCOMPARE(fixture::resultIds(), expected);
    }

    void textRowsIgnoreTheCaseOfEveryLetter_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<int>>("expected"); // {-1}: a beep
        const QString c = "Contains the word(s)";
        const QString eq = "Is Equal To";
        // Letter case is ignored for accented letters too: È, Û and É match è, û and é in the
        // stored name.
        QTest::newRow("name equal") << Rows{{"", "Name", eq, QString::fromUtf8("CRÈME BRÛLÉE MARTINI")}} << QList<int>{11};
        QTest::newRow("name starts with") << Rows{{"", "Name", "Starts With", QString::fromUtf8("crÈme")}} << QList<int>{11};
        QTest::newRow("comment equal") << Rows{{"", "Comment", eq, QString::fromUtf8("TRÈS BON")}} << QList<int>{11};
        QTest::newRow("recipe contains") << Rows{{"", "Recipe", c, QString::fromUtf8("crème de cacao")}} << QList<int>{11};
        QTest::newRow("ingredient contains") << Rows{{"", "Ingredient", c, QString::fromUtf8("CURAÇAO")}} << QList<int>{11};
        // Is Equal To on an ingredient counts letter case here as well, so the upper-case name
        // finds nothing.
        QTest::newRow("ingredient equal stays exact")
            << Rows{{"", "Ingredient", eq, QString::fromUtf8("ORANGE CURAÇAO")}} << QList<int>{-1};
        QTest::newRow("ingredient equal") << Rows{{"", "Ingredient", eq, QString::fromUtf8("Orange Curaçao")}} << QList<int>{11};
    }
    void textRowsIgnoreTheCaseOfEveryLetter()
    {
        QFETCH(Rows, rows);
        QFETCH(QList<int>, expected);
        fixture::addAccentedDrink();
        setRows(rows);
        clickSearch();
        if (expected == QList<int>{-1}) {
            QVERIFY(beeped());
            QCOMPARE(fixture::resultIds(), QList<int>{99});
            return;
        }
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(fixture::resultIds(), expected);
    }

    void ingredientRowsHoldWhateverLinksTheOthers()
    {
        // The shipped bar with two drinks with lime marked (one of them at
        // 10 or more) and two without lime marked.
        env.openShipped();
        // Margarita and Daiquiri have lime, Americano and Grasshopper do not; marking them tells
        // the Marked row apart from the lime row.
        sqlExec("UPDATE Drinks SET Marked = 1 WHERE Name IN ('Margarita', 'Daiquiri', 'Americano', 'Grasshopper')");
        // Emptied so that the result compared below holds only what this search wrote.
        sqlExec("DELETE FROM SearchResults");
        // A new dialog is made on the shipped bar, after the changes above.
        open();
        setRows({{"", "Ingredient", "Contains the word(s)", "lime"},
                 {"And", "Price", "Is Less Than", "10"},
                 {"Or", "Marked", "Is Equal To", "Marked"}});
        clickSearch();
        QVERIFY(!dlg->isVisible());
        QList<int> expected;
        // The expected set comes from the test's own SQL: lime And (under 10 Or marked), with lime
        // looked for in lower case.
        for (const QString &id : column("SELECT D.ID FROM Drinks D WHERE EXISTS (SELECT 1 FROM DrinkRel R, Ingredients I "
                                        "WHERE R.DrinkID = D.ID AND I.ID = R.IngID AND lower(I.Ingredient) LIKE '%lime%') "
                                        "AND (D.Price < 10 OR D.Marked = 1) ORDER BY D.ID"))
            expected << id.toInt();
        QCOMPARE(fixture::resultIds(), expected);
        // Margarita is found only through the Marked row and Americano is kept out only by the
        // lime row, so the lime row holds for both sides of the Or.
        const QStringList found = column("SELECT Name FROM SearchResults");
        QVERIFY(found.contains("Margarita")); // lime, 11.50, marked
        QVERIFY(found.contains("Daiquiri"));
        QVERIFY(found.contains("Mojito")); // lime, 6.50, not marked
        QVERIFY(!found.contains("Americano")); // marked, no lime
        QVERIFY(!found.contains("Grasshopper"));
        QVERIFY(!found.contains("Pisco Sour")); // lime, 13.00, not marked
    }

    // An Ingredient row's order holds for an ingredient only when it holds
    // both with letter case counting and with it ignored: in the shipped
    // bar every name starts with a capital, so letter case alone would put
    // every ingredient below "gin". Checked against SQL of its own.
    void ingredientOrderHoldsWithCaseAndWithout_data()
    {
        QTest::addColumn<QString>("comparison");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("count"); // -1: a beep
        // Counted by hand: the drinks with an ingredient from Absinthe to
        // Falernum (A to F); every shipped drink is unmarked.
        QTest::newRow("below gin") << "Is Less Than" << "gin" << "<" << 43;
        // Upper case gives the same 43: the same A-to-F names are below the value both with letter
        // case counting and without.
        QTest::newRow("below GIN") << "Is Less Than" << "GIN" << "<" << 43;
        // Ginger Ale and Beer, and Grapefruit Juice to Worcestershire Sauce.
        QTest::newRow("above Gin") << "Is Greater Than" << "Gin" << ">" << 55;
        // No ingredient holds both orders against "gin", so the row matches nothing and, as with
        // other empty ingredient searches, it beeps with the dialog left open.
        QTest::newRow("above gin") << "Is Greater Than" << "gin" << ">" << -1;
    }
    void ingredientOrderHoldsWithCaseAndWithout()
    {
        QFETCH(QString, comparison);
        QFETCH(QString, value);
        QFETCH(QString, op);
        QFETCH(int, count);
        env.openShipped();
        sqlExec("DELETE FROM SearchResults");
        open();
        // The Unmarked row, true for every shipped drink, puts the Ingredient row second, behind
        // an And.
        setRows({{"", "Marked", "Is Equal To", "Unmarked"}, {"And", "Ingredient", comparison, value}});
        clickSearch();
        QList<int> expected;
        // The shipped names differ from their lower() only in ASCII letters.
        for (const QString &id :
             column(QStringLiteral("SELECT D.ID FROM Drinks D WHERE D.Marked = 0 AND EXISTS (SELECT 1 FROM DrinkRel R, "
                                   "Ingredients I WHERE R.DrinkID = D.ID AND I.ID = R.IngID AND I.Ingredient %1 ?1 "
                                   "COLLATE BINARY AND lower(I.Ingredient) %1 lower(?1) COLLATE BINARY) ORDER BY D.ID")
                        .arg(op),
                    {value}))
            expected << id.toInt();
        // A count of -1 means the test's own SQL finds nothing too; the dialog must then beep and
        // stay open.
        if (count < 0) {
            QVERIFY(expected.isEmpty());
            QVERIFY(beeped());
            QVERIFY(dlg->isVisible());
            return;
        }
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(fixture::resultIds(), expected);
        // The hand count guards against the dialog and the test's SQL agreeing on the same wrong
        // set.
        QCOMPARE(expected.size(), count);
    }

    // Names, recipes, comments and ingredients match however the value and
    // the stored text write their accents.
    void textRowsFindEitherWayOfWritingAnAccent_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<int>>("expected");
        const QString eq = "Is Equal To";
        // Typed with a composed É in upper case; drink 12 stores E followed by a combining accent.
        QTest::newRow("name equal, typed composed")
            << Rows{{"", "Name", eq, QString::fromUtf8("\xc3\x89" "CLAIR FIZZ")}} << QList<int>{12};
        // Typed with e and a combining grave; drink 11 stores a composed è.
        QTest::newRow("name starts with, typed decomposed")
            << Rows{{"", "Name", "Starts With", QString::fromUtf8("cre\xcc\x80me")}} << QList<int>{11};
        // One composed é is enough: it matches the first two code points of the stored name, E and
        // its combining accent, with letter case ignored.
        QTest::newRow("name starts with its first letter")
            << Rows{{"", "Name", "Starts With", QString::fromUtf8("\xc3\xa9")}} << QList<int>{12};
        // The stored comment is decomposed and in lower case; both differences are bridged.
        QTest::newRow("comment equal, typed composed")
            << Rows{{"", "Comment", eq, QString::fromUtf8("TR\xc3\x88S DOUX")}} << QList<int>{12};
        // Composed and in lower case, against the stored Bénédictine line, which is decomposed.
        QTest::newRow("ingredient starts with, typed composed")
            << Rows{{"", "Ingredient", "Starts With", QString::fromUtf8("b\xc3\xa9n\xc3\xa9")}} << QList<int>{12};
        // Typed with C and a combining cedilla in upper case; drink 11's Orange Curaçao line is
        // stored composed.
        QTest::newRow("ingredient contains, typed decomposed")
            << Rows{{"", "Ingredient", "Contains the word(s)", QString::fromUtf8("CURAC\xcc\xa7" "AO")}} << QList<int>{11};
    }
    void textRowsFindEitherWayOfWritingAnAccent()
    {
        QFETCH(Rows, rows);
        QFETCH(QList<int>, expected);
        fixture::addAccentedDrink();
        // Both drinks go in, so each value must find its own drink and not the other.
        fixture::addDecomposedDrink();
        setRows(rows);
        clickSearch();
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(fixture::resultIds(), expected);
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. An ingredient search that finds nothing keeps the earlier
    // result and writes nothing: it beeps as always, with no message. One
    // that finds drinks fails with the dialog's message and keeps the
    // earlier result.
    void whileAnotherProgramWrites()
    {
        const QString c = "Contains the word(s)";
        setRows({{"", "Ingredient", c, "rum"}});
        // The click runs while another program holds the write lock; the returned report says
        // whether this program began to write and whether the lock was held and then let go.
        const auto findsNothing = OtherWriter::whileHolding([&] { clickSearch(); });
        QVERIFY(beeped());
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY2(!findsNothing.programBeganToWrite, "the search began to write");
        QVERIFY(dlg->isVisible());
        QVERIFY(findsNothing.heldAndLetGo);
        QCOMPARE(fixture::resultIds(), QList<int>{99});

        // A fresh dialog, since the first one stayed open with its row; the first half's messages
        // are cleared so only this half's count below.
        open();
        Dialogs::clear();
        setRows({{"", "Ingredient", c, "vodka"}});
        const auto findsDrinks = OtherWriter::whileHolding([&] { clickSearch(); });
        QVERIFY(findsDrinks.programBeganToWrite);
        verifyOneLockedMessage();
        // QTest failure macros return only from the function they are in, so a failure inside the
        // helper is checked here before going on.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(dlg->isVisible());
        QVERIFY(findsDrinks.heldAndLetGo);
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }

    void controlsAreShutWhileTheSearchRuns()
    {
        // The search lets window events in once; a click then must not start
        // another search, close the dialog or save into its transaction.
        setRow(1, {"", "Ingredient", "Contains the word(s)", "rum"});
        QList<bool> enabled;
        // With a delay of 0 this runs once the search first lets window events in: it records the
        // five buttons' states and tries to close the dialog. If events never get in, enabled
        // stays empty and the check below fails.
        QTimer::singleShot(0, dlg.get(), [&] {
            for (QWidget *w : {static_cast<QWidget *>(dlg->ui()->cmdOK), static_cast<QWidget *>(dlg->ui()->cmdCancel),
                               static_cast<QWidget *>(dlg->ui()->cmdSave), static_cast<QWidget *>(dlg->ui()->cmdDelete),
                               static_cast<QWidget *>(dlg->ui()->cmdClear)})
                enabled << w->isEnabled();
            dlg->close();
        });
        clickSearch();
        QCOMPARE(enabled, (QList<bool>{false, false, false, false, false}));
        QVERIFY(dlg->isVisible()); // the close box was not taken mid-search
        // Once the search is over, the buttons are enabled again.
        QVERIFY(dlg->ui()->cmdOK->isEnabled());
        QVERIFY(dlg->ui()->cmdSave->isEnabled());
    }

    void nothingEnteredOnlyBeeps()
    {
        clickSearch();
        // With no row filled the click only beeps; the dialog stays and SearchResults keeps 99.
        QVERIFY(beeped());
        QVERIFY(dlg->isVisible());
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }

    void listRowSearchesWithEveryTextBoxEmpty()
    {
        // A list row is a condition even though every text box is empty: Old Fashioned is
        // GlassType 3, drinks 2, 8 and 10.
        setRow(1, {"", "Glassware", "Is Equal To", "Old Fashioned"});
        clickSearch();
        QVERIFY(!dlg->isVisible());
        QCOMPARE(fixture::resultIds(), (QList<int>{2, 8, 10}));
    }

    void priceThatIsNoNumberIsReported()
    {
        setRow(1, {"", "Price", "Is Less Than", "abc"});
        clickSearch();
        // A price must be a number; the failure is shown as a message, the dialog stays open and
        // the earlier result is kept.
        QCOMPARE(Dialogs::shownTexts(), QStringList{"There was a problem with the search: 'abc' is not a number."});
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }

    void cancelAndCloseBoxReportACancel()
    {
        setRow(1, {"", "Name", "Contains the word(s)", "gin"});
        // Cancel hides the dialog with a cancel reported; the close box on a fresh dialog does the
        // same, and neither runs the search.
        QTest::mouseClick(dlg->ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        open();
        dlg->close();
        QVERIFY(!dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }

    // ---- saved searches

    void saveStoresTheTokensAndSelectsTheSearch()
    {
        setRows({{"", "Name", "Contains the word(s)", "sour"}, {"And", "Glassware", "Is Equal To", "Highball"}});
        // Sets the answer the next input box returns.
        Dialogs::pushText("Sours in tall glasses");
        QTest::mouseClick(dlg->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(Dialogs::shown().size(), 1);
        const zp::ShownMessage asked = Dialogs::shown().first();
        QCOMPARE(asked.kind, zp::ShownMessage::Input);
        QCOMPARE(asked.text, QString("Please enter a name for this search"));
        QCOMPARE(asked.title, QString("Save Search"));
        QCOMPARE(column("SELECT SearchID || ':' || SearchName FROM SavedSearch"), QStringList{"1:Sours in tall glasses"});
        QCOMPARE(column("SELECT def FROM SavedSearchDef WHERE SearchID = 1 ORDER BY seq"),
                 (QStringList{"Name", "Contains the word(s)", "sour", "And", "Glassware", "Is Equal To", "1"}));
        // Token order starts at 0 and has no gap.
        QCOMPARE(column("SELECT seq FROM SavedSearchDef ORDER BY seq"), (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
        // After saving, the new search is selected and the rows keep what was entered.
        QCOMPARE(dlg->ui()->cmbSavedSearch->currentText(), QString("Sours in tall glasses"));
        QCOMPARE(dlg->txtVal(1)->text(), QString("sour"));
        QCOMPARE(dlg->cmbVal(2)->currentText(), QString("Highball"));
    }

    void savedSearchRoundTrip()
    {
        const QString c = "Contains the word(s)";
        // All five rows, a value with double quotes, and links that mix Or and And.
        setRows({{"", "Ingredient", "Starts With", "Gin \"dry\""},
                 {"Or", "Marked", "Is Equal To", "Unmarked"},
                 {"And", "Rating", "Is Equal To", "Excellent"},
                 {"Or", "Garnish", "Is Equal To", "Cherry"},
                 {"And", "Price", "Is Greater Than", "7.5"}});
        Dialogs::pushText("Five rows");
        QTest::mouseClick(dlg->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(column("SELECT SearchID || ':' || SearchName FROM SavedSearch"), QStringList{"1:Five rows"});
        // Five rows of three tokens plus four links: 15 + 4 = 19.
        QCOMPARE(countRows("SELECT count(*) FROM SavedSearchDef"), 19);
        // Tokens 0 to 2 are row 1 and token 3 is its link, so token 6 is row 2's value; Marked is
        // stored as its text.
        QCOMPARE(sqlScalar("SELECT def FROM SavedSearchDef WHERE seq = 6").toString(), QString("Unmarked"));

        // A new dialog with other rows filled loads the search over them.
        open();
        // Every row is filled with other values first, so loading must overwrite all five.
        setRows({{"", "Name", c, "x"}, {"And", "Name", c, "y"}, {"And", "Name", c, "z"}, {"Or", "Name", c, "w"},
                 {"And", "Recipe", c, "v"}});
        QComboBox *saved = dlg->ui()->cmbSavedSearch;
        QCOMPARE(items(saved), (QStringList{"<<Unsaved Search>>", "Five rows"}));
        // Selecting a saved search loads it into the rows.
        saved->setCurrentIndex(1);
        QCOMPARE(dlg->cmbField(1)->currentText(), QString("Ingredient"));
        QCOMPARE(dlg->cmbComp(1)->currentText(), QString("Starts With"));
        QCOMPARE(dlg->txtVal(1)->text(), QString("Gin \"dry\""));
        QCOMPARE(dlg->cmbOp(1)->currentText(), QString("Or"));
        QCOMPARE(dlg->cmbVal(2)->currentText(), QString("Unmarked"));
        QCOMPARE(dlg->cmbOp(2)->currentText(), QString("And"));
        QCOMPARE(dlg->cmbVal(3)->currentText(), QString("Excellent"));
        QCOMPARE(dlg->cmbOp(3)->currentText(), QString("Or"));
        QCOMPARE(dlg->cmbVal(4)->currentText(), QString("Cherry"));
        QCOMPARE(dlg->cmbComp(5)->currentText(), QString("Is Greater Than"));
        QCOMPARE(dlg->txtVal(5)->text(), QString("7.5"));
    }

    void loadingAShorterSearchEmptiesTheRowsAfterIt()
    {
        // Search IDs need not start at 1 or follow each other; the combo lists this one at index
        // 1.
        sqlExec("INSERT INTO SavedSearch VALUES (4, 'Gimlets')");
        sqlExec("INSERT INTO SavedSearchDef VALUES (4, 0, 'Name'), (4, 1, 'Is Equal To'), (4, 2, 'Gimlet')");
        open();
        setRows({{"", "Recipe", "Contains the word(s)", "x"}, {"And", "Cost", "Is Less Than", "3"}});
        dlg->ui()->cmbSavedSearch->setCurrentIndex(1);
        QCOMPARE(dlg->cmbField(1)->currentText(), QString("Name"));
        QCOMPARE(dlg->txtVal(1)->text(), QString("Gimlet"));
        // Rows past the end of the loaded search are emptied, so the Cost row typed earlier no
        // longer counts and the search finds only Gimlet.
        QCOMPARE(dlg->cmbField(2)->currentIndex(), -1);
        QCOMPARE(dlg->txtVal(2)->text(), QString());
        clickSearch();
        QCOMPARE(fixture::resultIds(), QList<int>{5});
    }

    void defaultName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none saved") << QStringList{"<<Unsaved Search>>"} << "Saved Search 1";
        // With two names saved the default is "Saved Search 3", a name already in use; saved names
        // need not be unique.
        QTest::newRow("a gap is not filled") << QStringList{"<<Unsaved Search>>", "Saved Search 1", "Saved Search 3"}
                                             << "Saved Search 3";
        // Only one of the two saved names counts toward the number here, so the default is "Saved
        // Search 2".
        QTest::newRow("letter case counts") << QStringList{"<<Unsaved Search>>", "saved search 1", "Saved Searches"}
                                            << "Saved Search 2";
    }
    void defaultName()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, expected);
        QCOMPARE(SavedSearches::DefaultName(names), expected);
    }

    void namesNeedNotBeUniqueAndCancelSavesNothing()
    {
        sqlExec("INSERT INTO SavedSearch VALUES (1, 'Saved Search 1'), (3, 'Saved Search 3')");
        open();
        setRow(1, {"", "Name", "Is Equal To", "Gimlet"});
        // An empty text stands for Cancel in the input box; nothing is saved.
        Dialogs::pushText(QString()); // Cancel
        QTest::mouseClick(dlg->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(countRows("SELECT count(*) FROM SavedSearch"), 2);
        Dialogs::pushText("Saved Search 3");
        // The repeated name is saved under ID 4, one more than the highest ID, 3.
        QTest::mouseClick(dlg->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(column("SELECT SearchID || ':' || SearchName FROM SavedSearch ORDER BY SearchID"),
                 (QStringList{"1:Saved Search 1", "3:Saved Search 3", "4:Saved Search 3"}));
        // Index 3: the placeholder, the two earlier searches, then the new one.
        QCOMPARE(dlg->ui()->cmbSavedSearch->currentIndex(), 3);
        QCOMPARE(dlg->ui()->cmbSavedSearch->currentData().toInt(), 4);
    }

    void savingWithNoRowStoresNoToken()
    {
        Dialogs::pushText("Empty");
        // A search with no rows is saved under its name with no tokens.
        QTest::mouseClick(dlg->ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(countRows("SELECT count(*) FROM SavedSearch"), 1);
        QCOMPARE(countRows("SELECT count(*) FROM SavedSearchDef"), 0);
        setRow(1, {"", "Name", "Is Equal To", "Gimlet"});
        // Selecting the placeholder and then the empty search leaves the row typed after saving as
        // it was.
        dlg->ui()->cmbSavedSearch->setCurrentIndex(0);
        dlg->ui()->cmbSavedSearch->setCurrentIndex(1);
        QCOMPARE(dlg->txtVal(1)->text(), QString("Gimlet"));
    }

    void deleteAsksThenRemovesAndClears()
    {
        // Stale tokens under the next identifier must not come back.
        sqlExec("INSERT INTO SavedSearch VALUES (1, 'Keep'), (3, 'Drop me')");
        // The tokens for ID 2 belong to no saved search.
        sqlExec("INSERT INTO SavedSearchDef VALUES (1, 0, 'Name'), (1, 1, 'Is Equal To'), (1, 2, 'Gimlet'),"
                "(3, 0, 'Marked'), (3, 1, 'Is Equal To'), (3, 2, 'Marked'), (2, 0, 'Stale'), (2, 1, 'Stale')");
        open();
        QComboBox *saved = dlg->ui()->cmbSavedSearch;

        saved->setCurrentIndex(0);
        // With the placeholder selected, Delete asks nothing and removes nothing.
        QTest::mouseClick(dlg->ui()->cmdDelete, Qt::LeftButton);
        QVERIFY(Dialogs::shown().isEmpty()); // nothing chosen: nothing asked

        // Index 2 is 'Drop me'; selecting it loads its Marked row into row 1.
        saved->setCurrentIndex(2);
        // No keeps the search and leaves its rows loaded.
        Dialogs::pushAnswer(zp::Answer::No);
        QTest::mouseClick(dlg->ui()->cmdDelete, Qt::LeftButton);
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, QString("Are you sure that you want to delete the 'Drop me'?"));
        QCOMPARE(Dialogs::shown().first().title, QString("Delete Saved Search"));
        QCOMPARE(Dialogs::shown().first().buttons, zp::Buttons::YesNo);
        QCOMPARE(countRows("SELECT count(*) FROM SavedSearch"), 2);
        QCOMPARE(dlg->cmbField(1)->currentText(), QString("Marked"));

        Dialogs::pushAnswer(zp::Answer::Yes);
        // Yes removes the name and its tokens, drops it from the list, selects the placeholder and
        // empties the rows.
        QTest::mouseClick(dlg->ui()->cmdDelete, Qt::LeftButton);
        QCOMPARE(column("SELECT SearchName FROM SavedSearch"), QStringList{"Keep"});
        QCOMPARE(countRows("SELECT count(*) FROM SavedSearchDef WHERE SearchID = 3"), 0);
        QCOMPARE(items(saved), (QStringList{"<<Unsaved Search>>", "Keep"}));
        QCOMPARE(saved->currentIndex(), 0);
        QCOMPARE(dlg->cmbField(1)->currentIndex(), -1);

        // The freed identifier is used again, without the stale tokens.
        setRow(1, {"", "Name", "Is Equal To", "Gin"});
        Dialogs::pushText("Again");
        QTest::mouseClick(dlg->ui()->cmdSave, Qt::LeftButton);
        // With only ID 1 left the new search gets 2, one more than the highest; its tokens are
        // only its own three, so the stale ID 2 tokens are gone.
        QCOMPARE(sqlScalar("SELECT SearchID FROM SavedSearch WHERE SearchName = 'Again'").toInt(), 2);
        QCOMPARE(column("SELECT def FROM SavedSearchDef WHERE SearchID = 2 ORDER BY seq"),
                 (QStringList{"Name", "Is Equal To", "Gin"}));
    }
};

// QTEST_MAIN makes the application object and runs the private slots, with init before and cleanup
// after each; the moc output is included because the Q_OBJECT class is declared in this source
// file.
QTEST_MAIN(tst_advsearch)
#include "tst_advsearch.moc"
