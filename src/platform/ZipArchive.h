#pragma once
// Password-protected zip archives (the picture archives): list the entries,
// read one into memory or extract it to a file, add or replace entries.
// Entries are encrypted with the traditional PKWARE scheme that every zip
// tool understands. Changes are written to a temporary file beside the
// archive, which then takes the archive's place in one rename, so an
// interrupted change never leaves a damaged archive.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

    // Writes the entry's contents to destFile, replacing a file of that name.
    // The file appears only when the whole entry was read and checked.
    Status extractTo(const QString &entry, const QString &password, const QString &destFile) const;

    // Adds the entries, encrypted with the password (stored plain when it is
    // empty), replacing entries of the same names. The archive is created
    // when it does not exist. Existing entries are kept as they are; an
    // encrypted one must open with the same password, else nothing changes
    // and BadPassword is returned.
    Status add(const QList<Entry> &entries, const QString &password);
    Status add(const QString &entry, const QByteArray &data, const QString &password)
    {
        return add(QList<Entry>{Entry{entry, data}}, password);
    }

    static QString statusText(Status s);

private:
    QString m_path;
};

} // namespace zp
