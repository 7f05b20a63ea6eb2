#pragma once
// Takes the pictures of a downloaded picture archive into the drink image
// archive Zestora.zsi and links them to their drinks.
//
// The pictures are the archive's entries in a folder whose names end in
// ".jpg" and whose base names are a drink identifier in digits
// (pics/000012.jpg, pics/12.jpg, pics/1234567.jpg). Each is stored in
// Zestora.zsi under the identifier written with at least six digits
// (000012.jpg, the name the drink page looks for; 1234567.jpg), encrypted
// with the image archive password, and the drink's ImageFilePath becomes
// that reference (000012) - all the pictures in one rewrite of the archive,
// and the drinks in one transaction after it, begun only when a drink is
// not linked yet. A picture whose drink does not exist is still stored.
// Other entries, and entries that cannot be read, are passed over. Nothing
// is written outside Zestora.zsi and the database.
#include <QString>
#include <functional>

namespace PictureUpdate {

enum class Status {
    Ok,
    Corrupt,     // the archive cannot be opened or listed
    TooLarge,    // its pictures together exceed the limit
    WriteFailed, // Zestora.zsi could not be written; nothing was changed
    Canceled,    // stopped by the user; nothing was changed
};

struct Result {
    Status status = Status::Ok;
    int added = 0;     // pictures stored in Zestora.zsi
    int entries = 0;   // entries in the downloaded archive
    int linked = 0;    // drinks whose ImageFilePath was set (a drink that had it already is not counted)
    qint32 errorNumber = 0;
    QString errorText; // for WriteFailed and TooLarge
};

// A picture may not be larger than this, nor all of them together larger
// than kTotalLimit (a damaged or hostile archive is not unpacked).
inline constexpr qint64 kPictureLimit = 16LL * 1024 * 1024;
inline constexpr qint64 kTotalLimit = 512LL * 1024 * 1024;

// Throws DbError when linking the drinks fails (the pictures then stay in
// Zestora.zsi, unlinked). progress is called after each entry and may
// answer true to cancel.
Result importArchive(const QString &archivePath, const std::function<bool()> &progress = {});

} // namespace PictureUpdate
