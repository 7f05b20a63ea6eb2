// No output the user names replaces one of the program's own files, nor
// a name that is not a regular file (a named pipe, a socket): the three
// exports, the shopping list's Save and print, the printed cards
// (print and preview) and the liquor cabinet's listing, each through its
// real dialog over the real data folder, refuse the open database (by name,
// through a symbolic link, through a second mount of the data folder, and
// its journal that is not there), a hard link to the picture archive, the
// archive through the second mount and the settings file, with the writer's
// own failure message, nothing written, no question about replacing the
// file and the dialog still open; so do they a pipe with a reader waiting
// at it, a link to one, a socket, and an unnamed pipe reached as
// /proc/self/fd/N or through a link to that, which stay what they were; an
// ordinary file in the data folder is still written. The real file boxes ask nothing before such a refusal.
// Then the test itself, case by case, also for names that do not exist yet
// in folders reached through a second mount.
//
// The second mounts (bind mounts of the data folder, its Templates folder
// and the settings folder) live in a mount namespace of the test's own;
// where the system refuses one, the cases that need them are skipped.
#include "AppFixture.h"
#include "GuiTestHelpers.h"
#include "FileHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "CLocalConfig.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "Printer.h"
#include "frmDXExport.h"
#include "frmLiquorCab.h"
#include "frmPrint.h"
#include "frmShopList.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using zp::Dialogs;

using namespace testfiles;

namespace {

const QString kOwn = u"It is one of Zestora's own files."_s;
const QString kNotAFile = u"It is not a regular file."_s;

template <class T> T *control(QWidget *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// The button of a dialog's visible button box.
QPushButton *boxButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    for (auto *bb : dialog->findChildren<QDialogButtonBox *>())
        if (bb->isVisible() && bb->button(which))
            return bb->button(which);
    qFatal("no button %d", int(which));
}

QString systemText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

} // namespace

class tst_ownfiles : public QObject {
    Q_OBJECT
    TestEnv env;
    ListedDrinks list;

    QString data(const QString &name) const { return DataFolder::file(name); }
    QString outside(const QString &name) const { return env.tempPath(u"outside/"_s + name); }
    static QString settingsFolder() { return QFileInfo(CLocalConfig::filePath()).absolutePath(); }

    // The second mounts, by what they show: "data", "templates", "settings".
    QHash<QString, QString> m_mounts;
    QString m_noMount; // why there are none

    // Bind mounts in a mount namespace of the test's own, so nothing is
    // left mounted when the test ends, however it ends.
    void mountSecondViews()
    {
        m_noMount = testfiles::enterPrivateMounts();
        if (!m_noMount.isEmpty())
            return;
        // Three folders, and the database alone, bound onto a file of
        // another name (one link, and no folder of the program's).
        const QList<std::pair<QString, QString>> views{{u"data"_s, DataFolder::path()},
                                                       {u"templates"_s, data(u"Templates"_s)},
                                                       {u"settings"_s, settingsFolder()},
                                                       {u"database.zdx"_s, data(u"drinks.db"_s)}};
        for (const auto &[view, folder] : views) {
            const QString at = env.tempPath(u"mounts/"_s + view);
            if (QFileInfo(folder).isDir())
                QDir().mkpath(at);
            else
                writeAll(at, QByteArray());
            if (::mount(QFile::encodeName(folder).constData(), QFile::encodeName(at).constData(), nullptr, MS_BIND,
                        nullptr)
                != 0) {
                m_noMount = u"bind mount: "_s + systemText(errno);
                unmountSecondViews();
                return;
            }
            m_mounts.insert(view, at);
        }
    }
    void unmountSecondViews()
    {
        for (const QString &at : std::as_const(m_mounts))
            ::umount2(QFile::encodeName(at).constData(), MNT_DETACH);
        m_mounts.clear();
    }
    // The name in the folder shown by the second mount of that view; the
    // file bound elsewhere for an empty name.
    QString mounted(const QString &view, const QString &name) const
    {
        return name.isEmpty() ? m_mounts.value(view) : m_mounts.value(view) + u'/' + name;
    }

