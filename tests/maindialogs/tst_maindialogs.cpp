// The small settings dialogs of the main window: colour schemes, options
// and the about box, driven through their controls and checked in the
// database and the settings.
#include "TestEnv.h"

#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "Database.h"
#include "Dialogs.h"
#include "frmAboutBox.h"
#include "frmColorScheme.h"
#include "frmOptions.h"
#include "frmTemplates.h"
#include "modZestora.h"
#include "ui_frmAboutBox.h"
#include "ui_frmColorScheme.h"
#include "ui_frmOptions.h"

#include <QListWidget>
#include <QSqlQuery>
#include <QTest>

using namespace modZestora;

namespace {
QString setting(const QString &key, const QString &def = QStringLiteral("<none>"))
{
    return CLocalConfig().Load(QStringLiteral("Settings"), key, def);
}
void saveSetting(const QString &key, const QString &value)
{
    CLocalConfig().Save(QStringLiteral("Settings"), key, value);
}

QStringList listTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
// This is the text of the first selected item, or empty when nothing is selected.
QString selectedText(const QListWidget *list)
{
    const auto sel = list->selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text();
}
// The click lands on the item's centre in the viewport. It therefore goes through the list's mouse
// handling as a user's click would, and it is ignored when the list is disabled.
void selectByText(QListWidget *list, const QString &text)
{
    const auto items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}
void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
// The old text is removed with Delete and the new text typed key by key, so the line edit's edit
// signals fire as they would for a user.
void typeInto(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}
// This turns the panel's window colour back into the integer form the dialog stores.
quint32 panelColor(QWidget *panel) { return ColorValueFromQColor(panel->palette().color(QPalette::Window)); }

struct SchemeRow {
    qint64 text, highlight, accent, background;
};
// COLLATE BINARY makes the name match exact, including case. A missing row comes back as all -1,
// which no compared colour equals.
SchemeRow rowOf(const QString &name)
{
    QSqlQuery q = sqlQuery("SELECT TextColor, HighlightColor, AccentColor, BackgroundColor FROM ColorSchemes "
                           "WHERE Name = ? COLLATE BINARY",
                           {name});
    if (!q.next())
        return {-1, -1, -1, -1};
    return {q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), q.value(3).toLongLong()};
}

// The clean and dirty looks of the colour scheme dialog.
void checkClean(Ui::frmColorScheme *ui, bool clean)
{
    QCOMPARE(ui->lstColor->isEnabled(), clean);
    QCOMPARE(ui->cmdNew->isEnabled(), clean);
    QCOMPARE(ui->cmdDelete->isEnabled(), clean);
    QCOMPARE(ui->cmdOK->isEnabled(), clean);
    QCOMPARE(ui->cmdSave->isEnabled(), !clean);
}
} // namespace

