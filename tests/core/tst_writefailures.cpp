// Writes that the disk stops part of the way: a file-size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored) and, where the test may mount one, a
// small tmpfs cut the new file off at many points, for a plain file and for
// the rewrite of a picture archive. Each time the commit fails in the
// system's words, the old file stays byte for byte and no temporary file is
// left behind. Names near the file system's 255-byte limit can be written.
#include "FileHelpers.h"
#include "TestEnv.h"

#include "DataFolder.h"
#include "FileReplacer.h"
#include "PictureArchives.h"
#include "ZipArchive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>

using namespace Qt::StringLiterals;
using Status = zp::ZipArchive::Status;

using namespace testfiles;

namespace {

QString systemText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// The ways a writer hands its bytes over. "pieces" ignores every failed
// write and closes the device itself, as a zip writer does; "patched" also
// goes back to the start and writes there again, which succeeds below the
// limit after the end failed.
enum class Writer { Whole, Pieces, Patched };

bool writeWith(Writer how, const QString &path, const QByteArray &data, QString *error)
{
    if (how == Writer::Whole)
        return FileReplacer::write(path, data, error);
    FileReplacer f(path);
    if (!f.open()) {
        *error = f.errorString();
        return false;
    }
    QIODevice *d = f.device();
    for (qsizetype at = 0; at < data.size(); at += 1000)
        d->write(data.mid(at, 1000));
    if (how == Writer::Patched) {
        d->seek(0);
        d->write(data.left(4));
        d->seek(data.size());
    }
    d->close();
    const bool ok = f.commit();
    *error = f.errorString();
    return ok;
}

} // namespace

class tst_writefailures : public QObject {
    Q_OBJECT
    TestEnv env;
    QString m_small;       // the tmpfs, when one could be mounted
    QString m_noTmpfs;     // why not
    QList<zp::ZipArchive::Entry> m_pictures;
    qint64 m_newArchiveSize = 0;
    qint64 m_directoryAt = 0; // where the new archive's central directory starts

    QString data(const QString &name) const { return QDir(env.dataDir()).filePath(name); }
    static QString shippedArchive() { return QStringLiteral(ZESTORA_TEST_SHARE_DIR "/Zestora.zsi"); }

    // A tmpfs of its own in a mount namespace of its own, so nothing is
    // left mounted when the test ends, however it ends.
    void mountSmallTmpfs()
    {
        const QString dir = env.tempPath(u"small"_s);
        QDir().mkpath(dir);
        m_noTmpfs = testfiles::enterPrivateMounts();
        if (!m_noTmpfs.isEmpty())
            return;
        if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=1m") != 0) {
            m_noTmpfs = u"mount tmpfs: "_s + systemText(errno);
            return;
        }
        m_small = dir;
    }

    // Fills the tmpfs until only this many whole pages are free.
    void leaveFreePages(qint64 pages)
    {
        struct statvfs vfs {};
        QVERIFY(::statvfs(QFile::encodeName(m_small).constData(), &vfs) == 0);
        const qint64 page = static_cast<qint64>(vfs.f_frsize);
        const qint64 free = static_cast<qint64>(vfs.f_bavail) * page;
        QVERIFY2(free >= pages * page, "the tmpfs is too small for the case");
        writeAll(m_small + u"/filler"_s, QByteArray(free - pages * page, 'f'));
        QVERIFY(::statvfs(QFile::encodeName(m_small).constData(), &vfs) == 0);
        QCOMPARE(static_cast<qint64>(vfs.f_bavail), pages);
    }

    void checkFailure(bool ok, const QString &error, const QString &target, int code)
    {
        QVERIFY2(!ok, "the commit reported success");
        QVERIFY2(error.contains(systemText(code)), qPrintable(error));
        QVERIFY2(error.contains(target), qPrintable(error));
        QVERIFY2(!error.contains(u"Unknown error"_s), qPrintable(error));
    }

