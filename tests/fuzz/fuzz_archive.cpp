// Zip archives from outside: a picture archive an update downloads, or a
// damaged or planted Zestora.zsi / zestora.glw in the data folder. Read
// through the zip layer (list, read every entry, rewrite with an entry
// added), as the data folder's drink image and glass picture archives, and
// taken in by the picture update into the recipe database (undone after
// each input).
#include "FuzzWorld.h"

#include "Database.h"
#include "PictureArchives.h"
#include "PictureUpdate.h"
#include "ZipArchive.h"

#include <QBuffer>
#include <QFile>

namespace {
constexpr int kMaxEntriesRead = 32;

QByteArray shippedImageArchive()
{
    QFile f(QStringLiteral(ZESTORA_TEST_SHARE_DIR "/Zestora.zsi"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no shipped image archive");
    return f.readAll();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &world = FuzzWorld::get();
    static const QByteArray shipped = shippedImageArchive();
    const QByteArray input = FuzzWorld::bytes(data, size);
    const QString file = world.scratchFile(QStringLiteral("input.zip"));
    FuzzWorld::place(file, input);

    // The zip layer.
    const zp::ZipArchive zip(file);
    zp::ZipArchive::Status status = zp::ZipArchive::Status::Ok;
    const QStringList entries = zip.entries(&status);
    FUZZ_CHECK(status == zp::ZipArchive::Status::Ok || entries.isEmpty());
    for (const QString &entry : entries.mid(0, kMaxEntriesRead)) {
        for (const QString &password : {ImageArchive::password(), QString()}) {
            const QByteArray contents = zip.read(entry, password, &status);
            FUZZ_CHECK(status == zp::ZipArchive::Status::Ok || contents.isEmpty());
        }
    }
    {
        QByteArray rewritten;
        QBuffer out(&rewritten);
        out.open(QIODevice::WriteOnly);
        zip.writeWithAdded(&out, {{QStringLiteral("000001.jpg"), "added"}}, ImageArchive::password());
    }

    // The input as the data folder's own archives.
    FuzzWorld::place(ImageArchive::path(), input);
    FuzzWorld::place(GlassPictures::path(), input);
    ImageArchive::read(QStringLiteral("000001.jpg"));
    ImageArchive::extractToDataFolder(QStringLiteral("000002.jpg"));
    GlassPictures::image(1);
    GlassPictures::pictureFile(2);

    // The input as a downloaded picture update, taken into the shipped
    // image archive and the database.
    FuzzWorld::place(ImageArchive::path(), shipped);
    {
        Transaction scratch; // rolled back: every input meets the same database
        try {
            PictureUpdate::importArchive(file);
        } catch (const std::exception &) {
            // A failed database write is reported by the caller; not a finding.
        }
    }
    FuzzWorld::endInput();
    return 0;
}
