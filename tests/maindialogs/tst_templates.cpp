// The display template chooser over a Templates folder built by each test.
#include "TestEnv.h"

#include "CDrinkFacade.h"
#include "CLocalConfig.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "frmTemplates.h"
#include "modZestora.h"
#include "ui_frmTemplates.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <memory>
#include <unistd.h>

using namespace modZestora;

namespace {
QString setting(const QString &key)
{
    return CLocalConfig().Load(QStringLiteral("Settings"), key, QStringLiteral("<none>"));
}
// Each test builds its own files in this folder under the data folder, and init deletes it first,
// so no test sees the files of another.
QString templatesDir() { return DataFolder::file(QStringLiteral("Templates")); }

// Creates any missing subfolders first, so a path such as "Sub/Deeper/Plain.zst" lands at that
// depth of the scan; an existing file is truncated.
void writeFile(const QString &relative, const QByteArray &bytes)
{
    const QString path = templatesDir() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}
// A minimal template: the given head markup and a body holding the !#!#Name!#!# placeholder, which
// selectStoresPathAndRoot looks for again in the loaded template text.
QByteArray page(const QByteArray &head) { return "<html><head>" + head + "</head><body>!#!#Name!#!#</body></html>"; }

QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
// Selects a row the way a user does, by clicking the centre of the item's rectangle in the
// viewport, so the chooser's own click handling fills the location and description labels.
void select(QListWidget *list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}
} // namespace

class tst_templates : public QObject {
    Q_OBJECT
    TestEnv env;
    // Published through gFacade in initTestCase so the chooser reads and writes the template in
    // use through it; cleanupTestCase clears that global before this pointer destroys the object.
    std::unique_ptr<CDrinkFacade> facade;

private slots:
    void initTestCase()
    {
        env.openShipped();
        facade = std::make_unique<CDrinkFacade>();
        gFacade = facade.get();
    }
    void cleanupTestCase() { gFacade = nullptr; }

    void init()
    {
        // Each test starts with no Templates folder, no settings, no recorded dialogs and no
        // template path in use, so nothing is preselected unless a test sets a path.
        QDir(templatesDir()).removeRecursively();
        env.clearSettings();
        zp::Dialogs::clear();
        facade->currentHTMLTemplatePath(QString());
    }

    void listsTemplatesWithTheirDescriptions()
    {
        // Only names ending in .zst, in any letter case and at any folder depth, are templates:
        // notes.txt and Standard.zst.bak must stay out of the list. The Cp1252 and Utf8 files hold
        // the same kind of text in the two encodings, and Markup's description holds tags and an
        // entity.
        writeFile("Standard.zst", page("<meta name=\"description\" content=\"The everyday page\">"));
        writeFile("Sub/Fancy.ZST", page("<META NAME=\"DESCRIPTION\" CONTENT=\"Big pictures, \"fancy\" fonts\">"));
        writeFile("Sub/Deeper/Plain.zSt", page("<title>no description here</title>"));
        writeFile("Sub/Deeper/Open.zst", page("<meta name=\"description\" content=\"never closed"));
        writeFile("notes.txt", page("<meta name=\"description\" content=\"not a template\">"));
        writeFile("Standard.zst.bak", "x");
        writeFile("Cp1252.zst", "<meta name=\"description\" content=\"Caf\xe9 \x93quoted\x94 \x80 5\">");
        writeFile("Utf8.zst", "<meta name=\"description\" content=\"Caf\xc3\xa9 \xe2\x98\x85\">");
        writeFile("Markup.zst", "<meta name=\"description\" content=\"<b>bold</b> &amp; more\">");

        frmTemplates f;
        f.show();
        auto *ui = f.ui();
        QCOMPARE(f.windowTitle(), QString("Templates"));
        // Names are base names without folder or extension, sorted as one list whatever folder
        // they came from, so Fancy from Sub sits between Cp1252 and Markup.
        QCOMPARE(listTexts(ui->lstTemplates),
                 (QStringList{"Cp1252", "Fancy", "Markup", "Open", "Plain", "Standard", "Utf8"}));
        // The facade has no template path in use, so no row is selected.
        QVERIFY(ui->lstTemplates->selectedItems().isEmpty());

        QHash<QString, frmTemplates::TemplateRecord> byName;
        for (const auto &r : f.templates())
            byName.insert(r.name, r);
        QCOMPARE(byName["Fancy"].path, templatesDir() + "/Sub/Fancy.ZST");
        // Capitalised tag and attribute names still match, and the inner double quotes stay in the
        // description.
        QCOMPARE(byName["Fancy"].description, QString("Big pictures, \"fancy\" fonts"));
        QCOMPARE(byName["Standard"].description, QString("The everyday page"));
        // With no description meta tag, or with a content value never closed, the description is
        // empty.
        QCOMPARE(byName["Plain"].description, QString());
        QCOMPARE(byName["Open"].description, QString());
        QCOMPARE(byName["Cp1252"].description, QString::fromUtf8("Café “quoted” € 5"));
        QCOMPARE(byName["Utf8"].description, QString::fromUtf8("Café ★"));

        // Row 1 of the sorted list is Fancy; the location label shows its full path with the
        // extension's case as on disk.
        select(ui->lstTemplates, 1);
        QCOMPARE(ui->lblLocation->text(), templatesDir() + "/Sub/Fancy.ZST");
        QCOMPARE(ui->lblDesc->text(), QString("Big pictures, \"fancy\" fonts"));
        // A description is shown as text, never as markup.
        select(ui->lstTemplates, 2);
        QCOMPARE(ui->lblDesc->textFormat(), Qt::PlainText);
        QCOMPARE(ui->lblDesc->text(), QString("<b>bold</b> &amp; more"));
    }

