#include "PictureUpdate.h"

#include "Database.h"
#include "PictureArchives.h"
#include "ReadThenWrite.h"
#include "UpdateList.h"

#include <QHash>

#include <quazip/quazip.h>
#include <quazip/quazipfileinfo.h>

namespace PictureUpdate {

Result importArchive(const QString &archivePath, const std::function<bool()> &progress)
{
    Result r;
    QList<QuaZipFileInfo64> infos;
    {
        QuaZip zip(archivePath);
        if (!zip.open(QuaZip::mdUnzip)) {
            r.status = Status::Corrupt;
            return r;
        }
        infos = zip.getFileInfoList64();
        if (zip.getZipError() != UNZ_OK) {
            r.status = Status::Corrupt;
            return r;
        }
    }
    r.entries = static_cast<int>(infos.size());

    const zp::ZipArchive source(archivePath);
    const QString password = ImageArchive::password();
    QList<zp::ZipArchive::Entry> pictures;
    QList<qint32> drinks;
    QHash<qint32, qsizetype> position;
    qint64 total = 0;
    for (const QuaZipFileInfo64 &info : std::as_const(infos)) {
        if (progress && progress()) {
            r.status = Status::Canceled;
            return r;
        }
        const QString picture = UpdateList::JpgEntryName(info.name);
        const qint32 drinkID = picture.isEmpty() ? 0 : UpdateList::pictureDrinkID(picture);
        if (drinkID < 1 || info.uncompressedSize > static_cast<quint64>(kPictureLimit))
            continue;
        total += static_cast<qint64>(info.uncompressedSize);
        if (total > kTotalLimit) {
            r.status = Status::TooLarge;
            r.errorText = QStringLiteral("The pictures of the update are larger than %1 bytes together.").arg(kTotalLimit);
            return r;
        }
        zp::ZipArchive::Status s = zp::ZipArchive::Status::Ok;
        const QByteArray data = source.read(info.name, password, &s);
        if (s != zp::ZipArchive::Status::Ok)
            continue;
        // Two pictures for one drink: the later one wins, as it would in
        // the archive.
        const zp::ZipArchive::Entry entry{ImageArchive::entryName(ImageArchive::referenceForDrink(drinkID)), data};
        const auto at = position.constFind(drinkID);
        if (at != position.constEnd()) {
            pictures[*at] = entry;
        } else {
            position.insert(drinkID, pictures.size());
            pictures.append(entry);
            drinks << drinkID;
        }
    }
    if (pictures.isEmpty())
        return r;

    QString why;
    const zp::ZipArchive::Status s = ImageArchive::add(pictures, &why);
    if (s != zp::ZipArchive::Status::Ok) {
        r.status = Status::WriteFailed;
        r.errorNumber = static_cast<qint32>(s);
        r.errorText = why;
        return r;
    }
    r.added = static_cast<int>(pictures.size());

    // Only drinks that exist and do not show their picture yet are written,
    // and they are found by reading alone: an archive taken in again, or one
    // whose drinks are not there, needs no write lock. The drinks linked are
    // those found inside the change, so that a drink another program added,
    // linked or removed while the update waited for the lock counts as it is.
    const auto unlinked = [&drinks] {
        QList<qint32> found;
        for (const qint32 id : drinks)
            if (sqlScalar(QStringLiteral("SELECT 1 FROM Drinks WHERE ID = ? AND ImageFilePath IS NOT ?"),
                          {id, ImageArchive::referenceForDrink(id)})
                    .isValid())
                found << id;
        return found;
    };
    Database::readThenWrite(unlinked, [&r](const QList<qint32> &toLink) {
        for (const qint32 id : toLink)
            r.linked += sqlExec(QStringLiteral("UPDATE Drinks SET ImageFilePath = ? WHERE ID = ?"),
                                {ImageArchive::referenceForDrink(id), id});
    });
    return r;
}

} // namespace PictureUpdate
