// The picture archives: the zip stand-in (encrypted entries, replacement by
// rewriting, every failure reported and nothing half-written) and the two
// archives the program ships.
#include "DataFolder.h"
#include "PictureArchives.h"
#include "TestEnv.h"
#include "ZipArchive.h"
#include "CLocalConfig.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>
#include <QBuffer>

using namespace Qt::StringLiterals;

using zp::ZipArchive;
using Status = zp::ZipArchive::Status;

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so callers that
// compare bytes must know the file exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed QVERIFY here returns only from this helper, so the calling test is marked failed but
// keeps running; the result of write is not checked.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Nothing of a change is left beside the archive (no temporary file).
bool noLeftovers(const QString &archive)
{
    // For an archive named a.zip, looks in its folder for ".a.zip*" and "a.zip.*", hidden and
    // system files included, and answers true only when neither pattern finds a file.
    const QFileInfo fi(archive);
    return QDir(fi.absolutePath())
        .entryList({QLatin1Char('.') + fi.fileName() + QLatin1Char('*'), fi.fileName() + QStringLiteral(".*")},
                   QDir::Files | QDir::Hidden | QDir::System)
        .isEmpty();
}

// Byte i is seed + 7*i + i/32, wrapped to a char, so neighbouring bytes differ and runs do not
// repeat; with seed 'a', byte 0 is 'a' and byte 32 is 97 + 224 + 1 = 322, which wraps to 66.
QByteArray bytesOf(int n, char seed)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(static_cast<char>(seed + i * 7 + (i >> 5)));
    return b;
}

// The traditional PKWARE cipher, written out here so that the test does not
// trust the library it checks.
struct PkKeys {
    // The keys start from fixed values and are then mixed with each password byte through update
    // before any data byte is decrypted.
    quint32 k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
    // One bitwise step of a reflected CRC-32: 0u - (crc & 1) is all ones when the low bit is set
    // and zero otherwise, so the polynomial is XORed in only when a one bit is shifted out.
    static quint32 crc32byte(quint32 crc, quint8 b)
    {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        return crc;
    }
    // The order matters: k1 uses the freshly updated k0 and k2 uses the freshly updated k1; the
    // unsigned multiply wraps modulo 2^32.
    void update(quint8 c)
    {
        k0 = crc32byte(k0, c);
        k1 = (k1 + (k0 & 0xFF)) * 134775813u + 1;
        k2 = crc32byte(k2, static_cast<quint8>(k1 >> 24));
    }
    // The keystream byte comes from k2 alone, and the recovered plain byte, not the cipher byte,
    // is fed back through update, so bytes must be decrypted in order from the start of the
    // stream.
    quint8 decrypt(quint8 c)
    {
        const quint32 t = (k2 | 2) & 0xFFFF;
        const quint8 p = c ^ static_cast<quint8>((t * (t ^ 1)) >> 8);
        update(p);
        return p;
    }
};

} // namespace

class tst_archive : public QObject {
    Q_OBJECT

    TestEnv env;

    // Deletes whatever lies at the temporary path so that every test starts with no archive;
    // removing a missing file simply fails quietly.
    QString fresh(const QString &name)
    {
        const QString p = env.tempPath(name);
        QFile::remove(p);
        return p;
    }

private slots:
    // The shipped-archive tests read from the data folder, so it must be prepared before any of
    // them runs.
    void initTestCase()
    {
        QString error;
        QVERIFY2(DataFolder::prepare(&error), qPrintable(error));
    }

