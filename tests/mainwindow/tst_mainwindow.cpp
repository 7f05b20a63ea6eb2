// The main window driven as a user drives it: start-up, the views with their
// alphabet sets and selectors, the quick search, the menus, the Ctrl keys,
// the command line and the dialog commands, checked against the database.
#include "MainWindowFixture.h"
#include "OtherWriter.h"
#include "TestEnv.h"
#include "WindowKeys.h"

#include "CDrinkFacade.h"
#include "CLocalConfig.h"
#include "DataFolder.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "Documents.h"
#include "PageView.h"
#include "modZestora.h"
#include "modZestoraViews.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

class tst_mainwindow : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;

    // A fresh window on the fixture (or the shipped database), started as
    // the program starts it.
    void start(const QString &commandLine = QString(), bool shipped = false, const QString &moreSql = QString())
    {
        // The old window goes first, before start reopens the database it was using.
        w.reset();
        if (shipped)
            env.openShipped();
        else
            env.openWith(QString::fromUtf8(kFixtureSql) + moreSql);
        QVERIFY(DataFolder::prepare(nullptr));
        w = std::make_unique<frmMain>();
        // The command line reaches Form_Load as it does at program start; a false result fails the
        // test.
        QVERIFY(w->Form_Load(commandLine));
        // Waiting for exposure lets later clicks and key presses reach visible widgets.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    // Must be called before start, since the window reads these settings while it loads.
    void setting(const char *key, const char *value)
    {
        CLocalConfig().Save(QStringLiteral("Settings"), QString::fromLatin1(key), QString::fromLatin1(value));
    }
    // The alphabet set panel with the given control-array index: 0 is "0-9", then 1 for A through
    // 26 for Z, as the view test rows use them.
    ZPanel *set(int index) { return arrayItem(w.get(), "pnlListSet", index); }
    void clickSet(int index) { QTest::mouseClick(set(index), Qt::LeftButton); }
    QString pageText() { return child<zp::PageView>(w.get(), "wbMain")->toPlainText(); }
    // Items sorted by their array index give menu order; command > 0 leaves out separators, whose
    // command is -1, and boldOnly keeps only the bold entry, such as the current view.
    QStringList menuItems(bool boldOnly = false)
    {
        QStringList out;
        auto items = w->findChildren<ZPanel *>(QStringLiteral("pnlPopupItem"));
        std::sort(items.begin(), items.end(), [](ZPanel *a, ZPanel *b) { return a->index < b->index; });
        for (ZPanel *p : items)
            if (p->command > 0 && (!boldOnly || p->isBold()))
                out << p->text();
        return out;
    }
    ZPanel *menuItem(const QString &caption)
    {
        for (ZPanel *p : w->findChildren<ZPanel *>(QStringLiteral("pnlPopupItem")))
            if (p->text() == caption)
                return p;
        return nullptr;
    }
    // A press, not a click, opens a title's drop-down; pressing the same title again closes it.
    void openMenu(int title) { QTest::mousePress(arrayItem(w.get(), "pnlMenu", title), Qt::LeftButton); }
    // Gimlet (ID 5), the second drink of the Gin list, made current in the
    // drink list, which has the focus.
    QTableView *showGimlet()
    {
        // Down moves the current row from Aviation, the first of the two, to Gimlet.
        w->DoCommand(202); // Gin: Aviation, Gimlet
        auto *list = child<QTableView>(w.get(), "gridDrinkNames");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        return list;
    }
    // Gimlet's rows: the drink, its ingredients and its types.
    static QList<int> gimletRows()
    {
        // For the fixture these are {1, 3, 2}: three ingredient rows (Gin twice, then lime juice)
        // and the category row inserted twice.
        return {countRows("SELECT count(*) FROM Drinks WHERE ID = 5"),
                countRows("SELECT count(*) FROM DrinkRel WHERE DrinkID = 5"),
                countRows("SELECT count(*) FROM DrinkTypeRel WHERE DrinkID = 5")};
    }

private slots:
    void init()
    {
        env.clearSettings();
        zp::Dialogs::clear();
        DialogRegistry::clear();
    }
    void cleanup() { w.reset(); }

    // The drink list's selected text is the inverse of the scheme's text
    // colour; a system colour is inverted as the colour it stands for.
    void gridSelectedTextInvertsTheTextColour_data()
    {
        // qint64, because system colour values such as 0x8000000F do not fit in a signed 32-bit
        // int.
        QTest::addColumn<qint64>("textColor");
        QTest::addColumn<QColor>("expected");
        const QPalette p = QGuiApplication::palette();
        const auto inverse = [](const QColor &c) { return QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()); };
        QTest::newRow("black") << qint64(0) << QColor(255, 255, 255);
        QTest::newRow("white") << qint64(0xFFFFFF) << QColor(0, 0, 0);
        // Red is the low byte: 0x332211 has red 0x11, green 0x22 and blue 0x33, inverted to 0xEE,
        // 0xDD and 0xCC.
        QTest::newRow("red low byte") << qint64(0x332211) << QColor(0xEE, 0xDD, 0xCC);
        QTest::newRow("system button face") << qint64(0x8000000F) << inverse(p.color(QPalette::Button));
        QTest::newRow("system window") << qint64(0x80000005) << inverse(p.color(QPalette::Base));
        // System window text is not inverted; the palette's own highlighted-text colour is
        // expected instead.
        QTest::newRow("system window text") << qint64(0x80000008) << p.color(QPalette::HighlightedText);
    }
    void gridSelectedTextInvertsTheTextColour()
    {
        QFETCH(qint64, textColor);
        QFETCH(QColor, expected);
        // Scheme 70 is chosen in the settings and its row inserted by start's extra SQL, so the
        // window finds it while it loads.
        setting("ColorScheme", "70");
        start(QString(), false,
              QStringLiteral("INSERT INTO ColorSchemes (ID, Name, TextColor, HighlightColor, AccentColor, BackgroundColor) "
                             "VALUES (70, 'Test', %1, 8421504, 8421504, 15790320);")
                  .arg(textColor));
        auto *grid = child<QAbstractItemView>(w.get(), "gridDrinkNames");
        QCOMPARE(grid->palette().color(QPalette::HighlightedText), expected);
        // The highlight value 8421504 is 0x808080, which is 128 in each channel.
        QCOMPARE(grid->palette().color(QPalette::Highlight), QColor(128, 128, 128));
    }

    void startupOnShippedDatabaseShowsFirstDrink()
    {
        start(QString(), true);
        const int n = countRows("SELECT count(*) FROM Drinks");
        QVERIFY(n > 10);
        // No start view chosen and none remembered: all drinks.
        QCOMPARE(modZestora::gView, 6);
        QCOMPARE(statusCount(w.get()), QStringLiteral("Drink 1 of %1").arg(n));
        const QString first = column("SELECT Name FROM Drinks ORDER BY Name LIMIT 1").first();
        QCOMPARE(listedNames().first(), first);
        QCOMPARE(w->shownDrinkID(), countRows("SELECT ID FROM Drinks ORDER BY Name LIMIT 1"));
        QVERIFY2(pageText().contains(first), qPrintable(pageText()));
        // The page went through the page file in the data folder.
        QFile page(DataFolder::file("zestora.zsk"));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray bytes = page.readAll();
        // The page file is written with CRLF line ends and holds the first name HTML-escaped.
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(bytes.contains(first.toHtmlEscaped().toUtf8()));
        QCOMPARE(child<QPushButton>(w.get(), "cmdDummy")->text(), QStringLiteral("Ready for command"));
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        // Screenshots are saved only when ZESTORA_SCREENSHOT_DIR is set.
        if (!qEnvironmentVariableIsEmpty("ZESTORA_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR") + "/main-shipped.png");
    }

    void viewsListTheRightDrinks_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("setIndex");        // alphabet set, or -1
        QTest::addColumn<QString>("item");   // selector item, or ""
        QTest::addColumn<bool>("unmarked");  // view M: the unmarked option
        QTest::addColumn<QStringList>("names");
        // Set 0 takes every name that does not begin with a letter, sorted by name, so the quote
        // and # come before the digit.
        QTest::newRow("N 0-9") << 201 << 0 << "" << false << QStringList{"\"Quoted\" Punch", "#1 Cup", "7 and 7"};
        QTest::newRow("N A, both cases") << 201 << 1 << "" << false << QStringList{"apple martini", "Aviation"};
        // Only Yellow Bird: both Z names, whatever their case, belong to set 26.
        QTest::newRow("N Y stops before Z") << 201 << 25 << "" << false << QStringList{"Yellow Bird"};
        QTest::newRow("N Z, both cases") << 201 << 26 << "" << false << QStringList{"zesty lemon", "Zombie"};
        QTest::newRow("M marked A") << 205 << 1 << "" << false << QStringList{"Aviation"};
        // The unmarked option turns set A into the unmarked names: apple martini, not Aviation.
        QTest::newRow("M unmarked A") << 205 << 1 << "" << true << QStringList{"apple martini"};
        QTest::newRow("M marked Z") << 205 << 26 << "" << false << QStringList{"Zombie"};
        QTest::newRow("M unmarked Z, never before Z") << 205 << 26 << "" << true << QStringList{"zesty lemon"};
        QTest::newRow("L A") << 206 << 1 << "" << false << QStringList{"apple martini", "Aviation"};
        // In view L only drinks with LiqCab set are listed, and Gimlet, the only G name, has none.
        QTest::newRow("L G is empty") << 206 << 7 << "" << false << QStringList{};
        QTest::newRow("P lists a drink once however often it uses the ingredient")
            << 202 << -1 << "Gin" << false << QStringList{"Aviation", "Gimlet"};
        QTest::newRow("P unused ingredient") << 202 << -1 << "Nobody Uses Me" << false << QStringList{};
        // Glass type 2 (Highball) covers five drinks; the list is sorted by name.
        QTest::newRow("G") << 203 << -1 << "Highball" << false
                           << QStringList{"\"Quoted\" Punch", "7 and 7", "Bramble", "Yellow Bird", "Zombie"};
        QTest::newRow("C lists a drink once however often it is in the category")
            << 204 << -1 << "Sours" << false << QStringList{"Gimlet"};
        QTest::newRow("A") << 207 << -1 << "" << false
                           << QStringList{"\"Quoted\" Punch", "#1 Cup", "7 and 7", "apple martini", "Aviation",
                                          "Bramble", "Gimlet", "O'Brien", "Yellow Bird", "zesty lemon", "Zombie"};
    }
    void viewsListTheRightDrinks()
    {
        QFETCH(int, command);
        QFETCH(int, setIndex);
        QFETCH(QString, item);
        QFETCH(bool, unmarked);
        QFETCH(QStringList, names);
        start();
        // The command picks the view: gView is the command minus 201, so 201 is view 0 (N) and 207
        // is view 6 (A).
        w->DoCommand(static_cast<qint16>(command));
        QCOMPARE(modZestora::gView, command - 201);
        if (unmarked)
            QTest::mouseClick(child<QRadioButton>(w.get(), "ssoptUnmarked"), Qt::LeftButton);
        if (setIndex >= 0) {
            QVERIFY(set(setIndex)->isVisible());
            clickSet(setIndex);
            QVERIFY(set(setIndex)->isBold());
        }
        if (!item.isEmpty()) {
            auto *cmb = child<QComboBox>(w.get(), "cmbSelect");
            QVERIFY(cmb->isVisible());
            const int i = cmb->findText(item);
            QVERIFY(i >= 0);
            cmb->setCurrentIndex(i);
        }
        QCOMPARE(listedNames(), names);
        // An empty list leaves the status line empty and no drink shown (ID 0).
        if (names.isEmpty()) {
            QCOMPARE(statusCount(w.get()), QString());
            QCOMPARE(w->shownDrinkID(), 0);
        } else {
            QCOMPARE(statusCount(w.get()), QStringLiteral("Drink 1 of %1").arg(names.size()));
            // Otherwise the first listed drink is the one shown.
            QCOMPARE(w->shownDrinkID(), w->listModel()->drinkId(0));
        }
    }

    // The list keeps its names in blocks of UTF-8 and hands them out as
    // text: every kind of stored name comes back as the database holds it.
    void theListHandsOutEveryNameAsStored()
    {
        start();
        DrinkListModel model;
        // One row for each kind of stored value: NULL, empty text, an integer, a real and two
        // bound texts.
        const QString sql = "SELECT ID, Name FROM (SELECT 21 AS ID, NULL AS Name UNION ALL SELECT 22, '' "
                            "UNION ALL SELECT 23, 42 UNION ALL SELECT 24, 2.5 UNION ALL SELECT 25, ? "
                            "UNION ALL SELECT 26, ?) ORDER BY ID";
        const QString accented = QString::fromUtf8("Crème Brûlée \"Ω\" 🍸");
        const QString longName = QString(300, QChar(0x00E9));
        model.load(sql, {accented, longName});
        // NULL and empty text both come back empty; the integer and the real come back in their
        // text form.
        const QStringList expected{"", "", "42", "2.5", accented, longName};
        QCOMPARE(model.Rows(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            QCOMPARE(model.drinkId(r), 21 + r);
            QCOMPARE(model.TextMatrix(r, 0), QString::number(21 + r));
            QCOMPARE(model.TextMatrix(r, 1), expected[r]);
            QCOMPARE(model.drinkName(r), expected[r]);
            QCOMPARE(model.data(model.index(r, 1)).toString(), expected[r]);
            QCOMPARE(model.data(model.index(r, 0)).toInt(), 21 + r);
        }
        // A row outside the list gives empty text and ID 0.
        QCOMPARE(model.TextMatrix(6, 1), QString());
        QCOMPARE(model.TextMatrix(-1, 0), QString());
        QCOMPARE(model.drinkId(6), 0);
        // A statement that fails leaves the rows as they were.
        QVERIFY_THROWS_EXCEPTION(DbError, model.load("SELECT ID, Name FROM NoSuchTable"));
        QCOMPARE(model.Rows(), 6);
        QCOMPARE(model.drinkName(4), accented);
    }

    // A list of thousands of rows, in the order of the statement: short and
    // accented names, empty and Null ones, one very long name, and a long run
    // of empty names followed by ordinary ones. Every row comes back with its
    // own ID and name, also after a shorter list replaces it.
    void aListOfThousandsHandsOutEveryRowAsStored()
    {
        start();
        constexpr int kRows = 13000;
        const QString longName = QString(200000, QChar(0x00DF)); // 400,000 bytes of UTF-8
        // i runs from 1 to 13000 and each row gets ID 100000 - i; the CASE picks the name in the
        // order that expectedName repeats.
        const QString sql = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 13000) "
                            "SELECT 100000 - i, CASE WHEN i BETWEEN 8193 AND 12288 THEN '' "
                            "WHEN i = 5000 THEN ? WHEN i % 11 = 0 THEN NULL WHEN i % 7 = 0 THEN '' "
                            "ELSE 'Drink ' || i || substr(?, 1, i % 5) END FROM n ORDER BY i";
        // Checked in the CASE's order: the run 8193 to 12288 (4096 rows) is empty, then i = 5000
        // is the long name, then multiples of 11 (NULL) and of 7 are empty, else "Drink i" and i %
        // 5 omegas: i = 13 gives "Drink 13ΩΩΩ", i = 14 and i = 22 give empty names.
        const auto expectedName = [&](int i) {
            if (i >= 8193 && i <= 12288)
                return QString();
            if (i == 5000)
                return longName;
            if (i % 11 == 0 || i % 7 == 0)
                return QString();
            return QStringLiteral("Drink %1").arg(i) + QString(i % 5, QChar(0x03A9));
        };
        DrinkListModel model;
        model.load(sql, {longName, QString(4, QChar(0x03A9))});
        QCOMPARE(model.Rows(), kRows);
        QStringList names, expected;
        QList<qint32> ids, expectedIds;
        for (int r = 0; r < kRows; ++r) {
            names << model.drinkName(r);
            ids << model.drinkId(r);
            expected << expectedName(r + 1);
            expectedIds << 100000 - (r + 1);
        }
        QCOMPARE(ids, expectedIds);
        QCOMPARE(names, expected);
        QCOMPARE(model.drinkName(4999).size(), longName.size());
        // Rows on either side of 4096, 8192 and 12288, the long name at row 4999, and the last
        // row.
        for (int r : {0, 4095, 4096, 4999, 8191, 8192, 12287, 12288, kRows - 1}) {
            QCOMPARE(model.data(model.index(r, 1)).toString(), expected[r]);
            QCOMPARE(model.TextMatrix(r, 0), QString::number(100000 - (r + 1)));
        }
        QCOMPARE(model.drinkName(kRows), QString());
        QCOMPARE(model.drinkId(kRows), 0);

        // A shorter list replaces the 13000 rows; every remaining row must match the table, and
        // the row just past the end must be empty.
        model.load("SELECT ID, Name FROM Drinks ORDER BY Name");
        QCOMPARE(model.Rows(), countRows("SELECT count(*) FROM Drinks"));
        names.clear();
        for (int r = 0; r < model.Rows(); ++r)
            names << model.drinkName(r);
        QCOMPARE(names, column("SELECT Name FROM Drinks ORDER BY Name"));
        QCOMPARE(model.drinkName(model.Rows()), QString());
    }

    void searchResultsNarrowEveryViewUntilCleared()
    {
        start();
        // The handler registered for 301 opens no dialog and returns true, which is enough to turn
        // the search on over these two rows.
        sqlExec("INSERT INTO SearchResults (ID, Name) VALUES (5, 'Gimlet'), (6, 'Zombie')");
        DialogRegistry::registerCommand(301, [](const DialogRequest &) { return true; });
        w->DoCommand(202); // by liquor: Gin
        QCOMPARE(listedNames(), (QStringList{"Aviation", "Gimlet"}));
        w->DoCommand(301);
        QVERIFY(w->searchActive());
        // The Gin list keeps only the drinks that are also in the search results.
        QCOMPARE(listedNames(), QStringList{"Gimlet"});
        w->DoCommand(207);
        QCOMPARE(listedNames(), (QStringList{"Gimlet", "Zombie"}));
        // 308 ends the search and all 11 drinks list again.
        w->DoCommand(308);
        QVERIFY(!w->searchActive());
        QCOMPARE(listedNames().size(), 11);
    }

    void startViewFollowsDefaultAndLastView()
    {
        // A fixed start view wins over the remembered one, and nothing is
        // remembered while it is fixed.
        setting("DefaultView", "G");
        // View G is chosen even though C is remembered, and showing view N afterwards leaves
        // LastView as C.
        setting("LastView", "C");
        start();
        QCOMPARE(modZestora::gView, 2);
        w->DoCommand(201);
        QCOMPARE(CLocalConfig().Load("Settings", "LastView", "none"), QStringLiteral("C"));
        // "D": the last view, remembered as views change.
        setting("DefaultView", "D");
        setting("LastView", "M");
        start();
        // "D" starts in the remembered view M, number 4.
        QCOMPARE(modZestora::gView, 4);
        w->DoCommand(206);
        // Showing view L (206) is remembered as soon as the view changes.
        QCOMPARE(CLocalConfig().Load("Settings", "LastView", "none"), QStringLiteral("L"));
        setting("LastView", "x");
        start();
        // A remembered letter that names no view falls back to view A.
        QCOMPARE(modZestora::gView, 6);
    }

    void quickSearchNarrowsTheList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        // Matching starts at the first character and ignores case: "7 and 7" contains an a but is
        // not listed.
        QTest::newRow("letters, any case") << "A" << QStringList{"apple martini", "Aviation"};
        QTest::newRow("double quote") << "\"" << QStringList{"\"Quoted\" Punch"};
        QTest::newRow("single quote") << "O'" << QStringList{"O'Brien"};
        // Quotes are matched as text, so this input finds no name.
        QTest::newRow("quote games") << "x' OR '1'='1" << QStringList{};
        // * stands for any run of characters, so lem is found inside zesty lemon.
        QTest::newRow("wildcard") << "*lem" << QStringList{"zesty lemon"};
        // # stands for one digit, so "7 and 7" matches and "#1 Cup", whose first character is #,
        // does not.
        QTest::newRow("digit wildcard") << "#" << QStringList{"7 and 7"};
        QTest::newRow("percent is literal") << "%" << QStringList{};
        QTest::newRow("very long") << QString(10000, QLatin1Char('#')) << QStringList{};
    }
    void quickSearchNarrowsTheList()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        start();
        auto *box = child<QLineEdit>(w.get(), "txtQuickSearch");
        QVERIFY(box->isVisible());
        box->setFocus();
        // Short texts are typed key by key, each key changing the box; the 10000-character text is
        // set in one step.
        if (typed.size() < 50)
            QTest::keyClicks(box, typed);
        else
            box->setText(typed);
        // Retried until the list matches or the wait times out.
        QTRY_COMPARE(listedNames(), names);
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        // Emptying the box lists everything again.
        box->clear();
        QTRY_COMPARE(listedNames().size(), 11);
    }

    // Letter case is ignored for every letter, not only A to Z.
    void quickSearchIgnoresTheCaseOfEveryLetter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("accented capitals") << QString::fromUtf8("CRÈME") << QStringList{QString::fromUtf8("Crème Brûlée Martini")};
        QTest::newRow("first letter") << QString::fromUtf8("écl") << QStringList{QString::fromUtf8("ÉCLAIR"), QString::fromUtf8("Éclair Royale")};
        QTest::newRow("greek") << QString::fromUtf8("ΣΊ") << QStringList{QString::fromUtf8("σίσυφος")};
        // The brackets make a set in which ^ is an ordinary member, not a negation, so names
        // beginning with ^ or with z in either case match.
        QTest::newRow("caret is a character") << QString("[^z]") << QStringList{"^Up", "zesty lemon", "Zombie"};
    }
    void quickSearchIgnoresTheCaseOfEveryLetter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, names);
        start();
        int id = 100;
        for (const char *n : {"Crème Brûlée Martini", "ÉCLAIR", "Éclair Royale", "σίσυφος", "^Up"})
            sqlExec("INSERT INTO Drinks (ID, Name, GlassType, Marked, LiqCab) VALUES (?, ?, 1, 0, 0)",
                    {id++, QString::fromUtf8(n)});
        auto *box = child<QLineEdit>(w.get(), "txtQuickSearch");
        box->setFocus();
        box->setText(typed);
        QTRY_COMPARE(listedNames(), names);
    }

    // A name is found however it and the typed text write their accents,
    // and the list is still read through the name index.
    void quickSearchFindsEitherWayOfWritingAnAccent_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QList<QByteArray>>("names");
        // Each decomposed name writes the accent as a base letter followed by a combining mark;
        // each composed name uses the single accented character.
        const QByteArray decomposedE = "E\xcc\x81" "clair Fizz", composedE = "\xc3\x89" "clair Royale";
        const QByteArray decomposedC = "Cre\xcc\x80me de Cassis", composedC = "Cr\xc3\xa8me Br\xc3\xbbl\xc3\xa9" "e";
        QTest::newRow("first letter composed") << QByteArray("\xc3\x89") << QList<QByteArray>{decomposedE, composedE};
        QTest::newRow("first letter decomposed") << QByteArray("e\xcc\x81") << QList<QByteArray>{decomposedE, composedE};
        QTest::newRow("second letter composed") << QByteArray("CR\xc3\x88") << QList<QByteArray>{decomposedC, composedC};
        QTest::newRow("decomposed words") << QByteArray("cre\xcc\x80me de") << QList<QByteArray>{decomposedC};
        QTest::newRow("accent-less") << QByteArray("Ecl") << QList<QByteArray>{"Eclipse"};
    }
    void quickSearchFindsEitherWayOfWritingAnAccent()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QList<QByteArray>, names);
        start();
        int id = 100;
        for (const char *n : {"E\xcc\x81" "clair Fizz", "\xc3\x89" "clair Royale", "Eclipse", "Cre\xcc\x80me de Cassis",
                              "Cr\xc3\xa8me Br\xc3\xbbl\xc3\xa9" "e"})
            sqlExec("INSERT INTO Drinks (ID, Name, GlassType, Marked, LiqCab) VALUES (?, ?, 1, 0, 0)",
                    {id++, QString::fromUtf8(n)});
        QStringList expected;
        for (const QByteArray &n : names)
            expected << QString::fromUtf8(n);
        auto *box = child<QLineEdit>(w.get(), "txtQuickSearch");
        box->setFocus();
        box->setText(QString::fromUtf8(typed));
        QTRY_COMPARE(listedNames(), expected);
        // The plan of the list's own statement with its own parameters.
        QSqlQuery plan = sqlQuery("EXPLAIN QUERY PLAN " + w->listSQL(), w->listParams());
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        // The plan must read through the Drinks_Name index and never scan the table.
        QVERIFY2(steps.join('|').contains("Drinks_Name") && !steps.join('|').contains("SCAN"),
                 qPrintable(steps.join('|')));
    }

    void ctrlDDeletesAfterYesOnly()
    {
        start();
        sqlExec("INSERT INTO SearchResults (ID, Name) VALUES (5, 'Gimlet')");
        auto *box = child<QLineEdit>(w.get(), "txtQuickSearch");
        box->setFocus();
        QTest::keyClicks(box, "Gim");
        QTRY_COMPARE(listedNames(), QStringList{"Gimlet"});
        // Gimlet's rows plus its SearchResults row: {1, 3, 2, 1} while it is kept.
        const auto counts = [] { return gimletRows() << countRows("SELECT count(*) FROM SearchResults WHERE ID = 5"); };
        // No and Cancel both leave every row in place.
        for (zp::Answer a : {zp::Answer::No, zp::Answer::Cancel}) {
            zp::Dialogs::pushAnswer(a);
            QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier);
            QCOMPARE(counts(), (QList<int>{1, 3, 2, 1}));
        }
        QCOMPARE(zp::Dialogs::shown().last().title, QStringLiteral("Delete Drink"));
        QCOMPARE(zp::Dialogs::shown().last().text,
                 QStringLiteral("Are you sure you want to delete \"Gimlet\"?\r\nThis cannot be undone."));
        // The window takes Ctrl+D before the focused box sees it.
        QCOMPARE(box->text(), QStringLiteral("Gim")); // Ctrl+D never reached the box
        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier);
        // Yes removes the drink, its ingredients, its categories and its search row.
        QCOMPARE(counts(), (QList<int>{0, 0, 0, 0}));
        // The last drink of the list is gone: empty list, empty status, blank page.
        QCOMPARE(listedNames(), QStringList{});
        QCOMPARE(statusCount(w.get()), QString());
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), 10);
    }

    // The real Delete Drink question answered from the keyboard by a quick
    // typist: a letter, then Enter. The letter answers as it is pressed, and
    // only Yes deletes. The keys are queued for the box's window as the
    // window system queues them: together, or the Enter 20 ms later while
    // the box is still open.
    void quickKeysAtDeleteDrink_data()
    {
        // Each key is stored as QKeyCombination::toCombined so a modifier can travel with it
        // through the test data.
        QTest::addColumn<int>("first"); // a key with its modifiers
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("gap");   // ms; -1: together
        QTest::addColumn<bool>("deleted");
        const struct {
            const char *keys;
            QKeyCombination first, second;
            bool deleted;
        } pairs[] = {{"N, Enter", Qt::Key_N, Qt::Key_Return, false},
                     {"Alt+N, Enter", Qt::AltModifier | Qt::Key_N, Qt::Key_Return, false},
                     {"Y, Escape", Qt::Key_Y, Qt::Key_Escape, true}};
        for (const auto &p : pairs)
            for (int gap : {-1, 20})
                QTest::addRow("%s, %s", p.keys, gap < 0 ? "together" : "20 ms apart")
                    << p.first.toCombined() << p.second.toCombined() << gap << p.deleted;
    }
    void quickKeysAtDeleteDrink()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, gap);
        QFETCH(bool, deleted);
        start();
        QTableView *list = showGimlet();
        QCOMPARE(w->shownDrinkID(), 5);

        QString asked;
        // Runs once the real box is up: it records the title and queues the two keys for the box's
        // window.
        whenModal([&](QWidget *box) {
            asked = box->windowTitle();
            QVERIFY(QTest::qWaitForWindowActive(box));
            queueQuickKeys(box, QKeyCombination::fromCombined(first), QKeyCombination::fromCombined(second), gap);
        });
        // Test mode is off only for this key press, so the real box opens; later dialogs are
        // recorded again.
        zp::Dialogs::setTestMode(false);
        QTest::keyClick(list, Qt::Key_D, Qt::ControlModifier);
        zp::Dialogs::setTestMode(true);
        QCOMPARE(asked, QStringLiteral("Delete Drink"));
        QCOMPARE(zp::Dialogs::shown().size(), 1);
        // Exactly one question was recorded, with the answer the first key gave.
        QCOMPARE(zp::Dialogs::shown().first().answer, QString::fromLatin1(deleted ? "Yes" : "No"));
        QCOMPARE(gimletRows(), deleted ? (QList<int>{0, 0, 0}) : (QList<int>{1, 3, 2}));
    }

    void aFailedDeleteLeavesTheDrinkWhole()
    {
        start();
        // The last of the four deletes fails.
        sqlExec("CREATE TRIGGER keep BEFORE DELETE ON SearchResults BEGIN SELECT RAISE(ABORT, 'kept'); END");
        sqlExec("INSERT INTO SearchResults (ID, Name) VALUES (5, 'Gimlet')");
        showGimlet();
        QCOMPARE(w->shownDrinkID(), 5);
        zp::Dialogs::pushAnswer(zp::Answer::Yes);
        w->DoCommand(104);
        QCOMPARE(zp::Dialogs::shown().size(), 2); // the question, then the failure
        QVERIFY(zp::Dialogs::shownTexts().last().contains("kept"));
        // Gimlet's rows are unchanged: the deletes done before the failing one are undone with it.
        QCOMPARE(gimletRows(), (QList<int>{1, 3, 2}));
    }

    void ctrlKeysWinOverTheFocusedControl()
    {
        start();
        // Filled beforehand so Ctrl+X can be seen to append the drink to it.
        QApplication::clipboard()->setText("before ");
        auto *box = child<QLineEdit>(w.get(), "txtQuickSearch");
        box->setFocus();
        QTest::keyClicks(box, "Av");
        QTRY_COMPARE(listedNames(), QStringList{"Aviation"});
        box->selectAll();
        // The whole text is selected; a cut would leave the box empty.
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier); // append, not cut
        QCOMPARE(box->text(), QStringLiteral("Av"));
        QVERIFY(QApplication::clipboard()->text().startsWith("before Aviation"));
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier); // copy the drink, not the text
        QVERIFY(QApplication::clipboard()->text().startsWith("Aviation"));
        // View all empties the box, and the list shows all 11 drinks again.
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); // view all, not paste
        QCOMPARE(box->text(), QString());
        QCOMPARE(listedNames().size(), 11);
        // Ctrl+Shift+C is no shortcut: it only closes the drop-down. A plain
        // key closes it too and still reaches the box.
        QApplication::clipboard()->setText("kept");
        openMenu(1);
        QVERIFY(child<QFrame>(w.get(), "pnlPopup")->isVisible());
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!child<QFrame>(w.get(), "pnlPopup")->isVisible());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
        openMenu(1);
        // The plain key lands in the box in lower case.
        QTest::keyClick(box, Qt::Key_Q);
        QVERIFY(!child<QFrame>(w.get(), "pnlPopup")->isVisible());
        QCOMPARE(box->text(), QStringLiteral("q"));
    }

    void markActsOnTheDrinkOnThePage()
    {
        start();
        w->DoCommand(201);
        // Set 1 is A, and the first listed drink, apple martini, is shown.
        clickSet(1); // apple martini (3), Aviation (2)
        QCOMPARE(w->shownDrinkID(), 3);
        // Printing or export moved the current-drink object elsewhere.
        modZestora::gFacade->currentDrinkID(6);
        openMenu(4);
        // Menu 4's first caption follows the shown drink's mark.
        QCOMPARE(menuItems().first(), QStringLiteral("Mark Drink (Ctrl-M)"));
        QTest::mouseClick(menuItem("Mark Drink (Ctrl-M)"), Qt::LeftButton);
        QCOMPARE(countRows("SELECT Marked FROM Drinks WHERE ID = 3"), 1);
        QCOMPARE(countRows("SELECT Marked FROM Drinks WHERE ID = 6"), 1); // untouched
        openMenu(4);
        QCOMPARE(menuItems().first(), QStringLiteral("Unmark Drink (Ctrl-M)"));
        QTest::keyClick(w.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(countRows("SELECT Marked FROM Drinks WHERE ID = 3"), 0);
        // Mark all and unmark all change the listed drinks only.
        w->DoCommand(402);
        QCOMPARE(column("SELECT ID FROM Drinks WHERE Marked = 1 ORDER BY ID"), (QStringList{"2", "3", "5", "6"}));
        w->DoCommand(403);
        QCOMPARE(column("SELECT ID FROM Drinks WHERE Marked = 1 ORDER BY ID"), (QStringList{"5", "6"}));
    }

    // Mark all marks a listed drink that lacks the mark also when the first
    // listed has it. Then another program holds the write lock past the
    // connection's wait of 3 seconds: mark all again, with every listed
    // drink marked already, writes nothing and says nothing; unmark all
    // fails with the window's message and changes no mark, and unmarks
    // once the other program has let go.
    void markAllWhileAnotherProgramWrites()
    {
        // The extra SQL replaces the fixture's marks with 3, 5 and 6, so in set A the first listed
        // drink (3) is marked and Aviation (2) is not.
        start(QString(), false, QStringLiteral("UPDATE Drinks SET Marked = (ID IN (3, 5, 6));"));
        w->DoCommand(201);
        clickSet(1); // apple martini (3), Aviation (2)
        const QString marked = QStringLiteral("SELECT ID FROM Drinks WHERE Marked = 1 ORDER BY ID");
        zp::Dialogs::clear();
        w->DoCommand(402);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QCOMPARE(column(marked), (QStringList{"2", "3", "5", "6"}));
        // With every listed drink already marked, mark all must not even begin to write while the
        // lock is held.
        const auto markAll = OtherWriter::whileHolding([&] { w->DoCommand(402); });
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QVERIFY2(!markAll.programBeganToWrite, "mark all began to write");
        QVERIFY(markAll.heldAndLetGo);
        QCOMPARE(column(marked), (QStringList{"2", "3", "5", "6"}));
        const auto unmarkAll = OtherWriter::whileHolding([&] { w->DoCommand(403); });
        QVERIFY(unmarkAll.programBeganToWrite);
        // Unmark all does begin, meets the lock and shows one message; the test stops here if that
        // check failed.
        verifyOneLockedMessage();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(unmarkAll.heldAndLetGo);
        QCOMPARE(column(marked), (QStringList{"2", "3", "5", "6"}));
        zp::Dialogs::clear();
        // Once the lock is let go, the same command unmarks 2 and 3 without a message.
        w->DoCommand(403);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        QCOMPARE(column(marked), (QStringList{"5", "6"}));
    }

    void viewMenuBoldsTheCurrentView()
    {
        start();
        // 204 is view C; in menu 2, the view menu, its entry is bold among seven.
        w->DoCommand(204);
        openMenu(2);
        QCOMPARE(menuItems(true), QStringList{"By Category"});
        QCOMPARE(menuItems().size(), 7);
        QTest::mouseClick(menuItem("By Name"), Qt::LeftButton);
        QVERIFY(!child<QFrame>(w.get(), "pnlPopup")->isVisible());
        QCOMPARE(modZestora::gView, 0);
        openMenu(2);
        QCOMPARE(menuItems(true), QStringList{"By Name"});
        // The Tools menu has more items, the Edit menu fewer: items come and go.
        openMenu(2); // pressing a title while open closes
        QVERIFY(!child<QFrame>(w.get(), "pnlPopup")->isVisible());
        openMenu(5);
        // Menu 5 shows ten commands; the count of panels taken next also includes its separators.
        QCOMPARE(menuItems().size(), 10);
        const int toolsItems = w->findChildren<ZPanel *>("pnlPopupItem").size();
        openMenu(5);
        openMenu(1);
        // Opening menu 1 replaces the Tools panels with its own seven.
        QCOMPARE(w->findChildren<ZPanel *>("pnlPopupItem").size(), 7);
        QVERIFY(toolsItems > 7);
        // Clicking a separator runs nothing and leaves the drop-down open.
        ZPanel *sep = nullptr;
        for (ZPanel *p : w->findChildren<ZPanel *>("pnlPopupItem"))
            if (p->command == -1)
                sep = p;
        QVERIFY(sep);
        QTest::mouseClick(sep, Qt::LeftButton);
        QVERIFY(child<QFrame>(w.get(), "pnlPopup")->isVisible());
        // The drop-down is 120 twips (8 px) wider than its widest caption needs.
        auto *popup = child<QFrame>(w.get(), "pnlPopup");
        int widest = 0;
        for (ZPanel *p : w->findChildren<ZPanel *>("pnlPopupItem"))
            widest = qMax(widest, p->width());
        // 120 twips at 15 twips a pixel is 8 pixels.
        QCOMPARE(popup->width(), widest + 8);
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("message");
        // Blanks around the line and a lower-case switch are accepted.
        QTest::newRow("id, blanks and case") << "  /id=5 " << "Drink ID 5" << 5 << "";
        // Half values round to even: 4.5 gives 4 and 5.5 gives 6.
        QTest::newRow("id half to even down") << "/ID=4.5" << "Drink ID 4" << 4 << "";
        QTest::newRow("id half to even up") << "/ID=5.5" << "Drink ID 6" << 6 << "";
        // An ID with no drink is still shown as that ID.
        QTest::newRow("id no drink") << "/ID=999" << "Drink ID 999" << 999 << "";
        // A rejected ID shows the message and the list's first drink, ID 10 ("Quoted" Punch, first
        // by name in view A).
        QTest::newRow("id text") << "/ID=abc" << "Drink 1 of 11" << 10 << "The Drink ID passed in, abc, is not a valid Zestora Drink ID.";
        QTest::newRow("id thousands") << "/ID=1,000" << "Drink 1 of 11" << 10 << "The Drink ID passed in, 1,000, is not a valid Zestora Drink ID.";
        // An ID too large for the drink ID is dropped with no message.
        QTest::newRow("id huge") << "/ID=1e20" << "Drink 1 of 11" << 10 << "";
        // Found on the last field of "Zesty Lemon;7;K7", past the 3,000,000-byte line without
        // semicolons.
        QTest::newRow("map") << "/MAP=K7" << "Map ID K7" << 7 << "";
        // The line "K0;K0" with a single semicolon still matches K0, and its ID field, which is
        // not a number, shows drink 0.
        QTest::newRow("map one semicolon") << "/MAP=K0" << "Map ID K0" << 0 << "";
        // The key is matched with its case: k7 does not find K7.
        QTest::newRow("map case") << "/MAP=k7" << "Drink 1 of 11" << 10 << "Unable to find k7 in the map file.";
        // A line starting with a semicolon is skipped, so HIDDEN on it is never found.
        QTest::newRow("map comment line") << "/MAP=HIDDEN" << "Drink 1 of 11" << 10 << "Unable to find HIDDEN in the map file.";
        // An empty key finds nothing, even on lines whose last field is empty.
        QTest::newRow("map line ending in ;") << "/MAP=" << "Drink 1 of 11" << 10 << "Unable to find  in the map file.";
        // An unknown switch is ignored without a message.
        QTest::newRow("unknown switch") << "/XYZ=1" << "Drink 1 of 11" << 10 << "";
    }
    void commandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, status);
        QFETCH(int, shown);
        QFETCH(QString, message);
        QDir().mkpath(env.dataDir());
        QFile map(env.dataDir() + "/Zestora.map");
        QVERIFY(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written before start so the window reads it for the command line; the long line and the
        // line of odd bytes sit around the wanted ones.
        map.write("Bramble;4;\r\n;Zesty;7;HIDDEN\r\nno semicolons here\r\n" + QByteArray(3000000, 'x')
                  + "\r\nZesty Lemon;7;K7\r\nK0;K0\r\n\x01\x02\xff;12;\r\n");
        map.close();
        start(commandLine);
        QCOMPARE(statusCount(w.get()), status);
        QCOMPARE(w->shownDrinkID(), shown);
        QCOMPARE(zp::Dialogs::shownTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(child<QPushButton>(w.get(), "cmdDummy")->text(), QStringLiteral("Ready for command"));
    }

    // The map file is read as the program writes it: in the old 8-bit code
    // page, or in UTF-8.
    void mapFileInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The same names in the 8-bit code page; both rows must resolve alike.
        QTest::newRow("windows-1252") << QByteArray("Pi\xf1" "a;4;Pi\xf1" "a\x92\r\nGimlet;5;Caf\xe9\r\n");
        QTest::newRow("utf-8") << QByteArray("Pi\xc3\xb1" "a;4;Pi\xc3\xb1" "a\xe2\x80\x99\r\nGimlet;5;Caf\xc3\xa9\r\n");
    }
    void mapFileInEitherEncoding()
    {
        QFETCH(QByteArray, bytes);
        QDir().mkpath(env.dataDir());
        QFile map(env.dataDir() + "/Zestora.map");
        QVERIFY(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
        map.write(bytes);
        map.close();
        // The key ends in a curly apostrophe, so it only matches if the file's bytes are decoded
        // correctly.
        start(QString::fromUtf8("/MAP=Piña’"));
        QCOMPARE(w->shownDrinkID(), 4);
        // A command line sent to the running window, as a later copy hands it over.
        w->ReceiveCommandLine(QString::fromUtf8("/MAP=Café"));
        QCOMPARE(w->shownDrinkID(), 5);
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        QFile::remove(env.dataDir() + "/Zestora.map");
    }

    // A template from an older installation may declare its code page; the
    // page is still shown as it was rendered.
    void pageShowsAsRenderedWhateverTheTemplateDeclares()
    {
        start();
        const QString tmpl = env.tempPath("declared.zst");
        QFile f(tmpl);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The template declares windows-1252 and puts 8-bit quote bytes around the placeholder;
        // the name filled in is Unicode with accents and CJK characters.
        f.write("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\"></head>"
                "<body>\x93!#!#Name!#!#\x94</body></html>");
        f.close();
        modZestora::gFacade->currentHTMLTemplatePath(tmpl);
        sqlExec("UPDATE Drinks SET Name = ? WHERE ID = 4", {QString::fromUtf8("Café Crème 日本")});
        w->ReceiveCommandLine("/ID=4");
        QCOMPARE(w->shownDrinkID(), 4);
        // The page shows the curly quotes and the whole name: the declared charset does not garble
        // what was rendered.
        QCOMPARE(pageText().trimmed(), QString::fromUtf8("“Café Crème 日本”"));
    }

    void mapFileMissingOrEmptySaysLittle()
    {
        // With no map file at all, /MAP= shows no message.
        start("/MAP=K7"); // no map file at all: nothing
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        // An empty map file is created for the second command line.
        QFile(env.dataDir() + "/Zestora.map").open(QIODevice::WriteOnly | QIODevice::Truncate);
        w->ReceiveCommandLine("/MAP=K7"); // empty: not found
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{"Unable to find K7 in the map file."});
    }

    void dialogCommandsGoThroughTheRegistry()
    {
        start();
        QList<QPair<int, DialogRequest>> calls;
        // Each handler records its command and request and returns true; 501 is registered but
        // only run later.
        for (int c : {102, 103, 501, 2, 8, 4, 505})
            DialogRegistry::registerCommand(c, [&calls, c](const DialogRequest &r) {
                calls.append({c, r});
                return true;
            });
        w->DoCommand(201);
        // Set 7 is G, which lists only Gimlet (ID 5), so it becomes the shown drink.
        clickSet(7); // G: Gimlet
        w->DoCommand(102);
        w->DoCommand(103);
        w->DoCommand(2);
        w->DoCommand(8);
        w->DoCommand(4);
        w->DoCommand(505);
        // Six commands were run, and each reached its handler once.
        QCOMPARE(calls.size(), 6);
        QCOMPARE(calls[0].second.drinkId, 5);
        QCOMPARE(calls[0].second.args, (QVariantList{true, false, 5}));
        QCOMPARE(calls[1].second.args, (QVariantList{true, true, 5}));
        QCOMPARE(calls[2].second.args, QVariantList{1});
        QCOMPARE(calls[3].second.args, QVariantList{3});
        QCOMPARE(calls[4].second.args, QVariantList{false});
        QCOMPARE(calls[5].second.args, QVariantList{false});
        QCOMPARE(calls[0].second.parent, w.get());
        // Edit needs a drink: with an empty list nothing opens.
        clickSet(10); // J: nothing
        w->DoCommand(102);
        QCOMPARE(calls.size(), 6);
        // A finished liquor cabinet switches to its view on "0-9".
        w->DoCommand(501);
        QCOMPARE(modZestora::gView, 5);
        QCOMPARE(w->listSet(), 0);
        // A command whose dialog is not there yet does nothing at all.
        w->DoCommand(506);
        // The about box is the main window's own dialog: it opens, modally.
        QString about;
        // Fires inside the about box's modal loop, records its title and closes it, so DoCommand
        // can return.
        QTimer::singleShot(0, [&about] {
            if (QWidget *d = QApplication::activeModalWidget()) {
                about = d->windowTitle();
                d->close();
            }
        });
        w->DoCommand(605);
        QCOMPARE(about, QStringLiteral("About Zestora for Windows"));
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
    }

    void helpCommandsOpenDocumentsOrSaySo()
    {
        start();
        // 601 opens the help index from the data folder without a message.
        w->DoCommand(601);
        QCOMPARE(zp::lastOpenedDocument(), DataFolder::file("Help/index.html"));
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        // 603's document is not there, so a message mentioning the beer guide is shown.
        w->DoCommand(603);
        QCOMPARE(zp::Dialogs::shownTexts().size(), 1);
        QVERIFY(zp::Dialogs::shownTexts().first().contains("beer guide"));
        // Written now so 604 finds the glossary; the message count stays at one.
        QFile glossary(DataFolder::file("Help/glossary.html"));
        QVERIFY(glossary.open(QIODevice::WriteOnly));
        glossary.write("<html><body>Glossary</body></html>");
        glossary.close();
        w->DoCommand(604);
        QCOMPARE(zp::lastOpenedDocument(), glossary.fileName());
        QCOMPARE(zp::Dialogs::shownTexts().size(), 1);
    }

    void layoutFollowsTheTwips()
    {
        start();
        w->DoCommand(201);
        // 15 twips a pixel: sets of 375 twips with 60 between them.
        QCOMPARE(set(0)->size(), QSize(25, 25));
        QCOMPARE(set(0)->pos(), QPoint(4, 4));
        QCOMPARE(set(1)->x() - set(0)->x(), 29);
        auto *browse = child<QFrame>(w.get(), "pctBrowse");
        auto *grid = child<QTableView>(w.get(), "gridDrinkNames");
        QCOMPARE(grid->y(), browse->height());
        // Rows of sets, taken from Z's position: with Z at y = 62 there are 3 rows and the browse
        // area is 4 + 3 * 29 = 91 pixels high.
        const int rows = set(26)->y() / 29 + 1;
        QCOMPARE(browse->height(), 4 + rows * 29);
        // In view M the sets start right under the marked options.
        w->DoCommand(205);
        auto *marked = child<QRadioButton>(w.get(), "ssoptMarked");
        // In view M the first set sits 4 pixels below the marked options.
        QCOMPARE(set(0)->y(), marked->height() + 4);
        QCOMPARE(marked->y(), 4);
        // Every control stays inside the window.
        const QRect inside = w->rect();
        for (const char *name : {"sbMain", "sbCount", "splitter", "pctHeading"})
            QVERIFY2(inside.contains(child<QWidget>(w.get(), name)->geometry()), name);
        // Screenshots only when ZESTORA_SCREENSHOT_DIR is set; the status image is the bottom 40
        // pixels enlarged three times.
        if (!qEnvironmentVariableIsEmpty("ZESTORA_SCREENSHOT_DIR")) {
            w->DoCommand(207);
            const QPixmap all = w->grab();
            all.save(qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR") + "/main-all.png");
            all.copy(0, all.height() / all.devicePixelRatio() - 40, 400, 40).scaled(1200, 120)
                .save(qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR") + "/main-status.png");
            w->DoCommand(205);
            clickSet(1);
            openMenu(2);
            w->grab().save(qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR") + "/main-menu.png");
        }
    }
};

QTEST_MAIN(tst_mainwindow)
#include "tst_mainwindow.moc"
