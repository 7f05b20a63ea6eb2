// Drink export: the three file kinds around the records the current-drink
// object renders, the selections, the 64K limit of the point-of-sale file,
// the refusals, Cancel, and the map file.
#include "TestEnv.h"

#include "CDrinkFacade.h"
#include "CodePage.h"
#include "Database.h"
#include "Dialogs.h"
#include "DialogRegistry.h"
#include "ExchangeDialogs.h"
#include "ExchangeTestSupport.h"
#include "Unprivileged.h"
#include "frmDXExport.h"
#include "modZestora.h"
#include "ui_frmDXExport.h"

#include <QApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QXmlStreamReader>

using zp::Answer;
using zp::Dialogs;

namespace {
// Ends each exchange and XML record. The record's own text already ends a line, so this leaves an
// empty line after it.
const QByteArray kCrLf = "\r\n";
// Shown when the main window's list holds more drinks than the export dialog's list takes.
const QString kLimitText = QStringLiteral("Not all of the drinks in the current list can be displayed.  Only the "
                                          "first 12000 will be shown.");
// The text of the last message shown; none gives an empty text, which a
// comparison then reports as a plain failure.
QString lastShownText()
{
    const QStringList shown = Dialogs::shownTexts();
    return shown.isEmpty() ? QString() : shown.last();
}
} // namespace

// Each test starts from the fixture database and the five-row fake list set up in init. Tests
// build a fresh dialog through open() and answer its questions by pushing answers to Dialogs
// before clicking.
class tst_export : public QObject {
    Q_OBJECT
    TestEnv env;
    // Stands in for the main window's list. It is installed as the global list before any test
    // runs, and init resets its rows.
    FakeDrinkList list;
    // Owned here. open() replaces it, and cleanup destroys it, so no dialog outlives its test.
    std::unique_ptr<frmDXExport> dlg;

    Ui::frmDXExport *ui() const { return dlg->ui(); }

    // Setup must come before show so the dialog is built for its kind. Kinds 1, 2 and 3 are
    // exchange, point of sale and XML, and any other kind gives XML.
    void open(qint16 kind)
    {
        dlg = std::make_unique<frmDXExport>();
        dlg->Setup(kind);
        dlg->show();
    }
    // Any question the click raises takes the next pushed answer, so callers push answers before
    // calling this.
    void exportTo(const QString &path)
    {
        ui()->txtFileName->setText(path);
        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);
    }
    // Selected Drinks must be chosen first, because the list stays disabled while Marked Drinks is
    // the choice. Items are matched by exact text, and every item not named is deselected.
    void selectByName(const QStringList &names)
    {
        QTest::mouseClick(ui()->optSel, Qt::LeftButton);
        for (int i = 0; i < ui()->lstDrinks->count(); ++i)
            ui()->lstDrinks->item(i)->setSelected(names.contains(ui()->lstDrinks->item(i)->text()));
    }
    // Renders a drink through a fresh object, as the expected text of one record. Fixture records
    // are ASCII, so their UTF-8 bytes equal the bytes the file holds.
    static QByteArray zdx(qint32 id) { return CDrinkFacade().drinkAsZDX(id).toUtf8(); }
    static QByteArray xml(qint32 id) { return CDrinkFacade().drinkAsXML(id).toUtf8(); }
    // The record number and the recipe flag are passed on as given.
    static QByteArray pos(qint32 id, qint32 no, bool recipe)
    {
        return CDrinkFacade().drinkAsMaitreD(id, no, recipe).toUtf8();
    }
    // Drinks that put every rendering to the test: Nulls everywhere,
    // identifiers that name no row, lines in the same position, categories
    // that differ in letter case only or are linked twice, and text with
    // quotes, markup, non-ASCII letters, line breaks and separator lines.
    static void addOddDrinks()
    {
        const QStringList statements{
            "INSERT INTO DrinkTypes (TypeID, Type) VALUES (7, 'sours'), (8, NULL), (9, 'Tiki & <Co> \"Ltd\"')",
            "INSERT INTO Ingredients (ID, Ingredient) VALUES (11, NULL), (12, 'Crème de Cassis'), "
            "(13, 'Rum ' || char(13, 10) || 'Dark'), (14, '日本酒 🍶')",
            "INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID) "
            "VALUES (20, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            "INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, Marked) "
            "VALUES (21, 'Quote \"&\" <Tag> ' || char(13, 10) || 'Piña ’€’ 日本 🍸', 99, "
            "'First line' || char(13, 10) || '----------' || char(13, 10) || '----------   ' || char(13, 10) "
            "|| 'Tab' || char(9) || 'and <b>bold</b> & \"quoted\" / \\ end', "
            "'Comment ' || char(10) || 'with LF', 0.1 + 0.2, 1e-5, 77, 88, 5, 1)",
            "INSERT INTO Drinks (ID, Name, GlassType, Description, Price, Cost, BuildID, GarnishID) "
            "VALUES (22, '  Blank Edges  ', 25, '', 12.3456789, -4, 2, 1)",
            "INSERT INTO Drinks (ID, Name, GlassType, Description) VALUES (23, '----------', 24, '----------')",
            "INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES "
            "(21, 13, 2, 'second, stored first', NULL, NULL), (21, 14, 1, '1 <oz>', '3 & cl', 1.5), "
            "(21, 12, 2, 'second, stored last', '2 cl', 0.3333333333333333), (21, 11, NULL, NULL, NULL, 0), "
            "(21, 999, 3, 'no such ingredient', '', 1), (22, 1, 1, '2 oz' || char(13) || 'x', '6 cl', 2), "
            "(23, 2, 1, '', '', 1e20)",
            "INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (21, 2), (21, 7), (21, 9), (21, 9), (21, 8), "
            "(21, 404), (22, 0), (23, 404)",
        };
        for (const QString &sql : statements)
            sqlExec(sql);
    }
    // The file the per-drink renderings give for the drinks in this order.
    static QByteArray renderedOneByOne(int kind, const QList<qint32> &ids, bool recipe)
    {
        // Builds the whole expected file, frame included, from one render call per drink, for
        // comparison with the batched export.
        CDrinkFacade f;
        QString text;
        // Only the exchange and XML kinds have a header; the point-of-sale file starts straight
        // with its first record.
        if (kind == 1)
            text = "Zestora Drink Exchange File\r\nVersion:  1.1\r\n";
        else if (kind == 3)
            text = QString::fromLatin1(xmlHeader());
        // The number goes up for every listed id, including ids with no drink, so a missing drink
        // still uses up its number.
        qint32 no = 1;
        for (const qint32 id : ids) {
            // Exchange and XML records are each followed by a CRLF. Point-of-sale records are
            // joined with nothing between them.
            if (kind == 1)
                text += f.drinkAsZDX(id) + "\r\n";
            else if (kind == 2)
                text += f.drinkAsMaitreD(id, no++, recipe);
            else
                text += f.drinkAsXML(id) + "\r\n";
        }
        if (kind == 3)
            text += "</Drinks>\r\n";
        // The whole text is encoded at once, so one code page is chosen for the file as a whole.
        return CodePage::encode(text);
    }

    // Compared byte for byte with the start of every XML export, so it must match the exported
    // header exactly.
    static QByteArray xmlHeader()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
               "<!-- Drink Recipe XML Data exported by Zestora version 6.0.  www.zestora.com -->\r\n"
               "<!-- The recipe data is copyright (c) Zestora.  It may be shared for personal, non-commercial "
               "use. -->\r\n"
               "<Drinks>\r\n";
    }