    void selectStoresPathAndRoot()
    {
        // Sorted, Fancy comes before Standard, so row 0 picks the template in the subfolder.
        writeFile("Standard.zst", page(""));
        writeFile("Sub/Fancy.ZST", page("<meta name=\"description\" content=\"Fancy\">"));
        frmTemplates f;
        f.show();
        auto *ui = f.ui();
        select(ui->lstTemplates, 0);
        QCOMPARE(ui->lstTemplates->selectedItems().first()->text(), QString("Fancy"));
        // Save closes the form and stores both the file and its folder, with a trailing slash, in
        // the settings and in the facade, which also loads the template's text.
        QTest::mouseClick(ui->cmdSave, Qt::LeftButton);
        QVERIFY(f.isUnloaded());
        const QString path = templatesDir() + "/Sub/Fancy.ZST";
        QCOMPARE(setting("TemplatePath"), path);
        QCOMPARE(setting("TemplateRoot"), templatesDir() + "/Sub/");
        QCOMPARE(facade->currentHTMLTemplatePath(), path);
        QCOMPARE(facade->currentHTMLTemplateRoot(), templatesDir() + "/Sub/");
        QVERIFY(facade->currentHTMLTemplateText().contains("!#!#Name!#!#"));
    }

    void theTemplateInUseIsPreselected()
    {
        writeFile("A/Standard.zst", page("<meta name=\"description\" content=\"first\">"));
        writeFile("B/Standard.zst", page("<meta name=\"description\" content=\"second\">"));
        writeFile("Other.zst", page(""));
        // The path in use is A's, yet the row left selected is B's: the two rows share the name
        // Standard.
        facade->currentHTMLTemplatePath(templatesDir() + "/A/Standard.zst");
        frmTemplates f;
        auto *ui = f.ui();
        // Both share the name; the one scanned last stays selected.
        QCOMPARE(listTexts(ui->lstTemplates), (QStringList{"Other", "Standard", "Standard"}));
        QCOMPARE(ui->lstTemplates->selectedItems().size(), 1);
        QCOMPARE(ui->lblDesc->text(), QString("second"));
        QCOMPARE(ui->lblLocation->text(), templatesDir() + "/B/Standard.zst");
    }

