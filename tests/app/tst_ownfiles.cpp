// No output the user names replaces one of the program's own files: the
// three exports, the shopping list's Save and print, the printed cards
// (print and preview) and the liquor cabinet's listing, each through its
// real dialog over the real data folder, refuse the open database (by name,
// through a symbolic link, and its journal that is not there), a hard link
// to the picture archive and the settings file, with the writer's own
// failure message, nothing written and the dialog still open; an ordinary
// file in the data folder is still written. Then the test itself, case by
// case.
#include "GuiTestHelpers.h"
#include "FileHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "CDrinkFacade.h"
#include "CLocalConfig.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "Printer.h"
#include "frmDXExport.h"
#include "frmLiquorCab.h"
#include "frmPrint.h"
#include "frmShopList.h"
#include "modZestora.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using zp::Dialogs;

using namespace testfiles;

namespace {

// The main window's list: the first drinks of the database by name.
class DrinkRows : public IDrinkList {
public:
    QList<std::pair<qint32, QString>> rows;
    int Rows() const override { return static_cast<int>(rows.size()); }
    QString TextMatrix(int row, int col) const override
    {
        if (row < 0 || row >= rows.size())
            return QString();
        return col == 0 ? QString::number(rows[row].first) : col == 1 ? rows[row].second : QString();
    }
};

const QString kOwn = u"It is one of Zestora's own files."_s;

template <class T> T *control(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

} // namespace

class tst_ownfiles : public QObject {
    Q_OBJECT
    TestEnv env;
    DrinkRows list;
    std::unique_ptr<CDrinkFacade> facade;

    QString data(const QString &name) const { return DataFolder::file(name); }
    QString outside(const QString &name) const { return env.tempPath(u"outside/"_s + name); }

    // Runs one writer on the target and answers with the dialog, which is
    // still alive, and the message the writer's own failure would show.
    std::unique_ptr<QWidget> run(const QString &writer, const QString &typed, const QString &file, QString *refusal)
    {
        Dialogs::clear();
        const QString pdf = u"The document could not be saved as "_s + file + u".  "_s + kOwn;
        if (writer.startsWith(u"export"_s)) {
            auto dlg = std::make_unique<frmDXExport>();
            dlg->Setup(writer == u"export zdx"_s ? 1 : writer == u"export pos"_s ? 2 : 3);
            dlg->show();
            control<QLineEdit>(dlg.get(), "txtFileName")->setText(typed);
            Dialogs::pushAnswer(zp::Answer::Yes); // replace an existing file: yes
            QTest::mouseClick(control<QPushButton>(dlg.get(), "cmdOK"), Qt::LeftButton);
            *refusal = u"The file "_s + typed + u" is not a valid file name."_s;
            return dlg;
        }
        if (writer.startsWith(u"list"_s)) {
            auto dlg = std::make_unique<frmShopList>();
            dlg->show();
            control<QLineEdit>(dlg.get(), "NumDrinks")->setText(u"2"_s);
            Dialogs::pushText(file);
            Dialogs::pushAnswer(zp::Answer::Yes);
            const bool save = writer == u"list save"_s;
            QTest::mouseClick(control<QPushButton>(dlg.get(), save ? "Command2" : "Print"), Qt::LeftButton);
            *refusal = save ? u"The file '"_s + file + u"' could not be saved.  "_s + kOwn : pdf;
            return dlg;
        }
        if (writer.startsWith(u"cards"_s)) {
            auto dlg = std::make_unique<frmPrint>();
            if (!dlg->Setup(false))
                qFatal("the print dialog refused to start");
            dlg->show();
            QTest::mouseClick(control<QPushButton>(dlg.get(), "cmdSelectAll"), Qt::LeftButton);
            Dialogs::pushText(file);
            const bool preview = writer == u"cards preview"_s;
            QTest::mouseClick(control<QPushButton>(dlg.get(), preview ? "cmdPreview" : "cmdPrint"), Qt::LeftButton);
            *refusal = pdf;
            return dlg;
        }
        auto dlg = std::make_unique<frmLiquorCab>();
        dlg->show();
        Dialogs::pushText(file);
        QTest::mouseClick(control<QPushButton>(dlg.get(), "cmdPrint"), Qt::LeftButton);
        *refusal = u"The listing could not be printed: "_s + pdf;
        return dlg;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        QSqlQuery q = sqlQuery(u"SELECT ID, Name FROM Drinks ORDER BY Name LIMIT 3"_s);
        while (q.next())
            list.rows.append({q.value(0).toInt(), q.value(1).toString()});
        QCOMPARE(list.rows.size(), 3);
        modZestora::gDrinkList = &list;
        facade = std::make_unique<CDrinkFacade>();
        modZestora::gFacade = facade.get();
        // Every printer is the PDF printer, which asks for its file.
        zp::Printer::setTestPrinters({zp::Printer::pdfPrinterName()});
    }
    void cleanupTestCase()
    {
        modZestora::gDrinkList = nullptr;
        modZestora::gFacade = nullptr;
    }
    void init()
    {
        QDir(env.tempPath(u"outside"_s)).removeRecursively();
        QVERIFY(QDir().mkpath(env.tempPath(u"outside"_s)));
        CLocalConfig().Save(u"Settings"_s, u"Kept"_s, u"yes"_s);
    }

