// The online updates against a server inside the test on 127.0.0.1: the
// update list and the Updates table, the failures of a download, the
// import of ticked exchange files and picture archives into Zestora.zsi,
// addresses that try to write outside the data folder, and Cancel.
#include "TestEnv.h"

#include "CLocalConfig.h"
#include "Database.h"
#include "Dialogs.h"
#include "ExchangeCommon.h"
#include "ExchangeTestSupport.h"
#include "OtherWriter.h"
#include "PictureArchives.h"
#include "ZipArchive.h"
#include "frmWebImport.h"
#include "ui_frmWebImport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTimer>

using zp::Dialogs;

using namespace Qt::StringLiterals;

namespace {

// Two known updates, one per kind. Both %1 are filled with the server's root in init, so the
// dialog opens on a header row and these two rows, and a test that counts Updates without adding
// anything expects 2.
const QString kUpdatesSql = QStringLiteral(R"SQL(
INSERT INTO Updates (Name, Description, Recipes, Date, URL, Status) VALUES
  ('Spring Drinks', 'Drinks for spring', 1, '2004-03-01', '%1/ZDX/spring.zdx', 'Complete'),
  ('Spring Pictures', 'Pictures of them', 0, '2004-03-02', '%1/ZDX/spring.zip', 'Available');
)SQL");

// Builds an exchange file: the header, then per name one drink block that opens with a dashed
// line, every line ended with CRLF. Only Name differs from block to block. An empty list gives the
// header alone. The tests pass "GIMLET" and expect it counted as a drink already known.
QByteArray exchangeFile(const QList<QByteArray> &names)
{
    QByteArray f = "Zestora Drink Exchange File\r\nVersion:  1.1\r\n";
    for (const QByteArray &n : names)
        f += "----------\r\nName:     " + n + "\r\nGlass:    1\r\nCategory: Classic\r\nIng:      Gin\r\nMAmount:  6 cl\r\n"
             "Amount:   2 oz\r\nMeasure:  2\r\nRecipe:   Stir.\r\n\r\n";
    return f;
}

// The old file at path is removed first because ArchiveFile::add adds to an archive that is
// already there. Without this, rebuilding again.zip would keep its earlier pictures. A failed
// build ends the whole test run through qFatal, since no test could use a half-made archive. The
// bytes returned are what the server sends.
QByteArray pictureArchive(const QList<zp::ZipArchive::Entry> &entries, const QString &path)
{
    QFile::remove(path);
    if (ArchiveFile::add(path, entries, ImageArchive::password()) != zp::ZipArchive::Status::Ok)
        qFatal("cannot build the test archive");
    return readBytes(path);
}

// The start of every download failure message. The reason follows after the CRLF as a number and
// its text, as in "404 - Not Found".
const QString kConnectionLost = QStringLiteral("Unable to download the update file from the Zestora web site.\r\n");

} // namespace

// Each test gets a new local server and a new set of settings in init. Tests call open() only
// after they have put their routes and rows in place, because the dialog reads the Updates table
// when it is built.
class tst_webimport : public QObject {
    Q_OBJECT
    TestEnv env;
    // Serves the update list and the downloads on 127.0.0.1. A route may answer with bytes, hang,
    // or fall back to a default answer.
    std::unique_ptr<LocalHttpServer> server;
    // Null until open() is called. Replacing it destroys the previous dialog.
    std::unique_ptr<frmWebImport> dlg;

    Ui::frmWebImport *ui() const { return dlg->ui(); }
    CoolFlexGrid *grid() const { return dlg->ui()->fgUpdates; }
    // The server's root address. It makes relative update paths absolute, as in addUpdate, and it
    // fills %1 in kUpdatesSql.
    QString base() const { return server->url(QString()); }

    void open()
    {
        // Building the dialog reads the Updates table now. Rows changed after this show only once
        // the dialog is opened again, as opensOnTheKnownUpdates does after its DELETE.
        dlg = std::make_unique<frmWebImport>();
        dlg->show();
    }
    void addUpdate(const QString &name, bool recipes, const QString &path)
    {
        sqlExec("INSERT INTO Updates (Name, Description, Recipes, Date, URL, Status) VALUES (?, '', ?, '2005-01-01', ?, "
                "'Available')",
                {name, recipes ? 1 : 0, path.startsWith("http") || path.contains(':') ? path : base() + path});
    }
    int rowOf(const QString &name) const
    {
        // Grid row 0 is the header, so the search starts at 1. A name that is not found gives -1,
        // which tick turns into a failed check.
        for (int r = 1; r < grid()->Rows(); ++r)
            if (grid()->TextMatrix(r, frmWebImport::colName) == name)
                return r;
        return -1;
    }
    // Ticks a row as the user does, with a click on its box.
    void tick(const QString &name)
    {
        const int row = rowOf(name);
        QVERIFY(row > 0);
        // The model has no header row, so grid row r is model row r - 1. A click at the centre of
        // the box toggles it, and a ticked box reads "C" where an unticked one reads "U".
        const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, frmWebImport::colSelect));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid()->TextMatrix(row, frmWebImport::colSelect), QString("C"));
    }
    QString status(const QString &name) const
    {
        // Reads the stored Status rather than the grid, so the checks hold even where the grid has
        // not been refreshed.
        return sqlScalar("SELECT Status FROM Updates WHERE Name = ?", {name}).toString();
    }
    QString downloads() const { return QDir(env.dataDir()).filePath("Downloads"); }

