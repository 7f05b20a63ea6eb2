#include "PictureUpdate.h"

#include "Database.h"
#include "PictureArchives.h"
#include "UpdateList.h"

#include <QHash>
#include <algorithm>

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
    // and whether there is one is found by reading alone: an archive taken
    // in again, or one whose drinks are not there, needs no write lock. The
    // same test stands in the change, as another program may have linked
    // or removed a drink since.
    const auto unlinked = [](qint32 id) {
        return sqlScalar(QStringLiteral("SELECT 1 FROM Drinks WHERE ID = ? AND ImageFilePath IS NOT ?"),
                         {id, ImageArchive::referenceForDrink(id)})
            .isValid();
    };
    if (std::none_of(drinks.cbegin(), drinks.cend(), unlinked))
        return r;
    Transaction t;
    for (const qint32 id : std::as_const(drinks)) {
        const QString reference = ImageArchive::referenceForDrink(id);
        r.linked += sqlExec(QStringLiteral("UPDATE Drinks SET ImageFilePath = ? WHERE ID = ? AND ImageFilePath IS NOT ?"),
                            {reference, id, reference});
    }
    t.commit();
    return r;
}

} // namespace PictureUpdate