    void addAndRead()
    {
        ZipArchive zip(fresh(QStringLiteral("a.zip")));
        const QByteArray one = bytesOf(5000, 'a'), two = bytesOf(70, 'z');
        // Both entries are written in one call under the same password; a name with a folder part
        // is stored as given.
        QCOMPARE(ArchiveFile::add(zip.path(), {{QStringLiteral("000001.jpg"), one}, {QStringLiteral("pics/000002.jpg"), two}},
                                  QStringLiteral("pw")),
                 Status::Ok);
        // Entries are listed in the order they were added.
        QCOMPARE(zip.entries(), (QStringList{QStringLiteral("000001.jpg"), QStringLiteral("pics/000002.jpg")}));
        Status s;
        QCOMPARE(zip.read(QStringLiteral("000001.jpg"), QStringLiteral("pw"), &s), one);
        QCOMPARE(s, Status::Ok);
        QCOMPARE(zip.read(QStringLiteral("pics/000002.jpg"), QStringLiteral("pw")), two);
        // Names are exact.
        zip.read(QStringLiteral("000001.JPG"), QStringLiteral("pw"), &s);
        QCOMPARE(s, Status::NoEntry);
        // A successful add leaves no temporary file beside the archive.
        QVERIFY(noLeftovers(zip.path()));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QByteArray>("archive"); // "" = no file at all
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        // The archive column picks how failuresAreReported prepares the file, and the status is
        // kept as an int so it can be compared as a plain number.
        QTest::newRow("wrong password") << QByteArray("good") << u"e.bin"_s << u"nope"_s << int(Status::BadPassword);
        // An empty password is reported as a bad password, not as a separate failure.
        QTest::newRow("no password") << QByteArray("good") << u"e.bin"_s << u""_s << int(Status::BadPassword);
        QTest::newRow("missing entry") << QByteArray("good") << u"f.bin"_s << u"pw"_s << int(Status::NoEntry);
        QTest::newRow("missing archive") << QByteArray() << u"e.bin"_s << u"pw"_s << int(Status::NoArchive);
        QTest::newRow("not a zip file") << QByteArray("garbage") << u"e.bin"_s << u"pw"_s << int(Status::Corrupt);
        QTest::newRow("truncated") << QByteArray("truncated") << u"e.bin"_s << u"pw"_s << int(Status::Corrupt);
        // A flipped byte inside the encrypted data is expected to be reported as a bad password,
        // not as a corrupt archive.
        QTest::newRow("damaged data") << QByteArray("damaged") << u"e.bin"_s << u"pw"_s << int(Status::BadPassword);
    }
    void failuresAreReported()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, entry);
        QFETCH(QString, password);
        QFETCH(int, status);
        const QString path = fresh(QStringLiteral("f.zip"));
        // With no archive bytes the path stays absent, since fresh removed it, and every call must
        // answer NoArchive.
        if (!archive.isEmpty()) {
            // The entry is 20000 bytes, so byte 60 falls inside its data and cutting 30 bytes from
            // the end damages the archive's trailing records.
            QCOMPARE(ArchiveFile::add(path, QStringLiteral("e.bin"), bytesOf(20000, 'q'), QStringLiteral("pw")), Status::Ok);
            QByteArray bytes = readAll(path);
            // "garbage" replaces the whole file with 300 'x' bytes, "truncated" drops the last 30
            // bytes, and "damaged" XORs one byte in place.
            if (archive == "garbage")
                bytes = QByteArray(300, 'x');
            else if (archive == "truncated")
                bytes.chop(30);
            else if (archive == "damaged")
                bytes[60] = static_cast<char>(bytes[60] ^ 0x5A); // inside the entry's data
            writeAll(path, bytes);
        }
        const QString dest = env.tempPath(QStringLiteral("out.bin"));
        // The destination is filled beforehand so the test can show that a failed extraction
        // neither truncates nor replaces it.
        writeAll(dest, "earlier");
        Status s;
        // Every failure gives an empty array, and the reason comes back only through the status
        // pointer.
        QCOMPARE(ZipArchive(path).read(entry, password, &s), QByteArray());
        QCOMPARE(int(s), status);
        // A failed extraction leaves an earlier file alone.
        QCOMPARE(int(ArchiveFile::extract(path, entry, password, dest)), status);
        QCOMPARE(readAll(dest), QByteArray("earlier"));
    }

    void replaceKeepsTheOthers()
    {
        const QString path = fresh(QStringLiteral("r.zip"));
        ZipArchive zip(path);
        // The order of steps matters: a and b are written together, a is then replaced, and c is
        // added after that.
        QCOMPARE(ArchiveFile::add(path, {{QStringLiteral("a"), "first a"}, {QStringLiteral("b"), "first b"}}, QStringLiteral("pw")), Status::Ok);
        QCOMPARE(ArchiveFile::add(path, QStringLiteral("a"), "second a", QStringLiteral("pw")), Status::Ok);
        QCOMPARE(ArchiveFile::add(path, QStringLiteral("c"), "new c", QStringLiteral("pw")), Status::Ok);
        // The replaced entry moves behind the untouched one: replacement rewrites the archive with
        // the new a after b, and c comes last.
        QCOMPARE(zip.entries(), (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
        QCOMPARE(zip.read(QStringLiteral("a"), QStringLiteral("pw")), QByteArray("second a"));
        QCOMPARE(zip.read(QStringLiteral("b"), QStringLiteral("pw")), QByteArray("first b"));

        // The existing entries must open with the password: otherwise
        // nothing changes at all.
        const QByteArray before = readAll(path);
        // A wrong password for the existing entries refuses the change, and the file stays byte
        // for byte as it was.
        QCOMPARE(ArchiveFile::add(path, QStringLiteral("d"), "d", QStringLiteral("other")), Status::BadPassword);
        QCOMPARE(readAll(path), before);
        // A name that climbs out with "..", a name ending in "/" and an empty name are each
        // refused, and none of them changes the file.
        QCOMPARE(ArchiveFile::add(path, QStringLiteral("../evil"), "x", QStringLiteral("pw")), Status::BadName);
        QCOMPARE(ArchiveFile::add(path, QStringLiteral("dir/"), "x", QStringLiteral("pw")), Status::BadName);
        QCOMPARE(ArchiveFile::add(path, QString(), "x", QStringLiteral("pw")), Status::BadName);
        QCOMPARE(readAll(path), before);
        QVERIFY(noLeftovers(path));
    }

    // Other zip tools check the password against a byte of the CRC in the
    // entry's encryption header: it must be there, and the sizes with it.
    void encryptionHeaderCarriesTheCrc()
    {
        const QString path = fresh(QStringLiteral("h.zip"));
        const QByteArray data = bytesOf(3000, 'c');
        QCOMPARE(ArchiveFile::add(path, QStringLiteral("x.jpg"), data, QStringLiteral("58vor41")), Status::Ok);
        const QByteArray z = readAll(path);
        // The file must begin with the local file header signature of its first entry.
        QVERIFY(z.startsWith("PK\x03\x04"));
        // Offsets follow the zip local file header: flags at 6, CRC at 14, uncompressed size at
        // 22, name length at 26, extra field length at 28, all little-endian.
        const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(z.constData() + at); };
        const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(z.constData() + at); };
        const quint16 flags = u16(6);
        QVERIFY(flags & 1);        // encrypted
        QVERIFY(!(flags & 8));     // sizes and CRC in the header, no data descriptor
        const quint32 crc = u32(14);
        QVERIFY(crc != 0);
        // The uncompressed size field holds the real data length: 3000.
        QCOMPARE(u32(22), quint32(data.size()));
        // The entry's data, which begins with the 12-byte encryption header, starts right after
        // the 30 fixed bytes, the name and the extra field.
        const int header = 30 + u16(26) + u16(28);
        PkKeys keys;
        // Range-for over a QByteArray visits its characters only, so no terminating zero is fed
        // into the keys.
        for (char c : QByteArray("58vor41"))
            keys.update(static_cast<quint8>(c));
        quint8 last = 0;
        // All 12 header bytes must be decrypted in order to keep the keys in step; only the last
        // one is kept.
        for (int i = 0; i < 12; ++i)
            last = keys.decrypt(static_cast<quint8>(z[header + i]));
        // That last decrypted byte must equal the top byte of the stored CRC.
        QCOMPARE(last, static_cast<quint8>(crc >> 24));
    }

    void shippedDrinkPictures()
    {
        // The image archive lives in the data folder under that file name.
        QCOMPARE(ImageArchive::path(), DataFolder::file(QStringLiteral("Zestora.zsi")));
        const QStringList entries = ZipArchive(ImageArchive::path()).entries();
        // For drinks 1 to 5, the reference maps to an entry name; that entry must be listed and
        // must decode as a JPEG at least 100 pixels wide.
        for (int n = 1; n <= 5; ++n) {
            const QString entry = ImageArchive::entryName(ImageArchive::referenceForDrink(n));
            QVERIFY2(entries.contains(entry), qPrintable(entry));
            const QImage img = QImage::fromData(ImageArchive::read(entry), "JPG");
            QVERIFY(!img.isNull());
            QVERIFY(img.width() >= 100);
        }
        // Extraction lands in the data folder under the entry's name.
        const QString file = ImageArchive::extractToDataFolder(QStringLiteral("000003.jpg"));
        // The extracted file takes the entry's own name inside the data folder.
        QCOMPARE(file, DataFolder::file(QStringLiteral("000003.jpg")));
        QVERIFY(!QImage(file).isNull());
        // A name that climbs out of the folder extracts nothing and gives an empty path.
        QCOMPARE(ImageArchive::extractToDataFolder(QStringLiteral("../000003.jpg")), QString());
    }

    void imagePasswordIsASetting()
    {
        // A stored wrong password must make the read fail with BadPassword; once the settings are
        // cleared, the same read succeeds again.
        CLocalConfig().Save(QStringLiteral("Settings"), QStringLiteral("ImageArchivePassword"), QStringLiteral("wrong"));
        Status s;
        QVERIFY(ImageArchive::read(QStringLiteral("000001.jpg"), &s).isEmpty());
        QCOMPARE(s, Status::BadPassword);
        env.clearSettings();
        QVERIFY(!ImageArchive::read(QStringLiteral("000001.jpg")).isEmpty());
    }

    void archiveReferences_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("archive");
        // Only exactly six characters, all digits, count as an archive reference; five or seven
        // digits, letters, a path or an empty text do not.
        QTest::newRow("six digits") << u"000012"_s << true;
        QTest::newRow("five digits") << u"12345"_s << false;
        QTest::newRow("seven digits") << u"0000012"_s << false;
        QTest::newRow("six letters") << u"abcdef"_s << false;
        QTest::newRow("a path") << u"/x.jpg"_s << false;
        QTest::newRow("empty") << u""_s << false;
    }
    void archiveReferences()
    {
        QFETCH(QString, value);
        QTEST(ImageArchive::isArchiveReference(value), "archive");
    }

    void shippedGlassPictures()
    {
        // Every glass from 1 to kCount must decode, and each picture is taller than it is wide.
        for (int id = 1; id <= GlassPictures::kCount; ++id) {
            const QImage img = GlassPictures::image(id);
            QVERIFY2(!img.isNull(), qPrintable(GlassPictures::entryName(id)));
            QVERIFY(img.height() > img.width());
        }
        // Ids outside 1 to 24 give a null image, although entryName still pads them to two digits.
        QVERIFY(GlassPictures::image(0).isNull());
        QVERIFY(GlassPictures::image(25).isNull());
        QCOMPARE(GlassPictures::entryName(1), QStringLiteral("01.gif"));
        QCOMPARE(GlassPictures::entryName(24), QStringLiteral("24.gif"));
        QCOMPARE(GlassPictures::entryName(0), QStringLiteral("00.gif"));
        // The file printing draws from: extracted, or the spacer.
        QCOMPARE(GlassPictures::pictureFile(3), DataFolder::file(QStringLiteral("03.gif")));
        QVERIFY(!QImage(GlassPictures::pictureFile(3)).isNull());
        QCOMPARE(GlassPictures::pictureFile(0), DataFolder::file(QStringLiteral("spacer.gif")));
        QVERIFY(!QImage(DataFolder::file(QStringLiteral("spacer.gif"))).isNull());
    }

    void glassPicturesFollowTheArchive()
    {
        // A replaced archive is read afresh, not served from memory.
        const QString glw = GlassPictures::path();
        // The shipped archive's bytes are kept so they can be written back at the end and the
        // later tests see the original again.
        const QByteArray shipped = readAll(glw);
        // A 4x6 red image, stored as PNG under a .gif entry name; only a fresh read of the new
        // archive can give that size.
        QImage red(4, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        {
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            red.save(&buf, "PNG");
        }
        // Glass 5 is read once before the archive is replaced, so a copy kept in memory would show
        // up in the next checks.
        QVERIFY(!GlassPictures::image(5).isNull());
        QFile::remove(glw);
        // The new archive holds only 05.gif and uses the same password the glass code reads with.
        QCOMPARE(ArchiveFile::add(glw, QStringLiteral("05.gif"), png, GlassPictures::password()), Status::Ok);
        QCOMPARE(GlassPictures::image(5).size(), QSize(4, 6));
        // Glass 6 is absent from the new archive, so nothing of the old one may still be served.
        QVERIFY(GlassPictures::image(6).isNull());
        QFile::remove(glw);
        // With the file gone, even glass 5 is null.
        QVERIFY(GlassPictures::image(5).isNull());
        writeAll(glw, shipped);
        // After the shipped bytes are written back, glass 6 reads again.
        QVERIFY(!GlassPictures::image(6).isNull());
    }

    void pageGlass_data()
    {
        QTest::addColumn<QVariant>("glassType");
        QTest::addColumn<int>("glass");
        // A null variant, 0, a negative id and 25 all fall back to glass 24; 1 to 24 pass through,
        // and a qint64 variant is accepted as well.
        QTest::newRow("null") << QVariant() << 24;
        QTest::newRow("0") << QVariant(0) << 24;
        QTest::newRow("negative") << QVariant(-3) << 24;
        QTest::newRow("25") << QVariant(25) << 24;
        QTest::newRow("1") << QVariant(1) << 1;
        QTest::newRow("24") << QVariant(24) << 24;
        QTest::newRow("7") << QVariant(qint64(7)) << 7;
    }
    void pageGlass()
    {
        QFETCH(QVariant, glassType);
        QTEST(int(GlassPictures::pageGlass(glassType)), "glass");
    }
};

QTEST_MAIN(tst_archive)
#include "tst_archive.moc"