    // One row with no Templates folder at all and one with an empty folder; both must give an
    // empty list.
    void nothingToChooseAsksForASelection_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("missing folder") << false;
        QTest::newRow("empty folder") << true;
    }
    void nothingToChooseAsksForASelection()
    {
        QFETCH(bool, folderExists);
        if (folderExists)
            QDir().mkpath(templatesDir());
        frmTemplates f;
        QCOMPARE(f.ui()->lstTemplates->count(), 0);
        // With nothing selected Save only shows the prompt: the form stays loaded and TemplatePath
        // stays unset.
        QTest::mouseClick(f.ui()->cmdSave, Qt::LeftButton);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{"Please select a template to use."});
        QVERIFY(!f.isUnloaded());
        QCOMPARE(setting("TemplatePath"), QString("<none>"));
        // Cancel closes the form and writes no setting.
        QTest::mouseClick(f.ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(f.isUnloaded());
        QCOMPARE(setting("TemplatePath"), QString("<none>"));
    }

    void linksAreNotFollowedAndUnreadableFilesAreListed()
    {
        writeFile("Standard.zst", page("<meta name=\"description\" content=\"ok\">"));
        writeFile("Sub/Fancy.zst", page("<meta name=\"description\" content=\"fancy\">"));
        const QString outside = env.tempPath("Outside.zst");
        {
            QFile f(outside);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(page("<meta name=\"description\" content=\"outside\">"));
        }
        // A link back to the Templates folder and one to its parent would repeat the scan if
        // followed, and Linked.zst points at a template outside the folder; none of the three may
        // add a name.
        QVERIFY(QFile::link(templatesDir(), templatesDir() + "/Sub/loop"));
        QVERIFY(QFile::link("..", templatesDir() + "/Sub/up"));
        QVERIFY(QFile::link(outside, templatesDir() + "/Linked.zst"));
        writeFile("Locked/Secret.zst", page("<meta name=\"description\" content=\"secret\">"));
        // Secret.zst loses every permission: it is still listed, but its description cannot be
        // read.
        QFile::setPermissions(templatesDir() + "/Locked/Secret.zst", QFileDevice::Permissions());
        writeFile("Shut/Inside.zst", page(""));
        // The Shut folder cannot be listed while the form scans.
        QFile::setPermissions(templatesDir() + "/Shut", QFileDevice::Permissions());

        frmTemplates f;
        // Permissions go back right after the form is built, so the next init can delete the
        // folder.
        QFile::setPermissions(templatesDir() + "/Shut", QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ExeOwner);
        QStringList names = listTexts(f.ui()->lstTemplates);
        // A folder that cannot be read adds nothing (root reads it all the same).
        if (::geteuid() != 0)
            QVERIFY(!names.contains("Inside"));
        // Dropped before the comparison so the test holds also under root, which does list Inside.
        names.removeAll("Inside");
        QCOMPARE(names, (QStringList{"Fancy", "Secret", "Standard"}));
        for (const auto &r : f.templates())
            if (r.name == "Secret" && ::geteuid() != 0)
                QCOMPARE(r.description, QString());
    }

    // The chooser reads a template's description with the shared reader of
    // old 8-bit files.
    void descriptionsInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Bytes that are not valid UTF-8 are read in windows-1252, which gives the curly
        // apostrophe, the dash and the euro sign.
        QTest::newRow("windows-1252") << QByteArray("Bee\x92s Knees \x96 \x80 5") << QString::fromUtf8("Bee’s Knees – € 5");
        QTest::newRow("utf-8") << QByteArray("S\xc3\xbc\xc3\x9f") << QString::fromUtf8("Süß");
        // A UTF-8 sequence cut off at the end makes the whole value invalid UTF-8, so the 8-bit
        // reading is used and the lone lead byte becomes Ã.
        QTest::newRow("cut utf-8") << QByteArray("ab\xc3") << QString::fromUtf8("abÃ");
    }
    void descriptionsInEitherEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        const QString path = env.tempPath("Described.zst");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written outside the Templates folder: ReadTemplateDescription is called directly on the
        // path, with no form involved.
        f.write(QByteArray("<html><head><meta name=\"description\" content=\"") + bytes + "\"></head></html>");
        f.close();
        QCOMPARE(frmTemplates::ReadTemplateDescription(path), text);
    }
};

QTEST_MAIN(tst_templates)
#include "tst_templates.moc"
