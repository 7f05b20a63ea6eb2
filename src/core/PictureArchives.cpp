/*
 * Wraps the data folder's two encrypted zip archives, the drink images and the glass pictures,
 * over the zip reader and the program's file writer. ArchiveFile does the whole-file work: add
 * writes a complete new archive through a FileReplacer and commits it only when every step
 * succeeded, and extract reads one entry and writes it out. ImageArchive and GlassPictures each
 * supply a path in the data folder and a password from local settings, then call ArchiveFile or
 * read entries directly. GlassPictures also keeps one static cache of decoded pictures, emptied
 * whenever the archive's path, modification time or size changes.
 */
#include "PictureArchives.h"

#include "CLocalConfig.h"
#include "DataFolder.h"
#include "FileReplacer.h"
#include "Numbers.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

namespace {

// Reads key from the local configuration's section, with def passed as the value for a missing
// key.
QString setting(const char *key, const char *def)
{
    return CLocalConfig().Load(QString::fromLatin1(CLocalConfig::kSection), QString::fromLatin1(key),
                               QString::fromLatin1(def));
}

// A plain file name: no folders, nothing hidden, nothing that climbs out.
bool plainFileName(const QString &name)
{
    // A leading dot also rules out "." and ".."; both slash kinds and NUL are refused on every
    // platform, so the name joins the data folder as a single component.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

} // namespace

namespace ArchiveFile {

zp::ZipArchive::Status add(const QString &archivePath, const QList<zp::ZipArchive::Entry> &entries,
                           const QString &password, QString *error)
{
    using Status = zp::ZipArchive::Status;
    // Records the system's reason in error when there is one, else the status's standard text, and
    // passes the status through so each failure is a single return.
    const auto failed = [error](Status s, const QString &why) {
        if (error)
            *error = why.isEmpty() ? zp::ZipArchive::statusText(s) : why;
        return s;
    };
    FileReplacer out(archivePath);
    // Until commit() the file at archivePath stays as it was, so every early return below leaves
    // the old archive in place.
    if (!out.open())
        return failed(Status::WriteFailed, out.errorString());
    // The zip writer closes the device itself: whether every byte reached
    // the disk is the file writer's to tell, not the zip writer's.
    const Status s = zp::ZipArchive(archivePath).writeWithAdded(out.device(), entries, password);
    if (s != Status::Ok) // the new archive is thrown away
        return failed(s, s == Status::WriteFailed ? out.errorString() : QString());
    // commit is the step where the complete new file takes the old one's place; a failure here
    // still leaves the old archive.
    if (!out.commit())
        return failed(Status::WriteFailed, out.errorString());
    return Status::Ok;
}

zp::ZipArchive::Status extract(const QString &archivePath, const QString &entry, const QString &password,
                               const QString &destFile)
{
    zp::ZipArchive::Status s = zp::ZipArchive::Status::Ok;
    // When the read fails nothing is written, so a wrong password or a missing entry leaves any
    // earlier destFile untouched.
    const QByteArray data = zp::ZipArchive(archivePath).read(entry, password, &s);
    if (s != zp::ZipArchive::Status::Ok)
        return s;
    // Not waited onto the disk: an extracted entry can always be extracted
    // again, and the page extracts one on every drink.
    return FileReplacer::write(destFile, data, nullptr, FileReplacer::Sync::Skip)
               ? zp::ZipArchive::Status::Ok
               : zp::ZipArchive::Status::WriteFailed;
}

} // namespace ArchiveFile

namespace DataFolderPictures {
QString spacerPath() { return DataFolder::file(QStringLiteral("spacer.gif")); }
} // namespace DataFolderPictures

namespace ImageArchive {

QString path() { return DataFolder::file(QString::fromLatin1(kFileName)); }
// Read from local settings on every call, with a built-in default when the setting is missing.
QString password() { return setting(kPasswordKey, "58vor41"); }

bool isArchiveReference(const QString &imageFilePath)
{
    // The text must be exactly six characters and read whole as a number by parseWhole; that
    // reader also takes forms such as "-123.4", so the test is length plus numeric reading, not
    // digits only.
    return imageFilePath.size() == 6 && Numbers::parseWhole(imageFilePath, nullptr);
}

QString entryName(const QString &reference) { return reference + QStringLiteral(".jpg"); }

QString referenceForDrink(qint32 drinkID)
{
    // Zero-padded to six places: drink 12 gives "000012". An identifier of seven or more digits is
    // not cut, and its longer reference fails isArchiveReference.
    return QStringLiteral("%1").arg(drinkID, 6, 10, QLatin1Char('0'));
}

QByteArray read(const QString &entry, zp::ZipArchive::Status *status)
{
    return zp::ZipArchive(path()).read(entry, password(), status);
}

QString extractToDataFolder(const QString &entry, zp::ZipArchive::Status *status)
{
    // The entry name becomes a file name in the data folder, so a name with folders or a leading
    // dot is refused with BadName before the archive is opened.
    if (!plainFileName(entry)) {
        if (status)
            *status = zp::ZipArchive::Status::BadName;
        return QString();
    }
    const QString dest = DataFolder::file(entry);
    const zp::ZipArchive::Status s = ArchiveFile::extract(path(), entry, password(), dest);
    if (status)
        *status = s;
    return s == zp::ZipArchive::Status::Ok ? dest : QString();
}

zp::ZipArchive::Status add(const QList<zp::ZipArchive::Entry> &entries, QString *error)
{
    return ArchiveFile::add(path(), entries, password(), error);
}

} // namespace ImageArchive

namespace GlassPictures {

QString path() { return DataFolder::file(QString::fromLatin1(kFileName)); }
QString password() { return setting(kPasswordKey, "64ruk19"); }

QString entryName(qint32 glassID)
{
    // The minus goes before the zero padding: -3 gives "-03.gif". Widening to 64 bits keeps
    // negating the smallest qint32 from overflowing.
    if (glassID < 0)
        return QStringLiteral("-%1.gif").arg(-static_cast<qint64>(glassID), 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1.gif").arg(glassID, 2, 10, QLatin1Char('0'));
}

qint32 pageGlass(const QVariant &glassType)
{
    if (glassType.isNull() || !glassType.isValid())
        return kFallbackGlass;
    bool ok = false;
    // Read as a 64-bit integer first, so a huge value cannot wrap into 1..kCount before the range
    // check; Null, non-numeric, 0, negatives and 25 up all give kFallbackGlass.
    const qlonglong g = glassType.toLongLong(&ok);
    if (!ok || g <= 0 || g > kCount)
        return kFallbackGlass;
    return static_cast<qint32>(g);
}

namespace {
// The archive the pictures came from, identified by path, modification time and size, and the
// pictures decoded from it by glass identifier.
struct Cache {
    QString archive;
    QDateTime modified;
    qint64 size = -1;
    QHash<qint32, QImage> images;
};
Cache &cache()
{
    static Cache c;
    return c;
}
} // namespace

QImage image(qint32 glassID)
{
    const QString archive = path();
    const QFileInfo fi(archive);
    Cache &c = cache();
    // A different data folder, or a replaced archive, starts afresh.
    if (c.archive != archive || c.modified != fi.lastModified() || c.size != fi.size()) {
        c.images.clear();
        c.archive = archive;
        c.modified = fi.lastModified();
        c.size = fi.size();
    }
    // A failed read is stored too, as a null image, so a missing archive or entry is not read
    // again until the archive's identity changes.
    const auto it = c.images.constFind(glassID);
    if (it != c.images.constEnd())
        return *it;
    QImage img;
    // Without an archive file no read is tried, and the null image goes into the cache.
    if (fi.isFile()) {
        zp::ZipArchive::Status s = zp::ZipArchive::Status::Ok;
        const QByteArray data = zp::ZipArchive(archive).read(entryName(glassID), password(), &s);
        if (s == zp::ZipArchive::Status::Ok)
            img = QImage::fromData(data);
    }
    c.images.insert(glassID, img);
    return img;
}

QString pictureFile(qint32 glassID)
{
    const QString entry = entryName(glassID);
    const QString dest = DataFolder::file(entry);
    // Extracts again on every call, replacing the earlier file; any failure, a refused name
    // included, shows the spacer picture instead.
    if (plainFileName(entry)
        && ArchiveFile::extract(path(), entry, password(), dest) == zp::ZipArchive::Status::Ok)
        return dest;
    return DataFolderPictures::spacerPath();
}

} // namespace GlassPictures