    void ownFilesAreRefusedByEveryWriter_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("target");
        const QStringList writers{u"export zdx"_s, u"export pos"_s,    u"export xml"_s,    u"list save"_s,
                                  u"list print"_s, u"cards print"_s, u"cards preview"_s, u"listing print"_s};
        const QStringList targets{u"the database"_s, u"a link to the database"_s, u"its journal, not there"_s,
                                  u"a hard link to the picture archive"_s, u"the settings file"_s};
        for (const QString &w : writers)
            for (const QString &t : targets)
                QTest::addRow("%s: %s", qPrintable(w), qPrintable(t)) << w << t;
    }
    void ownFilesAreRefusedByEveryWriter()
    {
        QFETCH(QString, writer);
        QFETCH(QString, target);
        // The name the user gives, and the program's file it reaches.
        QString file;
        QString own;
        if (target == u"the database"_s) {
            file = own = data(u"drinks.db"_s);
        } else if (target == u"a link to the database"_s) {
            file = outside(u"export.zdx"_s);
            own = data(u"drinks.db"_s);
            QVERIFY(QFile::link(own, file));
        } else if (target == u"its journal, not there"_s) {
            file = own = data(u"drinks.db-journal"_s);
            QVERIFY(!QFileInfo::exists(own));
        } else if (target == u"a hard link to the picture archive"_s) {
            file = outside(u"pictures.zdx"_s);
            own = data(u"Zestora.zsi"_s);
            QCOMPARE(::link(QFile::encodeName(own).constData(), QFile::encodeName(file).constData()), 0);
        } else {
            file = own = CLocalConfig::filePath();
        }
        // The export takes a bare name in the data folder, as typed.
        const QString typed = target == u"the database"_s && writer.startsWith(u"export"_s) ? u"drinks.db"_s : file;
        const QByteArray before = readAll(own);
        const QStringList dataBefore = namesIn(DataFolder::path());
        const QStringList outsideBefore = namesIn(env.tempPath(u"outside"_s));

        QString refusal;
        const std::unique_ptr<QWidget> dlg = run(writer, typed, file, &refusal);

        QCOMPARE(Dialogs::shownTexts(), QStringList{refusal});
        QVERIFY(dlg->isVisible());
        QCOMPARE(readAll(own), before);
        QCOMPARE(namesIn(DataFolder::path()), dataBefore);
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), outsideBefore);
        if (target == u"a link to the database"_s)
            QVERIFY(QFileInfo(file).isSymLink());
        // The database is still the one the program works on.
        QVERIFY(sqlScalar(u"SELECT count(*) FROM Drinks"_s).toInt() > 0);
    }

    // A file of the user's own in the data folder, where the export starts,
    // is written by every writer.
    void anOrdinaryFileInTheDataFolderIsWritten_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("export zdx") << u"export zdx"_s << u"mydrinks.zdx"_s
                                    << QByteArray("Zestora Drink Exchange File\r\n");
        QTest::newRow("export pos") << u"export pos"_s << u"my recipes.txt"_s << QByteArray();
        QTest::newRow("export xml") << u"export xml"_s << u"mydrinks.xml"_s << QByteArray("<?xml");
        QTest::newRow("list save") << u"list save"_s << u"party.LST"_s << QByteArray("Selected Drinks:\r\n");
        QTest::newRow("list print") << u"list print"_s << u"list.pdf"_s << QByteArray("%PDF-");
        QTest::newRow("cards print") << u"cards print"_s << u"cards.pdf"_s << QByteArray("%PDF-");
        QTest::newRow("cards preview") << u"cards preview"_s << u"preview.pdf"_s << QByteArray("%PDF-");
        QTest::newRow("listing print") << u"listing print"_s << u"listing.pdf"_s << QByteArray("%PDF-");
    }
    void anOrdinaryFileInTheDataFolderIsWritten()
    {
        QFETCH(QString, writer);
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        const QString file = data(name);
        QFile::remove(file);
        QString refusal;
        const std::unique_ptr<QWidget> dlg = run(writer, name, file, &refusal);
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        QVERIFY(readAll(file).startsWith(start));
        QFile::remove(file);
    }

    // The preview window's own Print may send the document to a file that
    // the user names in Qt's print dialog: that file is refused just the
    // same, while the preview's pages are drawn whatever file the printer
    // names.
    void printingFromThePreviewToAProgramFileIsRefused()
    {
        frmShopList dlg;
        dlg.show();
        const QString db = data(u"drinks.db"_s);
        const QByteArray before = readAll(db);
        int pagesShown = -1;
        bool previewed = false;
        Dialogs::clear();
        // The preview window shows only outside test mode; the messages
        // after it are answered in test mode again.
        Dialogs::setTestMode(false);
        whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
            auto *view = preview->findChild<QPrintPreviewWidget *>();
            preview->printer()->setOutputFileName(db);
            view->updatePreview();
            pagesShown = view->pageCount();
            view->print(); // as Print in Qt's print dialog, to that file
            previewed = true;
            Dialogs::setTestMode(true);
            preview->accept();
        });
        QTest::mouseClick(control<QPushButton>(&dlg, "Print"), Qt::LeftButton);
        Dialogs::setTestMode(true);
        QVERIFY(previewed);
        QCOMPARE(pagesShown, 1);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{u"The document could not be saved as "_s + db + u".  "_s + kOwn});
        QCOMPARE(readAll(db), before);
        QVERIFY(dlg.isVisible());
    }

    // The test itself: names in the data folder in any letter case, files
    // that do not exist yet, the program's folders and its extracted
    // pictures; links and hard links either way; the user's own names.
    void isProgramFile_data()
    {
        QTest::addColumn<QString>("path"); // "data:" a name in the data folder, "out:" one outside
        QTest::addColumn<QString>("link"); // "", "symlink" to the path, "hardlink" to it
        QTest::addColumn<bool>("own");
        for (const char *name : {"drinks.db", "DRINKS.DB", "drinks.db-wal", "drinks.db-shm", "Zestora.zsi",
                                 "ZESTORA.ZSI", "zestora.glw", "zestora.zsk", "glassa.bmp", "glassb.bmp",
                                 "Zestora.map", "spacer.gif", "000012.jpg", "07.gif", "-01.gif", ".zestora.zsk.Ab12Cd",
                                 "Templates/Standard.zst", "Templates/Mine.zst", "templates/new.zst",
                                 "Help/index.html", "Downloads/update.zdx"})
            QTest::addRow("%s", name) << u"data:"_s + QLatin1String(name) << QString() << true;
        for (const char *name : {"drinks.zdx", "mydrinks.zdx", "drinks.xml", "recipe.txt", "party.LST", "drinks.db.zdx",
                                 "Exports/drinks.db", "1234567.jpg", "cards.pdf"})
            QTest::addRow("%s", name) << u"data:"_s + QLatin1String(name) << QString() << false;
        QTest::newRow("drinks.db elsewhere") << u"out:drinks.db"_s << QString() << false;
        QTest::newRow("a link to the database") << u"data:drinks.db"_s << u"symlink"_s << true;
        QTest::newRow("a link to a journal not there") << u"data:drinks.db-journal"_s << u"symlink"_s << true;
        QTest::newRow("a link to the data folder's map file by a folder link") << u"folder:Zestora.map"_s << QString()
                                                                               << true;
        QTest::newRow("a hard link to the glass archive") << u"data:zestora.glw"_s << u"hardlink"_s << true;
        QTest::newRow("a hard link to the settings file") << u"settings"_s << u"hardlink"_s << true;
        QTest::newRow("the settings file") << u"settings"_s << QString() << true;
        QTest::newRow("a link to a user's file") << u"data:mine.zdx"_s << u"symlink"_s << false;
        QTest::newRow("a hard link to a user's file") << u"data:mine.zdx"_s << u"hardlink"_s << false;
    }
    void isProgramFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, link);
        QFETCH(bool, own);
        QString file;
        if (path.startsWith(u"data:"_s))
            file = data(path.mid(5));
        else if (path.startsWith(u"out:"_s))
            file = outside(path.mid(4));
        else if (path == u"settings"_s)
            file = CLocalConfig::filePath();
        else {
            QVERIFY(QFile::link(DataFolder::path(), outside(u"to-data"_s)));
            file = outside(u"to-data/"_s + path.mid(7));
        }
        if (file.endsWith(u"mine.zdx"_s))
            writeAll(file, "mine");
        if (link == u"symlink"_s) {
            QVERIFY(QFile::link(file, outside(u"link.zdx"_s)));
            file = outside(u"link.zdx"_s);
        } else if (link == u"hardlink"_s) {
            const QString hard = outside(u"hard.zdx"_s);
            QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(hard).constData()), 0);
            file = hard;
        }
        QCOMPARE(DataFolder::isProgramFile(file), own);
        QFile::remove(data(u"mine.zdx"_s));
    }
};

QTEST_MAIN(tst_ownfiles)
#include "tst_ownfiles.moc"