class tst_maindialogs : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // Each test gets a fresh shipped database, empty settings, no recorded messages and globals
    // reloaded from those, so every dialog opens on the Default scheme.
    void init()
    {
        env.openShipped();
        env.clearSettings();
        zp::Dialogs::clear();
        LoadOptions();
        LoadColorScheme();
        LoadMissingIngColor();
    }

    // ---- colour schemes ----

    void schemeListIsSortedAndShowsTheSchemeInUse()
    {
        sqlExec("INSERT INTO ColorSchemes (Name, TextColor, HighlightColor, AccentColor, BackgroundColor) "
                "VALUES ('apricot', 1, 2, 3, 4)");
        saveSetting("ColorScheme", "2");
        LoadColorScheme();
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        QCOMPARE(f.windowTitle(), QString("Color Scheme"));
        QCOMPARE(listTexts(ui->lstColor),
                 (QStringList{"apricot", "Citrus", "Default", "Midnight", "Ocean", "Sage"}));
        QCOMPARE(selectedText(ui->lstColor), QString("Midnight"));
        QCOMPARE(ui->txtName->text(), QString("Midnight"));
        QCOMPARE(panelColor(ui->pnlText), 15132390u);
        QCOMPARE(panelColor(ui->pnlBackground), 2564382u);
        checkClean(ui, true);
    }

    // The names include double quotes, text with SQL in it, and 1000 characters with a quote at
    // position 500. Each must reach the table unchanged.
    void newSchemeIsStoredWithExactlyItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("double quotes") << QString("Dark \"Night\"");
        QTest::newRow("sql text") << QString("O'Brien's\"; DELETE FROM ColorSchemes; --");
        QTest::newRow("1000 characters") << QString(1000, QChar('x')).replace(500, 1, "\"");
    }
    void newSchemeIsStoredWithExactlyItsName()
    {
        QFETCH(QString, name);
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        const int before = countRows("SELECT count(*) FROM ColorSchemes");

        // New puts the dialog in its dirty state with white panels. The queued colour answers the
        // picker opened by clicking pnlText: QColor(10, 20, 30) is stored as 0x1E140A, with red in
        // the low byte and blue in the high byte.
        click(ui->cmdNew);
        checkClean(ui, false);
        QCOMPARE(panelColor(ui->pnlAccent), 0xFFFFFFu);
        typeInto(ui->txtName, name);
        zp::Dialogs::pushColor(QColor(10, 20, 30));
        click(ui->pnlText);
        click(ui->cmdSave);

        checkClean(ui, true);
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes"), before + 1);
        QCOMPARE(column("SELECT Name FROM ColorSchemes WHERE ID = (SELECT max(ID) FROM ColorSchemes)"),
                 QStringList{name});
        const SchemeRow r = rowOf(name);
        QCOMPARE(r.text, qint64(0x1E140A));
        // The background was never picked, so it keeps the white that New started with.
        QCOMPARE(r.background, qint64(0xFFFFFF));
        QCOMPARE(selectedText(ui->lstColor), name);
    }

    // "Dark" sorts after "Citrus" and before "Default", so the new scheme lands at index 1. A
    // second save updates the same row, so the count stays fixed. QColor(0, 0, 255) is stored as
    // 0xFF0000. A rename moves the row to its new sorted place, keeps it selected and leaves no
    // row under the old name.
    void savingAgainUpdatesAndRenamingResorts()
    {
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        click(ui->cmdNew);
        typeInto(ui->txtName, "Dark \"Night\"");
        click(ui->cmdSave);
        const int after = countRows("SELECT count(*) FROM ColorSchemes");
        QCOMPARE(listTexts(ui->lstColor).indexOf("Dark \"Night\""), 1); // between Citrus and Default

        // A second save of the new scheme updates it; no second row.
        zp::Dialogs::pushColor(QColor(0, 0, 255));
        click(ui->pnlBackground);
        checkClean(ui, false);
        click(ui->cmdSave);
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes"), after);
        QCOMPARE(rowOf("Dark \"Night\"").background, qint64(0xFF0000));

        // A rename moves the scheme to its new place and keeps it selected.
        typeInto(ui->txtName, "Zebra \"Night\"");
        click(ui->cmdSave);
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes"), after);
        QCOMPARE(listTexts(ui->lstColor),
                 (QStringList{"Citrus", "Default", "Midnight", "Ocean", "Sage", "Zebra \"Night\""}));
        QCOMPARE(selectedText(ui->lstColor), QString("Zebra \"Night\""));
        QCOMPARE(rowOf("Zebra \"Night\"").background, qint64(0xFF0000));
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes WHERE Name = 'Dark \"Night\"'"), 0);
    }

    // Only the name was changed. The text and background values saved for the renamed row are
    // these top-bit-set numbers, not ordinary colour values.
    void renamingTheDefaultSchemeKeepsItsSystemColours()
    {
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        QCOMPARE(selectedText(ui->lstColor), QString("Default"));
        typeInto(ui->txtName, "System");
        click(ui->cmdSave);
        const SchemeRow r = rowOf("System");
        QCOMPARE(r.text, qint64(0x80000008));
        QCOMPARE(r.background, qint64(0x8000000F));
    }

    // No colour is queued, so the picker is cancelled. The last recorded message being a colour
    // picker shows it did open, yet the dialog stays clean. Once the name is edited, the disabled
    // list ignores a click. Cancel then closes the dialog without storing the row or the setting.
    void changesMustBeSavedOrCancelled()
    {
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        // A cancelled colour picker changes nothing.
        click(ui->pnlHighlight);
        QCOMPARE(zp::Dialogs::shown().last().kind, zp::ShownMessage::Color);
        checkClean(ui, true);

        typeInto(ui->txtName, "Renamed");
        checkClean(ui, false);
        selectByText(ui->lstColor, "Ocean"); // the list does not react
        QCOMPARE(selectedText(ui->lstColor), QString("Default"));
        click(ui->cmdCancel);
        QVERIFY(f.isUnloaded());
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes WHERE Name = 'Renamed'"), 0);
        QCOMPARE(setting("ColorScheme"), QString("<none>"));
    }

    // OK stores the selected scheme's ID as the setting, loads its colours into the globals and
    // shows no message.
    void okStoresTheSchemeAndLoadsItsColours()
    {
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        selectByText(ui->lstColor, "Midnight");
        QCOMPARE(ui->txtName->text(), QString("Midnight"));
        click(ui->cmdOK);
        QVERIFY(f.isUnloaded());
        QCOMPARE(setting("ColorScheme"), QString("2"));
        QCOMPARE(gColorSchemeID, 2);
        QCOMPARE(gTextColor, 15132390u);
        QCOMPARE(gBackgroundColor, 2564382u);
        QVERIFY(zp::Dialogs::shown().isEmpty());
    }

    // Default is the row with ID 64, and deleting it leaves four shipped schemes with nothing
    // selected. OK then refuses with a message and keeps the dialog open. Save with no selection
    // stores nothing and leaves the dialog dirty.
    void deletingTheSchemeInUse()
    {
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        QCOMPARE(selectedText(ui->lstColor), QString("Default"));
        const quint32 text = gTextColor;
        click(ui->cmdDelete);
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes WHERE ID = 64"), 0);
        QCOMPARE(ui->lstColor->count(), 4);
        QVERIFY(ui->lstColor->selectedItems().isEmpty());
        QCOMPARE(ui->txtName->text(), QString("Default")); // the boxes keep it
        QCOMPARE(gTextColor, text);                       // nothing changes until the next load

        // OK needs a selection; Save with nothing selected stores nothing.
        click(ui->cmdOK);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{"Please select a color scheme."});
        QVERIFY(!f.isUnloaded());
        typeInto(ui->txtName, "Ghost");
        click(ui->cmdSave);
        checkClean(ui, false);
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes WHERE Name = 'Ghost'"), 0);

        // The setting still names the deleted row: the system colours apply.
        LoadColorScheme();
        QCOMPARE(gColorSchemeID, 64);
        QCOMPARE(gTextColor, kSysWindowText);
        QCOMPARE(gBackgroundColor, kSysButtonFace);
    }

    // The trigger aborts every update of ColorSchemes. Save then shows exactly one message
    // carrying the database's text and stays dirty. The list and the table both still hold
    // "Default" exactly once.
    void aDatabaseFailureIsReportedAndNothingChanges()
    {
        frmColorScheme f;
        f.show();
        auto *ui = f.ui();
        typeInto(ui->txtName, "Renamed");
        sqlExec("CREATE TRIGGER no_change BEFORE UPDATE ON ColorSchemes BEGIN SELECT RAISE(ABORT, 'locked'); END");
        click(ui->cmdSave);
        QCOMPARE(zp::Dialogs::shownTexts().size(), 1);
        QVERIFY(zp::Dialogs::shownTexts().first().contains("locked"));
        checkClean(ui, false);
        QCOMPARE(listTexts(ui->lstColor).count("Default"), 1);
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes WHERE Name = 'Default'"), 1);
    }

    // ---- options ----

    void viewLetterRoundTrip_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("saved");
        QTest::newRow("N") << "N" << "optViewName" << "N";
        QTest::newRow("G") << "G" << "optViewGlass" << "G";
        QTest::newRow("P") << "P" << "optViewLiq" << "P";
        QTest::newRow("C") << "C" << "optViewCat" << "C";
        QTest::newRow("M") << "M" << "optViewMarked" << "M";
        QTest::newRow("L") << "L" << "optViewCab" << "L";
        QTest::newRow("D") << "D" << "optViewDef" << "D";
        QTest::newRow("A has no option") << "A" << "optViewDef" << "D";
        QTest::newRow("lower case") << "n" << "optViewDef" << "D";
        QTest::newRow("empty") << "" << "optViewDef" << "D";
        QTest::newRow("padded") << " N" << "optViewDef" << "D";
    }
    void viewLetterRoundTrip()
    {
        QFETCH(QString, stored);
        QFETCH(QString, option);
        QFETCH(QString, saved);
        saveSetting("DefaultView", stored);
        LoadOptions();
        frmOptions f;
        const auto options = f.findChildren<QRadioButton *>(QRegularExpression("^optView"));
        QCOMPARE(options.size(), 7);
        for (QRadioButton *o : options)
            QCOMPARE(o->isChecked(), o->objectName() == option);
        click(f.ui()->OK);
        QCOMPARE(gDefaultView, saved);
        QCOMPARE(setting("DefaultView"), saved);
    }

    // optViewCab stands for "L". OK hides the dialog and stores the letter.
    void choosingAViewIsStored()
    {
        frmOptions f;
        f.show();
        click(f.ui()->optViewCab);
        click(f.ui()->OK);
        QVERIFY(!f.isVisible());
        QCOMPARE(setting("DefaultView"), QString("L"));
    }

    // The defaults are English units, the highlight on and colour 0. The first picker click has no
    // queued colour, so it is cancelled and the colour stays 0. QColor(255, 128, 0) becomes
    // 0x0080FF. OK stores "Y"/"N" flags and the colour as a decimal number, and updates the
    // globals. It only hides the dialog; unloading is left to the caller.
    void unitsAndHighlightRoundTrip()
    {
        frmOptions f;
        auto *ui = f.ui();
        f.show();
        QCOMPARE(f.windowTitle(), QString("Options"));
        QVERIFY(ui->optEnglish->isChecked());
        QVERIFY(ui->chkIngHL->isChecked());
        QCOMPARE(f.IngHLColor(), 0u);

        click(ui->optMetric);
        click(ui->chkIngHL);
        click(ui->cmdIngHL); // cancelled: the colour stays
        QCOMPARE(f.IngHLColor(), 0u);
        zp::Dialogs::pushColor(QColor(255, 128, 0));
        click(ui->cmdIngHL);
        QCOMPARE(f.IngHLColor(), 0x0080FFu);
        click(ui->OK);

        QVERIFY(!f.isVisible());
        QVERIFY(!f.isUnloaded()); // the opener unloads it
        QCOMPARE(setting("UseMetric"), QString("Y"));
        QCOMPARE(setting("UseMissingIngColor"), QString("N"));
        QCOMPARE(setting("MissingIngColor"), QString::number(0x0080FF));
        QVERIFY(gUseMetric);
        QVERIFY(!gUseMissingIngColor);
        QCOMPARE(gMissingIngColor, 0x0080FFu);

        // A fresh dialog shows what was stored.
        frmOptions again;
        QVERIFY(again.ui()->optMetric->isChecked());
        QVERIFY(!again.ui()->chkIngHL->isChecked());
    }

    // With the highlight off, start-up sets gMissingIngColor to the text colour. The dialog still
    // shows the stored 255, so switching the highlight back on restores 255 rather than the text
    // colour.
    void highlightColourSurvivesARestartWithTheHighlightOff()
    {
        saveSetting("UseMissingIngColor", "N");
        saveSetting("MissingIngColor", "255");
        // What start-up does: the colour global becomes the text colour.
        LoadOptions();
        LoadColorScheme();
        LoadMissingIngColor();
        QCOMPARE(gMissingIngColor, gTextColor);

        frmOptions f;
        QCOMPARE(f.IngHLColor(), 255u);
        click(f.ui()->chkIngHL);
        click(f.ui()->OK);
        QCOMPARE(setting("UseMissingIngColor"), QString("Y"));
        QCOMPARE(setting("MissingIngColor"), QString("255"));
        QCOMPARE(gMissingIngColor, 255u);
    }

    // Cancel leaves the globals and the settings as they were, even after a view, the units and a
    // colour were changed in the dialog.
    void cancelChangesNothing()
    {
        saveSetting("DefaultView", "G");
        LoadOptions();
        frmOptions f;
        f.show();
        click(f.ui()->optViewName);
        click(f.ui()->optMetric);
        zp::Dialogs::pushColor(QColor(Qt::red));
        click(f.ui()->cmdIngHL);
        click(f.ui()->Cancel);
        QVERIFY(!f.isVisible());
        QCOMPARE(gDefaultView, QString("G"));
        QVERIFY(!gUseMetric);
        QCOMPARE(gMissingIngColor, 0u);
        QCOMPARE(setting("DefaultView"), QString("G"));
        QCOMPARE(setting("UseMetric"), QString("<none>"));
        QCOMPARE(setting("MissingIngColor"), QString("<none>"));
    }

    // ---- about box ----

    void aboutBoxTogglesItsThanks()
    {
        frmAboutBox f;
        auto *ui = f.ui();
        f.show();
        QCOMPARE(f.windowTitle(), QString("About Zestora for Windows"));
        QCOMPARE(ui->lblVer->text(), QString("Version 6.0u"));
        QVERIFY(!ui->Thanks->isVisible());
        QCOMPARE(ui->Command1->text(), QString("&Thanks To..."));
        click(ui->Command1);
        QVERIFY(ui->Thanks->isVisible());
        QCOMPARE(ui->Command1->text(), QString("&Done"));
        click(ui->Command1);
        QVERIFY(!ui->Thanks->isVisible());
        QCOMPARE(ui->Command1->text(), QString("&Thanks To..."));
        click(ui->Done);
        QVERIFY(f.isUnloaded());
        QVERIFY(!f.isVisible());
    }

    // With scheme 2 loaded, all four dialogs take its background as their window colour, and the
    // version label takes its text colour. The background swatch still shows its own stored value.
    void dialogsTakeTheSchemeColours()
    {
        saveSetting("ColorScheme", "2");
        LoadColorScheme();
        const QColor back = ResolveColor(gBackgroundColor);
        frmAboutBox about;
        frmOptions options;
        frmColorScheme schemes;
        frmTemplates templates;
        for (QWidget *w : QList<QWidget *>{&about, &options, &schemes, &templates})
            QCOMPARE(w->palette().color(QPalette::Window), back);
        QCOMPARE(about.ui()->lblVer->palette().color(QPalette::WindowText), ResolveColor(gTextColor));
        // The colour swatches keep their own colours.
        QCOMPARE(panelColor(schemes.ui()->pnlBackground), 2564382u);
    }
};

QTEST_MAIN(tst_maindialogs)
#include "tst_maindialogs.moc"
