/*
 * Reads entries from a zip archive file and writes a new archive with entries added or replaced,
 * using QuaZip. Every call opens the archive at m_path afresh and closes it before returning, so
 * nothing is kept between calls. readCurrent is the single path by which entry data is decoded,
 * and writeEntry the single path by which it is stored. writeWithAdded copies each kept entry
 * through both, then appends the new ones.
 */
#include "ZipArchive.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <quazip/quacrc32.h>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace zp {

namespace {

// Nothing the program keeps in an archive comes near this; a larger entry is
// taken for a damaged or hostile archive rather than read into memory.
constexpr quint64 kMaxEntrySize = 256ull * 1024 * 1024;

// Accepts only relative, slash-separated names with no empty, "." or ".." part: "a/b.txt" passes,
// while "a//b", "/a", "a/", "a\b" and "a/../b" fail.
bool validName(const QString &name)
{
    if (name.isEmpty() || name.endsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return false;
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    return true;
}

// Reads the archive's current entry whole and checks it against its CRC.
QByteArray readCurrent(QuaZip &zip, const QString &password, ZipArchive::Status *status,
                       QuaZipFileInfo64 *infoOut = nullptr)
{
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info)) {
        *status = ZipArchive::Status::Corrupt;
        return {};
    }
    if (infoOut)
        *infoOut = info;
    if (info.uncompressedSize > kMaxEntrySize) {
        *status = ZipArchive::Status::Corrupt;
        return {};
    }
    // Bit 0 of the entry's general-purpose flags marks it encrypted; an encrypted entry with no
    // password fails as BadPassword without being opened.
    const bool encrypted = (info.flags & 1) != 0;
    const QByteArray pw = password.toUtf8();
    if (encrypted && pw.isEmpty()) {
        *status = ZipArchive::Status::BadPassword;
        return {};
    }
    // A wrong password is not refused when the entry is opened: the data
    // then fails to inflate or to match its CRC, which we report as such.
    const ZipArchive::Status failure = encrypted ? ZipArchive::Status::BadPassword
                                                 : ZipArchive::Status::Corrupt;
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly, encrypted ? pw.constData() : nullptr)) {
        *status = failure;
        return {};
    }
    // The size is the archive's claim: room for a large entry is made as
    // its data arrives, not on the word of a few header bytes.
    constexpr quint64 kReserveAtMost = 1024 * 1024;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(qMin(info.uncompressedSize, kReserveAtMost)));
    char buf[16384];
    for (;;) {
        const qint64 n = f.read(buf, sizeof buf);
        if (n < 0) {
            f.close();
            *status = failure;
            return {};
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<qsizetype>(n));
        // The data may never outgrow the claimed size, which keeps memory within the claim, and so
        // within kMaxEntrySize, even when the header lies.
        if (static_cast<quint64>(data.size()) > info.uncompressedSize) {
            f.close();
            *status = failure;
            return {};
        }
    }
    const int readError = f.getZipError();
    f.close();
    // The read's error is taken before close, whose own error counts too, and the byte count must
    // match the claim exactly: a claim of 1000 bytes with 900 delivered fails.
    if (readError != UNZ_OK || f.getZipError() != UNZ_OK
        || static_cast<quint64>(data.size()) != info.uncompressedSize) {
        *status = failure;
        return {};
    }
    *status = ZipArchive::Status::Ok;
    return data;
}

bool writeEntry(QuaZip &zip, const QString &name, const QByteArray &data, const QString &password,
                const QDateTime &when, int method)
{
    QuaZipNewInfo info(name);
    info.dateTime = when;
    info.uncompressedSize = static_cast<ulong>(data.size());
    const QByteArray pw = password.toUtf8();
    // Traditional encryption writes a check byte taken from the CRC into the
    // entry's header, so the CRC has to be known before the data is written.
    QuaCrc32 crc;
    const quint32 crcValue = crc.calculate(data);
    QuaZipFile f(&zip);
    // Method 0 stores the data as it is, at level 0; any other method deflates at zlib's default
    // level, and an empty password leaves the entry unencrypted.
    const int level = method == 0 ? 0 : Z_DEFAULT_COMPRESSION;
    if (!f.open(QIODevice::WriteOnly, info, pw.isEmpty() ? nullptr : pw.constData(), crcValue,
                method, level))
        return false;
    if (f.write(data) != data.size()) {
        f.close();
        return false;
    }
    f.close();
    // Success needs every byte written and no error reported by the close.
    return f.getZipError() == ZIP_OK;
}

} // namespace

// Names come back only on Ok: a path that is not a regular file gives NoArchive, and a failed open
// or listing gives Corrupt. Either failure returns an empty list, so only the status tells an
// empty archive from a failure.
QStringList ZipArchive::entries(Status *status) const
{
    Status s = Status::Ok;
    QStringList names;
    if (!QFileInfo(m_path).isFile()) {
        s = Status::NoArchive;
    } else {
        QuaZip zip(m_path);
        if (!zip.open(QuaZip::mdUnzip)) {
            s = Status::Corrupt;
        } else {
            names = zip.getFileNameList();
            if (zip.getZipError() != UNZ_OK)
                s = Status::Corrupt;
            zip.close();
        }
    }
    if (status)
        *status = s;
    return s == Status::Ok ? names : QStringList();
}