private slots:
    void initTestCase()
    {
        mountSmallTmpfs();
        m_pictures = {{u"000101.jpg"_s, noise(20000, 1)}, {u"000102.jpg"_s, noise(20000, 2)},
                      {u"000103.jpg"_s, noise(20000, 3)}};
        // How large the rewritten archive comes out, and where its central
        // directory starts (read from the end record's raw bytes), so that
        // the cuts below fall where they are meant to.
        const QString probe = env.tempPath(u"probe.zsi"_s);
        writeAll(probe, readAll(shippedArchive()));
        QCOMPARE(ArchiveFile::add(probe, m_pictures, ImageArchive::password()), Status::Ok);
        const QByteArray bytes = readAll(probe);
        m_newArchiveSize = bytes.size();
        const QByteArray end = bytes.right(22);
        QCOMPARE(end.left(4), QByteArray("PK\x05\x06", 4));
        const auto le32 = [&end](int at) {
            return qint64(quint8(end[at])) | qint64(quint8(end[at + 1])) << 8 | qint64(quint8(end[at + 2])) << 16
                   | qint64(quint8(end[at + 3])) << 24;
        };
        m_directoryAt = le32(16);
        QVERIFY(m_directoryAt > 60000 && m_directoryAt < m_newArchiveSize - 22);
        // More than the 18 pages of 4 KiB the full file system leaves free.
        QVERIFY(m_newArchiveSize > 18 * 4096);
    }

    void cleanupTestCase()
    {
        if (!m_small.isEmpty())
            ::umount2(QFile::encodeName(m_small).constData(), MNT_DETACH);
    }

    void init()
    {
        QDir(env.dataDir()).removeRecursively();
        QVERIFY(QDir().mkpath(env.dataDir()));
        if (!m_small.isEmpty())
            for (const QString &n : namesIn(m_small))
                QVERIFY(QFile::remove(m_small + u'/' + n));
    }

    // A plain file cut off anywhere by the file-size limit, by each kind
    // of writer; at the limit of the whole size it is written.
    void aFileCutOffByTheSizeLimit_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<qint64>("limit");
        const QList<std::pair<const char *, Writer>> writers{
            {"whole", Writer::Whole}, {"pieces", Writer::Pieces}, {"patched", Writer::Patched}};
        for (const auto &[name, how] : writers)
            for (const qint64 limit : {0, 1, 999, 1000, 1001, 4096, 65536, 150000, 199999, 200000})
                QTest::addRow("%s, limit %lld", name, static_cast<long long>(limit)) << int(how) << limit;
    }
    void aFileCutOffByTheSizeLimit()
    {
        QFETCH(int, how);
        QFETCH(qint64, limit);
        const QString target = data(u"list.txt"_s);
        const QByteArray old = "the old list\r\n" + noise(5000, 9);
        writeAll(target, old);
        const QByteArray fresh = noise(200000, 7);
        bool ok = false;
        QString error;
        {
            FileSizeLimit cap(limit);
            QVERIFY(cap.ok());
            ok = writeWith(static_cast<Writer>(how), target, fresh, &error);
        }
        QCOMPARE(namesIn(env.dataDir()), QStringList{u"list.txt"_s});
        if (limit >= fresh.size()) {
            QVERIFY2(ok, qPrintable(error));
            QVERIFY(readAll(target) == fresh);
            return;
        }
        checkFailure(ok, error, target, EFBIG);
        QVERIFY(readAll(target) == old);
    }

    // The picture archive's rewrite cut off in its first bytes, in the
    // entries it copies, in the new pictures, in the central directory and
    // in the end record: the archive stays as it was, and the reason is
    // the system's.
    void theArchiveRewriteCutOffByTheSizeLimit_data()
    {
        // From the start, the old archive's size, the new central directory
        // or the end of the new archive.
        QTest::addColumn<QString>("from");
        QTest::addColumn<qint64>("offset");
        QTest::newRow("nothing") << u"start"_s << 0LL;
        QTest::newRow("in the first header") << u"start"_s << 30LL;
        QTest::newRow("in the copied entries") << u"start"_s << 8000LL;
        QTest::newRow("at the old size") << u"old"_s << 0LL;
        QTest::newRow("in the new pictures") << u"old"_s << 25000LL;
        QTest::newRow("just before the directory") << u"directory"_s << -1LL;
        QTest::newRow("at the directory") << u"directory"_s << 0LL;
        QTest::newRow("in the directory") << u"directory"_s << 50LL;
        QTest::newRow("in the end record") << u"end"_s << -10LL;
        QTest::newRow("the last byte") << u"end"_s << -1LL;
        QTest::newRow("whole") << u"end"_s << 0LL;
    }
    void theArchiveRewriteCutOffByTheSizeLimit()
    {
        QFETCH(QString, from);
        QFETCH(qint64, offset);
        const QByteArray old = readAll(shippedArchive());
        const qint64 limit = offset
                             + (from == u"start"_s ? 0
                                : from == u"old"_s ? old.size()
                                : from == u"directory"_s ? m_directoryAt
                                                         : m_newArchiveSize);
        writeAll(ImageArchive::path(), old);
        Status s = Status::Ok;
        QString error;
        {
            FileSizeLimit cap(limit);
            QVERIFY(cap.ok());
            s = ImageArchive::add(m_pictures, &error);
        }
        QCOMPARE(namesIn(env.dataDir()), QStringList{u"Zestora.zsi"_s});
        if (limit >= m_newArchiveSize) {
            QCOMPARE(s, Status::Ok);
            QCOMPARE(ImageArchive::read(u"000103.jpg"_s), m_pictures[2].data);
            return;
        }
        QCOMPARE(s, Status::WriteFailed);
        checkFailure(false, error, ImageArchive::path(), EFBIG);
        QVERIFY(readAll(ImageArchive::path()) == old);
        QVERIFY(zp::ZipArchive(ImageArchive::path()).entries().contains(u"000001.jpg"_s));
    }

    // A file system that runs out of room: whole pages free, fewer than
    // the new file needs, for a plain file and for the archive.
    void aFullFileSystem_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<qint64>("freePages");
        for (const bool archive : {false, true})
            for (const qint64 pages : {0, 1, 4, 10, 17, 18})
                QTest::addRow("%s, %lld pages free", archive ? "archive" : "file", static_cast<long long>(pages))
                    << archive << pages;
    }
    void aFullFileSystem()
    {
        QFETCH(bool, archive);
        QFETCH(qint64, freePages);
        if (m_small.isEmpty())
            QSKIP(qPrintable(u"no small tmpfs can be mounted here ("_s + m_noTmpfs + u')'));
        // The new file needs about 19 pages of 4 KiB: the archive ~76 000
        // bytes, the plain file 78 000.
        const QString target = m_small + (archive ? u"/Zestora.zsi"_s : u"/list.txt"_s);
        const QByteArray old = archive ? readAll(shippedArchive()) : "the old list\r\n" + noise(5000, 9);
        writeAll(target, old);
        leaveFreePages(freePages);
        QString error;
        bool ok = false;
        if (archive) {
            ok = ArchiveFile::add(target, m_pictures, ImageArchive::password(), &error) == Status::Ok;
        } else {
            ok = writeWith(Writer::Pieces, target, noise(78000, 5), &error);
        }
        checkFailure(ok, error, target, ENOSPC);
        QVERIFY(readAll(target) == old);
        QStringList left{QFileInfo(target).fileName(), u"filler"_s};
        left.sort();
        QCOMPARE(namesIn(m_small), left);
    }

    // Copying the shipped files into a new data folder stops at the first
    // file the disk will not take whole: the start is told why, and no half
    // file is left for a later start to take for the real one.
    void copyingTheShippedFilesOntoAFullDisk()
    {
        QString error;
        bool ok = true;
        {
            FileSizeLimit cap(2000);
            QVERIFY(cap.ok());
            ok = DataFolder::prepare(&error);
        }
        QVERIFY(!ok);
        QVERIFY2(error.contains(systemText(EFBIG)), qPrintable(error));
        QDirIterator it(env.dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString copy = it.next();
            const QString shipped = QDir(DataFolder::shippedPath()).filePath(QDir(env.dataDir()).relativeFilePath(copy));
            QVERIFY2(QFileInfo(copy).size() <= 2000 && readAll(copy) == readAll(shipped), qPrintable(copy));
        }
    }

    // Names up to the file system's limit of 255 bytes are written,
    // outside the data folder as in it; the hidden temporary name is cut to
    // fit, between two characters of UTF-8.
    void namesUpToTheLimit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inDataFolder");
        const QString euro(u'\u20AC');
        QTest::newRow("250 letters") << QString(246, u'n') + u".zdx"_s << false;
        QTest::newRow("255 letters") << QString(251, u'n') + u".zdx"_s << false;
        QTest::newRow("255 letters in the data folder") << QString(251, u'n') + u".zdx"_s << true;
        // 2 + 84 * 3 = 254 bytes; the temporary name's room (247 bytes)
        // ends inside a character.
        QTest::newRow("three-byte characters") << u"ab"_s + euro.repeated(84) << false;
        QTest::newRow("four-byte characters") << u"ab"_s + QString::fromUtf8("\xF0\x9F\x8D\xB8").repeated(63) << false;
    }
    void namesUpToTheLimit()
    {
        QFETCH(QString, name);
        QFETCH(bool, inDataFolder);
        QVERIFY(name.toUtf8().size() >= 250 && name.toUtf8().size() <= 255);
        const QString dir = inDataFolder ? env.dataDir() : env.tempPath(u"long"_s);
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        const QString target = QDir(dir).filePath(name);

        FileReplacer f(target);
        QVERIFY2(f.open(), qPrintable(f.errorString()));
        // The temporary file may have no name until it is asked for one.
        const QString given = QFileInfo(static_cast<QFileDevice *>(f.device())->fileName()).fileName();
        const QStringList during = namesIn(dir);
        QCOMPARE(during, QStringList{given});
        QCOMPARE(during.size(), 1);
        const QString temp = during.first();
        const QByteArray tempBytes = QFile::encodeName(temp);
        QVERIFY(tempBytes.size() <= 255);
        QCOMPARE(QString::fromUtf8(tempBytes), temp);
        QVERIFY(!temp.contains(QChar::ReplacementCharacter));
        QVERIFY(temp.startsWith(u'.'));
        // As much of the name as fits, then the dot and six characters.
        const QString kept = temp.mid(1, temp.size() - 8);
        QVERIFY2(name.startsWith(kept), qPrintable(temp));
        QVERIFY(kept.toUtf8().size() > 247 - 4);
        QCOMPARE(f.write("long name"), 9);
        QVERIFY2(f.commit(), qPrintable(f.errorString()));
        QCOMPARE(namesIn(dir), QStringList{name});
        QCOMPARE(readAll(target), QByteArray("long name"));
    }

    // One byte past the limit the system's own reason is given.
    void aNameTooLongSaysSo()
    {
        const QString dir = env.tempPath(u"too long"_s);
        QVERIFY(QDir().mkpath(dir));
        QString error;
        QVERIFY(!FileReplacer::write(QDir(dir).filePath(QString(256, u'n')), "x", &error));
        QVERIFY2(error.contains(systemText(ENAMETOOLONG)), qPrintable(error));
        QCOMPARE(namesIn(dir), QStringList());
    }
};

QTEST_MAIN(tst_writefailures)
#include "tst_writefailures.moc"