    // Runs one writer on the target and answers with the dialog, which is
    // still alive, and the message the writer's own failure would show for
    // a file refused for that reason.
    std::unique_ptr<QWidget> run(const QString &writer, const QString &typed, const QString &file, QString *refusal,
                                 const QString &reason = kOwn)
    {
        Dialogs::clear();
        const QString pdf = u"The document could not be saved as "_s + file + u".  "_s + reason;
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
            *refusal = save ? u"The file '"_s + file + u"' could not be saved.  "_s + reason : pdf;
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
        list.install();
        // Every printer is the PDF printer, which asks for its file.
        zp::Printer::setTestPrinters({zp::Printer::pdfPrinterName()});
        CLocalConfig().Save(u"Settings"_s, u"Kept"_s, u"yes"_s);
        mountSecondViews();
    }
    void cleanupTestCase()
    {
        unmountSecondViews();
        list.uninstall();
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
        const QStringList targets{u"the database"_s,
                                  u"a link to the database"_s,
                                  u"its journal, not there"_s,
                                  u"a hard link to the picture archive"_s,
                                  u"the settings file"_s,
                                  u"the database through a second mount"_s,
                                  u"the picture archive through a second mount"_s,
                                  u"its journal through a second mount, not there"_s,
                                  u"the database bound onto another file"_s};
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
        if (target == u"the database bound onto another file"_s) {
            if (m_mounts.isEmpty())
                QSKIP(qPrintable(u"no second mount can be made here ("_s + m_noMount + u')'));
            file = mounted(u"database.zdx"_s, QString());
            own = data(u"drinks.db"_s);
        } else if (target.contains(u"second mount"_s)) {
            if (m_mounts.isEmpty())
                QSKIP(qPrintable(u"no second mount can be made here ("_s + m_noMount + u')'));
            const QString name = target.contains(u"journal"_s) ? u"drinks.db-journal"_s
                                 : target.contains(u"archive"_s) ? u"Zestora.zsi"_s
                                                                  : u"drinks.db"_s;
            file = mounted(u"data"_s, name);
            own = data(name);
            QCOMPARE(QFileInfo::exists(own), !target.contains(u"not there"_s));
        } else if (target == u"the database"_s) {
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
        // Nor did a file box ask whether to replace the file.
        for (const zp::ShownMessage &m : Dialogs::shown())
            QVERIFY(!m.asksBeforeReplacing);
        QVERIFY(dlg->isVisible());
        QCOMPARE(readAll(own), before);
        QCOMPARE(namesIn(DataFolder::path()), dataBefore);
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), outsideBefore);
        if (target == u"a link to the database"_s)
            QVERIFY(QFileInfo(file).isSymLink());
        // The database is still the one the program works on.
        QVERIFY(sqlScalar(u"SELECT count(*) FROM Drinks"_s).toInt() > 0);
    }

    // A program waiting to read the output at a named pipe, a link to such
    // a pipe, a socket, an unnamed pipe reached as /proc/self/fd/N (what
    // /dev/stdout is when the output goes into a pipe) and a link to that:
    // every writer refuses the name before it asks whether to replace it,
    // and it stays what it was, with nothing sent to the reader and no
    // temporary file beside it.
    void namesThatAreNotRegularFilesAreRefusedByEveryWriter_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("standing");
        for (const char *w : {"export zdx", "export pos", "export xml", "list save", "list print", "cards print",
                              "cards preview", "listing print"})
            for (const char *standing : {"pipe", "link to a pipe", "socket", "pipe through /proc/self/fd",
                                         "link to a pipe through /proc/self/fd"})
                QTest::addRow("%s: %s", w, standing) << QString::fromLatin1(w) << QString::fromLatin1(standing);
    }
    void namesThatAreNotRegularFilesAreRefusedByEveryWriter()
    {
        QFETCH(QString, writer);
        QFETCH(QString, standing);
        const bool link = standing.startsWith(u"link to"_s);
        std::unique_ptr<UnnamedPipe> unnamed;
        if (standing.endsWith(u"/proc/self/fd"_s)) {
            unnamed = std::make_unique<UnnamedPipe>();
            QVERIFY(unnamed->isOpen());
        }
        const QString file = unnamed && !link ? unnamed->name() : outside(u"out.dat"_s);
        const QString special = unnamed ? unnamed->name() : link ? outside(u"reader"_s) : file;
        const QString made = standing == u"socket"_s ? u"socket"_s : u"pipe"_s;
        if (made == u"socket"_s)
            makeSocket(special);
        else if (!unnamed)
            makePipe(special);
        if (link)
            QVERIFY(QFile::link(special, file));
        std::unique_ptr<PipeReader> reader;
        if (made == u"pipe"_s && !unnamed)
            reader = std::make_unique<PipeReader>(special);
        const QStringList outsideBefore = namesIn(env.tempPath(u"outside"_s));

        QString refusal;
        const std::unique_ptr<QWidget> dlg = run(writer, file, file, &refusal, kNotAFile);

        QCOMPARE(Dialogs::shownTexts(), QStringList{refusal});
        for (const zp::ShownMessage &m : Dialogs::shown())
            QVERIFY(!m.asksBeforeReplacing);
        QVERIFY(dlg->isVisible());
        if (!unnamed)
            QCOMPARE(kindAt(special), made);
        if (link)
            QCOMPARE(kindAt(file), u"link"_s);
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), outsideBefore);
        if (reader) {
            QVERIFY(reader->isOpen());
            QCOMPARE(reader->received(), QByteArray());
        }
        if (unnamed)
            QCOMPARE(unnamed->received(), QByteArray());
    }

    // Links that go round in a loop (a link to itself, two or three links)
    // or on further than the system follows: every writer refuses the name
    // with the system's reason before it asks whether to replace it, and
    // every link stays as it was, with no temporary file beside them.
    void linksLeadingNowhereAreRefusedByEveryWriter_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("kind");
        for (const char *w : {"export zdx", "export pos", "export xml", "list save", "list print", "cards print",
                              "cards preview", "listing print"})
            for (const char *kind : {"a link to itself", "two links in a loop", "three links in a loop",
                                     "a chain too long"})
                QTest::addRow("%s: %s", w, kind) << QString::fromLatin1(w) << QString::fromLatin1(kind);
    }
    void linksLeadingNowhereAreRefusedByEveryWriter()
    {
        QFETCH(QString, writer);
        QFETCH(QString, kind);
        const QString file = outside(u"a.out"_s);
        const auto made = makeLinksLeadingNowhere(file, kind);
        const QStringList outsideBefore = namesIn(env.tempPath(u"outside"_s));

        QString refusal;
        const std::unique_ptr<QWidget> dlg = run(writer, file, file, &refusal, systemText(ELOOP));

        QCOMPARE(Dialogs::shownTexts(), QStringList{refusal});
        for (const zp::ShownMessage &m : Dialogs::shown())
            QVERIFY(!m.asksBeforeReplacing);
        QVERIFY(dlg->isVisible());
        QCOMPARE(linksChanged(made), QStringList());
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), outsideBefore);
        if (kind == u"a chain too long"_s)
            QCOMPARE(readAll(outside(u"end.txt"_s)), QByteArray("the end of the chain\n"));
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
        QTest::newRow("a lock beside the settings file, not there") << u"settings:Zestora.ini.lock"_s << QString()
                                                                    << true;
        QTest::newRow("a temporary file beside the settings file, not there")
            << u"settings:Zestora.ini.tmp1234"_s << QString() << true;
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
        else if (path.startsWith(u"settings:"_s)) {
            file = settingsFolder() + u'/' + path.mid(9);
            QVERIFY(!QFileInfo::exists(file));
        } else {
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

    // Names in folders reached through a second mount, where no path
    // comparison sees the program's folders: the files that are there by
    // what they are, and the names that are not there yet by the folder
    // they would be created in.
    void namesThroughASecondMount_data()
    {
        // Which mount: "data", "templates", "settings", or "database.zdx" (the
        // database bound onto a file of that name; no name follows).
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("there");
        QTest::addColumn<bool>("own");
        const auto row = [](const char *view, const char *name, bool there, bool own) {
            QTest::addRow("%s: %s", view, name)
                << QString::fromLatin1(view) << QString::fromLatin1(name) << there << own;
        };
        // There already.
        row("data", "drinks.db", true, true);
        row("data", "Zestora.zsi", true, true);
        row("data", "zestora.glw", true, true);
        row("data", "Templates/Standard.zst", true, true);
        row("data", "Help/index.html", true, true);
        row("data", "mine.zdx", true, false);
        row("templates", "Standard.zst", true, true);
        row("settings", "Zestora.ini", true, true);
        row("database.zdx", "", true, true);
        // Not there yet.
        row("data", "drinks.db-journal", false, true);
        row("data", "DRINKS.DB-WAL", false, true);
        row("data", "drinks.db-shm", false, true);
        row("data", "Drinks.DB", false, true);
        row("data", "Zestora.map", false, true);
        row("data", "zestora.zsk", false, true);
        row("data", "glassa.bmp", false, true);
        row("data", "glassb.bmp", false, true);
        row("data", "000099.jpg", false, true);
        row("data", "12.gif", false, true);
        row("data", ".drinks.db.Xy12Zq", false, true);
        row("data", "Templates/New.zst", false, true);
        row("data", "Help/more.html", false, true);
        row("templates", "New.zst", false, true);
        row("settings", "Zestora.ini.lock", false, true);
        row("settings", "notes.txt", false, true);
        row("data", "mydrinks.zdx", false, false);
        row("data", "cards.pdf", false, false);
        row("data", "party.LST", false, false);
        row("data", "drinks.db.zdx", false, false);
        row("data", "1234567.jpg", false, false);
    }
    void namesThroughASecondMount()
    {
        QFETCH(QString, view);
        QFETCH(QString, name);
        QFETCH(bool, there);
        QFETCH(bool, own);
        if (m_mounts.isEmpty())
            QSKIP(qPrintable(u"no second mount can be made here ("_s + m_noMount + u')'));
        if (name == u"mine.zdx"_s)
            writeAll(data(name), "mine");
        const QString file = mounted(view, name);
        QCOMPARE(QFileInfo::exists(file), there);
        QVERIFY2(DataFolder::isProgramFile(file) == own, qPrintable(file));
        QFile::remove(data(u"mine.zdx"_s));
    }

    // The real file boxes: Save as PDF (the cards' Print), the export's
    // Browse and the print dialog of the preview (the shopping list's
    // Print) ask nothing before they hand back one of the program's files,
    // a named pipe or an unnamed one reached as /proc/self/fd/N for the
    // writer to refuse; a file of the user's is asked about as ever, and
    // Yes replaces it.
    void theBoxesAskNothingBeforeARefusal_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("target"); // "own", "pipe", "unnamed pipe" or "mine"
        QTest::addColumn<int>("answer");     // to the question whether to replace the file
        for (const char *box : {"save as pdf", "export browse", "preview print"}) {
            QTest::addRow("%s: the database through a second mount", box)
                << QString::fromLatin1(box) << u"own"_s << int(QMessageBox::No);
            QTest::addRow("%s: a named pipe", box) << QString::fromLatin1(box) << u"pipe"_s << int(QMessageBox::Yes);
            QTest::addRow("%s: a pipe through /proc/self/fd", box)
                << QString::fromLatin1(box) << u"unnamed pipe"_s << int(QMessageBox::Yes);
            QTest::addRow("%s: a file of the user's, No", box)
                << QString::fromLatin1(box) << u"mine"_s << int(QMessageBox::No);
            QTest::addRow("%s: a file of the user's, Yes", box)
                << QString::fromLatin1(box) << u"mine"_s << int(QMessageBox::Yes);
        }
    }
    void theBoxesAskNothingBeforeARefusal()
    {
        QFETCH(QString, box);
        QFETCH(QString, target);
        QFETCH(int, answer);
        const bool own = target == u"own"_s;
        const bool refused = target != u"mine"_s;
        if (own && m_mounts.isEmpty())
            QSKIP(qPrintable(u"no second mount can be made here ("_s + m_noMount + u')'));
        // A reader waits at the pipe: a box that opened it to write would
        // not wait for one.
        std::unique_ptr<UnnamedPipe> unnamed;
        if (target == u"unnamed pipe"_s) {
            unnamed = std::make_unique<UnnamedPipe>();
            QVERIFY(unnamed->isOpen());
        }
        const QString file = own ? mounted(u"data"_s, u"drinks.db"_s)
                             : unnamed ? unnamed->name()
                                       : outside(u"mine.pdf"_s);
        if (target == u"mine"_s)
            writeAll(file, "the user's own");
        std::unique_ptr<PipeReader> reader;
        if (target == u"pipe"_s) {
            makePipe(file);
            reader = std::make_unique<PipeReader>(file);
        }
        const QString real = own ? data(u"drinks.db"_s) : file;
        // A pipe is not read: that would wait for a writer.
        const QByteArray before = target.endsWith(u"pipe"_s) ? QByteArray() : readAll(real);
        const QString reason = own ? kOwn : kNotAFile;
        QStringList questions;
        // Answers the question whether to replace the file, if one comes;
        // No leaves the box open for another name.
        const auto watchQuestion = [&questions, answer] {
            return whenModal([&questions, answer](QWidget *w) {
                if (auto *question = qobject_cast<QMessageBox *>(w)) {
                    questions << question->text();
                    question->button(QMessageBox::StandardButton(answer))->click();
                }
            });
        };
        // After Save or Print: a box still open (after No) is cancelled.
        const auto settle = [](QTimer *watch, QDialog *d) {
            if (watch->isActive())
                delete watch;
            if (d->isVisible())
                boxButton(d, QDialogButtonBox::Cancel)->click();
            Dialogs::setTestMode(true);
        };
        // The real file box, once the next click opens it: the file's name
        // typed in, then Save.
        const auto saveInTheFileBox = [&] {
            whenShown<QFileDialog>([&](QFileDialog *fd) {
                control<QLineEdit>(fd, "fileNameEdit")->setText(file);
                QTimer *watch = watchQuestion();
                boxButton(fd, QDialogButtonBox::Save)->click();
                settle(watch, fd);
            });
            Dialogs::setTestMode(false);
        };

        Dialogs::clear();
        std::unique_ptr<QWidget> dlg;
        QString refusal;
        if (box == u"preview print"_s) {
            auto *list = new frmShopList;
            dlg.reset(list);
            list->show();
            bool printed = false;
            whenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
                whenModal([&](QWidget *w) {
                    auto *print = qobject_cast<QPrintDialog *>(w);
                    if (!print)
                        qFatal("the preview's Print showed no print dialog");
                    // Printing to a file (the last printer of the list).
                    auto *printers = print->findChild<QComboBox *>(u"printers"_s);
                    if (printers)
                        printers->setCurrentIndex(printers->count() - 1);
                    auto *name = print->findChild<QLineEdit *>(u"filename"_s);
                    if (!name || !name->isEnabled())
                        qFatal("the print dialog offers no file to print to");
                    name->setText(file);
                    QTimer *watch = watchQuestion();
                    boxButton(print, QDialogButtonBox::Ok)->click();
                    printed = true;
                    settle(watch, print);
                });
                QAction *print = nullptr;
                for (QAction *a : preview->findChildren<QAction *>())
                    if (a->text() == u"Print"_s)
                        print = a;
                QVERIFY(print);
                print->trigger();
                Dialogs::setTestMode(true);
                if (preview->isVisible())
                    preview->reject();
            });
            Dialogs::setTestMode(false);
            QTest::mouseClick(control<QPushButton>(list, "Print"), Qt::LeftButton);
            QVERIFY(printed);
            refusal = u"The document could not be saved as "_s + file + u".  "_s + reason;
        } else if (box == u"export browse"_s) {
            auto *exporter = new frmDXExport;
            dlg.reset(exporter);
            exporter->Setup(1);
            exporter->show();
            saveInTheFileBox();
            QTest::mouseClick(control<QPushButton>(exporter, "cmdBrowse"), Qt::LeftButton);
            QCOMPARE(control<QLineEdit>(exporter, "txtFileName")->text() == file, answer == QMessageBox::Yes || refused);
            // OK refuses the file chosen.
            if (refused)
                QTest::mouseClick(control<QPushButton>(exporter, "cmdOK"), Qt::LeftButton);
            refusal = u"The file "_s + file + u" is not a valid file name."_s;
        } else {
            auto *cards = new frmPrint;
            dlg.reset(cards);
            QVERIFY(cards->Setup(false));
            cards->show();
            QTest::mouseClick(control<QPushButton>(cards, "cmdSelectAll"), Qt::LeftButton);
            saveInTheFileBox();
            QTest::mouseClick(control<QPushButton>(cards, "cmdPrint"), Qt::LeftButton);
            refusal = u"The document could not be saved as "_s + file + u".  "_s + reason;
        }
        Dialogs::setTestMode(true);

        if (refused) {
            QCOMPARE(questions, QStringList());
            QCOMPARE(Dialogs::shownTexts(), QStringList{refusal});
            QVERIFY(dlg->isVisible());
            if (own) {
                QCOMPARE(readAll(real), before);
            } else if (unnamed) {
                QCOMPARE(unnamed->received(), QByteArray());
            } else {
                QCOMPARE(kindAt(real), u"pipe"_s);
                QCOMPARE(reader->received(), QByteArray());
            }
        } else {
            QCOMPARE(questions.size(), 1);
            QVERIFY2(questions.first().contains(u"already exists"_s), qPrintable(questions.first()));
            QCOMPARE(Dialogs::shownTexts(), QStringList());
            // No kept the file; Yes let the document replace it.
            if (answer == QMessageBox::Yes && box != u"export browse"_s)
                QVERIFY(readAll(real).startsWith("%PDF-"));
            else
                QCOMPARE(readAll(real), before);
        }
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), own || unnamed ? QStringList() : QStringList{u"mine.pdf"_s});
        QVERIFY(countRows(u"SELECT count(*) FROM Drinks"_s) > 0);
    }
};

QTEST_MAIN(tst_ownfiles)
#include "tst_ownfiles.moc"