// Lists the whole archive on each call; any failure to read it answers false.
bool ZipArchive::contains(const QString &entry) const
{
    return entries().contains(entry);
}

QByteArray ZipArchive::read(const QString &entry, const QString &password, Status *status) const
{
    Status s = Status::Ok;
    QByteArray data;
    if (!QFileInfo(m_path).isFile()) {
        s = Status::NoArchive;
    } else {
        QuaZip zip(m_path);
        if (!zip.open(QuaZip::mdUnzip)) {
            s = Status::Corrupt;
        } else {
            // A failed lookup with no zip error means the name is absent (matched
            // case-sensitively), giving NoEntry; with an error the archive could not be read,
            // giving Corrupt.
            if (!zip.setCurrentFile(entry, QuaZip::csSensitive))
                s = zip.getZipError() == UNZ_OK ? Status::NoEntry : Status::Corrupt;
            else
                data = readCurrent(zip, password, &s);
            zip.close();
        }
    }
    if (status)
        *status = s;
    return s == Status::Ok ? data : QByteArray();
}

ZipArchive::Status ZipArchive::writeWithAdded(QIODevice *out, const QList<Entry> &newEntries,
                                              const QString &password) const
{
    // The last of several entries with one name wins, as a later add would.
    QList<Entry> adds;
    QHash<QString, qsizetype> position;
    // Example: adds a(1), b, a(2) become a(2), b, with a in its first place; any invalid name
    // returns BadName before out is touched.
    for (const Entry &e : newEntries) {
        if (!validName(e.name))
            return Status::BadName;
        const auto it = position.constFind(e.name);
        if (it != position.constEnd()) {
            adds[*it] = e;
        } else {
            position.insert(e.name, adds.size());
            adds << e;
        }
    }

    // A missing archive file is taken as empty, so the result holds only the new entries.
    const bool exists = QFileInfo::exists(m_path);
    Status result = Status::Ok;
    {
        QuaZip source(m_path);
        if (exists && !source.open(QuaZip::mdUnzip))
            return Status::Corrupt;

        QuaZip target(out);
        target.setUtf8Enabled(true);
        // Without data descriptors the encryption check byte comes from the
        // CRC, which is what other zip tools check the password against.
        target.setDataDescriptorWritingEnabled(false);
        if (!target.open(QuaZip::mdCreate)) {
            if (exists)
                source.close();
            return Status::WriteFailed;
        }

        if (exists) {
            for (bool more = source.goToFirstFile(); more && result == Status::Ok;
                 more = source.goToNextFile()) {
                const QString name = source.getCurrentFileName();
                // An entry about to be replaced is not copied, so it is written only in its new
                // form.
                if (position.contains(name))
                    continue;
                QuaZipFileInfo64 info;
                Status s = Status::Ok;
                // Each kept entry is decoded in full and stored again; an encrypted one needs the
                // given password, and a wrong one stops the copy with BadPassword.
                const QByteArray data = readCurrent(source, password, &s, &info);
                if (s != Status::Ok) {
                    result = s;
                    break;
                }
                const bool encrypted = (info.flags & 1) != 0;
                // A stored entry stays stored, any other method is rewritten deflated, and the
                // entry keeps its date and its encryption.
                if (!writeEntry(target, name, data, encrypted ? password : QString(), info.dateTime,
                                info.method == 0 ? 0 : Z_DEFLATED))
                    result = Status::WriteFailed;
            }
            // An error left by stepping through the entries counts as Corrupt, unless an earlier
            // failure is already reported.
            if (result == Status::Ok && source.getZipError() != UNZ_OK)
                result = Status::Corrupt;
            source.close();
        }

        // New entries share the current time and are deflated, encrypted whenever a password is
        // given.
        const QDateTime now = QDateTime::currentDateTime();
        for (const Entry &e : adds) {
            if (result != Status::Ok)
                break;
            if (!writeEntry(target, e.name, e.data, password, now, Z_DEFLATED))
                result = Status::WriteFailed;
        }
        // Once opened, the target is closed on every path; after a failure out may already hold
        // part of an archive, so only the returned status tells whether it is whole.
        target.close();
        if (result == Status::Ok && target.getZipError() != ZIP_OK)
            result = Status::WriteFailed;
    }

    return result;
}

QString ZipArchive::statusText(Status s)
{
    switch (s) {
    case Status::Ok: return QStringLiteral("No error.");
    case Status::NoArchive: return QStringLiteral("The archive does not exist.");
    case Status::Corrupt: return QStringLiteral("The archive is damaged or is not a zip archive.");
    case Status::NoEntry: return QStringLiteral("The archive has no such entry.");
    case Status::BadPassword: return QStringLiteral("The entry could not be opened with the archive's password.");
    case Status::WriteFailed: return QStringLiteral("The file could not be written.");
    case Status::BadName: return QStringLiteral("The entry name cannot be stored in an archive.");
    }
    // A value outside the enumeration gives an empty text.
    return QString();
}

} // namespace zp
