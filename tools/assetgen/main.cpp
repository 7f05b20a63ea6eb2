// Makes the pictures that ship in data/: the 24 glass pictures (in the glass
// picture archive zestora.glw), the starter drinks' pictures (in the drink
// image archive Zestora.zsi), the page's mark pictures and spacer.gif.
// Run once by hand; its output is kept in the repository:
//   zestora_assetgen <repo>/data [preview-folder]
#include "Drawings.h"
#include "GifWriter.h"
#include "ZipArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>

namespace {

// Reports and returns false on an open failure or short write; main folds the results into ok,
// except for preview copies.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Encodes at quality 80 into memory so the bytes can become an archive entry.
QByteArray jpeg(const QImage &img)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG", 80);
    return out;
}

bool buildArchive(const QString &path, const QList<zp::ZipArchive::Entry> &entries, const QString &password)
{
    // The archives are small: built in memory, then written out.
    QFile::remove(path);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    zp::ZipArchive::Status s = zp::ZipArchive(path).writeWithAdded(&out, entries, password);
    // A failed write after a good build becomes WriteFailed, so both kinds of failure share one
    // message from statusText.
    if (s == zp::ZipArchive::Status::Ok && !writeFile(path, bytes))
        s = zp::ZipArchive::Status::WriteFailed;
    if (s != zp::ZipArchive::Status::Ok) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(zp::ZipArchive::statusText(s)));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is built so the tool paints without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit codes: 2 for bad usage, 1 if any required file failed, 0 otherwise.
    if (argc < 2) {
        std::fprintf(stderr, "usage: zestora_assetgen <data-folder> [preview-folder]\n");
        return 2;
    }
    const QDir data(QString::fromLocal8Bit(argv[1]));
    const QString preview = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!preview.isEmpty())
        QDir().mkpath(preview);
    // Templates must exist before the mark pictures are written into it.
    QDir().mkpath(data.filePath(QStringLiteral("Templates")));

    bool ok = true;
    // A 1x1 fully transparent image: encodeGif gives it one black entry plus the transparent one.
    QImage spacer(1, 1, QImage::Format_ARGB32);
    spacer.fill(Qt::transparent);
    ok &= writeFile(data.filePath(QStringLiteral("spacer.gif")), encodeGif(spacer));
    ok &= writeFile(data.filePath(QStringLiteral("Templates/mrk.gif")), encodeGif(drawMarkPicture(true, 16)));
    ok &= writeFile(data.filePath(QStringLiteral("Templates/unmrk.gif")), encodeGif(drawMarkPicture(false, 16)));

    QList<zp::ZipArchive::Entry> glasses;
    for (int id = 1; id <= 24; ++id) {
        const QImage img = drawGlassPicture(id, 80, 120);
        // Two-digit zero-padded names: id 7 becomes 07.gif.
        const QString name = QStringLiteral("%1.gif").arg(id, 2, 10, QLatin1Char('0'));
        glasses << zp::ZipArchive::Entry{name, encodeGif(img)};
        if (!preview.isEmpty())
            writeFile(QDir(preview).filePath(name), glasses.last().data);
    }
    ok &= buildArchive(data.filePath(QStringLiteral("zestora.glw")), glasses, QStringLiteral("64ruk19"));

    QList<zp::ZipArchive::Entry> drinks;
    for (int n = 1; n <= 5; ++n) {
        // Six-digit zero-padded names: n 3 becomes 000003.jpg.
        const QString name = QStringLiteral("%1.jpg").arg(n, 6, 10, QLatin1Char('0'));
        drinks << zp::ZipArchive::Entry{name, jpeg(drawDrinkPicture(n, 160, 200))};
        if (!preview.isEmpty())
            writeFile(QDir(preview).filePath(name), drinks.last().data);
    }
    ok &= buildArchive(data.filePath(QStringLiteral("Zestora.zsi")), drinks, QStringLiteral("58vor41"));

    if (!preview.isEmpty()) {
        // One sheet to look over everything at a glance (decoded from the
        // written files, so it shows what a reader gets).
        QImage sheet(12 * 84 + 4, 2 * 124 + 4 + 204 + 24, QImage::Format_RGB32);
        // Width is 12 columns of 84 (80-pixel glass plus gap) plus a 4-pixel margin, 1012; height
        // adds two 124-pixel glass rows, a 204-pixel drink row and a 24-pixel strip for the marks.
        sheet.fill(QColor(0x70, 0x70, 0x70));
        QPainter p(&sheet);
        // Glass i sits in column i % 12, row i / 12: i 13 lands at (88, 128).
        for (int i = 0; i < 24; ++i)
            p.drawImage(4 + (i % 12) * 84, 4 + (i / 12) * 124, QImage::fromData(glasses[i].data));
        // Drinks sit 164 apart (160 wide plus gap) just below the glass rows.
        for (int i = 0; i < 5; ++i)
            p.drawImage(4 + i * 164, 2 * 124 + 4, QImage::fromData(drinks[i].data));
        QFile mrk(data.filePath(QStringLiteral("Templates/mrk.gif")));
        QFile unmrk(data.filePath(QStringLiteral("Templates/unmrk.gif")));
        mrk.open(QIODevice::ReadOnly);
        unmrk.open(QIODevice::ReadOnly);
        // Marks are read back from the files written above and placed 20 pixels apart in the
        // bottom strip.
        p.drawImage(4, sheet.height() - 20, QImage::fromData(mrk.readAll()));
        p.drawImage(24, sheet.height() - 20, QImage::fromData(unmrk.readAll()));
        p.end();
        sheet.save(QDir(preview).filePath(QStringLiteral("sheet.png")));
    }
    return ok ? 0 : 1;
}
