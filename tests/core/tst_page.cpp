// The drink page: markers, repeated sections, colours, the glass picture,
// the drink's picture from the image archive, the pages without a template
// or drink, and the shipped templates as the page view shows them.
#include "CDrinkFacade.h"
#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "Database.h"
#include "DrinkFixture.h"
#include "PictureArchives.h"
#include "TestEnv.h"
#include "modZestora.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QSqlDriver>
#include <QUrl>
#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

// A Qt Test suite for the drink page. Each test renders fixture drinks through CDrinkFacade and
// checks the filled page, the files written or the SQL it ran. init runs before every test
// function: it reopens the fixture database, clears settings, sets fixed scheme colours and builds
// a new facade. cleanup then drops the facade, so no test sees another test's rows, settings or
// pictures.
class tst_page : public QObject {
    Q_OBJECT

    TestEnv env;
    // Built in init with the template root already set, and reset in cleanup.
    std::unique_ptr<CDrinkFacade> facade;

    // Full path of a file in the data folder. Expected links and written pictures are checked
    // against these paths.
    QString data(const QString &name) const { return DataFolder::file(name); }
    // The link text the page is expected to hold for a local file. It is fully encoded, so unusual
    // characters in the data folder path are percent-encoded in the expectations as well.
    static QString url(const QString &path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

    // Renders the drink with the given template text.
    QString page(int id, const QString &templateText)
    {
        // Every call writes the same temp file, so a second page call in one test replaces the
        // template of the first.
        const QString path = env.tempPath(u"t.zst"_s);
        QFile f(path);
        // A helper that returns a value cannot use QVERIFY, which returns void, so a write failure
        // ends the run instead.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the template");
        // Always written as UTF-8; templateBytes covers other encodings by writing the bytes
        // itself.
        f.write(templateText.toUtf8());
        f.close();
        facade->currentHTMLTemplatePath(path);
        return facade->drinkAsHTML(id);
    }

    // Both sides are brought to one pixel format, so comparisons see only pixels and not the
    // format the file or the glass table loads in.
    static QImage rgb(const QImage &i) { return i.convertToFormat(QImage::Format_RGB32); }

private slots:
    void initTestCase()
    {
        QString error;
        // The data folder is prepared once per run, and its error text is shown if that fails.
        QVERIFY2(DataFolder::prepare(&error), qPrintable(error));
    }

    void init()
    {
        // Reloading the fixture for every test undoes the UPDATEs that single tests make to drinks
        // 1 and 3.
        env.openWith(drinkFixtureSql());
        // Clears, among others, the archive password that a drinkPicture row may have saved.
        env.clearSettings();
        using namespace modZestora;
        // These colours show on the page with their bytes reversed: 0xF0F8FF shows as FFF8F0 in
        // the "colours" row. 0x808080 reads the same either way.
        gBackgroundColor = 0xF0F8FF;
        gTextColor = 0x332211;      // shows as 112233
        gHighlightColor = 0x0080FF; // shows as FF8000
        gAccentColor = 0x808080;
        gMissingIngColor = 0x0000FF; // FF0000
        gUseMissingIngColor = true;
        gUseMetric = false;
        facade = std::make_unique<CDrinkFacade>();
        facade->currentHTMLTemplateRoot(data(u"Templates"_s));
        // Removes pictures that earlier tests rendered. glassPicture checks which glass file
        // exists, and drinkPictureOnlyWhenTheTemplateShowsIt checks that 000001.jpg is absent.
        for (const QString &f : {u"glassa.bmp"_s, u"glassb.bmp"_s, u"000001.jpg"_s})
            QFile::remove(data(f));
    }
    void cleanup() { facade.reset(); }

    void markers_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("tmpl");
        QTest::addColumn<QString>("expected");
        // Every text marker is joined with bars, so one row checks all of them at once.
        const QString all = u"!#!#Name!#!#|!#!#Garnish!#!#|!#!#Build!#!#|!#!#Rating!#!#|!#!#Comment!#!#|"
                            "!#!#Price!#!#|!#!#Cost!#!#|!#!#Glassware!#!#|!#!#Marked!#!#"_s;
        QTest::newRow("full drink") << 1 << all
            << u"Margarita|Lime Wheel|Shaken|Great|Salt half the rim.|$11.50|$2.86|Margarita|Marked"_s;
        // Drink 2 has nothing set. Empty text fields become &nbsp;, the comment stays empty, money
        // reads $0.00 and the glass falls back to Any Glass.
        QTest::newRow("nothing set: &nbsp; and zeros, glass 24") << 2 << all
            << u"Null Glass|&nbsp;|&nbsp;|&nbsp;||$0.00|$0.00|Any Glass|Not Marked"_s;
        QTest::newRow("values are escaped") << 3 << u"<b>!#!#Name!#!#</b> !#!#Recipe!#!#"_s
            << u"<b>Quote &quot;&amp;&quot; &lt;Tag&gt;</b> Mix &lt;well&gt; &amp; serve &quot;cold&quot;."_s;
        QTest::newRow("names are case-blind") << 1 << u"!#!#name!#!# !#!#NAME!#!# !#!#nAmE!#!#"_s
            << u"Margarita Margarita Margarita"_s;
        // An extra delimiter before a marker stays as text, and the marker after it is still
        // filled.
        QTest::newRow("unknown markers stay") << 1 << u"!#!#Foo!#!# !#!#!#!#Name!#!#"_s
            << u"!#!#Foo!#!# !#!#Margarita"_s;
        QTest::newRow("colours") << 1 << u"!#!#BackgroundColor!#!# !#!#TextColor!#!# !#!#HighlightColor!#!# !#!#AccentColor!#!#"_s
            << u"FFF8F0 112233 FF8000 808080"_s;
        // Drink 4's accented name must come through unescaped and undamaged.
        QTest::newRow("non-ASCII") << 4 << u"!#!#Name!#!#: !#!#Glassware!#!#"_s << u"Café Crème: Any Glass"_s;
    }
    void markers()
    {
        QFETCH(int, id);
        QFETCH(QString, tmpl);
        // QTEST compares the rendered page with the "expected" column of the current row.
        QTEST(page(id, tmpl), "expected");
    }

