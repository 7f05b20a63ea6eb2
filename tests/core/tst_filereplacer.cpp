// The one file writer: whole files through a temporary file and a rename,
// and never a write through a symbolic link in the data folder, for plain
// writes, streamed archives and the copies of the shipped files.
#include "FileHelpers.h"
#include "TestEnv.h"

#include "DataFolder.h"
#include "FileReplacer.h"
#include "PictureArchives.h"
#include "ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Status = zp::ZipArchive::Status;

using namespace testfiles;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class tst_filereplacer : public QObject {
    Q_OBJECT
    TestEnv env;

    QString data(const QString &name) const { return QDir(env.dataDir()).filePath(name); }
    QString outside(const QString &name) const { return env.tempPath(u"outside/"_s + name); }

private slots:
    void init()
    {
        QDir(env.dataDir()).removeRecursively();
        QDir(env.tempPath(u"outside"_s)).removeRecursively();
        QVERIFY(QDir().mkpath(env.dataDir()));
        QVERIFY(QDir().mkpath(env.tempPath(u"outside"_s)));
    }

    // Whatever stands at a name of the data folder, the name ends up a
    // plain file with the new bytes, and a link's target is left alone.
    void dataFolderNamesBecomePlainFiles_data()
    {
        QTest::addColumn<QString>("standing"); // what is at the name before
        QTest::newRow("nothing") << u"nothing"_s;
        QTest::newRow("plain file") << u"file"_s;
        QTest::newRow("link to a file outside") << u"link"_s;
        QTest::newRow("link to a missing file outside") << u"dangling"_s;
        QTest::newRow("link to a link outside") << u"chain"_s;
        QTest::newRow("link to a named pipe outside") << u"pipe"_s;
        QTest::newRow("link to a pipe through /proc/self/fd") << u"unnamed pipe"_s;
        QTest::newRow("link to itself") << u"loop"_s;
    }
    void dataFolderNamesBecomePlainFiles()
    {
        QFETCH(QString, standing);
        const QString name = data(u"zestora.zsk"_s);
        const QString target = outside(u"precious.txt"_s);
        writeAll(target, "precious bytes\n");
        if (standing == u"file"_s)
            writeAll(name, "old page");
        else if (standing == u"link"_s)
            QVERIFY(QFile::link(target, name));
        else if (standing == u"dangling"_s)
            QVERIFY(QFile::link(outside(u"never.txt"_s), name));
        else if (standing == u"chain"_s) {
            QVERIFY(QFile::link(target, outside(u"hop"_s)));
            QVERIFY(QFile::link(outside(u"hop"_s), name));
        } else if (standing == u"loop"_s) {
            makeLinksLeadingNowhere(name, u"a link to itself"_s);
        }
        // A reader waits at a pipe the link leads to: the link is replaced,
        // and the reader gets nothing.
        std::unique_ptr<PipeReader> reader;
        std::unique_ptr<UnnamedPipe> unnamed;
        if (standing == u"pipe"_s) {
            makePipe(outside(u"reader"_s));
            reader = std::make_unique<PipeReader>(outside(u"reader"_s));
            QVERIFY(reader->isOpen());
            QVERIFY(QFile::link(outside(u"reader"_s), name));
        } else if (standing == u"unnamed pipe"_s) {
            unnamed = std::make_unique<UnnamedPipe>();
            QVERIFY(unnamed->isOpen());
            QVERIFY(QFile::link(unnamed->name(), name));
        }

        const mode_t before = modeOf(name);
        QString error;
        QVERIFY2(FileReplacer::write(name, "new page\r\n", &error), qPrintable(error));

        const QFileInfo fi(name);
        QVERIFY(!fi.isSymLink());
        QVERIFY(fi.isFile());
        QCOMPARE(readAll(name), QByteArray("new page\r\n"));
        QCOMPARE(readAll(target), QByteArray("precious bytes\n"));
        QVERIFY(!QFileInfo::exists(outside(u"never.txt"_s)));
        QCOMPARE(namesIn(env.dataDir()), QStringList{u"zestora.zsk"_s});
        if (standing == u"file"_s)
            QCOMPARE(modeOf(name), before);
        if (reader) {
            QCOMPARE(kindAt(outside(u"reader"_s)), u"pipe"_s);
            QCOMPARE(reader->received(), QByteArray());
        }
        if (unnamed)
            QCOMPARE(unnamed->received(), QByteArray());
    }

    // A folder of the data folder that is a link to a folder elsewhere:
    // nothing is written there, and the failure says why.
    void aFolderLinkOutOfTheDataFolderIsNotWrittenThrough()
    {
        QVERIFY(QFile::link(env.tempPath(u"outside"_s), data(u"Downloads"_s)));
        QString error;
        QVERIFY(!FileReplacer::write(data(u"Downloads/new.zdx"_s), "download", &error));
        QVERIFY2(error.contains(u"leads out of the data folder"_s), qPrintable(error));
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), QStringList());
    }

    void aReplacedFileKeepsItsPermissions()
    {
        const QString name = data(u"list.txt"_s);
        writeAll(name, "old");
        QVERIFY(QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(FileReplacer::write(name, "new"));
        QCOMPARE(modeOf(name), mode_t(0600));
        QVERIFY(FileReplacer::write(data(u"fresh.txt"_s), "new"));
        QCOMPARE(modeOf(data(u"fresh.txt"_s)), mode_t(0644));
    }

    // A file the user picked outside the data folder may be a link made on
    // purpose: the file it names gets the contents, the link stays.
    void outsideTheDataFolderALinkIsFollowed()
    {
        const QString target = outside(u"real.zdx"_s);
        const QString link = outside(u"shortcut.zdx"_s);
        writeAll(target, "old export");
        QVERIFY(QFile::link(target, link));
        QVERIFY(FileReplacer::write(link, "new export"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readAll(target), QByteArray("new export"));
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), (QStringList{u"real.zdx"_s, u"shortcut.zdx"_s}));
    }

    // Every link on the way is followed, each read from its own folder, to
    // the file at the end; where that file is missing, it is made there,
    // and every link stays.
    void outsideTheDataFolderEveryLinkOnTheWayIsFollowed_data()
    {
        QTest::addColumn<QString>("first");  // what the name links to
        QTest::addColumn<QString>("second"); // what that links to, if it is a link too
        QTest::addColumn<bool>("there");     // the file at the end is there before
        QTest::newRow("a link to a missing file") << u"real.zdx"_s << QString() << false;
        QTest::newRow("a link to a link to a file") << u"hops/hop"_s << u"../real.zdx"_s << true;
        QTest::newRow("a link to a link to a missing file") << u"hops/hop"_s << u"../real.zdx"_s << false;
        QTest::newRow("absolute links to a missing file")
            << outside(u"hops/hop"_s) << outside(u"real.zdx"_s) << false;
    }
    void outsideTheDataFolderEveryLinkOnTheWayIsFollowed()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, there);
        const QString link = outside(u"shortcut.zdx"_s);
        const QString real = outside(u"real.zdx"_s);
        QVERIFY(QDir().mkpath(outside(u"hops"_s)));
        if (there)
            writeAll(real, "old export");
        QVERIFY(QFile::link(first, link));
        if (!second.isEmpty())
            QVERIFY(QFile::link(second, outside(u"hops/hop"_s)));

        QString error;
        QVERIFY2(FileReplacer::write(link, "new export", &error), qPrintable(error));
        QCOMPARE(kindAt(real), u"file"_s);
        QCOMPARE(readAll(real), QByteArray("new export"));
        QCOMPARE(kindAt(link), u"link"_s);
        if (!second.isEmpty())
            QCOMPARE(kindAt(outside(u"hops/hop"_s)), u"link"_s);
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), (QStringList{u"hops"_s, u"real.zdx"_s, u"shortcut.zdx"_s}));
        QCOMPARE(namesIn(outside(u"hops"_s)), second.isEmpty() ? QStringList() : QStringList{u"hop"_s});
    }

    void failuresLeaveTheOldFileAndNoLeftovers()
    {
        // A folder at the name.
        QVERIFY(QDir().mkpath(data(u"Zestora.map"_s)));
        QString error;
        QVERIFY(!FileReplacer::write(data(u"Zestora.map"_s), "x", &error));
        QVERIFY(error.contains(u"folder"_s));
        QVERIFY(QFileInfo(data(u"Zestora.map"_s)).isDir());

        // Written but never committed, or cancelled.
        writeAll(data(u"page"_s), "old");
        {
            FileReplacer f(data(u"page"_s));
            QVERIFY(f.open());
            QCOMPARE(f.write("half a pa"), 9);
        }
        FileReplacer cancelled(data(u"page"_s));
        QVERIFY(cancelled.open());
        cancelled.write("new");
        cancelled.cancelWriting();
        QVERIFY(!cancelled.commit());
        QCOMPARE(readAll(data(u"page"_s)), QByteArray("old"));

        // A folder that does not exist.
        QVERIFY(!FileReplacer::write(data(u"missing/page"_s), "x", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(namesIn(env.dataDir()), (QStringList{u"Zestora.map"_s, u"page"_s}));
    }

    // A named pipe, a socket or a device stays what it is, in the data
    // folder and outside it, also at the end of a link the user chose, and
    // also when the name turns into one while the file is written: the
    // write fails and says why, nothing reaches a reader at the pipe and no
    // temporary file is left beside it.
    void aNameThatIsNotARegularFileIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("standing"); // what is at the name, or what the link there leads to
        QTest::addColumn<bool>("inData");      // the name is in the data folder
        QTest::addColumn<bool>("link");        // the name is a link to it
        QTest::addColumn<bool>("afterOpen");   // it appears once the file is open
        QTest::newRow("pipe") << u"pipe"_s << false << false << false;
        QTest::newRow("pipe in the data folder") << u"pipe"_s << true << false << false;
        QTest::newRow("link to a pipe") << u"pipe"_s << false << true << false;
        QTest::newRow("socket") << u"socket"_s << false << false << false;
        QTest::newRow("pipe made while writing") << u"pipe"_s << false << false << true;
        QTest::newRow("pipe made while writing, data folder") << u"pipe"_s << true << false << true;
        QTest::newRow("pipe through /proc/self/fd") << u"unnamed pipe"_s << false << false << false;
        QTest::newRow("link to a pipe through /proc/self/fd") << u"unnamed pipe"_s << false << true << false;
    }
    void aNameThatIsNotARegularFileIsNeverReplaced()
    {
        QFETCH(QString, standing);
        QFETCH(bool, inData);
        QFETCH(bool, link);
        QFETCH(bool, afterOpen);
        const QString folder = inData ? env.dataDir() : env.tempPath(u"outside"_s);
        // An unnamed pipe is there from the start, its reader with it.
        std::unique_ptr<UnnamedPipe> unnamed;
        if (standing == u"unnamed pipe"_s) {
            unnamed = std::make_unique<UnnamedPipe>();
            QVERIFY(unnamed->isOpen());
        }
        const QString name = unnamed && !link ? unnamed->name() : folder + u"/party.LST"_s;
        const QString special = unnamed ? unnamed->name() : link ? folder + u"/real.LST"_s : name;
        const auto make = [&] {
            if (standing == u"pipe"_s)
                makePipe(special);
            else if (standing == u"socket"_s)
                makeSocket(special);
        };
        if (!afterOpen)
            make();
        if (link)
            QVERIFY(QFile::link(special, name));
        const QStringList before = namesIn(folder);
        std::unique_ptr<PipeReader> reader;

        FileReplacer f(name);
        if (afterOpen) {
            QVERIFY(f.open());
            QCOMPARE(f.write("Selected Drinks:\r\n"), 18);
            make();
            reader = std::make_unique<PipeReader>(special);
            QVERIFY(!f.commit());
        } else {
            if (standing == u"pipe"_s)
                reader = std::make_unique<PipeReader>(special);
            QVERIFY(!f.open());
            QVERIFY(!f.commit());
        }
        // The file named in the reason is the one a link leads to; an
        // unnamed pipe's only name is its /proc/self/fd link.
        const QString target = link && !unnamed ? QFileInfo(special).canonicalFilePath() : special;
        QCOMPARE(f.errorString(), target + u": It is not a regular file."_s);
        if (!unnamed)
            QCOMPARE(kindAt(special), standing);
        if (link)
            QCOMPARE(kindAt(name), u"link"_s);
        QCOMPARE(namesIn(folder), afterOpen ? QStringList{u"party.LST"_s} : before);
        if (reader) {
            QVERIFY(reader->isOpen());
            QCOMPARE(reader->received(), QByteArray());
        }
        if (unnamed)
            QCOMPARE(unnamed->received(), QByteArray());
    }

    // Outside the data folder, links that go round in a loop or on further
    // than the system follows lead to no file: the write fails with the
    // system's reason, naming the name given, every link stays as it was,
    // and no temporary file is left. Also when the name turns into such a
    // link while the file is written.
    void linksLeadingNowhereAreNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("afterOpen");
        for (const char *kind : {"a link to itself", "two links in a loop", "three links in a loop", "a chain too long"})
            QTest::newRow(kind) << QString::fromLatin1(kind) << false;
        QTest::newRow("a link to itself, made while writing") << u"a link to itself"_s << true;
    }
    void linksLeadingNowhereAreNeverReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(bool, afterOpen);
        const QString name = outside(u"a.out"_s);
        QList<std::pair<QString, QByteArray>> made;
        FileReplacer f(name);
        if (afterOpen) {
            QVERIFY(f.open());
            QCOMPARE(f.write("Selected Drinks:\r\n"), 18);
            made = makeLinksLeadingNowhere(name, kind);
            QVERIFY(!f.commit());
        } else {
            made = makeLinksLeadingNowhere(name, kind);
            QVERIFY(!f.open());
            QVERIFY(!f.commit());
        }
        QCOMPARE(f.errorString(), name + u": "_s + QString::fromLocal8Bit(std::strerror(ELOOP)));
        QCOMPARE(linksChanged(made), QStringList());
        QCOMPARE(namesIn(env.tempPath(u"outside"_s)), namesMade(made));
        if (kind == u"a chain too long"_s)
            QCOMPARE(readAll(outside(u"end.txt"_s)), QByteArray("the end of the chain\n"));
    }

    // Writers that stream into the device (archives, downloads) may close
    // it themselves; the commit still puts the whole file in place.
    void aDeviceClosedByItsWriterStillCommits()
    {
        FileReplacer f(data(u"d.bin"_s));
        QVERIFY(f.open());
        QVERIFY(f.device()->isWritable());
        QCOMPARE(f.device()->write(QByteArray(70000, 'z')), 70000);
        QVERIFY(f.device()->seek(0));
        f.device()->write("A");
        f.device()->close();
        QVERIFY(f.commit());
        QCOMPARE(readAll(data(u"d.bin"_s)), QByteArray("A") + QByteArray(69999, 'z'));
    }

    // The picture archive rewritten by an update and a picture extracted
    // from it: both names are links to outside copies, which stay as they were.
    void archivesAndExtractedPicturesReplaceLinks()
    {
        const QString shippedArchive = QStringLiteral(ZESTORA_TEST_SHARE_DIR "/Zestora.zsi");
        const QByteArray shipped = readAll(shippedArchive);
        const QString outsideArchive = outside(u"Zestora.zsi"_s);
        writeAll(outsideArchive, shipped);
        QVERIFY(QFile::link(outsideArchive, ImageArchive::path()));
        writeAll(outside(u"picture.jpg"_s), "not mine to change");
        QVERIFY(QFile::link(outside(u"picture.jpg"_s), data(u"000002.jpg"_s)));

        QCOMPARE(ImageArchive::add({{u"000077.jpg"_s, "new picture"}}), Status::Ok);
        QCOMPARE(readAll(outsideArchive), shipped);
        QVERIFY(!QFileInfo(ImageArchive::path()).isSymLink());
        const QStringList entries = zp::ZipArchive(ImageArchive::path()).entries();
        QVERIFY(entries.contains(u"000001.jpg"_s));
        QVERIFY(entries.contains(u"000077.jpg"_s));
        QCOMPARE(ImageArchive::read(u"000077.jpg"_s), QByteArray("new picture"));

        QCOMPARE(ImageArchive::extractToDataFolder(u"000002.jpg"_s), data(u"000002.jpg"_s));
        QVERIFY(!QFileInfo(data(u"000002.jpg"_s)).isSymLink());
        QCOMPARE(readAll(data(u"000002.jpg"_s)), zp::ZipArchive(shippedArchive).read(u"000002.jpg"_s, ImageArchive::password()));
        QCOMPARE(readAll(outside(u"picture.jpg"_s)), QByteArray("not mine to change"));
        QCOMPARE(namesIn(env.dataDir()), (QStringList{u"000002.jpg"_s, u"Zestora.zsi"_s}));
    }

    // A shipped file missing from the data folder is copied in; a dangling
    // link at its name is replaced, not followed out of the folder.
    void shippedCopiesReplaceDanglingLinks()
    {
        QVERIFY(QFile::link(outside(u"spacer-out.gif"_s), data(u"spacer.gif"_s)));
        QString error;
        QVERIFY2(DataFolder::prepare(&error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(outside(u"spacer-out.gif"_s)));
        QVERIFY(!QFileInfo(data(u"spacer.gif"_s)).isSymLink());
        QCOMPARE(readAll(data(u"spacer.gif"_s)), readAll(QStringLiteral(ZESTORA_TEST_SHARE_DIR "/spacer.gif")));
        QCOMPARE(readAll(data(u"drinks.db"_s)), readAll(TestEnv::shippedDatabase()));
        for (const QString &n : namesIn(env.dataDir()))
            QVERIFY2(!n.startsWith(QLatin1Char('.')), qPrintable(n));
    }

    void containsTellsTheDataFolderApart()
    {
        QVERIFY(DataFolder::contains(data(u"zestora.zsk"_s)));
        QVERIFY(DataFolder::contains(data(u"Downloads/new.zdx"_s)));
        QVERIFY(!DataFolder::contains(outside(u"zestora.zsk"_s)));
        QVERIFY(!DataFolder::contains(env.dataDir() + u"-other/zestora.zsk"_s));
        // Through a link to the data folder, it is still the data folder.
        QVERIFY(QFile::link(env.dataDir(), outside(u"to-data"_s)));
        QVERIFY(DataFolder::contains(outside(u"to-data/zestora.zsk"_s)));
    }
};

QTEST_MAIN(tst_filereplacer)
#include "tst_filereplacer.moc"