private slots:
    void init()
    {
        // A new server per test, so that no route or hang is left over from an earlier test.
        server = std::make_unique<LocalHttpServer>();
        env.clearSettings();
        CLocalConfig cfg;
        cfg.Save("Settings", Exchange::kUpdateListUrlKey, server->url("/ZDX/update.txt"));
        // A short timeout lets the hang cases end quickly. cancelStopsARunningDownload raises it
        // so that only Cancel can end its run.
        cfg.Save("Settings", Exchange::kUpdateTimeoutKey, "1");
        // Every test starts from an empty data folder: no downloads, no
        // picture archive.
        QVERIFY(env.emptyDataFolder());
        env.openWith(exchangeFixtureSql() + kUpdatesSql.arg(base()));
        // Clears the record of shown messages, so shownTexts() holds only what this test's actions
        // produced.
        Dialogs::clear();
    }
    void cleanup()
    {
        // The dialog goes first, while the server it downloads from still exists.
        dlg.reset();
        server.reset();
    }

    void opensOnTheKnownUpdates()
    {
        open();
        QCOMPARE(dlg->windowTitle(), QString("Check for Updates Online"));
        // The header row plus the two updates from kUpdatesSql.
        QCOMPARE(grid()->Rows(), 3);
        QCOMPARE(grid()->Cols(), 7);
        QStringList captions;
        for (int c = 0; c < 7; ++c)
            captions << grid()->TextMatrix(0, c);
        QCOMPARE(captions, QStringList({"Date", "Select", "Status", "Type", "Name", "Description", "URL"}));
        QStringList row2;
        for (int c = 0; c < 7; ++c)
            row2 << grid()->TextMatrix(2, c);
        // The stored date 2004-03-02 is shown month first with a two-digit year, and the unticked
        // box reads "U".
        QCOMPARE(row2, QStringList({"3/2/04", "U", "Available", "Images", "Spring Pictures", "Pictures of them",
                                    base() + "/ZDX/spring.zip"}));
        QCOMPARE(grid()->TextMatrix(1, frmWebImport::colType), QString("Drinks"));
        QCOMPARE(grid()->ColType(frmWebImport::colSelect), CoolFlexGrid::eCheckbox);
        // The URL column is kept in the grid but has a width of 0, so it cannot be seen.
        QCOMPARE(grid()->ColWidth(frmWebImport::colURL), 0);
        QVERIFY(grid()->ColWidth(frmWebImport::colDescription) > grid()->ColWidth(frmWebImport::colName));
        QCOMPARE(ui()->lblStatus->text(), QString("This feature requires an active Internet Connection."));
        // "&Close" while nothing runs. cancelStopsARunningDownload sees "&Cancel" during a run.
        QCOMPARE(ui()->cmdCancel->text(), QString("&Close"));

        // An empty table shows the header row alone.
        dlg.reset();
        // The old dialog is destroyed before the rows are deleted, so the dialog built next reads
        // the empty table.
        sqlExec("DELETE FROM Updates");
        open();
        QCOMPARE(grid()->Rows(), 1);
        QTest::mouseClick(ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
    }

    void checkForNewUpdatesAddsOnlyNewNames()
    {
        // The first line names a known update, so its changed description and address are not
        // taken. An unreadable date is stored as 1900-01-01. Without a blank after the bar, the
        // description loses its first letter. A line without a bar is skipped, a lower-case d
        // counts as pictures, and the last line is read without a line end.
        server->route("/ZDX/update.txt",
                      "3/1/2004 D x http://elsewhere/spring.zdx Spring Drinks | Changed description\r\n"
                      "2004-04-02 D x " + base().toLatin1() + "/ZDX/summer.zdx Summer Drinks | Sunny things\n"
                      "garbage I x /ZDX/summer.zip Summer Pictures |Pics without a blank\r"
                      "5/6/04 D x /ZDX/nobar.zdx A line without a bar\n"
                      "5/6/04 d x /ZDX/lower.zip Lower d | small d is pictures\r\n\r\n"
                      "7/8/2004 D x /ZDX/last.zdx Last Line | no line end");
        open();
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        // Relative addresses from the list are stored as given, not made absolute with base().
        // Rows appear in the order of the list.
        QCOMPARE(column("SELECT Name || '|' || Description || '|' || Recipes || '|' || Date || '|' || URL || '|' || Status "
                        "FROM Updates ORDER BY rowid"),
                 QStringList({"Spring Drinks|Drinks for spring|1|2004-03-01|" + base() + "/ZDX/spring.zdx|Complete",
                              "Spring Pictures|Pictures of them|0|2004-03-02|" + base() + "/ZDX/spring.zip|Available",
                              "Summer Drinks|Sunny things|1|2004-04-02|" + base() + "/ZDX/summer.zdx|Available",
                              "Summer Pictures|ics without a blank|0|1900-01-01|/ZDX/summer.zip|Available",
                              "Lower d|small d is pictures|0|2004-05-06|/ZDX/lower.zip|Available",
                              "Last Line|no line end|1|2004-07-08|/ZDX/last.zdx|Available"}));
        // The header row plus six updates: the two from the fixture and four from the list.
        QCOMPARE(grid()->Rows(), 7);
        QCOMPARE(grid()->TextMatrix(3, frmWebImport::colStatus), QString("Available"));
        QCOMPARE(grid()->TextMatrix(5, frmWebImport::colType), QString("Images"));
        QCOMPARE(dlg->Updates().size(), 6);

        // The same list again adds nothing.
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        // Every name on the list is now known, so a second check adds no row.
        QCOMPARE(countRows("SELECT count(*) FROM Updates"), 6);
        // The check has ended and the dialog is idle again.
        QVERIFY(!dlg->isBusy() && ui()->cmdDownload->isEnabled() && ui()->cmdImport->isEnabled());
    }

    // A date is read as the list publishes it (ISO, month first) and else
    // as the system's settings read dates, with a four-digit or a two-digit
    // year. The expected dates are worked out by hand.
    void listDatesInTheSystemsForm_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("stored");
        QTest::newRow("de_DE, four-digit year") << "de_DE" << "04.03.2026" << "2026-03-04";
        QTest::newRow("de_DE, no leading zeros") << "de_DE" << "4.3.2026" << "2026-03-04";
        QTest::newRow("de_DE, two-digit year") << "de_DE" << "04.03.26" << "2026-03-04";
        QTest::newRow("de_DE, last century in four digits") << "de_DE" << "31.12.1949" << "1949-12-31";
        // 30 February is no date at all, so the stored date is the same 1900-01-01 that unreadable
        // text gets.
        QTest::newRow("de_DE, no such day") << "de_DE" << "30.02.2026" << "1900-01-01";
        QTest::newRow("de_DE, ISO first") << "de_DE" << "2026-03-04" << "2026-03-04";
        QTest::newRow("de_DE, month first") << "de_DE" << "3/4/2026" << "2026-03-04";
        // 04/03/2026 can be read month first, so it is April 3, even though en_GB puts the day
        // first.
        QTest::newRow("en_GB, month first before the system's") << "en_GB" << "04/03/2026" << "2026-04-03";
        // 31 cannot be a month, so the system's day-first form reads it.
        QTest::newRow("en_GB, day first when no month") << "en_GB" << "31/12/2026" << "2026-12-31";
        QTest::newRow("ja_JP, year first") << "ja_JP" << "2026/3/4" << "2026-03-04";
        // The list's own month-first form reads one way whatever the length
        // of its year, before the system's short date is tried.
        for (const char *locale : {"en_US", "en_GB", "fr_FR", "de_DE"}) {
            for (const char *date : {"3/1/04", "3/1/2004", "03/01/04", "3-1-04", "3-1-2004"})
                QTest::addRow("%s, month first %s", locale, date) << locale << date << "2004-03-01";
            // Two-digit years from 00 to 49 fall in this century: 12/31/49 becomes 2049-12-31.
            QTest::addRow("%s, month first, 49 is this century", locale) << locale << "12/31/49" << "2049-12-31";
            // From 50 a two-digit year falls in the last century: 1/2/50 becomes 1950-01-02.
            QTest::addRow("%s, month first, 50 is the last", locale) << locale << "1/2/50" << "1950-01-02";
        }
        // Where the month cannot come first, the system's short date reads
        // it, with either length of year.
        for (const char *locale : {"en_GB", "fr_FR"}) {
            QTest::addRow("%s, day first, two-digit year", locale) << locale << "25/12/25" << "2025-12-25";
            QTest::addRow("%s, day first, four-digit year", locale) << locale << "25/12/2025" << "2025-12-25";
        }
        QTest::newRow("de_DE, no leading zeros, two-digit year") << "de_DE" << "4.3.26" << "2026-03-04";
    }
    void listDatesInTheSystemsForm()
    {
        QFETCH(QString, locale);
        QFETCH(QString, date);
        QFETCH(QString, stored);
        // The destructor runs however the function returns, including the early return of a failed
        // QCOMPARE. So later tests always see the en_US default, not the locale of this row.
        struct Restore {
            ~Restore() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
        } restore;
        QLocale::setDefault(QLocale(locale));
        server->route("/ZDX/update.txt", date.toLatin1() + " D x /ZDX/dated.zdx Dated Drinks | From a date\r\n");
        open();
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        QCOMPARE(sqlScalar("SELECT Date FROM Updates WHERE Name = 'Dated Drinks'").toString(), stored);
    }

    // The list is text in the old 8-bit code page or in UTF-8; a known
    // name is known in any letter case.
    void updateListInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("list");
        // The same two lines, once in windows-1252 and once in UTF-8. Both must decode to the name
        // and description that the checks below look for.
        QTest::newRow("windows-1252") << QByteArray("5/6/04 D x /ZDX/cafe.zdx Caf\xe9 Drinks \x96 \x80 5 | Bee\x92s \x93" "best\x94\x85\r\n"
                                                    "5/6/04 I x /ZDX/spring2.zip SPRING PICTURES | known\r\n");
        QTest::newRow("utf-8") << QByteArray("5/6/04 D x /ZDX/cafe.zdx Caf\xc3\xa9 Drinks \xe2\x80\x93 \xe2\x82\xac 5 | "
                                             "Bee\xe2\x80\x99s \xe2\x80\x9c" "best\xe2\x80\x9d\xe2\x80\xa6\r\n"
                                             "5/6/04 I x /ZDX/spring2.zip SPRING PICTURES | known\r\n");
    }
    void updateListInEitherEncoding()
    {
        QFETCH(QByteArray, list);
        server->route("/ZDX/update.txt", list);
        open();
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shownTexts().join('\n')));
        // The header, the two fixture rows and the one new row.
        QCOMPARE(grid()->Rows(), 4);
        const int row = rowOf(u"Café Drinks – € 5"_s);
        QVERIFY(row > 0);
        QCOMPARE(grid()->TextMatrix(row, frmWebImport::colDescription), u"Bee’s “best”…"_s);
        QCOMPARE(countRows("SELECT count(*) FROM Updates"), 3);
    }

    void aListThatCannotBeFetched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << "404" << kConnectionLost + "404 - Not Found";
        QTest::newRow("no answer") << "hang" << kConnectionLost + "4 - The server did not answer in time.";
        // With the server closed, the message names the host instead of giving a number and
        // reason.
        QTest::newRow("no server") << "closed" << "Unable to download the updates file from 127.0.0.1 at this time.";
    }
    void aListThatCannotBeFetched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        if (kind == "hang") {
            LocalHttpServer::Route hang;
            hang.hang = true;
            server->route("/ZDX/update.txt", hang);
        } else if (kind == "closed") {
            // Closes the listening server, so the request finds no server at all.
            server->close();
        }
        open();
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList({message}));
        // A failed fetch adds nothing, so only the two fixture updates are there.
        QCOMPARE(countRows("SELECT count(*) FROM Updates"), 2);
        QVERIFY(ui()->cmdDownload->isEnabled() && ui()->cmdImport->isEnabled() && grid()->isEnabled());
        QCOMPARE(ui()->cmdCancel->text(), QString("&Close"));
    }

    // One run imports both ticked updates. The exchange file adds Fresh One and skips the known
    // GIMLET. Of the nine archive entries, five become pictures. Seven digits stay as they are,
    // ten digits shrink to the six-digit name, and entries that are not .jpg, have no number, or
    // give a number past the largest identifier are left out.
    void importsTheTickedUpdates()
    {
        // The image archive already holds a picture, which stays.
        QVERIFY(ImageArchive::add({{"000005.jpg", "five"}}) == zp::ZipArchive::Status::Ok);
        server->route("/ZDX/new.zdx", exchangeFile({"GIMLET", "Fresh One"}));
        server->route("/ZDX/pics.zip",
                      pictureArchive({{"pics/000001.jpg", "one"},
                                      {"pics/12.jpg", "twelve"},
                                      {"000002.jpg", "top level"},
                                      {"pics/readme.txt", "text"},
                                      {"pics/abc.jpg", "no number"},
                                      {"pics/2b.jpg", "leading number"},
                                      {"pics/1234567.jpg", "seven digits"},
                                      {"pics/0000000003.jpg", "ten digits"},
                                      {"pics/4294967299.jpg", "past the largest identifier"}},
                                     env.tempPath("pics.zip")));
        // A drink whose identifier takes seven digits.
        sqlExec("INSERT INTO Drinks (ID, Name, Marked) VALUES (1234567, 'Seventh Heaven', 0)");
        addUpdate("New Drinks", true, "/ZDX/new.zdx");
        addUpdate("New Pictures", false, "/ZDX/pics.zip");
        // Never ticked, so its address must never be requested.
        addUpdate("Not Ticked", true, "/ZDX/other.zdx");
        open();
        tick("New Drinks");
        tick("New Pictures");
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);

        QCOMPARE(Dialogs::shownTexts(), QStringList({"Added 1 drinks, ignored 1 drinks that you already had.\r\n\r\n"
                                                     "Added 5 new drink images."}));
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Name = 'Fresh One'"), 1);
        // Stored under the six-digit names the drink page looks for; a
        // larger identifier keeps all its digits; "2b" is drink 2's.
        QCOMPARE(zp::ZipArchive(ImageArchive::path()).entries(),
                 QStringList({"000005.jpg", "000001.jpg", "000012.jpg", "000002.jpg", "1234567.jpg", "000003.jpg"}));
        QCOMPARE(ImageArchive::read("000002.jpg"), QByteArray("leading number"));
        QCOMPARE(ImageArchive::read("000001.jpg"), QByteArray("one"));
        QCOMPARE(ImageArchive::read("000012.jpg"), QByteArray("twelve"));
        QCOMPARE(ImageArchive::read("000005.jpg"), QByteArray("five"));
        QCOMPARE(ImageArchive::read("1234567.jpg"), QByteArray("seven digits"));
        QCOMPARE(ImageArchive::read("000003.jpg"), QByteArray("ten digits"));
        // Drink 12 does not exist: its picture is kept, no drink changes.
        QCOMPARE(column("SELECT ID || '=' || ImageFilePath FROM Drinks WHERE ImageFilePath IS NOT NULL ORDER BY ID"),
                 QStringList({"1=000001", "2=000002", "3=000003", "1234567=1234567"}));
        QCOMPARE(status("New Drinks"), QString("Complete"));
        QCOMPARE(status("New Pictures"), QString("Complete"));
        QCOMPARE(status("Not Ticked"), QString("Available"));
        QCOMPARE(grid()->TextMatrix(rowOf("New Pictures"), frmWebImport::colStatus), QString("Complete"));
        QCOMPARE(grid()->TextMatrix(rowOf("Not Ticked"), frmWebImport::colStatus), QString("Available"));
        QVERIFY(!server->requested().contains("/ZDX/other.zdx"));
        // The downloads stay in the data folder's Downloads folder.
        QCOMPARE(QDir(downloads()).entryList(QDir::Files, QDir::Name), QStringList({"new.zdx", "pics.zip"}));
        // Ticks stay; a second run finds the drinks known.
        Dialogs::clear();
        // The ticks stay after a run. Fresh One is now known too, so 0 are added and 2 ignored,
        // while the picture count is still 5.
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList({"Added 0 drinks, ignored 2 drinks that you already had.\r\n\r\n"
                                                     "Added 5 new drink images."}));
    }

    // Updates taken in again find everything there: the drinks known, the
    // pictures linked or without a drink, the updates complete. That writes
    // nothing to the database, so another program's write held past the
    // connection's wait of 3 seconds does not fail it. A picture for a drink
    // not linked yet needs the write lock: it fails with the form's message
    // and is linked once the other program has let go.
    void updatesTakenInAgainWhileAnotherProgramWrites()
    {
        // Drink 1 is already linked, so taking 000001.jpg in again changes nothing.
        sqlExec("UPDATE Drinks SET ImageFilePath = '000001' WHERE ID = 1");
        server->route("/ZDX/again.zdx", exchangeFile({"GIMLET", "margarita"}));
        server->route("/ZDX/again.zip", pictureArchive({{"pics/000001.jpg", "one"}, {"pics/000012.jpg", "no drink"}},
                                                       env.tempPath("again.zip")));
        addUpdate("Drinks Again", true, "/ZDX/again.zdx");
        addUpdate("Pictures Again", false, "/ZDX/again.zip");
        // Every update is already marked complete, so marking them again writes nothing.
        sqlExec("UPDATE Updates SET Status = 'Complete'");
        const QString drinks = "SELECT ID || '|' || IFNULL(ImageFilePath, '') FROM Drinks ORDER BY ID";
        const QStringList drinksBefore{"1|000001", "2|", "3|", "4|", "5|"};
        QCOMPARE(column(drinks), drinksBefore);
        open();
        tick("Drinks Again");
        tick("Pictures Again");
        // OtherWriter::whileHolding runs the click while another connection holds the write lock.
        // It reports whether the program tried to write and whether the lock was held and
        // released.
        const auto allTaken = OtherWriter::whileHolding([&] { QTest::mouseClick(ui()->cmdImport, Qt::LeftButton); });
        QCOMPARE(Dialogs::shownTexts(), QStringList({"Added 0 drinks, ignored 2 drinks that you already had.\r\n\r\n"
                                                     "Added 2 new drink images."}));
        QVERIFY2(!allTaken.programBeganToWrite, "the import began to write");
        QVERIFY(allTaken.heldAndLetGo);
        QCOMPARE(column(drinks), drinksBefore);
        QCOMPARE(column("SELECT DISTINCT Status FROM Updates"), QStringList{"Complete"});

        // Rebuilt at the same temporary path. pictureArchive removes the old file first, so only
        // 000002.jpg is served.
        server->route("/ZDX/again.zip", pictureArchive({{"pics/000002.jpg", "two"}}, env.tempPath("again.zip")));
        Dialogs::clear();
        const auto newPicture = OtherWriter::whileHolding([&] { QTest::mouseClick(ui()->cmdImport, Qt::LeftButton); });
        QVERIFY(newPicture.programBeganToWrite);
        const QStringList shown = Dialogs::shownTexts();
        // The picture error comes first. The summary then has no image line, because the picture
        // import failed.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith("There was an error importing the drink image update file.\r\n"
                                     "-2147218504 - database is locked"),
                 qPrintable(shown[0]));
        QCOMPARE(shown[1], QString("Added 0 drinks, ignored 2 drinks that you already had."));
        QVERIFY(newPicture.heldAndLetGo);
        QCOMPARE(column(drinks), drinksBefore);
        Dialogs::clear();
        // With the lock released, the same ticks link drink 2 to 000002.
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList({"Added 0 drinks, ignored 2 drinks that you already had.\r\n\r\n"
                                                     "Added 1 new drink images."}));
        QCOMPARE(column(drinks), QStringList({"1|000001", "2|000002", "3|", "4|", "5|"}));
    }

    // Links planted at the download names and at the picture archive lead
    // out of the data folder: the downloads and the rewritten archive
    // replace the links, and the files they led to stay as they were.
    void linksInTheDataFolderAreReplacedNotWrittenThrough()
    {
        // A folder outside the data folder, where the link targets live. Their bytes must not
        // change.
        const QString elsewhere = env.tempPath("elsewhere");
        QDir().mkpath(elsewhere);
        QDir().mkpath(downloads());
        const QByteArray theirArchive = pictureArchive({{"000009.jpg", "theirs"}}, elsewhere + "/their.zsi");
        writeBytes(elsewhere + "/their.zdx", "their exchange file");
        writeBytes(elsewhere + "/their.zip", "their zip");
        // The image archive path becomes a link to a foreign archive that holds 000009.jpg.
        QVERIFY(QFile::link(elsewhere + "/their.zsi", ImageArchive::path()));
        QVERIFY(QFile::link(elsewhere + "/their.zdx", downloads() + "/new.zdx"));
        QVERIFY(QFile::link(elsewhere + "/their.zip", downloads() + "/pics.zip"));
        server->route("/ZDX/new.zdx", exchangeFile({"Fresh One"}));
        server->route("/ZDX/pics.zip", pictureArchive({{"pics/000001.jpg", "one"}}, env.tempPath("pics.zip")));
        addUpdate("New Drinks", true, "/ZDX/new.zdx");
        addUpdate("New Pictures", false, "/ZDX/pics.zip");
        open();
        tick("New Drinks");
        tick("New Pictures");
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);

        QCOMPARE(Dialogs::shownTexts(), QStringList({"Added 1 drinks, ignored 0 drinks that you already had.\r\n\r\n"
                                                     "Added 1 new drink images."}));
        QCOMPARE(readBytes(elsewhere + "/their.zsi"), theirArchive);
        QCOMPARE(readBytes(elsewhere + "/their.zdx"), QByteArray("their exchange file"));
        QCOMPARE(readBytes(elsewhere + "/their.zip"), QByteArray("their zip"));
        // Each of the three paths must now be a regular file, not a link.
        for (const QString &f : {ImageArchive::path(), downloads() + "/new.zdx", downloads() + "/pics.zip"})
            QVERIFY2(QFileInfo(f).isFile() && !QFileInfo(f).isSymLink(), qPrintable(f));
        QCOMPARE(readBytes(downloads() + "/new.zdx"), exchangeFile({"Fresh One"}));
        // The archive the link led to was read: its picture is kept.
        QCOMPARE(zp::ZipArchive(ImageArchive::path()).entries(), QStringList({"000009.jpg", "000001.jpg"}));
        QCOMPARE(ImageArchive::read("000001.jpg"), QByteArray("one"));
    }

    void addressesCannotWriteOutsideTheDataFolder_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("message");
        const QString notExchange = QStringLiteral("This file is not a valid Zestora Drink Exchange file.");
        // The encoded slashes are not used to climb out of Downloads. The download is saved there
        // as escape.zdx.
        QTest::newRow("escaped climb") << "/ZDX/..%2F..%2F..%2Fescape.zdx" << "escape.zdx" << notExchange;
        QTest::newRow("plain climb") << "/ZDX/../../escape.zdx" << "escape.zdx" << notExchange;
        // The file is saved in Downloads under the database's name. Only the real database in the
        // data folder may keep that name, as the walk below checks.
        QTest::newRow("the database's name") << "/ZDX/drinks.db" << "drinks.db"
                                             << "Unable to import the images.  The file may be corrupt.";
        // The rows with an empty saved name must be refused before any download, with the "does
        // not name a file" message.
        QTest::newRow("backslash") << "/ZDX/..%5C..%5Cescape.zdx" << "" << "";
        QTest::newRow("dot dot") << "/ZDX/%2E%2E" << "" << "";
        QTest::newRow("hidden") << "/ZDX/.profile" << "" << "";
        QTest::newRow("folder") << "/ZDX/" << "" << "";
        QTest::newRow("not http") << "file:///etc/hostname" << "" << "";
    }
    void addressesCannotWriteOutsideTheDataFolder()
    {
        QFETCH(QString, address);
        QFETCH(QString, saved);
        QFETCH(QString, message);
        LocalHttpServer::Route any;
        any.body = "not an exchange file";
        // Every path without its own route answers with this body, so any download that does
        // happen gets a file that is not a valid exchange file.
        server->setFallback(any);
        addUpdate("Hostile", true, address);
        const int drinksBefore = countRows("SELECT count(*) FROM Drinks");
        open();
        tick("Hostile");
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);

        // Rebuilds the address shown in the message the same way addUpdate stored it.
        const QString url = address.contains(':') ? address : base() + address;
        if (saved.isEmpty()) {
            QCOMPARE(Dialogs::shownTexts(),
                     QStringList({"The update address " + url + " does not name a file that can be downloaded."}));
            QCOMPARE(status("Hostile"), QString("Available"));
        } else {
            // Downloaded into the Downloads folder and read from there.
            QCOMPARE(QDir(downloads()).entryList(QDir::Files), QStringList({saved}));
            QCOMPARE(readBytes(QDir(downloads()).filePath(saved)), QByteArray("not an exchange file"));
            QCOMPARE(Dialogs::shownTexts(), QStringList({message}));
            QCOMPARE(status("Hostile"), QString("Complete"));
        }
        // Nothing landed anywhere else: not beside the data folder, not in
        // it, and the database is still the database.
        QStringList written;
        // Walks the whole temporary tree, hidden files included, and collects every file a stray
        // write could have made: a name holding "escape", a drinks.db, or a hidden file.
        for (QDirIterator it(env.tempPath(""), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            if (const QString f = QFileInfo(it.next()).fileName(); f.contains("escape") || f == "drinks.db" || f.startsWith('.'))
                written << QDir(env.tempPath("")).relativeFilePath(it.filePath());
        written.sort();
        // The real database in the data folder is the only match allowed, plus the saved copy in
        // Downloads when the row expects one.
        QStringList expected{"data/drinks.db"};
        if (!saved.isEmpty())
            expected << "data/Downloads/" + saved;
        expected.sort();
        QCOMPARE(written, expected);
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), drinksBefore);
        // The database is still open after the run.
        QVERIFY(Database::isOpen());
    }

    void aFailedDownloadIsReportedAndLeftToDo_data()
    {
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QString>("message");
        QTest::newRow("404") << false << kConnectionLost + "404 - Not Found";
        QTest::newRow("no answer") << true << kConnectionLost + "4 - The server did not answer in time.";
    }
    void aFailedDownloadIsReportedAndLeftToDo()
    {
        QFETCH(bool, stall);
        QFETCH(QString, message);
        if (stall) {
            LocalHttpServer::Route hang;
            hang.hang = true;
            server->route("/ZDX/gone.zdx", hang);
        }
        server->route("/ZDX/fine.zdx", exchangeFile({"Fine Drink"}));
        addUpdate("Gone", true, "/ZDX/gone.zdx");
        addUpdate("Fine", true, "/ZDX/fine.zdx");
        open();
        tick("Gone");
        tick("Fine");
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);
        // The failure is told, and the run goes on with the next update.
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList({message, "Added 1 drinks, ignored 0 drinks that you already had."}));
        // A failed download leaves its update to be done.
        QCOMPARE(status("Gone"), QString("Available"));
        QCOMPARE(status("Fine"), QString("Complete"));
        // A failed download leaves no file behind.
        QCOMPARE(QDir(downloads()).entryList(QDir::Files), QStringList({"fine.zdx"}));
    }

    void aDamagedPictureArchive()
    {
        // The body starts like a zip file but is not one.
        server->route("/ZDX/broken.zip", "PK this is not really a zip");
        addUpdate("Broken", false, "/ZDX/broken.zip");
        open();
        tick("Broken");
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList({"Unable to import the images.  The file may be corrupt."}));
        // No image archive is created.
        QVERIFY(!QFileInfo::exists(ImageArchive::path()));
        // The test expects the update marked complete even though no picture came over.
        QCOMPARE(status("Broken"), QString("Complete"));
    }

    void cancelStopsARunningDownload()
    {
        LocalHttpServer::Route hang;
        hang.hang = true;
        server->route("/ZDX/slow.zdx", hang);
        CLocalConfig().Save("Settings", Exchange::kUpdateTimeoutKey, "30");
        addUpdate("Slow", true, "/ZDX/slow.zdx");
        open();
        tick("Slow");
        bool lockedWhileRunning = false;
        // Runs 200 ms later, while the click on Import below is still running. It checks that the
        // dialog is locked, then presses Cancel.
        QTimer::singleShot(200, this, [&] {
            lockedWhileRunning = dlg->isBusy() && !grid()->isEnabled() && !ui()->cmdImport->isEnabled()
                                 && !ui()->cmdDownload->isEnabled() && ui()->cmdCancel->text() == "&Cancel";
            QTest::mouseClick(ui()->cmdCancel, Qt::LeftButton);
        });
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);
        // Well under the 30-second timeout, so the run ended because of Cancel, not because it
        // timed out.
        QVERIFY(t.elapsed() < 10000);
        QVERIFY(lockedWhileRunning);
        QVERIFY(Dialogs::shown().isEmpty());
        QCOMPARE(status("Slow"), QString("Available"));
        QVERIFY(dlg->isVisible()); // Cancel ended the run, not the dialog
        QCOMPARE(ui()->cmdCancel->text(), QString("&Close"));
        // A cancelled download leaves no file in Downloads.
        QCOMPARE(QDir(downloads()).entryList(QDir::Files), QStringList());
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. A list of known names needs no write and is checked without
    // a message; a list with a new name still fails whole with the form's
    // message, and adds the name once the other program has let go.
    void checkWhileAnotherProgramWrites()
    {
        // Both names are known, the first in upper case, so the check has nothing to write.
        const QByteArray knownLines = "3/1/2004 D x /ZDX/spring.zdx SPRING DRINKS | Changed description\r\n"
                                      "5/6/04 I x /ZDX/spring.zip Spring Pictures | known\r\n";
        const QString table = "SELECT Name || '|' || Date || '|' || Status FROM Updates ORDER BY rowid";
        const QStringList before{"Spring Drinks|2004-03-01|Complete", "Spring Pictures|2004-03-02|Available"};
        server->route("/ZDX/update.txt", knownLines);
        open();
        {
            OtherWriter other(OtherWriter::LetGo);
            other.hold();
            QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
            QCOMPARE(Dialogs::shownTexts(), QStringList());
            QVERIFY2(!other.metTheProgram(), "the check began to write");
            QCOMPARE(column(table), before);
            // An autocommit value of 1 means no transaction was left open on the program's
            // connection.
            QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
            other.letGo();
            QVERIFY(other.heldAndLetGo());
        }
        QCOMPARE(grid()->Rows(), 3);

        // Summer Drinks is new, so this check must write while the lock is held.
        server->route("/ZDX/update.txt", knownLines + "7/8/04 D x /ZDX/summer.zdx Summer Drinks | Sunny things\r\n");
        const auto newName = OtherWriter::whileHolding([&] { QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton); });
        QVERIFY(newName.programBeganToWrite);
        const QStringList shown = Dialogs::shownTexts();
        QCOMPARE(shown.size(), 1);
        // The number is 0x80040000 + 3000 read as a signed 32-bit value: 2147745792 + 3000 =
        // 2147748792, and 2147748792 - 4294967296 = -2147218504.
        QVERIFY2(shown.first().startsWith("Unable to read the update file.\r\n-2147218504 - database is locked"),
                 qPrintable(shown.first()));
        QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
        QVERIFY(newName.heldAndLetGo);
        // The failure adds nothing: no part of the list is stored.
        QCOMPARE(column(table), before);
        QCOMPARE(grid()->Rows(), 3);
        QVERIFY(ui()->cmdDownload->isEnabled() && ui()->cmdImport->isEnabled() && grid()->isEnabled());

        Dialogs::clear();
        // The lock has been released, so the same list now adds Summer Drinks.
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(column(table), before + QStringList{"Summer Drinks|2004-07-08|Available"});
        QCOMPARE(grid()->Rows(), 4);
    }

    // Another program adds an update of the list while the check waits for
    // its write lock: the name is then known and is not added a second
    // time, and a name the list gives twice is added once.
    void anUpdateAddedMeanwhileIsNotAddedTwice()
    {
        server->route("/ZDX/update.txt", "7/8/04 D x /ZDX/summer.zdx Summer Drinks | Sunny things\r\n"
                                         "7/9/04 D x /ZDX/autumn.zdx Autumn Drinks | Leaves\r\n"
                                         "7/10/04 D x /ZDX/autumn2.zdx AUTUMN DRINKS | Twice\r\n");
        open();
        // The other program inserts its row in lower case after the program starts to write. Keep
        // leaves that row in the table.
        OtherWriter other(OtherWriter::SecondAfterProgramWrites,
                          "INSERT INTO Updates (Name, Description, Recipes, Date, URL, Status) VALUES "
                          "('summer drinks', 'Theirs', 1, '2004-07-01', '/theirs.zdx', 'Available');",
                          OtherWriter::Keep);
        other.hold();
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        other.letGo();
        QVERIFY(other.heldAndLetGo());
        QVERIFY(other.metTheProgram());
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        // The rows beyond the fixture's two. The list's Summer Drinks is skipped because the other
        // row already has that name in another case. For Autumn the first line wins ("Leaves"),
        // and the upper-case repeat is skipped.
        QCOMPARE(column("SELECT Name || '|' || Description FROM Updates WHERE rowid > 2 ORDER BY rowid"),
                 QStringList({"summer drinks|Theirs", "Autumn Drinks|Leaves"}));
    }

    // The list arrived but cannot be taken into Updates: the numbered
    // message, no row added, and the dialog ready again.
    void aListThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("reason");
        // The table in which the two fixture rows are counted afterwards.
        QTest::addColumn<QString>("table"); // where the known updates are then
        QTest::newRow("a row is refused") << "CREATE TRIGGER NoUpdates BEFORE INSERT ON Updates "
                                             "BEGIN SELECT RAISE(ABORT, 'the list is refused'); END"
                                          << "the list is refused" << "Updates";
        QTest::newRow("the table is gone") << "ALTER TABLE Updates RENAME TO UpdatesGone" << "no such table: Updates"
                                           << "UpdatesGone";
    }
    void aListThatCannotBeRead()
    {
        QFETCH(QString, sql);
        QFETCH(QString, reason);
        QFETCH(QString, table);
        server->route("/ZDX/update.txt", "5/6/04 D x /ZDX/summer.zdx Summer Drinks | Sunny things\r\n");
        open();
        // Run after open(), so the grid was already filled from the intact table, and its 3 rows
        // are still expected.
        sqlExec(sql);
        QTest::mouseClick(ui()->cmdDownload, Qt::LeftButton);
        const QStringList shown = Dialogs::shownTexts();
        QCOMPARE(shown.size(), 1);
        // The database layer's errors are numbered 80040000 hexadecimal + 3000.
        QVERIFY2(shown.first().startsWith("Unable to read the update file.\r\n-2147218504 - " + reason),
                 qPrintable(shown.first()));
        // Still only the fixture's two rows, wherever the table now is.
        QCOMPARE(countRows("SELECT count(*) FROM " + table), 2);
        QCOMPARE(grid()->Rows(), 3);
        QVERIFY(ui()->cmdDownload->isEnabled() && ui()->cmdImport->isEnabled() && grid()->isEnabled());
        QCOMPARE(ui()->cmdCancel->text(), QString("&Close"));
    }

    // An update that was downloaded but cannot be imported, or whose
    // pictures cannot be taken into the image archive: its message, no
    // summary, the update left to do, and the image archive as it was.
    void updatesThatCannotBeImported_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<QString>("sql");
        // Beforehand: the image archive "damaged" or a "folder", or a folder
        // "in the way" of the download.
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("message"); // how the one message starts; %1 the download, %2 the image archive
        const QString pictureFailure = QStringLiteral("There was an error importing the drink image update file.\r\n");
        // The trigger refuses every new drink, so Fresh One cannot be added.
        QTest::newRow("drinks cannot be added")
            << false << "CREATE TRIGGER NoDrinks BEFORE INSERT ON Drinks BEGIN SELECT RAISE(ABORT, 'no new drinks'); END"
            << "" << "The import stopped because of a database error.\r\nno new drinks";
        // A folder already stands at the download's path, so the file cannot be written there.
        QTest::newRow("the download cannot be saved")
            << false << "" << "in the way" << "The update file %1 could not be written.\r\n";
        // The drink is added, but the trigger refuses the status change that marks the update
        // done.
        QTest::newRow("the update cannot be marked")
            << false << "CREATE TRIGGER NoStatus BEFORE UPDATE ON Updates BEGIN SELECT RAISE(ABORT, 'status is locked'); END"
            << "" << "The updates could not be imported.\r\n-2147218504 - status is locked";
        QTest::newRow("the image archive is damaged")
            << true << "" << "damaged" << pictureFailure + "2 - The archive is damaged or is not a zip archive.";
        // The image archive path is a folder, not a file.
        QTest::newRow("the image archive is a folder")
            << true << "" << "folder" << pictureFailure + "5 - %2 is a folder.";
        // The trigger refuses the link from drink 1 to its picture.
        QTest::newRow("the drinks cannot take their pictures")
            << true
            << "CREATE TRIGGER NoPictures BEFORE UPDATE OF ImageFilePath ON Drinks "
               "BEGIN SELECT RAISE(ABORT, 'pictures are locked'); END"
            << "" << pictureFailure + "-2147218504 - pictures are locked";
    }
    void updatesThatCannotBeImported()
    {
        QFETCH(bool, pictures);
        QFETCH(QString, sql);
        QFETCH(QString, archive);
        QFETCH(QString, message);
        // Prepares the image archive path or the download path for the rows that need it.
        if (archive == "damaged")
            writeBytes(ImageArchive::path(), "PK not an archive");
        else if (archive == "folder")
            QVERIFY(QDir().mkpath(ImageArchive::path()));
        else if (archive == "in the way")
            QVERIFY(QDir().mkpath(downloads() + "/new.zdx"));
        // Fills in the real paths of the download and of the image archive.
        message.replace("%1", downloads() + "/new.zdx").replace("%2", ImageArchive::path());
        server->route("/ZDX/new.zdx", exchangeFile({"Fresh One"}));
        server->route("/ZDX/pics.zip", pictureArchive({{"pics/000001.jpg", "one"}}, env.tempPath("pics.zip")));
        // A picture row gets a pictures update and the zip, any other row a drinks update and the
        // exchange file.
        addUpdate("Troubled", !pictures, pictures ? "/ZDX/pics.zip" : "/ZDX/new.zdx");
        if (!sql.isEmpty())
            sqlExec(sql);
        // Counted after the trigger is in place but before the import.
        const int drinksBefore = countRows("SELECT count(*) FROM Drinks");
        open();
        tick("Troubled");
        QTest::mouseClick(ui()->cmdImport, Qt::LeftButton);

        const QStringList shown = Dialogs::shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().startsWith(message), qPrintable(shown.first()));
        QCOMPARE(status("Troubled"), QString("Available"));
        QCOMPARE(grid()->TextMatrix(rowOf("Troubled"), frmWebImport::colStatus), QString("Available"));
        QVERIFY(ui()->cmdDownload->isEnabled() && ui()->cmdImport->isEnabled() && grid()->isEnabled());
        // Whatever failed, no drink ends up linked to a picture.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE ImageFilePath IS NOT NULL"), 0);
        if (archive == "damaged")
            QCOMPARE(readBytes(ImageArchive::path()), QByteArray("PK not an archive"));
        else if (archive == "folder")
            QVERIFY(QFileInfo(ImageArchive::path()).isDir());
        // A drink that could not be added is not there; one added before
        // the update could not be marked stays.
        if (!pictures)
            QCOMPARE(countRows("SELECT count(*) FROM Drinks"), drinksBefore + (sql.contains("NoStatus") ? 1 : 0));
    }
};

QTEST_MAIN(tst_webimport)
#include "tst_webimport.moc"