    // Templates from older installations are in the Windows 8-bit code
    // page; newer ones in UTF-8.
    void templateBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // The row mixes bytes that are not valid UTF-8, which must be read in the 8-bit code page,
        // while the marker itself is still found.
        QTest::newRow("windows-1252") << QByteArray("\x93!#!#Name!#!#\x94 \x96 \x80 5 \x85 Bee\x92s \xe9")
                                      << u"“Margarita” – € 5 … Bee’s é"_s;
        QTest::newRow("utf-8") << QByteArray("\xe2\x80\x9c!#!#Name!#!#\xe2\x80\x9d \xc3\xa9") << u"“Margarita” é"_s;
        // The byte order mark must not appear on the page.
        QTest::newRow("utf-8 with bom") << QByteArray("\xef\xbb\xbf!#!#Name!#!# \xc3\xa9") << u"Margarita é"_s;
    }
    void templateBytes()
    {
        QFETCH(QByteArray, bytes);
        const QString path = env.tempPath(u"bytes.zst"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Sets the path directly instead of calling page(), so the raw bytes are not re-encoded as
        // UTF-8.
        facade->currentHTMLTemplatePath(path);
        QTEST(facade->drinkAsHTML(1), "expected");
    }

    // One pass: a value holding a marker is shown as typed.
    void valuesAreNotFilledAgain()
    {
        sqlExec(u"UPDATE Drinks SET Name = '!#!#Recipe!#!#', Comments = '!#!#Ing!#!#' WHERE ID = 1"_s);
        // A value that holds marker text is not filled again: Name shows the Recipe marker as it
        // was typed.
        QCOMPARE(page(1, u"!#!#Name!#!#/!#!#Comment!#!#/!#!#Glassware!#!#"_s),
                 u"!#!#Recipe!#!#/!#!#Ing!#!#/Margarita"_s);
    }

    void sections_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("missingColor");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("expected");
        // Triple Sec is shown in the missing colour (0x0000FF shows as FF0000), and the others in
        // the text colour 112233.
        QTest::newRow("ingredient colours") << 1 << true << false
            << u"<ul><li color=112233>2 oz Tequila</li><li color=FF0000>1 oz Triple Sec</li>"
               "<li color=112233>0.5 oz Lime Juice</li></ul>[Classic][Sours]"_s;
        QTest::newRow("missing colour off") << 1 << false << false
            << u"<ul><li color=112233>2 oz Tequila</li><li color=112233>1 oz Triple Sec</li>"
               "<li color=112233>0.5 oz Lime Juice</li></ul>[Classic][Sours]"_s;
        // Metric amounts are three times the ounce figure: 2 oz gives 6 cl, and 0.5 oz gives 1.5
        // cl.
        QTest::newRow("metric") << 1 << true << true
            << u"<ul><li color=112233>6 cl Tequila</li><li color=FF0000>3 cl Triple Sec</li>"
               "<li color=112233>1.5 cl Lime Juice</li></ul>[Classic][Sours]"_s;
        // With no ingredients or categories, each section is still written once, holding &nbsp;.
        QTest::newRow("no ingredients, no categories") << 2 << true << false
            << u"<ul><li color=112233>&nbsp;</li></ul>[&nbsp;]"_s;
        QTest::newRow("escaped") << 3 << true << false
            << u"<ul><li color=FF0000>4 oz Rum &amp; Cola &quot;Mix&quot;</li>"
               "<li color=FF0000>1 dash &lt;Secret&gt; Syrup</li></ul>[Tiki &amp; Tropical]"_s;
    }
    void sections()
    {
        QFETCH(int, id);
        QFETCH(bool, missingColor);
        QFETCH(bool, metric);
        // These globals are set after the facade is built, so the expected pages show that they
        // are read at render time.
        modZestora::gUseMissingIngColor = missingColor;
        modZestora::gUseMetric = metric;
        // The section markers are written in mixed case to show they are case-blind. The text
        // between a start and an end marker is repeated for each item.
        QTEST(page(id, u"<ul><!-StartIng><li color=!#!#IngColor!#!#>!#!#Ing!#!#</li><!-endING></ul>"
                       "<!-STARTCAT>[!#!#Categories!#!#]<!-EndCat>"_s),
              "expected");
    }

    void listsWithoutSections()
    {
        // Outside a section, the list joins its items with <br> in US measures even with metric
        // on, and IngColor is left unfilled.
        modZestora::gUseMetric = true; // the whole list is always in US measures
        QCOMPARE(page(1, u"!#!#Ing!#!#|!#!#Categories!#!#|!#!#IngColor!#!#"_s),
                 u"2 oz Tequila<br>1 oz Triple Sec<br>0.5 oz Lime Juice<br>|Classic<br>Sours<br>|!#!#IngColor!#!#"_s);
        // Drink 2's empty lists become &nbsp;.
        QCOMPARE(page(2, u"!#!#Ing!#!#|!#!#Categories!#!#"_s), u"&nbsp;|&nbsp;"_s);
        // An end marker before its start: the list stays unfilled, the rest
        // of the page is filled.
        QCOMPARE(page(1, u"<!-EndIng>!#!#Ing!#!#<!-StartIng>|!#!#Name!#!#|!#!#Categories!#!#"_s),
                 u"<!-EndIng>!#!#Ing!#!#<!-StartIng>|Margarita|Classic<br>Sours<br>"_s);
    }

    void systemColoursAreResolved()
    {
        modZestora::gBackgroundColor = modZestora::kSysButtonFace;
        const QString expected = modZestora::HtmlColor(modZestora::kSysButtonFace);
        QCOMPARE(page(1, u"!#!#BackgroundColor!#!#"_s), expected);
        // The resolved value is kept in the scheme global.
        QVERIFY(modZestora::gBackgroundColor <= 0xFFFFFFu);
        QCOMPARE(modZestora::HtmlColor(modZestora::gBackgroundColor), expected);
        quint32 c = 0x0080FF;
        // The same byte reversal as the page: 0x0080FF becomes FF8000.
        QCOMPARE(CDrinkFacade::ColorToHTML(c), u"FF8000"_s);
    }

    void glassPicture_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("glass");
        // Drink 1 uses glass 7. A null glass, glass 25 and glass 0 all fall back to glass 24.
        QTest::newRow("glass 7") << 1 << 7;
        QTest::newRow("null glass") << 2 << 24;
        QTest::newRow("glass 25") << 4 << 24;
        QTest::newRow("glass 0") << 5 << 24;
    }
    void glassPicture()
    {
        QFETCH(int, id);
        QFETCH(int, glass);
        // The first page of a run uses glassb.bmp, the next glassa.bmp, and
        // each time the other file is gone.
        QCOMPARE(page(id, u"!#!#GlassImagePath!#!#"_s), url(data(u"glassb.bmp"_s)));
        QVERIFY(!QFile::exists(data(u"glassa.bmp"_s)));
        // The written file must hold the same pixels as the glass table entry.
        QCOMPARE(rgb(QImage(data(u"glassb.bmp"_s))), rgb(GlassPictures::image(glass)));
        // Rendering again with the same template switches to the other file name and removes the
        // first file.
        QCOMPARE(facade->drinkAsHTML(id), url(data(u"glassa.bmp"_s)));
        QVERIFY(!QFile::exists(data(u"glassb.bmp"_s)));
        QCOMPARE(rgb(QImage(data(u"glassa.bmp"_s))), rgb(GlassPictures::image(glass)));
    }

    void glassPictureMissing()
    {
        const QString glw = GlassPictures::path();
        // Moves the glass pictures away. It is moved back before any check, so a failing compare
        // cannot leave it missing for later tests.
        QVERIFY(QFile::rename(glw, glw + u".away"_s));
        const QString out = page(1, u"!#!#GlassImagePath!#!#|!#!#Glassware!#!#"_s);
        QVERIFY(QFile::rename(glw + u".away"_s, glw));
        // Without the glass pictures, the glass falls back to spacer.gif, and the Glassware text
        // is still filled.
        QCOMPARE(out, url(data(u"spacer.gif"_s)) + u"|Margarita"_s);
    }

    void drinkPicture_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("archive"); // "shipped", "garbage", "none"
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected"); // a file in the data folder
        QTest::newRow("archive entry") << u"000001"_s << u"shipped"_s << QString() << u"000001.jpg"_s;
        QTest::newRow("missing entry") << u"000099"_s << u"shipped"_s << QString() << u"spacer.gif"_s;
        QTest::newRow("wrong password") << u"000002"_s << u"shipped"_s << u"nope"_s << u"spacer.gif"_s;
        QTest::newRow("corrupt archive") << u"000001"_s << u"garbage"_s << QString() << u"spacer.gif"_s;
        QTest::newRow("no archive") << u"000001"_s << u"none"_s << QString() << u"spacer.gif"_s;
        // A five-digit reference is taken as a file path and not as an archive entry. The file is
        // created in the test.
        QTest::newRow("five digits: a file path") << u"12345"_s << u"shipped"_s << QString() << u"12345"_s;
        QTest::newRow("a file that is not there") << u"nothere.jpg"_s << u"shipped"_s << QString() << u"spacer.gif"_s;
        QTest::newRow("no picture") << QString() << u"shipped"_s << QString() << u"spacer.gif"_s;
    }
    void drinkPicture()
    {
        QFETCH(QString, reference);
        QFETCH(QString, archive);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        // textOrNull stores an empty reference as NULL, which gives the "no picture" row.
        sqlExec(u"UPDATE Drinks SET ImageFilePath = ? WHERE ID = 3"_s, {textOrNull(reference)});
        // Creates the empty file that the five-digit row links to.
        QFile(data(u"12345"_s)).open(QIODevice::WriteOnly);
        if (!password.isEmpty())
            CLocalConfig().Save(u"Settings"_s, u"ImageArchivePassword"_s, password);
        const QString zsi = ImageArchive::path();
        // Keeps a copy of the shipped archive, so that it can be restored after "garbage" or
        // "none" rows.
        const QString kept = env.tempPath(u"kept.zsi"_s);
        QFile::remove(kept);
        QVERIFY(QFile::copy(zsi, kept));
        if (archive != u"shipped"_s) {
            QFile::remove(zsi);
            if (archive == u"garbage"_s) {
                QFile f(zsi);
                QVERIFY(f.open(QIODevice::WriteOnly));
                // 500 filler bytes, which are not a readable archive.
                f.write(QByteArray(500, 'g'));
            }
        }
        const QString out = page(3, u"<img src=\"!#!#DrinkImagePath!#!#\">"_s);
        // The archive is restored before any check, so a failing compare leaves the shipped
        // archive in place.
        QFile::remove(zsi);
        QVERIFY(QFile::copy(kept, zsi));
        QCOMPARE(out, u"<img src=\""_s + url(data(expected)) + u"\">"_s);
        // A picture taken from the archive must be one QImage can decode.
        if (expected.endsWith(u".jpg"_s))
            QVERIFY(!QImage(data(expected)).isNull());
    }

    void drinkPictureOnlyWhenTheTemplateShowsIt()
    {
        page(1, u"!#!#Name!#!#"_s);
        // The picture is only taken from the archive when the template holds the DrinkImagePath
        // marker.
        QVERIFY(!QFile::exists(data(u"000001.jpg"_s)));
    }

    void pagesWithoutTemplateOrDrink()
    {
        modZestora::gBackgroundColor = 0x00FF00;
        // An id of -1 and an unknown id give the same blank page in the background colour.
        // 0x00FF00 reads the same reversed.
        QCOMPARE(facade->drinkAsHTML(-1), u"<html><head><body bgcolor=\"#00FF00\">&nbsp;</body></html>"_s);
        QCOMPARE(facade->drinkAsHTML(4242), u"<html><head><body bgcolor=\"#00FF00\">&nbsp;</body></html>"_s);
        facade->currentHTMLTemplatePath(env.tempPath(u"missing.zst"_s));
        // When the template file is missing, the page shows the drink's escaped name and a request
        // to choose a template.
        QCOMPARE(facade->drinkAsHTML(3),
                 u"<html><body bgcolor=\"#00FF00\"><h1 align=\"CENTER\"><font face=\"Arial, Helvetica, sans-serif\">"
                 "Quote &quot;&amp;&quot; &lt;Tag&gt;</font></h1>Please select a template (Tools | Templates)"
                 "</body></html>"_s);
        // The drink is still made current even though no template was found.
        QCOMPARE(facade->currentDrinkID(), 3);
    }

    // Rendering reads only the rows of the drink it renders: every statement
    // finds its rows by key or index, none scans a table.
    void readsOnlyTheDrinksRows()
    {
        facade->currentHTMLTemplatePath(data(u"Templates/Standard.zst"_s));
        const QVariant h = Database::db().driver()->handle();
        // Checks the driver's handle type before the cast on the next line reinterprets it.
        QVERIFY(h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0);
        sqlite3 *db = *static_cast<sqlite3 *const *>(h.constData());
        QStringList statements;
        // Records every statement with its bound values expanded, so each one can be re-run under
        // EXPLAIN QUERY PLAN without binds.
        sqlite3_trace_v2(
            db, SQLITE_TRACE_STMT,
            [](unsigned, void *ctx, void *p, void *) -> int {
                char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
                static_cast<QStringList *>(ctx)->append(QString::fromUtf8(sql));
                sqlite3_free(sql);
                return 0;
            },
            &statements);
        // Four drinks in all five output formats make 20 render calls.
        for (int id : {1, 2, 3, 4}) {
            facade->drinkAsHTML(id);
            facade->drinkAsZDX(id);
            facade->drinkAsXML(id);
            facade->drinkAsMaitreD(id, 1, true);
            facade->drinkAsPlainText(id);
        }
        // Tracing stops before the plans run. Otherwise each EXPLAIN would be appended to the list
        // being iterated.
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        int selects = 0;
        for (const QString &s : std::as_const(statements)) {
            if (!s.startsWith(u"SELECT"_s))
                continue;
            ++selects;
            QSqlQuery plan = sqlQuery(u"EXPLAIN QUERY PLAN "_s + s);
            while (plan.next()) {
                const QString step = plan.value(3).toString();
                // In SQLite plan output, a SCAN step reads a whole table or index and is not a
                // keyed search.
                QVERIFY2(!step.startsWith(u"SCAN"_s), qPrintable(s + u": "_s + step));
            }
        }
        // At least one SELECT per render call, so the check cannot pass because tracing caught
        // nothing.
        QVERIFY(selects >= 20);
    }

    // What rendering writes, it writes into the data folder.
    void writesOnlyIntoTheDataFolder()
    {
        // Lists every file, hidden ones included, under the data folder's parent but outside the
        // data folder itself.
        auto outside = [this]() {
            QStringList files;
            QDirIterator it(QFileInfo(env.dataDir()).absolutePath(), QDir::Files | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString f = it.next();
                if (!f.startsWith(env.dataDir() + u'/'))
                    files << f;
            }
            return files;
        };
        const QStringList before = outside();
        facade->currentHTMLTemplatePath(data(u"Templates/Standard.zst"_s));
        // A picture reference, a relative path that climbs out and an absolute path with "..":
        // none of them may create a file outside the data folder.
        for (const QString &ref : {u"000001"_s, u"../../x1"_s, u"/tmp/../etc/passwd"_s}) {
            sqlExec(u"UPDATE Drinks SET ImageFilePath = ? WHERE ID = 1"_s, {ref});
            facade->drinkAsHTML(1);
        }
        for (int id = 1; id <= 5; ++id)
            facade->drinkAsHTML(id);
        QCOMPARE(outside(), before);
    }

    // The shipped templates, as the page view shows them: every marker
    // filled, every picture found.
    void shippedTemplates_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("Standard") << u"Templates/Standard.zst"_s << false
            << QStringList{u"Margarita"_s, u"Ingredients"_s, u"2 oz Tequila"_s, u"Strain into a salt-rimmed glass."_s,
                           u"Lime Wheel"_s, u"Classic"_s, u"Sours"_s, u"$11.50"_s, u"Salt half the rim."_s};
        QTest::newRow("Standard, dark scheme") << u"Templates/Standard.zst"_s << true
            << QStringList{u"Margarita"_s, u"2 oz Tequila"_s};
        QTest::newRow("Compact") << u"Templates/Compact.zst"_s << false
            << QStringList{u"Margarita"_s, u"2 oz Tequila"_s, u"Shaken"_s, u"Classic"_s};
    }
    void shippedTemplates()
    {
        QFETCH(QString, file);
        QFETCH(bool, dark);
        QFETCH(QStringList, texts);
        // Loads the stored scheme instead of init's fixed colours. The dark row then overrides
        // four of them.
        modZestora::LoadColorScheme();
        modZestora::LoadMissingIngColor();
        if (dark) {
            modZestora::gTextColor = 0xE6E6E6;
            modZestora::gHighlightColor = 0xF58C4C;
            modZestora::gAccentColor = 0x7062DA;
            modZestora::gBackgroundColor = 0x27211E;
        }
        const QString bg = CDrinkFacade::ColorToHTML(modZestora::gBackgroundColor);
        facade->currentHTMLTemplatePath(data(file));
        QVERIFY(!facade->currentHTMLTemplateText().isEmpty());
        const QString html = facade->drinkAsHTML(1);
        // No marker may be left unfilled, and no section marker may remain.
        QVERIFY2(!html.contains(u"!#!#"_s), qPrintable(html));
        QVERIFY(!html.contains(u"<!-Start"_s, Qt::CaseInsensitive));
        // The page is written to a file in the data folder and loaded from there, so the browser
        // resolves links against that file's location.
        const QString zsk = data(u"zestora.zsk"_s);
        {
            QFile f(zsk);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write((html + u"\r\n"_s).toUtf8());
        }
        QTextBrowser view;
        view.resize(640, 480);
        // HtmlResource makes the browser parse the file as HTML whatever its extension.
        view.setSource(QUrl::fromLocalFile(zsk), QTextDocument::HtmlResource);
        const QString shown = view.toPlainText();
        for (const QString &t : texts)
            QVERIFY2(shown.contains(t), qPrintable(t + u" not in: "_s + shown));
        int pictures = 0;
        for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat fmt = it.fragment().charFormat();
                if (!fmt.isImageFormat())
                    continue;
                const QString src = fmt.toImageFormat().name();
                // Each picture fragment is loaded through the browser's own resource loader and
                // must decode as an image.
                const QVariant res = view.loadResource(QTextDocument::ImageResource, QUrl(src));
                QVERIFY2(!QImage::fromData(res.toByteArray()).isNull(), qPrintable(src));
                ++pictures;
            }
        }
        QVERIFY(pictures >= 2);
        // The page takes the scheme's background.
        const QImage shot = view.grab().toImage();
        // A pixel 30 from the bottom-right corner is taken as background. name() gives "#rrggbb",
        // so the hash is cut and the rest upper-cased to match ColorToHTML.
        QCOMPARE(shot.pixelColor(shot.width() - 30, shot.height() - 30).name().mid(1).toUpper(), bg);
        // With ZESTORA_GRAB set, the screenshot is saved under the row's data tag.
        if (qEnvironmentVariableIsSet("ZESTORA_GRAB"))
            shot.save(QDir(qEnvironmentVariable("ZESTORA_GRAB")).filePath(QString::fromLatin1(QTest::currentDataTag()) + u".png"_s));
    }
};

// QTEST_MAIN supplies main and the application object that QTextBrowser and grab() need.
QTEST_MAIN(tst_page)
#include "tst_page.moc"
