#pragma once
// The two picture archives of the data folder, as services that the page
// renderer, the drink editor, printing and the online updates share:
//  - the drink image archive Zestora.zsi: one JPEG per drink, named by the
//    drink identifier in six digits ("000012.jpg");
//  - the glass picture archive zestora.glw: the 24 glass pictures, one GIF
//    per glass, named by GlassID in two digits ("01.gif" .. "24.gif").
// Both are encrypted; their passwords are settings (never shown or logged).
#include "ZipArchive.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

// An archive file as a whole: changes and extractions go through the
// program's file writer, so a file appears (or takes the place of the old
// one) only when it is complete, and never through a link in the data folder.
namespace ArchiveFile {

// Adds the entries (replacing entries of the same names) with one rewrite
// of the archive, which is created when missing. On a failure the archive
// is as it was, and error (when given) says why: for a write that failed,
// the file and the system's words ("No space left on device").
zp::ZipArchive::Status add(const QString &archivePath, const QList<zp::ZipArchive::Entry> &entries,
                           const QString &password, QString *error = nullptr);
inline zp::ZipArchive::Status add(const QString &archivePath, const QString &entry, const QByteArray &data,
                                  const QString &password)
{
    return add(archivePath, QList<zp::ZipArchive::Entry>{zp::ZipArchive::Entry{entry, data}}, password);
}

// Writes the entry's contents to destFile, replacing a file of that name.
// The file appears only when the whole entry was read and checked.
zp::ZipArchive::Status extract(const QString &archivePath, const QString &entry, const QString &password,
                               const QString &destFile);

} // namespace ArchiveFile

namespace ImageArchive {

inline constexpr const char *kFileName = "Zestora.zsi";
inline constexpr const char *kPasswordKey = "ImageArchivePassword";

QString path();
QString password();

// A picture reference of exactly six characters that reads as a number
// names an archive entry ("000012" -> "000012.jpg"); anything else is the
// path of a picture file.
bool isArchiveReference(const QString &imageFilePath);
QString entryName(const QString &reference);   // reference + ".jpg"
QString referenceForDrink(qint32 drinkID);    // "000012"

QByteArray read(const QString &entry, zp::ZipArchive::Status *status = nullptr);

// Extracts the entry into the data folder under its own name, replacing an
// earlier extraction. Returns the file's path, or "" when the entry could
// not be read (or its name would leave the data folder).
QString extractToDataFolder(const QString &entry, zp::ZipArchive::Status *status = nullptr);

// Adds pictures (replacing entries of the same names) with one rewrite of
// the archive, which is created when missing; error as for ArchiveFile::add.
zp::ZipArchive::Status add(const QList<zp::ZipArchive::Entry> &entries, QString *error = nullptr);

} // namespace ImageArchive

namespace GlassPictures {

inline constexpr const char *kFileName = "zestora.glw";
inline constexpr const char *kPasswordKey = "GlassArchivePassword";
inline constexpr int kCount = 24;
// The glass shown for a drink without a (known) glass.
inline constexpr qint32 kFallbackGlass = 24;

QString path();
QString password();

// "01.gif" .. "24.gif"; two digits at least ("00.gif" for 0).
QString entryName(qint32 glassID);

// The glass a drink page shows for a GlassType value: the value when it is
// 1 to 24, else the fallback glass (Null, 0, negative, too large).
qint32 pageGlass(const QVariant &glassType);

// The glass picture, decoded; a null image when the archive or the entry
// cannot be read. Pictures are kept in memory once read, until the archive
// file changes.
QImage image(qint32 glassID);

// Extracts the glass picture into the data folder ("01.gif") and returns
// its path; the data folder's spacer.gif when it cannot be extracted.
QString pictureFile(qint32 glassID);

} // namespace GlassPictures

namespace DataFolderPictures {
// The transparent one-pixel picture shown where a picture is missing.
QString spacerPath();
} // namespace DataFolderPictures
