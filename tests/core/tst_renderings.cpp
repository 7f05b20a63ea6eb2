// The four text renderings of a drink, byte for byte, and the exchange
// record read back by the exchange reader.
#include "CDrinkFacade.h"
#include "Database.h"
#include "DrinkFixture.h"
#include "TestEnv.h"
#include "ZdxReader.h"

#include <QLocale>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

namespace {
// Every expected rendering is built with this CR LF pair, and the tests that split output into
// lines split on it, so a rendering that wrote a bare LF would fail both kinds of check.
const QString CRLF = QStringLiteral("\r\n");

// Each piece is followed by CR LF, so the last line also ends with a break, and an "" entry stands
// for an empty line; for example, lines({"a", ""}) gives "a\r\n\r\n", and an empty list gives an
// empty string.
QString lines(std::initializer_list<const char *> ls)
{
    QString s;
    for (const char *l : ls)
        s += QString::fromUtf8(l) + CRLF;
    return s;
}
} // namespace

// QTest runs init before and cleanup after each test function, so every test starts from the
// fixture database and a new facade, and changes made by one test never reach the next.
class tst_renderings : public QObject {
    Q_OBJECT

    TestEnv env;
    // Created in init only after the database is open, dropped in cleanup; a test that reopens a
    // different database must build a new one.
    std::unique_ptr<CDrinkFacade> facade;

    // Description is the column the renderings show as the recipe, as recipeLineBreaks shows; the
    // value is bound as a parameter, so blanks, quotes and line breaks reach the row unchanged.
    void setRecipe(qint32 id, const QString &recipe)
    {
        sqlExec(QStringLiteral("UPDATE Drinks SET Description = ? WHERE ID = ?"), {recipe, id});
    }

private slots:
    // The database is opened first and the facade built last; the default locale is pinned to US
    // English so prices such as "$11.50" match byte for byte.
    void init()
    {
        env.openWith(drinkFixtureSql());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        facade = std::make_unique<CDrinkFacade>();
    }
    // The facade is released before the next init opens the database again.
    void cleanup() { facade.reset(); }

