// The current-drink object: which drink is current, what it answers about
// it, marks, and the display template it holds.
#include "CDrinkFacade.h"
#include "Database.h"
#include "Dialogs.h"
#include "DrinkFixture.h"
#include "TestEnv.h"

#include <QFile>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Each test runs against a freshly opened fixture database with its own facade; tests that need a
// facade built under other data make a local one after changing the tables.
class tst_facade : public QObject {
    Q_OBJECT

    TestEnv env;
    // Rebuilt in init after the database is opened and reset in cleanup, so no facade outlives the
    // database it read.
    std::unique_ptr<CDrinkFacade> facade;

    // Aborts the whole run with qFatal when the file cannot be opened; it returns the path so a
    // call can be used inline as a value.
    static QString writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        f.write(bytes);
        return path;
    }

private slots:
    void init()
    {
        // The database must be open before the facade is constructed, because construction already
        // picks a current drink from the Drinks table.
        env.openWith(drinkFixtureSql());
        facade = std::make_unique<CDrinkFacade>();
    }
    void cleanup() { facade.reset(); }

    void startsOnTheLowestIdentifier()
    {
        // Moving drink 1 to identifier 7 leaves 2 as the lowest, so a facade built after the
        // update starts on drink 2; the member facade predates the update, hence the local one.
        sqlExec(QStringLiteral("UPDATE Drinks SET ID = 7 WHERE ID = 1"));
        CDrinkFacade f;
        QCOMPARE(f.currentDrinkID(), 2);
        QCOMPARE(f.currentDrinkName(), QStringLiteral("Null Glass"));
    }

    void movingTheCurrentDrink()
    {
        facade->currentDrinkID(3);
        QCOMPARE(facade->currentDrinkID(), 3);
        // An identifier that names no drink: the lowest identifier.
        facade->currentDrinkID(4242);
        // 4242 names no drink, so the current drink falls back to the lowest identifier in the
        // fixture, 1.
        QCOMPARE(facade->currentDrinkID(), 1);
        // Every rendering moves it, and nothing moves it back.
        facade->drinkAsXML(4);
        QCOMPARE(facade->currentDrinkID(), 4);
        facade->drinkAsMaitreD(2, 1, true);
        QCOMPARE(facade->currentDrinkName(), QStringLiteral("Null Glass"));
        // Rendering a drink that is not there leaves no current drink.
        QCOMPARE(facade->drinkAsPlainText(4242), QString());
        QVERIFY(!facade->hasCurrentDrink());
        QCOMPARE(facade->currentDrinkName(), QString());
        QVERIFY(!facade->currentDrinkMark());
        // With no current drink, name and mark give empty answers and the glass identifier still
        // answers 24, while the identifier, recipe and ingredients throw DbError.
        QCOMPARE(facade->currentDrinkGlassID(), 24);
        QVERIFY_THROWS_EXCEPTION(DbError, facade->currentDrinkID());
        QVERIFY_THROWS_EXCEPTION(DbError, facade->currentDrinkRecipe());
        QVERIFY_THROWS_EXCEPTION(DbError, facade->currentDrinkIngredients());
    }

    void emptyDrinksTable()
    {
        // Replaces the fixture with an empty database, so the local facade is built with no lowest
        // identifier to fall back to.
        env.openEmpty();
        CDrinkFacade f;
        QVERIFY(!f.hasCurrentDrink());
        QCOMPARE(f.currentDrinkName(), QString());
        QVERIFY(!f.currentDrinkMark());
        QCOMPARE(f.currentDrinkGlassID(), 24);
        // On an empty table even an explicit identifier leaves no current drink.
        f.currentDrinkID(1);
        QVERIFY(!f.hasCurrentDrink());
        // Unlike currentDrinkGlassID, which answers 24 here, the glass name throws.
        QVERIFY_THROWS_EXCEPTION(DbError, f.currentDrinkGlassName());
        f.SetDrinkMark(true, 0); // nothing to mark, nothing said
    }

    void currentDrinkAccessors_data()
    {
        // One row per fixture drink: a missing glass row or a null glass gives "Unknown Glass
        // Type", and missing or deleted lookups give an empty build or garnish name.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("glassID");
        QTest::addColumn<QString>("glass");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("garnish");
        QTest::addColumn<QString>("recipe");
        QTest::newRow("full") << 1 << u"Margarita"_s << 7 << u"Margarita"_s << u"Shaken"_s << u"Lime Wheel"_s
                              << u"Shake with ice.\r\nStrain into a salt-rimmed glass."_s;
        QTest::newRow("null glass and lookups") << 2 << u"Null Glass"_s << 24 << u"Unknown Glass Type"_s << u""_s
                                                << u""_s << u"Pour."_s;
        QTest::newRow("glass with no row, build deleted") << 4 << u"Café Crème"_s << 25 << u"Unknown Glass Type"_s
                                                          << u""_s << u"Orange Twist"_s << u"Stir."_s;
        QTest::newRow("glass 0, null recipe") << 5 << u"Zero Glass"_s << 0 << u"Unknown Glass Type"_s << u""_s << u""_s
                                              << u""_s;
    }
    void currentDrinkAccessors()
    {
        QFETCH(int, id);
        facade->currentDrinkID(id);
        QTEST(facade->currentDrinkName(), "name");
        // The cast is needed because QTEST compares against the int column and requires the same
        // type.
        QTEST(int(facade->currentDrinkGlassID()), "glassID");
        QTEST(facade->currentDrinkGlassName(), "glass");
        QTEST(facade->currentDrinkBuildName(), "build");
        QTEST(facade->currentDrinkGarnishName(), "garnish");
        QTEST(facade->currentDrinkRecipe(), "recipe");
    }

    void nameIsTrimmedAndReadFresh()
    {
        facade->currentDrinkID(3);
        // The rename happens after drink 3 was made current, so the expected trimmed name shows
        // the name is read from the table on each call, not kept from selection.
        sqlExec(QStringLiteral("UPDATE Drinks SET Name = '  Spaced Out  ' WHERE ID = 3"));
        QCOMPARE(facade->currentDrinkName(), QStringLiteral("Spaced Out"));
    }

    void ingredientsInEnteredOrder()
    {
        facade->currentDrinkID(1);
        // Lines come back in Seq order; each line's Selected flag is read per ingredient, here
        // true for the first and false for the second.
        const QList<DrinkIngredientLine> lines = facade->currentDrinkIngredients();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].Ingredient, QStringLiteral("Tequila"));
        QCOMPARE(lines[0].amount, QStringLiteral("2 oz"));
        QCOMPARE(lines[0].MetricAmount, QStringLiteral("6 cl"));
        QCOMPARE(lines[0].measure.toDouble(), 2.0);
        QVERIFY(lines[0].Selected);
        QCOMPARE(lines[1].Ingredient, QStringLiteral("Triple Sec"));
        QVERIFY(!lines[1].Selected);
        QCOMPARE(lines[2].Seq, 3);
        facade->currentDrinkID(2);
        // A drink with no ingredient rows gives an empty list rather than throwing.
        QVERIFY(facade->currentDrinkIngredients().isEmpty());
    }

    void marks()
    {
        facade->currentDrinkID(1);
        QVERIFY(facade->currentDrinkMark());
        // Another drink's identifier: that drink is marked and becomes current.
        facade->SetDrinkMark(true, 3);
        QCOMPARE(facade->currentDrinkID(), 3);
        QVERIFY(facade->currentDrinkMark());
        // 0: the current drink.
        facade->SetDrinkMark(false, 0);
        // Drink 3 is now unmarked, leaving only drink 1 marked.
        QCOMPARE(column(QStringLiteral("SELECT ID FROM Drinks WHERE Marked = 1 ORDER BY ID")),
                 QStringList{QStringLiteral("1")});
        // An identifier that names no drink changes nothing and says
        // nothing; the current drink stays current and answers as before.
        facade->SetDrinkMark(true, 4242);
        QCOMPARE(column(QStringLiteral("SELECT ID FROM Drinks WHERE Marked = 1 ORDER BY ID")),
                 QStringList{QStringLiteral("1")});
        QVERIFY(zp::Dialogs::shown().isEmpty());
        QCOMPARE(facade->currentDrinkID(), 3);
        // The expected name is read from the table with the same trimming the facade applies.
        QCOMPARE(facade->currentDrinkName(), sqlScalar(QStringLiteral("SELECT trim(Name) FROM Drinks WHERE ID = 3")).toString());
        facade->SetDrinkMark(true, 0); // the current drink, still 3
        QCOMPARE(column(QStringLiteral("SELECT ID FROM Drinks WHERE Marked = 1 ORDER BY ID")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
        // Drink 1 in the fixture yields zero for both cost and price.
        QCOMPARE(facade->GetDrinkCost(1), 0.0);
        QCOMPARE(facade->GetDrinkPrice(1), 0.0);
    }

    void templateRoot_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The setter appends "/" when it is missing, so an empty root becomes "/".
        QTest::newRow("no trailing slash") << u"/data/Templates"_s << u"/data/Templates/"_s;
        QTest::newRow("trailing slash kept") << u"/data/Templates/"_s << u"/data/Templates/"_s;
        QTest::newRow("empty") << u""_s << u"/"_s;
    }
    void templateRoot()
    {
        QFETCH(QString, value);
        facade->currentHTMLTemplateRoot(value);
        QTEST(facade->currentHTMLTemplateRoot(), "expected");
    }

    void templatePath()
    {
        const QString utf8 = writeFile(env.tempPath(QStringLiteral("u.zst")), "\xEF\xBB\xBF<p>Caf\xC3\xA9 !#!#Name!#!#</p>");
        // Setting the path reads the file at once; the expected text lacks the file's first three
        // bytes and decodes the rest as UTF-8.
        facade->currentHTMLTemplatePath(utf8);
        QCOMPARE(facade->currentHTMLTemplatePath(), utf8);
        QCOMPARE(facade->currentHTMLTemplateText(), QStringLiteral("<p>Café !#!#Name!#!#</p>"));

        // An 8-bit file still reads.
        const QString latin1 = writeFile(env.tempPath(QStringLiteral("l.zst")), "<p>Caf\xE9</p>");
        // These bytes are not valid UTF-8, yet the expected text still decodes them as the
        // accented character.
        facade->currentHTMLTemplatePath(latin1);
        QCOMPARE(facade->currentHTMLTemplateText(), QStringLiteral("<p>Café</p>"));

        // Missing, a folder, or empty: no template.
        for (const QString &bad : {env.tempPath(QStringLiteral("missing.zst")), env.dataDir(), QString()}) {
            // A valid template is set first so each bad path is seen clearing both path and text,
            // not just leaving them empty.
            facade->currentHTMLTemplatePath(utf8);
            facade->currentHTMLTemplatePath(bad);
            QCOMPARE(facade->currentHTMLTemplatePath(), QString());
            QCOMPARE(facade->currentHTMLTemplateText(), QString());
        }
        const QString empty = writeFile(env.tempPath(QStringLiteral("e.zst")), "");
        // An existing empty file keeps its path and gives empty text, unlike a missing file, which
        // clears the path too.
        facade->currentHTMLTemplatePath(empty);
        QCOMPARE(facade->currentHTMLTemplatePath(), empty);
        QCOMPARE(facade->currentHTMLTemplateText(), QString());
    }
};

QTEST_MAIN(tst_facade)
#include "tst_facade.moc"
