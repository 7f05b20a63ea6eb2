#pragma once
// Password-protected zip archives (the picture archives): list the entries,
// read one into memory, write the archive with entries added or replaced.
// Entries are encrypted with the traditional PKWARE scheme that every zip
// tool understands. Files are never written here: a change is written to a
// device the caller gives (the program's file writer), which takes the
// archive's place only when it is complete.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace zp {

class ZipArchive {
public:
    enum class Status {
        Ok = 0,
        NoArchive,   // the archive file does not exist
        Corrupt,     // the file is not a zip archive, or an entry is damaged
        NoEntry,     // no entry of that name
        BadPassword, // the entry does not open with the password given
        WriteFailed, // the destination or the new archive could not be written
        BadName,     // an entry name that cannot be stored (empty, or a folder)
    };

    struct Entry {
        QString name;
        QByteArray data;
    };

    explicit ZipArchive(const QString &path) : m_path(path) {}
    const QString &path() const { return m_path; }

    // The entry names in archive order.
    QStringList entries(Status *status = nullptr) const;
    bool contains(const QString &entry) const;

    // The entry's contents. Names are compared exactly (letter case counts).
    // A wrong password, a damaged entry or a CRC mismatch gives an empty
    // result and a status other than Ok; nothing half-read is returned.
    QByteArray read(const QString &entry, const QString &password, Status *status = nullptr) const;

    // Writes into out the archive as it would be with the entries added,
    // encrypted with the password (stored plain when it is empty),
    // replacing entries of the same names; a missing archive counts as an
    // empty one. Existing entries are kept as they are; an encrypted one
    // must open with the same password, else BadPassword is returned. out
    // must be open for writing and seekable; it may be closed on return. The
    // archive itself is only read: putting the new one in its place (or
    // throwing it away on a failure) is the caller's.
    Status writeWithAdded(QIODevice *out, const QList<Entry> &entries, const QString &password) const;

    static QString statusText(Status s);

private:
    QString m_path;
};

} // namespace zp