    // An id that names no drink, whether 99 or negative, yields an empty string rather than a
    // partial rendering.
    void plainText_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        // The layout is: name, ingredient block, recipe block, glass, categories one per line,
        // price line, build, then garnish; each block is followed by an empty line.
        QTest::newRow("full drink") << 1
            << lines({"Margarita", "", "2 oz Tequila", "1 oz Triple Sec", "0.5 oz Lime Juice", "",
                      "Shake with ice.", "Strain into a salt-rimmed glass.", "", "Margarita", "",
                      "Classic", "Sours", "", "Price: $11.50, Cost: $2.86", "", "Build: Shaken", "",
                      "Garnish: Lime Wheel", ""});
        // A drink with no ingredients still gets its empty block line; the unset glass reads
        // "Unknown Glass Type"; and the absent categories, price, build and garnish leave a single
        // trailing empty line.
        QTest::newRow("null glass, nothing else") << 2
            << lines({"Null Glass", "", "", "Pour.", "", "Unknown Glass Type", "", ""});
        // Plain text is written as stored, with no escaping, and a drink without a garnish has no
        // garnish line at all.
        QTest::newRow("quotes and markup as typed") << 3
            << lines({"Quote \"&\" <Tag>", "", "4 oz Rum & Cola \"Mix\"", "1 dash <Secret> Syrup", "",
                      "Mix <well> & serve \"cold\".", "", "Highball", "", "Tiki & Tropical", "",
                      "Price: $5.00, Cost: $1.25", "", "Build: Built", ""});
        // No cost: no price block. A build row that is gone: an empty name.
        QTest::newRow("non-ASCII, unknown glass and build") << 4
            << lines({"Café Crème", "", "1 tsp. Crème de Cassis", "", "Stir.", "", "Unknown Glass Type",
                      "", "Classic", "", "Build: ", "", "Garnish: Orange Twist", ""});
        // An empty QString here means the facade must return an empty string, not the text of
        // another drink.
        QTest::newRow("unknown drink") << 99 << QString();
        QTest::newRow("negative identifier") << -1 << QString();
    }
    // The whole text is compared, so a missing or extra CR LF anywhere fails the row.
    void plainText()
    {
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(facade->drinkAsPlainText(id), expected);
    }

    void zdx_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        // Each label is padded to ten characters, and every ingredient takes four lines in entry
        // order; the measure is written in its shortest form (0.5, not 0.50), and recipe lines
        // after the first carry no label.
        QTest::newRow("full drink, lines in entered order") << 1
            << lines({"----------", "Name:     Margarita", "Glass:    7", "Category: Classic",
                      "Category: Sours", "Ing:      Tequila", "MAmount:  6 cl", "Amount:   2 oz",
                      "Measure:  2", "Ing:      Triple Sec", "MAmount:  3 cl", "Amount:   1 oz",
                      "Measure:  1", "Ing:      Lime Juice", "MAmount:  1.5 cl", "Amount:   0.5 oz",
                      "Measure:  0.5", "Recipe:   Shake with ice.", "Strain into a salt-rimmed glass."});
        // The reader needs a glass from 1 to 24 and a category: a drink
        // without them travels with the glass its page shows and the
        // fallback category, which the import never links.
        QTest::newRow("null glass, no categories") << 2
            << lines({"----------", "Name:     Null Glass", "Glass:    24", "Category: Unknown / Other",
                      "Recipe:   Pour."});
        // Markup and quotes go out as stored; a measure such as 0.03125 is written with all its
        // digits.
        QTest::newRow("values as stored, unescaped") << 3
            << lines({"----------", "Name:     Quote \"&\" <Tag>", "Glass:    3", "Category: Tiki & Tropical",
                      "Ing:      Rum & Cola \"Mix\"", "MAmount:  12 cl", "Amount:   4 oz", "Measure:  4",
                      "Ing:      <Secret> Syrup", "MAmount:  1 dash", "Amount:   1 dash",
                      "Measure:  0.03125", "Recipe:   Mix <well> & serve \"cold\"."});
        // Drink 4's glass id lies outside 1 to 24, so it goes out as 24, the same value the null
        // glass of drink 2 gets.
        QTest::newRow("non-ASCII, glass out of range") << 4
            << lines({"----------", "Name:     Café Crème", "Glass:    24", "Category: Classic",
                      "Ing:      Crème de Cassis", "MAmount:  0.5 cl", "Amount:   1 tsp.",
                      "Measure:  0.167", "Recipe:   Stir."});
        // An unknown id yields an empty string, with no separator line.
        QTest::newRow("unknown drink") << 99 << QString();
    }
    void zdx()
    {
        QFETCH(int, id);
        QFETCH(QString, expected);
        QCOMPARE(facade->drinkAsZDX(id), expected);
    }

    // The record number becomes the section header, and the recipe flag decides whether recipe and
    // garnish lines follow the ingredient separator.
    void maitreD_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("record");
        QTest::addColumn<bool>("recipe");
        QTest::addColumn<QString>("expected");
        // Line1 holds the glass, padded so the build name ends at column 42; for example,
        // "Margarita" (9) plus 27 blanks plus "Shaken" (6) makes 42.
        const QString line1 = QStringLiteral("Line1=Margarita") + QString(27, QLatin1Char(' '))
                              + QStringLiteral("Shaken");
        // The number 7 is zero-padded to "[0007]". Line2 is empty, ingredients start at Line3, and
        // an empty line separates them from the recipe. The recipe's CR LF becomes two blanks, and
        // "Shake with ice.  Strain into a salt-rimmed " is 43 characters, cut just after its last
        // blank.
        QTest::newRow("with recipe and garnish") << 1 << 7 << true
            << QStringLiteral("[0007]\r\nDESCRIPTION=Margarita\r\n") + line1 + CRLF
                   + lines({"Line2=", "Line3=2 oz Tequila", "Line4=1 oz Triple Sec", "Line5=0.5 oz Lime Juice",
                            "Line6=", "Line7=Shake with ice.  Strain into a salt-rimmed ", "Line8=glass.",
                            "Line9=Lime Wheel"});
        // A number wider than four digits is written in full, as "[12345]"; without the recipe,
        // the empty separator line is the last line, and the garnish is left out too.
        QTest::newRow("without recipe: ends with the separator") << 1 << 12345 << false
            << QStringLiteral("[12345]\r\nDESCRIPTION=Margarita\r\n") + line1 + CRLF
                   + lines({"Line2=", "Line3=2 oz Tequila", "Line4=1 oz Triple Sec", "Line5=0.5 oz Lime Juice",
                            "Line6="});
        // With no build at all, Line1 holds the glass name with no padding, and with no
        // ingredients the separator comes right at Line3.
        QTest::newRow("null glass, no build, no ingredients") << 2 << 1 << true
            << lines({"[0001]", "DESCRIPTION=Null Glass", "Line1=Unknown Glass Type", "Line2=", "Line3=",
                      "Line4=Pour."});
        // A build id that names no row still sets the glass to the left.
        QTest::newRow("non-ASCII, deleted build") << 4 << 0 << true
            << QStringLiteral("[0000]\r\nDESCRIPTION=Café Crème\r\nLine1=Unknown Glass Type")
                   + QString(24, QLatin1Char(' ')) + CRLF
                   + lines({"Line2=", "Line3=1 tsp. Crème de Cassis", "Line4=", "Line5=Stir.",
                            "Line6=Orange Twist"});
        QTest::newRow("unknown drink") << 99 << 1 << true << QString();
    }
    // The whole record is compared, so the CR LF after the last line is part of the check.
    void maitreD()
    {
        QFETCH(int, id);
        QFETCH(int, record);
        QFETCH(bool, recipe);
        QFETCH(QString, expected);
        QCOMPARE(facade->drinkAsMaitreD(id, record, recipe), expected);
    }

    // The recipe is cut at the last blank within 43 characters; pieces
    // follow one another without overlap, a run longer than the line is
    // broken at 42, and nothing is written twice.
    void maitreDRecipeWrapping_data()
    {
        // The rows run through drink 2, which has no glass, build, ingredients or garnish, so the
        // recipe pieces are the only lines after the separator.
        QTest::addColumn<QString>("recipe");
        QTest::addColumn<QStringList>("pieces");
        const QString r42 = QStringLiteral("Shake well with plenty of ice; then strain");
        // r42 is exactly 42 characters, and it is still cut: its last blank is at index 35, so the
        // first piece is 36 characters and ends with that blank.
        QTest::newRow("42 characters, last blank at 36") << r42
            << QStringList{r42.left(36), r42.mid(36)};
        // The 13-character tail "once, gently." below also stays whole, even though it contains a
        // blank.
        QTest::newRow("one character") << QStringLiteral("x") << QStringList{QStringLiteral("x")};
        // An empty recipe writes no recipe lines, so the record ends with the separator.
        QTest::newRow("empty") << QString() << QStringList{};
        const QString run = QString(100, QLatin1Char('a'));
        // With no blank to cut at, 100 characters split as 42 + 42 + 16.
        QTest::newRow("run longer than the line") << run
            << QStringList{run.left(42), run.mid(42, 42), run.mid(84)};
        // The CR LF turns into two blanks before wrapping, so the result is a single piece.
        QTest::newRow("line breaks read as blanks") << QStringLiteral("Stir.\r\nServe.")
            << QStringList{QStringLiteral("Stir.  Serve.")};
        // First piece: 40 characters, cut after the blank at index 39, since "gin" would run past
        // 43. Second piece: exactly 43 characters, ending with a blank. The rest is kept whole.
        const QString words = QStringLiteral("Fill a tall glass with ice and pour the gin over it, "
                                             "top with tonic water and stir once, gently.");
        QTest::newRow("several lines") << words
            << QStringList{QStringLiteral("Fill a tall glass with ice and pour the "),
                           QStringLiteral("gin over it, top with tonic water and stir "),
                           QStringLiteral("once, gently.")};
    }
    void maitreDRecipeWrapping()
    {
        QFETCH(QString, recipe);
        QFETCH(QStringList, pieces);
        setRecipe(2, recipe);
        // The record is cut at every CR LF, so the final CR LF leaves an empty last entry.
        const QStringList out = facade->drinkAsMaitreD(2, 1, true).split(CRLF);
        // [0001], DESCRIPTION, Line1, Line2, Line3 (separator), recipe..., "".
        QStringList got;
        // The loop skips the five fixed lines and that empty last entry; section keeps everything
        // after the first '=', so an '=' inside the recipe would survive.
        for (qsizetype i = 5; i < out.size() - 1; ++i)
            got << out[i].section(QLatin1Char('='), 1);
        QCOMPARE(got, pieces);
    }

    // Drink 2 gets 30 ingredient rows, and the record stops at Line28: 26 ingredients fill Line3
    // to Line28, and no separator, recipe or garnish follows.
    void maitreDLineLimit()
    {
        // 30 ingredient lines: lines 3 to 28 only, then nothing at all.
        QString sql;
        // seq, the amount text and the measure all come from i, so Line28 must show the 26th row,
        // "26 oz Gin".
        for (int i = 1; i <= 30; ++i)
            sql += QStringLiteral("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                                  "VALUES (2, 7, %1, '%1 oz', '', %1);")
                       .arg(i);
        // The script runs against the database file itself, and the facade then sees the rows on
        // its next rendering.
        TestEnv::runScript(Database::filePath(), sql);
        const QStringList out = facade->drinkAsMaitreD(2, 1, true).split(CRLF);
        // The count is the two header lines, Line1 to Line28, and the empty entry after the final
        // CR LF; out[29] is Line28, because out[2] is Line1.
        QCOMPARE(out.size(), 2 + 28 + 1);
        QCOMPARE(out[29], QStringLiteral("Line28=26 oz Gin"));

        // A long recipe stops at line 28, without the garnish.
        sqlExec(QStringLiteral("DELETE FROM DrinkRel WHERE DrinkID = 2 AND seq > 20"));
        sqlExec(QStringLiteral("UPDATE Drinks SET GarnishID = 1 WHERE ID = 2"));
        setRecipe(2, QStringLiteral("Stir well. Taste. ").repeated(20));
        const QString rec = facade->drinkAsMaitreD(2, 1, true);
        // Even when cut short, the record still ends with a CR LF.
        QVERIFY(rec.endsWith(QStringLiteral("\r\n")));
        QVERIFY(rec.contains(QStringLiteral("Line28=")));
        QVERIFY(!rec.contains(QStringLiteral("Line29=")));
        QVERIFY(!rec.contains(QStringLiteral("Lime Wheel")));
    }

    // Glass 7 is Margarita's glass, and its build is "Shaken" (6 characters): 36 + 6 = 42 puts the
    // glass alone on Line1, while 35 + 6 = 41 leaves room for one blank and the build.
    void maitreDGlassAndBuild()
    {
        // Glass and build together at 42 characters or more: the glass alone.
        sqlExec(QStringLiteral("UPDATE Glassware SET Name = ? WHERE GlassID = 7"), {QString(36, QLatin1Char('G'))});
        QVERIFY(facade->drinkAsMaitreD(1, 1, false).contains(
            QStringLiteral("Line1=") + QString(36, QLatin1Char('G')) + CRLF));
        sqlExec(QStringLiteral("UPDATE Glassware SET Name = ? WHERE GlassID = 7"), {QString(35, QLatin1Char('G'))});
        QVERIFY(facade->drinkAsMaitreD(1, 1, false).contains(
            QStringLiteral("Line1=") + QString(35, QLatin1Char('G')) + QLatin1Char(' ') + QStringLiteral("Shaken") + CRLF));
    }

    // Each special character becomes a decimal reference padded to four digits, including '/' in
    // the comment. Numbers are written shortest, so the price is "5" and not "5.00". Build gives
    // the id, and "<Drink " stands on its own line.
    void xml()
    {
        QCOMPARE(facade->drinkAsXML(3),
                 lines({"<Drink ",
                        "ID=\"3\" Name=\"Quote &#0034;&#0038;&#0034; &#0060;Tag&#0062;\" Glass=\"3\" "
                        "Recipe=\"Mix &#0060;well&#0062; &#0038; serve &#0034;cold&#0034;.\" Price=\"5\" "
                        "Cost=\"1.25\" Garnish=\"\" Build=\"3\" Comment=\"A&#0047;B\" Rating=\"1\">",
                        "<Categories>", "<Category Name=\"Tiki &#0038; Tropical\" />", "</Categories>",
                        "<Ingredients>",
                        "<Ingredient Name=\"Rum &#0038; Cola &#0034;Mix&#0034;\" MAmount=\"12 cl\" "
                        "Amount=\"4 oz\" Measure=\"4\" />",
                        "<Ingredient Name=\"&#0060;Secret&#0062; Syrup\" MAmount=\"1 dash\" "
                        "Amount=\"1 dash\" Measure=\"0.03125\" />",
                        "</Ingredients>", "</Drink>"}));
        // Null columns come out as empty attributes, and categories and ingredients as empty
        // element pairs.
        QCOMPARE(facade->drinkAsXML(2),
                 lines({"<Drink ",
                        "ID=\"2\" Name=\"Null Glass\" Glass=\"\" Recipe=\"Pour.\" Price=\"\" Cost=\"\" "
                        "Garnish=\"\" Build=\"\" Comment=\"\" Rating=\"\">",
                        "<Categories>", "</Categories>", "<Ingredients>", "</Ingredients>", "</Drink>"}));
        // Price and cost are written with their stored digits, 2.8591, where the plain text rounds
        // the cost to $2.86.
        QVERIFY(facade->drinkAsXML(1).contains(
            QStringLiteral("Recipe=\"Shake with ice.&#0013;&#0010;Strain into a salt-rimmed glass.\" "
                           "Price=\"11.5\" Cost=\"2.8591\"")));
        // Non-ASCII letters become references by code point.
        QVERIFY(facade->drinkAsXML(4).contains(QStringLiteral("Name=\"Caf&#0233; Cr&#0232;me\"")));
        QCOMPARE(facade->drinkAsXML(99), QString());
        QCOMPARE(facade->drinkAsXML(-5), QString());
    }

    // A recipe's line breaks come out as CR LF in every rendering, and as
    // two blanks in the point-of-sale record, however the break is stored:
    // CR LF (the editor, the import and the shipped recipes), a bare LF or a
    // bare CR (older databases, other tools). A CR LF is never doubled.
    void recipeLineBreaks_data()
    {
        // The Comments column is given the same value in the test, so the XML Comment attribute is
        // checked against the same expected text as Recipe.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("crlf");    // the recipe as the text renderings write it
        QTest::addColumn<QString>("blanks");  // as the point-of-sale record writes it
        QTest::addColumn<QString>("xml");     // as the XML attribute holds it
        QTest::newRow("CR LF") << QStringLiteral("Stir.\r\nServe.") << QStringLiteral("Stir.\r\nServe.")
                               << QStringLiteral("Stir.  Serve.") << QStringLiteral("Stir.&#0013;&#0010;Serve.");
        QTest::newRow("bare LF") << QStringLiteral("Stir.\nServe.") << QStringLiteral("Stir.\r\nServe.")
                                 << QStringLiteral("Stir.  Serve.") << QStringLiteral("Stir.&#0013;&#0010;Serve.");
        QTest::newRow("bare CR") << QStringLiteral("Stir.\rServe.") << QStringLiteral("Stir.\r\nServe.")
                                 << QStringLiteral("Stir.  Serve.") << QStringLiteral("Stir.&#0013;&#0010;Serve.");
        // Each LF, CR or CR LF counts as one break, so "\n\n" becomes two CR LF, the trailing "\n"
        // stays as a final CR LF, and each break becomes two blanks in the point-of-sale record,
        // for example the four blanks after "Stir.".
        QTest::newRow("mixed, empty line, break at the end")
            << QStringLiteral("Stir.\n\nServe.\r\nSip.\n") << QStringLiteral("Stir.\r\n\r\nServe.\r\nSip.\r\n")
            << QStringLiteral("Stir.    Serve.  Sip.  ")
            << QStringLiteral("Stir.&#0013;&#0010;&#0013;&#0010;Serve.&#0013;&#0010;Sip.&#0013;&#0010;");
        QTest::newRow("no break") << QStringLiteral("Stir.") << QStringLiteral("Stir.") << QStringLiteral("Stir.")
                                  << QStringLiteral("Stir.");
    }
    // Drink 2 is used so that every other field is empty and the recipe's position in each
    // rendering is fixed.
    void recipeLineBreaks()
    {
        QFETCH(QString, stored);
        QFETCH(QString, crlf);
        QFETCH(QString, blanks);
        QFETCH(QString, xml);
        sqlExec(QStringLiteral("UPDATE Drinks SET Description = ?, Comments = ? WHERE ID = 2"), {stored, stored});
        const QString plain = facade->drinkAsPlainText(2);
        const QString zdx = facade->drinkAsZDX(2);
        const QString pos = facade->drinkAsMaitreD(2, 1, true);
        const QString element = facade->drinkAsXML(2);
        // The three CR LF after the name are the name's own line end, its empty line and the empty
        // ingredient block.
        QCOMPARE(plain, QStringLiteral("Null Glass\r\n\r\n\r\n") + crlf
                            + QStringLiteral("\r\n\r\nUnknown Glass Type\r\n\r\n\r\n"));
        QCOMPARE(zdx, QStringLiteral("----------\r\nName:     Null Glass\r\nGlass:    24\r\n"
                                     "Category: Unknown / Other\r\nRecipe:   ")
                          + crlf + CRLF);
        // With no ingredients the separator is Line3, so the recipe starts at Line4.
        QCOMPARE(pos, QStringLiteral("[0001]\r\nDESCRIPTION=Null Glass\r\nLine1=Unknown Glass Type\r\nLine2=\r\n"
                                     "Line3=\r\nLine4=")
                          + blanks + CRLF);
        QCOMPARE(element, lines({"<Drink "}) + QStringLiteral("ID=\"2\" Name=\"Null Glass\" Glass=\"\" Recipe=\"")
                              + xml + QStringLiteral("\" Price=\"\" Cost=\"\" Garnish=\"\" Build=\"\" Comment=\"")
                              + xml + QStringLiteral("\" Rating=\"\">") + CRLF
                              + lines({"<Categories>", "</Categories>", "<Ingredients>", "</Ingredients>", "</Drink>"}));
        // No line of any rendering ends without its CR, and no CR stands
        // without its LF.
        for (const QString &out : {plain, zdx, pos, element}) {
            // Once every CR LF pair is removed, any CR or LF still left stood alone.
            QString rest = out;
            rest.remove(CRLF);
            QVERIFY2(!rest.contains(QLatin1Char('\n')) && !rest.contains(QLatin1Char('\r')), qPrintable(out));
        }
        // The exchange import reads the recipe back with CR LF breaks.
        const QList<ZdxDrink> back = ZdxReader::readAll(
            ("Zestora Drink Exchange File\r\nVersion:  1.1\r\n" + zdx + CRLF).toUtf8(), nullptr, nullptr);
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.first().recipe, crlf);
    }

    // The shipped recipes break their lines with CR LF only, and render so.
    void shippedRecipesBreakWithCrLf()
    {
        // openShipped replaces the fixture database, so the facade is built again against it.
        env.openShipped();
        facade = std::make_unique<CDrinkFacade>();
        // The query removes every CR LF pair and then looks for any CR or LF left over, which can
        // only be a lone break; %1 is filled in once per column.
        const QString bare = QStringLiteral(
            "SELECT count(*) FROM Drinks WHERE instr(replace(%1, char(13) || char(10), ''), char(10)) > 0 "
            "OR instr(replace(%1, char(13) || char(10), ''), char(13)) > 0");
        QCOMPARE(countRows(bare.arg("Description")), 0);
        QCOMPARE(countRows(bare.arg("Comments")), 0);
        // The count of recipes that do hold CR LF is pinned, so the two zero counts above cannot
        // pass merely because no recipe has a break.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE instr(Description, char(13) || char(10)) > 0"), 12);
        const int id = sqlScalar("SELECT ID FROM Drinks WHERE Name = 'Aviation'").toInt();
        QVERIFY(id > 0);
        // Both the recipe's breaks and the comment's come out as CR LF, with an empty line after
        // the block.
        QVERIFY(facade->drinkAsPlainText(id).contains(
            QStringLiteral("Strain into a chilled coupe.\r\nThe violet liqueur gives the drink its pale sky colour, "
                           "so go easy on it.\r\n\r\n")));
    }

    void xmlEscape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("slash") << QStringLiteral("A/B") << QStringLiteral("A&#0047;B");
        QTest::newRow("markup and backslash") << QStringLiteral("<a href=\"x\">\\</a>")
            << QStringLiteral("&#0060;a href=&#0034;x&#0034;&#0062;&#0092;&#0060;&#0047;a&#0062;");
        QTest::newRow("apostrophe kept") << QStringLiteral("Pimm's") << QStringLiteral("Pimm's");
        QTest::newRow("line break and tab") << QStringLiteral("a\r\n\tb") << QStringLiteral("a&#0013;&#0010;&#0009;b");
        QTest::newRow("Latin-1") << QStringLiteral("é") << QStringLiteral("&#0233;");
        // Unicode code points, not an 8-bit code page's numbers.
        QTest::newRow("euro sign") << QStringLiteral("€") << QStringLiteral("&#8364;");
        QTest::newRow("beyond the BMP") << QStringLiteral("🍹") << QStringLiteral("&#127865;");
        // Characters XML cannot carry at all become the replacement character.
        QTest::newRow("control character") << QStringLiteral("a") + QChar(1) + QStringLiteral("b")
            << QStringLiteral("a&#65533;b");
        QTest::newRow("unpaired surrogate") << QString(QChar(0xD800)) << QStringLiteral("&#65533;");
        QTest::newRow("noncharacter") << QString(QChar(0xFFFE)) << QStringLiteral("&#65533;");
        QTest::newRow("ampersand between plain runs") << QStringLiteral("Rum & Coke & Lime")
            << QStringLiteral("Rum &#0038; Coke &#0038; Lime");
        QTest::newRow("delete kept") << QString(QChar(127)) << QString(QChar(127));
        QTest::newRow("lone low surrogate") << QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("y")
            << QStringLiteral("x&#65533;y");
        QTest::newRow("high surrogate last") << QStringLiteral("ab") + QChar(0xD83C) << QStringLiteral("ab&#65533;");
        QTest::newRow("empty") << QString() << QString();
    }
    // XMLEscape is static, so no facade or drink row is involved.
    void xmlEscape()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(CDrinkFacade::XMLEscape(text), escaped);
    }

    // A file made of the elements is well-formed XML and gives back the
    // values, whatever characters they hold.
    void xmlFileIsWellFormed()
    {
        // The value mixes non-ASCII, a character beyond the BMP, markup, both quote kinds, BEL (7)
        // and a CR LF, so one attribute exercises every escape class at once.
        const QString odd = QStringLiteral("Ünïcødé 🍹 € \"q\" <x> & / \\ 'a'") + QChar(7) + QStringLiteral("\r\nend");
        sqlExec(QStringLiteral("UPDATE Drinks SET Name = ?, Description = ? WHERE ID = 1"), {odd, odd});
        QString file = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Drinks>\r\n");
        // Drinks 1 to 5 are joined as siblings under a single root, the way a file made of these
        // elements would be.
        for (int id = 1; id <= 5; ++id)
            file += facade->drinkAsXML(id) + CRLF;
        file += QStringLiteral("</Drinks>\r\n");
        QXmlStreamReader xml(file.toUtf8());
        QString name;
        int drinks = 0;
        while (!xml.atEnd()) {
            // Only Drink start elements are counted, and the name is kept from the element whose
            // ID is "1".
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Drink")) {
                ++drinks;
                if (xml.attributes().value(QStringLiteral("ID")) == QLatin1String("1"))
                    name = xml.attributes().value(QStringLiteral("Name")).toString();
            }
        }
        // The error check follows the loop, because atEnd also turns true when parsing stops at an
        // error.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(drinks, 5);
        QString expected = odd;
        // BEL cannot travel in XML and reads back as U+FFFD. The CR LF, sent as character
        // references, survives attribute-value normalization, which would turn literal line breaks
        // into blanks.
        expected.replace(QChar(7), QChar(0xFFFD));
        QCOMPARE(name, expected);
    }

    // Numbers in files use "." whatever the user's locale says.
    void numbersIgnoreLocale()
    {
        // The German locale uses a comma for decimals; the facade already exists here, and its
        // output must still use a dot.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(facade->drinkAsZDX(1).contains(QStringLiteral("Measure:  0.5\r\n")));
        const QString xml = facade->drinkAsXML(1);
        QVERIFY(xml.contains(QStringLiteral("Price=\"11.5\" Cost=\"2.8591\"")));
        QVERIFY(xml.contains(QStringLiteral("Measure=\"0.5\"")));
    }

    // Every drink written as a record reads back as the same drink.
    void zdxRoundTrip()
    {
        // The added drinks cover edge cases. 10 has blanks around the name and an LF break. 11 has
        // an empty recipe. 12 has a trailing break. 13 has a separator inside the recipe. 14 has
        // empty lines and trailing blanks. 15 has separators with blanks. Drink 10 has an
        // ingredient with empty amounts and a NULL measure, and drink 11 has a long fraction for
        // its measure.
        TestEnv::runScript(Database::filePath(), QStringLiteral(R"SQL(
INSERT INTO Drinks (ID, Name, GlassType, Description) VALUES
  (10, '  Leading Blanks  ', 1, 'Line one' || char(10) || 'line two'),
  (11, 'Empty Recipe', 2, ''),
  (12, 'Trailing Break', 3, 'Stir.' || char(13, 10)),
  (13, 'Separator Inside', 24, 'Before' || char(13, 10) || '----------' || char(13, 10) || 'After'),
  (14, 'Blank Lines', 1, char(13, 10) || 'Middle' || char(13, 10, 13, 10) || 'End  '),
  (15, 'Separators With Blanks', 2, '----------' || char(13, 10) || '---------- ' || char(13, 10) || '----------  '
       || char(13, 10) || ' ----------' || char(13, 10) || '----------');
INSERT INTO DrinkTypeRel VALUES (10, 1), (11, 2), (12, 3), (13, 1), (14, 2), (15, 1);
INSERT INTO DrinkRel VALUES (10, 7, 1, '2 oz', '6 cl', 2), (10, 6, 2, '', '', NULL),
                            (11, 1, 1, '1/3 oz', '1 cl', 0.3333333333333333);
)SQL"));
        // Recipe lines that are a separator with blanks go out with one blank
        // more, so only the real separator ends the record.
        QVERIFY(facade->drinkAsZDX(15).endsWith(
            QStringLiteral("Recipe:   ----------\r\n----------  \r\n----------   \r\n ----------\r\n---------- \r\n")));
        // The fixture drinks 1 to 5 come first, so the reader must keep record order over more
        // than one record.
        const QList<int> ids{1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15};
        QByteArray file = "Zestora Drink Exchange File\r\nVersion:  1.1\r\n";
        for (int id : ids)
            file += (facade->drinkAsZDX(id) + CRLF).toUtf8();
        ZdxReader::Header header;
        // broken starts true, so the check below proves readAll clears it.
        bool broken = true;
        const QList<ZdxDrink> back = ZdxReader::readAll(file, &header, &broken);
        QCOMPARE(header, ZdxReader::Header::Ok);
        QVERIFY(!broken);
        QCOMPARE(back.size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            const ZdxDrink &d = back[i];
            QSqlQuery q = sqlQuery(QStringLiteral("SELECT Name, GlassType, Description FROM Drinks WHERE ID = ?"), {ids[i]});
            QVERIFY(q.next());
            // The reader trims the name, so "  Leading Blanks  " comes back as "Leading Blanks".
            QCOMPARE(d.name, q.value(0).toString().trimmed());
            const int glass = q.value(1).toInt();
            // A stored glass outside 1 to 24, or a null one read as 0, travels as 24.
            QCOMPARE(int(d.glass), glass >= 1 && glass <= 24 ? glass : 24);
            // A bare LF breaks a line as CR LF does, and goes out as one.
            QCOMPARE(d.recipe, ids[i] == 10 ? QStringLiteral("Line one\r\nline two") : dbText(q.value(2)));
            QStringList cats = column(QStringLiteral("SELECT Type FROM DrinkCategories WHERE DrinkID = ? ORDER BY Type"), {ids[i]});
            // The category list is compared in Type order, and a drink with none reads back as the
            // fallback category.
            QCOMPARE(d.categories, cats.isEmpty() ? QStringList{QStringLiteral("Unknown / Other")} : cats);
            QSqlQuery ing = sqlQuery(QStringLiteral("SELECT Ingredient, MetricAmount, amount, measure FROM DrinkIngredients "
                                                    "WHERE DrinkID = ? ORDER BY Seq"), {ids[i]});
            int n = 0;
            // Ingredients are matched in Seq order; the bound check keeps the index inside the
            // list, and the count check after the loop catches extra entries.
            while (ing.next()) {
                QVERIFY(n < d.ingredients.size());
                QCOMPARE(d.ingredients[n].name, ing.value(0).toString());
                QCOMPARE(d.ingredients[n].metricAmount, dbText(ing.value(1)));
                QCOMPARE(d.ingredients[n].amount, dbText(ing.value(2)));
                // A NULL measure reads as 0 from the query, so the reader must give 0 for it too.
                QCOMPARE(d.ingredients[n].measure, ing.value(3).toDouble());
                ++n;
            }
            QCOMPARE(n, d.ingredients.size());
        }
    }

    // Each row's code is the one readAll reports for that kind of file, and only rows whose header
    // is accepted give back their record.
    void zdxReaderHeader_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("header");
        QTest::addColumn<int>("drinks");
        const QByteArray rec = "----------\r\nName:     A\r\nGlass:    1\r\nCategory: C\r\nRecipe:   R\r\n\r\n";
        QTest::newRow("version 1.1") << "Zestora Drink Exchange File\r\nVersion:  1.1\r\n" + rec << 0 << 1;
        QTest::newRow("version 1.0") << "Zestora Drink Exchange File\r\nVersion:  1.0\r\n" + rec << 0 << 1;
        // The second line's first ten characters are not checked, and the version after them
        // compares as a number, so "1.10" passes as 1.1.
        QTest::newRow("1.10 counts as 1.1") << "Zestora Drink Exchange File\r\nXXXXXXXXXX1.10\r\n" + rec << 0 << 1;
        QTest::newRow("version 1.2") << "Zestora Drink Exchange File\r\nVersion:  1.2\r\n" + rec << 3 << 0;
        QTest::newRow("short second line") << QByteArray("Zestora Drink Exchange File\r\nVersion\r\n") << 3 << 0;
        // The first line is matched with its case, so the lower-case title is rejected.
        QTest::newRow("wrong first line") << "zestora drink exchange file\r\nVersion:  1.1\r\n" + rec << 2 << 0;
        QTest::newRow("empty file") << QByteArray() << 1 << 0;
        // A valid header with no separator line yields no records and no header error.
        QTest::newRow("no separator: no records") << QByteArray("Zestora Drink Exchange File\r\nVersion:  1.1\r\nName:     A\r\n") << 0 << 0;
        // LF line ends are accepted in place of CR LF.
        QTest::newRow("line feeds only") << QByteArray(rec).replace("\r\n", "\n").prepend("Zestora Drink Exchange File\nVersion:  1.1\n") << 0 << 1;
    }
    void zdxReaderHeader()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, header);
        QFETCH(int, drinks);
        ZdxReader::Header h;
        // Only the header pointer is passed here; the broken flag is not asked for.
        QCOMPARE(ZdxReader::readAll(file, &h).size(), drinks);
        QCOMPARE(int(h), header);
    }

    // A record that breaks the rules ends the reading there; the records
    // before it are kept.
    void zdxReaderRecords_data()
    {
        // The second record is swapped per row, between a valid first and third record; a rejected
        // one stops reading before the third.
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("glass 24") << QByteArray("Name:     B\r\nGlass:    24\r\nCategory: C\r\nRecipe:   R\r\n") << true;
        // A fractional glass is accepted and rounded, so 2.5 gives glass 2.
        QTest::newRow("glass 2.5 rounds to 2") << QByteArray("Name:     B\r\nGlass:    2.5\r\nCategory: C\r\nRecipe:   R\r\n") << true;
        QTest::newRow("glass 0") << QByteArray("Name:     B\r\nGlass:    0\r\nCategory: C\r\nRecipe:   R\r\n") << false;
        QTest::newRow("glass 25") << QByteArray("Name:     B\r\nGlass:    25\r\nCategory: C\r\nRecipe:   R\r\n") << false;
        QTest::newRow("empty glass") << QByteArray("Name:     B\r\nGlass:    \r\nCategory: C\r\nRecipe:   R\r\n") << false;
        QTest::newRow("no category") << QByteArray("Name:     B\r\nGlass:    1\r\nRecipe:   R\r\n") << false;
        QTest::newRow("label case matters") << QByteArray("name:     B\r\nGlass:    1\r\nCategory: C\r\nRecipe:   R\r\n") << false;
        QTest::newRow("incomplete ingredient") << QByteArray("Name:     B\r\nGlass:    1\r\nCategory: C\r\nIng:      I\r\nAmount:   1\r\nMeasure:  1\r\nRecipe:   R\r\n") << false;
        QTest::newRow("measure not a number") << QByteArray("Name:     B\r\nGlass:    1\r\nCategory: C\r\nIng:      I\r\nMAmount:  x\r\nAmount:   x\r\nMeasure:  abc\r\nRecipe:   R\r\n") << false;
        // Measures take only a dot as the decimal mark, so "1,5" is rejected.
        QTest::newRow("measure with a comma") << QByteArray("Name:     B\r\nGlass:    1\r\nCategory: C\r\nIng:      I\r\nMAmount:  x\r\nAmount:   x\r\nMeasure:  1,5\r\nRecipe:   R\r\n") << false;
        QTest::newRow("stray line before the recipe") << QByteArray("Name:     B\r\nGlass:    1\r\nCategory: C\r\nNotes:    n\r\nRecipe:   R\r\n") << false;
        // A record that ends right after its name is rejected.
        QTest::newRow("record ends after the name") << QByteArray("Name:     B\r\n") << false;
    }
    void zdxReaderRecords()
    {
        QFETCH(QByteArray, second);
        QFETCH(bool, accepted);
        // Record A tests how values are read. Blanks around the name and category are trimmed. The
        // recipe keeps what follows the ten-character label, its two leading blanks included. The
        // continuation line keeps its trailing blanks. The empty line before the separator is not
        // part of the recipe.
        const QByteArray file = "Zestora Drink Exchange File\r\nVersion:  1.1\r\n"
                                "----------\r\nName:       A  \r\nGlass:    3\r\nCategory:  C1 \r\nCategory: C2\r\n"
                                "Ing:      I\r\nMAmount:  2 cl\r\nAmount:   1 oz\r\nMeasure:  0.75\r\n"
                                "Recipe:     two\r\nlines  \r\n\r\n----------\r\n" + second + "\r\n"
                                "----------\r\nName:     C\r\nGlass:    1\r\nCategory: C\r\nRecipe:   R\r\n\r\n";
        // broken starts false, so a rejected row proves readAll sets it.
        bool broken = false;
        const QList<ZdxDrink> drinks = ZdxReader::readAll(file, nullptr, &broken);
        // Three records means the reader went past the second; one means it stopped at the second
        // and kept only the first.
        QCOMPARE(drinks.size(), accepted ? 3 : 1);
        QCOMPARE(broken, !accepted);
        QCOMPARE(drinks[0].name, QStringLiteral("A"));
        QCOMPARE(drinks[0].glass, qint16(3));
        QCOMPARE(drinks[0].categories, (QStringList{QStringLiteral("C1"), QStringLiteral("C2")}));
        QCOMPARE(drinks[0].ingredients.size(), 1);
        QCOMPARE(drinks[0].ingredients[0].measure, 0.75);
        QCOMPARE(drinks[0].recipe, QStringLiteral("  two\r\nlines  "));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because this Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(tst_renderings)
#include "tst_renderings.moc"