private slots:
    // The dialog reads the drink list through this global. It is cleared after the last test so
    // nothing points at the fake list afterwards.
    void initTestCase() { modZestora::gDrinkList = &list; }
    void cleanupTestCase() { modZestora::gDrinkList = nullptr; }

    // Each test gets a fresh copy of the fixture, so rows added with sqlExec do not carry over.
    // Earlier recorded messages are also cleared.
    void init()
    {
        env.openWith(exchangeFixtureSql());
        Dialogs::clear();
        // Rows are in name order, and the name with leading blanks sorts first.
        list.rows = {{4, "  Spaced Name  "}, {3, "Aviation"}, {5, "Daiquiri"}, {1, "Gimlet"}, {2, "Margarita"}};
    }
    void cleanup() { dlg.reset(); }

    // The command number, or a form name with command 0, must open the dialog with this caption.
    // The args carry the export kind, just as open() passes it to Setup.
    void theMenuCommandsOpenTheirDialogs_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1") << 1 << "" << QVariantList() << "Import Drink Exchange File";
        QTest::newRow("2") << 2 << "" << QVariantList({1}) << "Export Drink Exchange File";
        QTest::newRow("3") << 3 << "" << QVariantList({2}) << "Export Maitre'D Drink Recipe File";
        QTest::newRow("8") << 8 << "" << QVariantList({3}) << "Export Drinks in an XML File";
        QTest::newRow("7") << 7 << "" << QVariantList() << "Check for Updates Online";
        QTest::newRow("by form name") << 0 << "frmDXExport" << QVariantList({2}) << "Export Maitre'D Drink Recipe File";
    }
    void theMenuCommandsOpenTheirDialogs()
    {
        QFETCH(int, command);
        QFETCH(QString, form);
        QFETCH(QVariantList, args);
        QFETCH(QString, caption);
        // Registration starts from an empty registry, and the registry is emptied again afterwards
        // so later tests see no registered dialogs.
        DialogRegistry::clear();
        registerExchangeDialogs();
        QString shown;
        // Close the modal dialog once it is up, as the user would.
        QTimer poll;
        // The dialog runs modally and blocks the call below, so this timer fires inside its event
        // loop. It records the title of the visible form and closes it with Escape.
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<ZForm *>(w); d && d->isVisible()) {
                    shown = d->windowTitle();
                    QTest::keyClick(d, Qt::Key_Escape);
                }
        });
        poll.start(10);
        const DialogRequest request{nullptr, 0, args};
        const std::optional<bool> result = form.isEmpty() ? DialogRegistry::runCommand(command, request)
                                                          : DialogRegistry::runDialog(form, request);
        // The call is expected to return true even though the dialog was closed with Escape.
        QCOMPARE(result, std::optional<bool>(true));
        QCOMPARE(shown, caption);
        DialogRegistry::clear();
    }

    void setupPreparesTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("checks");
        QTest::newRow("1 exchange") << 1 << "Export Drink Exchange File" << "drinks.zdx" << false;
        QTest::newRow("2 point of sale") << 2 << "Export Maitre'D Drink Recipe File" << "recipe.txt" << true;
        QTest::newRow("3 XML") << 3 << "Export Drinks in an XML File" << "drinks.xml" << false;
        // Kind 7 is not one of the three known kinds, so it gets the XML caption and file name.
        QTest::newRow("others are XML") << 7 << "Export Drinks in an XML File" << "drinks.xml" << false;
    }
    void setupPreparesTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, file);
        QFETCH(bool, checks);
        open(static_cast<qint16>(kind));
        QCOMPARE(dlg->windowTitle(), caption);
        // Files go to the data folder by default.
        QCOMPARE(ui()->txtFileName->text(), QDir(env.dataDir()).filePath(file));
        // Only the point-of-sale kind shows the recipe and 64K boxes, yet both start checked for
        // every kind.
        QCOMPARE(ui()->chkIncRecipe->isVisible(), checks);
        QCOMPARE(ui()->chk64K->isVisible(), checks);
        QVERIFY(ui()->chkIncRecipe->isChecked() && ui()->chk64K->isChecked());
        QVERIFY(ui()->optMarked->isChecked());
        QVERIFY(!ui()->lstDrinks->isEnabled() && !ui()->cmbCategory->isEnabled());
        QCOMPARE(ui()->lblAvailCount->text(), QString("5 Drinks"));
        QCOMPARE(ui()->lblSelCount->text(), QString("0 Selected"));
        // The category box starts on type 0, the first category.
        QCOMPARE(ui()->cmbCategory->currentText(), QString("Unknown / Other"));
        QVERIFY(!ui()->lblStatus->isVisible());
    }

    // The fixture marks Gimlet (1) and Aviation (3). They come out in list order, so Aviation's
    // record is first.
    void exchangeFileOfTheMarkedDrinks()
    {
        open(1);
        const QString file = env.tempPath("marked.zdx");
        exportTo(file);
        QVERIFY(Dialogs::shown().isEmpty());
        // A successful export with no messages hides the dialog. The status label still holds the
        // count, though it is hidden.
        QVERIFY(!dlg->isVisible());
        // By name: Aviation, then Gimlet; an empty line after each record.
        QCOMPARE(readBytes(file), "Zestora Drink Exchange File\r\nVersion:  1.1\r\n" + zdx(3) + kCrLf + zdx(1) + kCrLf);
        QVERIFY(readBytes(file).endsWith("\r\n\r\n"));
        QCOMPARE(ui()->lblStatus->text(), QString("Drinks Exported: 2"));
        QVERIFY(!ui()->lblStatus->isVisible());
    }

    // In the fixture, Sours (type 2) is linked to drinks 1, 2 and 5, and drink 5 is linked twice.
    // In list order these give Daiquiri, Gimlet, Margarita.
    void xmlFileOfACategory()
    {
        open(3);
        QTest::mouseClick(ui()->optCat, Qt::LeftButton);
        QVERIFY(ui()->cmbCategory->isEnabled() && !ui()->lstDrinks->isEnabled());
        ui()->cmbCategory->setCurrentIndex(ui()->cmbCategory->findText("Sours"));
        const QString file = env.tempPath("sours.xml");
        exportTo(file);
        QVERIFY(Dialogs::shown().isEmpty());
        // Daiquiri is linked to the category twice and still comes once.
        const QByteArray bytes = readBytes(file);
        QCOMPARE(bytes, xmlHeader() + xml(5) + kCrLf + xml(1) + kCrLf + xml(2) + kCrLf + "</Drinks>\r\n");
        // Parsing the file catches malformed markup, and counting Drink elements catches a drink
        // written twice.
        QXmlStreamReader reader(bytes);
        int drinks = 0;
        while (!reader.atEnd())
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Drink"))
                ++drinks;
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QCOMPARE(drinks, 3);
    }

    void pointOfSaleFileOfSelectedDrinks()
    {
        // Index 2 puts id 99, which has no row in Drinks, between Aviation and Daiquiri. The
        // selection in list order is then Aviation, the missing drink, Margarita.
        list.rows.insert(2, {99, "Deleted Meanwhile"});
        open(2);
        selectByName({"Margarita", "Deleted Meanwhile", "Aviation"});
        QCOMPARE(ui()->lblSelCount->text(), QString("3 Selected"));
        ui()->chkIncRecipe->setChecked(false);
        const QString file = env.tempPath("recipe.txt");
        exportTo(file);
        QVERIFY(Dialogs::shown().isEmpty());
        // List order; a drink that is gone gives nothing but still uses up
        // its number, so the records are 0001 and 0003.
        QCOMPARE(readBytes(file), pos(3, 1, false) + pos(2, 3, false));
        QVERIFY(readBytes(file).startsWith("[0001]\r\nDESCRIPTION=Aviation\r\n"));
        QVERIFY(readBytes(file).contains("\r\n[0003]\r\nDESCRIPTION=Margarita\r\n"));
        QVERIFY(!readBytes(file).contains("[0002]"));
        // The status counts every selected drink, the missing one too.
        QCOMPARE(ui()->lblStatus->text(), QString("Drinks Exported: 3"));
    }

    // The export reads the drinks a batch at a time, each table in one pass;
    // the file holds exactly what rendering the drinks one by one gives,
    // in list order, missing drinks and repeats included.
    void theExportEqualsTheDrinksRenderedOneByOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("recipe");
        QTest::newRow("exchange") << 1 << true;
        QTest::newRow("point of sale") << 2 << true;
        QTest::newRow("point of sale without recipes") << 2 << false;
        QTest::newRow("XML") << 3 << true;
    }
    // The export's output must match renderedOneByOne for the same ids byte for byte, for every
    // kind and recipe setting.
    void theExportEqualsTheDrinksRenderedOneByOne()
    {
        QFETCH(int, kind);
        QFETCH(bool, recipe);
        addOddDrinks();
        // More drinks than one batch, listed out of identifier order.
        sqlExec("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 2199) "
                "INSERT INTO Drinks (ID, Name, GlassType, Description, Price, BuildID, GarnishID) "
                "SELECT i, 'Batch ' || i, 1 + i % 30, 'Stir ' || i, i / 7.0, 1 + i % 3, 1 + i % 2 FROM n");
        // One ingredient line and one category per added drink. ID % 3 spreads them over
        // categories 0, 1 and 2.
        sqlExec("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                "SELECT ID, 1 + ID % 4, 1, ID || ' oz', '', ID % 5 FROM Drinks WHERE ID >= 1000");
        sqlExec("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) SELECT ID, ID % 3 FROM Drinks WHERE ID >= 1000");
        // Repeats (21 twice, 22 at the end), ids with no drink (9999, -1, 4242) and the odd drinks
        // come before the large block.
        QList<qint32> ids{21, 9999, 20, 22, 23, 21, 1, 2, 3, 4, 5, -1};
        // 7919 shares no factor with 1200, so i * 7919 % 1200 visits each of 0 to 1199 once, in
        // scrambled order. For example, i = 1 gives 7919 - 7200 = 719, which is drink 1719.
        for (int i = 0; i < 1200; ++i)
            ids << 1000 + (i * 7919) % 1200;
        ids << 4242 << 22;
        list.rows.clear();
        for (const qint32 id : std::as_const(ids))
            list.rows.append({id, QString::number(id)});
        // Computed before the export runs, with its own object, so the export cannot affect the
        // expected bytes.
        const QByteArray expected = renderedOneByOne(kind, ids, recipe);

        // Installed as the current-drink object the export moves through, and removed right after
        // the export.
        CDrinkFacade current;
        modZestora::gFacade = &current;
        open(static_cast<qint16>(kind));
        QTest::mouseClick(ui()->optSel, Qt::LeftButton);
        QTest::mouseClick(ui()->btnSelectAll, Qt::LeftButton);
        // The 64K limit would cut the 1214-record file short, so it is turned off.
        ui()->chk64K->setChecked(false);
        ui()->chkIncRecipe->setChecked(recipe);
        const QString file = env.tempPath("batched.out");
        // Removes the file left by the previous data row, so no replace question appears and the
        // shown list stays empty.
        QFile::remove(file);
        exportTo(file);
        modZestora::gFacade = nullptr;
        QVERIFY(Dialogs::shown().isEmpty());
        const QByteArray bytes = readBytes(file);
        // Comparing sizes first reports a length difference plainly before the full byte
        // comparison.
        QCOMPARE(bytes.size(), expected.size());
        QVERIFY(bytes == expected);
        QCOMPARE(ui()->lblStatus->text(), QString("Drinks Exported: %1").arg(ids.size()));
        // The current drink ends on the last drink, as one by one.
        QCOMPARE(current.currentDrinkID(), 22);

        // The odd drinks on their own, rendered from the records read in one
        // batch and one by one.
        const QList<qint32> odd{20, 21, 22, 23, 9999, 21};
        // One entry per id, in the same order as the ids, repeats included.
        const QList<std::optional<DrinkRecord>> records = CDrinkFacade::readDrinkRecords(odd);
        QCOMPARE(records.size(), odd.size());
        QVERIFY(!records[4].has_value());
        for (int i = 0; i < odd.size(); ++i) {
            if (!records[i])
                continue;
            CDrinkFacade f;
            // The exchange text needs a category name to use as a fallback; the same name is
            // passed to every record.
            const QString fallback = CDrinkFacade::fallbackCategoryName();
            QCOMPARE(CDrinkFacade::zdxText(*records[i], fallback), f.drinkAsZDX(odd[i]));
            // Any record number will do here, as long as both renderings get the same one.
            QCOMPARE(CDrinkFacade::maitreDText(*records[i], 7, recipe), f.drinkAsMaitreD(odd[i], 7, recipe));
            QCOMPARE(CDrinkFacade::xmlText(*records[i]), f.drinkAsXML(odd[i]));
        }
    }

    // A missing drink last leaves no current drink, as its rendering does.
    void anExportEndingOnAMissingDrinkLeavesNoCurrentDrink()
    {
        CDrinkFacade current;
        // A new object starts on a drink, which shows that the export is what clears it.
        QVERIFY(current.hasCurrentDrink());
        modZestora::gFacade = &current;
        list.rows = {{3, "Aviation"}, {77, "Gone"}};
        open(1);
        QTest::mouseClick(ui()->optSel, Qt::LeftButton);
        QTest::mouseClick(ui()->btnSelectAll, Qt::LeftButton);
        exportTo(env.tempPath("gone.zdx"));
        modZestora::gFacade = nullptr;
        QVERIFY(!current.hasCurrentDrink());
        // The missing drink renders as empty text, so only its CRLF separator follows Aviation's
        // record and separator.
        QCOMPARE(readBytes(env.tempPath("gone.zdx")),
                 "Zestora Drink Exchange File\r\nVersion:  1.1\r\n" + zdx(3) + kCrLf + kCrLf);
    }

    void anEmptySelectionWritesOnlyTheFrame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("exchange") << 1 << QByteArray("Zestora Drink Exchange File\r\nVersion:  1.1\r\n");
        QTest::newRow("point of sale") << 2 << QByteArray();
        QTest::newRow("XML") << 3 << xmlHeader() + "</Drinks>\r\n";
    }
    // Selected Drinks with nothing selected still creates the file, holding only the header and
    // closing text of its kind.
    void anEmptySelectionWritesOnlyTheFrame()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, expected);
        open(static_cast<qint16>(kind));
        QTest::mouseClick(ui()->optSel, Qt::LeftButton);
        const QString file = env.tempPath("empty.out");
        exportTo(file);
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(readBytes(file), expected);
    }

    // The limit counts the bytes of the file as written: one byte a
    // character in the old code page, more where the file must be UTF-8.
    void theFileStaysBelow64K_data()
    {
        // "stír " has five characters and five bytes in the old code page, the same count as "stir
        // ". "stir日" forces UTF-8, where 日 takes three bytes.
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("ascii") << QString("stir ") << false;
        QTest::newRow("windows-1252") << QString::fromUtf8("stír ") << false;
        QTest::newRow("utf-8") << QString::fromUtf8("stir日") << true;
    }
    void theFileStaysBelow64K()
    {
        QFETCH(QString, word);
        QFETCH(bool, utf8);
        // 80 marked drinks of about a kilobyte each.
        sqlExec("UPDATE Drinks SET Marked = 0");
        // Each description repeats the word 180 times, for example 900 characters for "stir ".
        // Names are "Long 001" to "Long 080", ids 101 to 180.
        for (int i = 1; i <= 80; ++i) {
            sqlExec("INSERT INTO Drinks (ID, Name, GlassType, Description, BuildID, GarnishID, Marked) "
                    "VALUES (?, ?, 1, ?, 1, 1, 1)",
                    {100 + i, QString("Long %1").arg(i, 3, 10, QChar('0')), word.repeated(180)});
            sqlExec("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                    "VALUES (?, 1, 1, '2 oz', '6 cl', 2)",
                    {100 + i});
        }
        // Bytes of a record as the file holds it.
        const auto inFile = [utf8](const QString &record) { return utf8 ? record.toUtf8() : record.toLatin1(); };
        open(2);
        const QString file = env.tempPath(QStringLiteral("limited-%1.txt").arg(QTest::currentDataTag()));
        exportTo(file);
        const QByteArray bytes = readBytes(file);
        // Every point-of-sale record has exactly one DESCRIPTION= line, so this counts the records
        // written.
        const int records = static_cast<int>(bytes.count("DESCRIPTION="));
        QVERIFY(records > 10 && records < 80);
        QVERIFY(bytes.size() < 65535);
        // The next record would have reached the limit.
        const QString next = CDrinkFacade().drinkAsMaitreD(100 + records + 1, records + 1, true);
        // The export stops before the first record that would bring the file to 65535 bytes or
        // more. Records are numbered from 1, so the next one is drink 100 + records + 1.
        QVERIFY(bytes.size() + inFile(next).size() >= 65535);
        QCOMPARE(bytes.contains(inFile(word.repeated(2))), true);
        // One byte a character: as many drinks as plain ASCII gets.
        if (!utf8)
            QCOMPARE(records, 53);
        QCOMPARE(Dialogs::shownTexts(), QStringList({QStringLiteral("The 64K file size limit has been reached.  %1 "
                                                                    "drinks have been exported.")
                                                         .arg(records)}));
        // Lines end in CRLF, so the \r sits before the line end. The headers must run 0001, 0002,
        // ... with no gaps.
        const QRegularExpression header(QStringLiteral("^\\[(\\d+)\\]\\r$"), QRegularExpression::MultilineOption);
        int expected = 1;
        for (auto it = header.globalMatch(QString::fromLatin1(bytes)); it.hasNext(); ++expected)
            QCOMPARE(it.next().captured(1), QString::number(expected).rightJustified(4, '0'));
        // Reaching the limit still counts as a finished export, and the dialog hides.
        QVERIFY(!dlg->isVisible());

        // Without the limit every drink goes out and nothing is said.
        Dialogs::clear();
        open(2);
        ui()->chk64K->setChecked(false);
        // The file from the first part still exists, so the export asks to replace it.
        Dialogs::pushAnswer(Answer::Yes);
        exportTo(file);
        QCOMPARE(Dialogs::shownTexts().size(), 1); // the replace question only
        QCOMPARE(readBytes(file).count("DESCRIPTION="), 80);
        QVERIFY(readBytes(file).size() > 65535);
    }

    // Files leave in the old code page when every character has a byte
    // there, else whole in UTF-8; the XML file is ASCII with references.
    void filesInTheOldCodePageOrUtf8_data()
    {
        // Each row gives a drink name and the bytes it must have in the exchange file, the
        // point-of-sale file and the map file. It also gives the XML form of the name with decimal
        // character references, or an empty value where the name needs UTF-8.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("nameBytes");
        QTest::addColumn<QByteArray>("xmlName");
        QTest::newRow("windows-1252") << QString::fromUtf8("Piña ’Gimlet’ €") << QByteArray("Pi\xf1" "a \x92Gimlet\x92 \x80")
                                      << QByteArray("Pi&#0241;a &#8217;Gimlet&#8217; &#8364;");
        // The empty XML name marks this row as UTF-8 and skips the XML part.
        QTest::newRow("utf-8") << QString::fromUtf8("Piña Sake 日本")
                               << QByteArray("Pi\xc3\xb1" "a Sake \xe6\x97\xa5\xe6\x9c\xac") << QByteArray();
    }
    void filesInTheOldCodePageOrUtf8()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, nameBytes);
        QFETCH(QByteArray, xmlName);
        sqlExec("UPDATE Drinks SET Name = ? WHERE ID = 1", {name});
        list.rows = {{1, name}};
        const bool utf8 = xmlName.isEmpty();
        // True only when the bytes decode as UTF-8 without error. The first row's high bytes do
        // not form UTF-8 sequences, so its files give false.
        const auto valid = [](const QByteArray &b) {
            QStringDecoder d(QStringDecoder::Utf8);
            const QString s = d.decode(b);
            return !d.hasError();
        };

        // The data tag keeps each row's files apart, so no export finds an existing file and asks
        // to replace it.
        const QString stem = env.tempPath(QTest::currentDataTag());
        open(1);
        selectByName({name});
        exportTo(stem + ".zdx");
        const QByteArray zdxBytes = readBytes(stem + ".zdx");
        QVERIFY(zdxBytes.contains("\r\nName:     " + nameBytes + "\r\n"));
        QCOMPARE(valid(zdxBytes), utf8);

        open(2);
        selectByName({name});
        exportTo(stem + ".txt");
        const QByteArray posBytes = readBytes(stem + ".txt");
        // The prefix compared is at most the first 30 bytes of the name.
        QVERIFY(posBytes.startsWith("[0001]\r\nDESCRIPTION=" + nameBytes.left(30)));
        QCOMPARE(valid(posBytes), utf8);

        Dialogs::pushAnswer(Answer::Yes);
        // The map file is built from the list, here only the renamed drink, and uses the same
        // choice of code page.
        QTest::mouseClick(ui()->cmdMapFile, Qt::LeftButton);
        const QString mapFile = QDir(env.dataDir()).filePath("Zestora.map");
        const QByteArray map = readBytes(mapFile);
        // Removed so the next row's map question is asked about a new file.
        QFile::remove(mapFile);
        QVERIFY(map.contains(nameBytes + ";1;\r\n"));
        QCOMPARE(valid(map), utf8);

        // The XML file keeps only bytes below 0x80 and writes other characters as numeric
        // references.
        if (!utf8) {
            open(3);
            selectByName({name});
            exportTo(stem + ".xml");
            const QByteArray xmlBytes = readBytes(stem + ".xml");
            QVERIFY(xmlBytes.contains("Name=\"" + xmlName + "\""));
            for (const char c : xmlBytes)
                QVERIFY(static_cast<unsigned char>(c) < 0x80);
        }
        // The exports themselves raise no questions, since every file is new.
        QCOMPARE(Dialogs::shownTexts().size(), 2); // the map file's question and its report
    }

    // Each row gives a file name, whether the export is by category, and the exact messages
    // expected in order.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("byCategory");
        QTest::addColumn<QStringList>("messages");
        const QString folder = env.tempPath("aFolder");
        QDir().mkpath(folder);
        const QString missing = env.tempPath("missing/sub/x.zdx");
        QTest::newRow("no name") << "" << false << QStringList({"Please enter a file name."});
        // The folder exists, so the replace question comes first. The pushed Yes answers it, and
        // the folder is then refused as a file name.
        QTest::newRow("a folder") << folder << false
                                  << QStringList({"The file " + folder + " already exists.  Do you want to replace this file?",
                                                  "The file " + folder + " is not a valid file name."});
        // Missing folders on the path are not created; the name is refused.
        QTest::newRow("a missing folder") << missing << false
                                          << QStringList({"The file " + missing + " is not a valid file name."});
        QTest::newRow("no category chosen") << env.tempPath("cat.zdx") << true
                                            << QStringList({"Please select the category of drink to export"});
    }
    // Every refusal leaves the dialog open with OK enabled and no file written.
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(bool, byCategory);
        QFETCH(QStringList, messages);
        open(1);
        if (byCategory) {
            QTest::mouseClick(ui()->optCat, Qt::LeftButton);
            // An index of -1 leaves no category chosen while By Category is selected.
            ui()->cmbCategory->setCurrentIndex(-1);
        }
        Dialogs::pushAnswer(Answer::Yes);
        exportTo(name);
        QCOMPARE(Dialogs::shownTexts(), messages);
        QVERIFY(dlg->isVisible());
        QVERIFY(!QFileInfo(name).isFile());
        QVERIFY(ui()->cmdOK->isEnabled());
    }

    void anExistingFileIsReplacedOnlyOnYes()
    {
        const QString file = env.tempPath("old.zdx");
        writeBytes(file, "old contents");
        open(1);
        Dialogs::pushAnswer(Answer::No);
        exportTo(file);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList({"The file " + file + " already exists.  Do you want to replace this file?"}));
        // Replacing a file is asked with Yes and No buttons only.
        QCOMPARE(Dialogs::shown().first().buttons, zp::Buttons::YesNo);
        QCOMPARE(readBytes(file), QByteArray("old contents"));
        QVERIFY(dlg->isVisible());

        // The dialog stayed open after No, so the same dialog takes a second try.
        Dialogs::pushAnswer(Answer::Yes);
        exportTo(file);
        QVERIFY(readBytes(file).startsWith("Zestora Drink Exchange File\r\n"));
    }

    void cancelStopsTheExportAndKeepsTheEarlierFile()
    {
        const QString file = env.tempPath("keep/drinks.zdx");
        writeBytes(file, "earlier export");
        open(1);
        QTest::mouseClick(ui()->optSel, Qt::LeftButton);
        QTest::mouseClick(ui()->btnSelectAll, Qt::LeftButton);
        bool lockedWhileRunning = false;
        // The zero-delay timer fires while the export is running, which requires the export to
        // process events. At that moment every control except Cancel must be disabled.
        QTimer::singleShot(0, this, [&] {
            lockedWhileRunning = dlg->isExporting() && !ui()->cmdOK->isEnabled() && !ui()->Frame2->isEnabled()
                                 && !ui()->cmdMapFile->isEnabled() && ui()->cmdCancel->isEnabled();
            QTest::mouseClick(ui()->cmdCancel, Qt::LeftButton);
        });
        Dialogs::pushAnswer(Answer::Yes);
        ui()->txtFileName->setText(file);
        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);
        QVERIFY(lockedWhileRunning);
        QVERIFY(!dlg->isExporting());
        QCOMPARE(readBytes(file), QByteArray("earlier export"));
        // Cancel leaves nothing beside the earlier file in the folder.
        QCOMPARE(QDir(env.tempPath("keep")).entryList(QDir::Files), QStringList({"drinks.zdx"}));
        QVERIFY(dlg->isVisible());
        QVERIFY(ui()->cmdOK->isEnabled());

        // With no export running, Cancel closes the dialog.
        QTest::mouseClick(ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
    }

    void rebuildingTheMapFile()
    {
        open(2);
        const QString map = QDir(env.dataDir()).filePath("Zestora.map");
        // No leaves any existing map file alone and writes nothing.
        Dialogs::pushAnswer(Answer::No);
        QTest::mouseClick(ui()->cmdMapFile, Qt::LeftButton);
        QVERIFY(!QFileInfo::exists(map));
        QCOMPARE(Dialogs::shown().size(), 1);
        const zp::ShownMessage question = Dialogs::shown().first();
        QCOMPARE(question.title, QString("Replace Map File"));
        QCOMPARE(question.buttons, zp::Buttons::YesNo);
        QCOMPARE(question.icon, zp::Icon::Warning);

        Dialogs::clear();
        Dialogs::pushAnswer(Answer::Yes);
        QTest::mouseClick(ui()->cmdMapFile, Qt::LeftButton);
        QCOMPARE(lastShownText(), QString("New MAP file created successfully."));
        // Name order, blanks around names dropped, empty keys.
        QCOMPARE(readBytes(map), QByteArray("Spaced Name;4;\r\nAviation;3;\r\nDaiquiri;5;\r\nGimlet;1;\r\nMargarita;2;\r\n"));
        QVERIFY(dlg->isVisible());
    }

    void theListTakesAtMost12000Drinks_data()
    {
        QTest::addColumn<int>("listed");
        QTest::addColumn<bool>("told");
        QTest::newRow("12000") << 12000 << false;
        QTest::newRow("12001") << 12001 << true;
    }
    // The dialog's list holds at most 12000 drinks, the first 12000 of the main list. A message is
    // shown only when the main list has more.
    void theListTakesAtMost12000Drinks()
    {
        QFETCH(int, listed);
        QFETCH(bool, told);
        list.rows.clear();
        for (int i = 1; i <= listed; ++i)
            list.rows.append({i, QStringLiteral("Drink %1").arg(i)});
        open(1);
        QCOMPARE(Dialogs::shownTexts(), told ? QStringList({kLimitText}) : QStringList());
        QCOMPARE(ui()->lstDrinks->count(), 12000);
        // Each item keeps its drink id under Qt::UserRole; the last item is drink 12000.
        QCOMPARE(ui()->lstDrinks->item(11999)->data(Qt::UserRole).toInt(), 12000);
        QTest::mouseClick(ui()->optSel, Qt::LeftButton);
        QTest::mouseClick(ui()->btnSelectAll, Qt::LeftButton);
        QCOMPARE(ui()->lblSelCount->text(), QString("12000 Selected"));
        QTest::mouseClick(ui()->btnClearSelect, Qt::LeftButton);
        QCOMPARE(ui()->lblSelCount->text(), QString("0 Selected"));
    }

    // A file that cannot be written, found when the file is opened or only
    // when the finished file takes its name, ends the export with the one
    // message; an earlier file stays as it was and nothing is left beside
    // it. The folder that vanishes or turns into a file during the export
    // stops root as well as anyone; the read-only file is met by a user who
    // is not root.
    void aFileThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a read-only file") << "read-only";
        QTest::newRow("a file where a folder is expected") << "file as folder";
        QTest::newRow("the folder vanishes during the export") << "folder vanishes";
        QTest::newRow("the folder becomes a file during the export") << "folder becomes a file";
    }
    // Each row damages the target in its own way, and every row expects the invalid-name message
    // as the last one shown.
    void aFileThatCannotBeWritten()
    {
        QFETCH(QString, kind);
        // Each row gets its own folder, emptied first so leftovers from an earlier run do not
        // count.
        const QString folder = env.tempPath(QStringLiteral("unwritable-%1").arg(QTest::currentDataTag()));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QString file = folder + "/drinks.zdx";
        if (kind == "read-only") {
            writeBytes(file, "earlier export");
            QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            // The read-only mode only stops a user who is not root, so this row runs its export as
            // such a user, with access to the folder.
            QVERIFY(testfiles::openToUnprivileged(folder, {QFileInfo(folder).absolutePath()}));
        } else if (kind == "file as folder") {
            writeBytes(folder + "/plain", "a file");
            // Here the target path runs through a plain file, so the file cannot be opened at all.
            file = folder + "/plain/drinks.zdx";
        } else {
            // Done while the export runs, once the file has been opened.
            QTimer::singleShot(0, this, [&] {
                QVERIFY(dlg->isExporting());
                QVERIFY(QDir(folder).removeRecursively());
                if (kind == "folder becomes a file")
                    writeBytes(folder, "a file now");
            });
        }
        open(1);
        const auto exportAndCheck = [&] {
            if (kind == "read-only") {
                // Only the file's mode stands in the way: the folder takes
                // new files.
                QFile probe(folder + "/probe");
                QVERIFY2(probe.open(QIODevice::WriteOnly), qPrintable(probe.errorString()));
                QVERIFY(probe.remove());
            }
            Dialogs::pushAnswer(Answer::Yes); // replace the earlier file
            exportTo(file);
            QCOMPARE(lastShownText(), "The file " + file + " is not a valid file name.");
            // Only the read-only row has an existing file, so only it adds the replace question
            // before the error.
            QCOMPARE(Dialogs::shownTexts().size(), kind == "read-only" ? 2 : 1);
            QVERIFY(dlg->isVisible());
            QVERIFY(!dlg->isExporting() && ui()->cmdOK->isEnabled());
        };
        if (kind == "read-only")
            QVERIFY2(testfiles::runUnprivileged(exportAndCheck), "the export as a user who is not root");
        else
            exportAndCheck();
        // Once an earlier check has failed, the checks of what the disk holds are skipped.
        if (QTest::currentTestFailed())
            return;
        if (kind == "read-only") {
            QCOMPARE(readBytes(file), QByteArray("earlier export"));
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"drinks.zdx"}));
        } else if (kind == "file as folder") {
            QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"plain"}));
        } else {
            // The folder is gone or is now a file, and no file was created at the target path.
            QCOMPARE(QFileInfo(folder).isDir(), false);
            QCOMPARE(QFileInfo::exists(file), false);
        }
    }

    // A drink table or view that cannot be read during the export ends it
    // with the same message as a file that cannot be written, without the
    // database's statement; the earlier file stays.
    void aDatabaseThatCannotBeReadEndsTheExport_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("selected");
        QTest::newRow("the drinks, marked") << "ALTER TABLE Drinks RENAME TO DrinksGone" << false;
        QTest::newRow("the drinks, selected") << "ALTER TABLE Drinks RENAME TO DrinksGone" << true;
        QTest::newRow("the ingredient lines") << "ALTER TABLE DrinkRel RENAME TO DrinkRelGone" << false;
        QTest::newRow("the categories") << "DROP TABLE DrinkTypeRel" << true;
    }
    void aDatabaseThatCannotBeReadEndsTheExport()
    {
        QFETCH(QString, sql);
        QFETCH(bool, selected);
        const QString file = env.tempPath("unread/drinks.zdx");
        writeBytes(file, "earlier export");
        open(1);
        if (selected)
            selectByName({"Gimlet", "Margarita"});
        // Another program changes the database file while the dialog is open.
        TestEnv::runScript(Database::filePath(), sql);
        Dialogs::pushAnswer(Answer::Yes);
        exportTo(file);
        // The replace question for the earlier file, then the same invalid-name message a write
        // failure gives.
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList({"The file " + file + " already exists.  Do you want to replace this file?",
                              "The file " + file + " is not a valid file name."}));
        QCOMPARE(readBytes(file), QByteArray("earlier export"));
        // No partly written file is left beside the earlier one.
        QCOMPARE(QDir(env.tempPath("unread")).entryList(QDir::Files | QDir::Hidden), QStringList({"drinks.zdx"}));
        QVERIFY(dlg->isVisible());
        QVERIFY(ui()->cmdOK->isEnabled());
    }

    // A map file that cannot be written is reported, and the dialog stays.
    void aMapFileThatCannotBeWritten()
    {
        const QString map = QDir(env.dataDir()).filePath("Zestora.map");
        QFile::remove(map);
        // A folder under the map file's name makes writing the map fail.
        QVERIFY(QDir().mkpath(map)); // a folder in its place
        open(2);
        Dialogs::pushAnswer(Answer::Yes);
        QTest::mouseClick(ui()->cmdMapFile, Qt::LeftButton);
        const QStringList shown = Dialogs::shownTexts();
        QCOMPARE(shown.size(), 2);
        // The message starts with this text and a CRLF, with more text after it.
        QVERIFY2(shown.last().startsWith("The map file " + map + " could not be written.\r\n"), qPrintable(shown.last()));
        QCOMPARE(Dialogs::shown().last().icon, zp::Icon::Critical);
        QVERIFY(QFileInfo(map).isDir());
        QVERIFY(dlg->isVisible());
        // Removes the folder so the data folder is left as the test found it.
        QDir(map).removeRecursively();
    }

    // Browse offers the file dialog; the name chosen there goes into the
    // file box, and the export then does not ask again about replacing it.
    void browseFillsTheFileName_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("exchange") << 1 << "Export Drink Exchange File";
        QTest::newRow("point of sale") << 2 << "Export Maitre'D Drink Recipe File";
        QTest::newRow("XML") << 3 << "Export Drinks in an XML File";
    }
    void browseFillsTheFileName()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        open(static_cast<qint16>(kind));
        const QString before = ui()->txtFileName->text();
        // Cancelled: the box keeps its name.
        QTest::mouseClick(ui()->cmdBrowse, Qt::LeftButton);
        QCOMPARE(ui()->txtFileName->text(), before);

        const QString chosen = env.tempPath(QStringLiteral("chosen-%1.out").arg(kind));
        writeBytes(chosen, "earlier export");
        Dialogs::pushText(chosen);
        QTest::mouseClick(ui()->cmdBrowse, Qt::LeftButton);
        QCOMPARE(ui()->txtFileName->text(), chosen);
        // One save-file record per click, each with the kind's caption and the
        // ask-before-replacing flag set.
        QCOMPARE(Dialogs::shown().size(), 2);
        for (const zp::ShownMessage &m : Dialogs::shown()) {
            QCOMPARE(m.kind, zp::ShownMessage::SaveFile);
            QCOMPARE(m.text, caption);
            QVERIFY(m.asksBeforeReplacing);
        }
        QTest::mouseClick(ui()->cmdOK, Qt::LeftButton);
        // The file dialog already asked about replacing, so OK adds no message and writes over the
        // earlier file.
        QCOMPARE(Dialogs::shown().size(), 2); // no question of its own
        QVERIFY(!dlg->isVisible());
        QVERIFY(readBytes(chosen) != "earlier export");
    }
};

// Builds the test's main function, which runs every private slot above in order with a widget
// application.
QTEST_MAIN(tst_export)
#include "tst_export.moc"
