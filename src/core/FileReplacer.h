#pragma once
// The one way the program writes a file. The new contents go to a temporary
// file beside the destination, which then takes the destination's name in
// one rename: a reader sees the old file or the new one, never half of one,
// and a write that fails leaves the old file as it was.
//
// Inside the data folder nothing is ever written through a symbolic link: a
// link standing at the destination's name is replaced by a plain file, and
// whatever it pointed to stays untouched; a name whose folder is a link out
// of the data folder is not written at all. A file the user picked outside
// the data folder may be a link the user made on purpose: there the link is
// followed and the file it names is replaced, as an editor would. What
// stands there (or at the end of such a link) must be a regular file or
// nothing: a named pipe, a socket or a device is never replaced, and the
// write fails with "It is not a regular file.", when the file is opened
// and again just before the rename.
//
// Every byte goes to the disk as it is written (nothing waits in a buffer
// that a later close could fail to flush), and the first write the disk
// refuses, even a short one, fails the commit, whoever closed the device.
#include "FilesBeside.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

class FileReplacer {
public:
    // Pictures extracted for the page can always be extracted again: they
    // skip the wait for the disk. Everything else is on disk before it
    // takes the destination's place.
    enum class Sync { ToDisk, Skip };

    explicit FileReplacer(const QString &path, Sync sync = Sync::ToDisk);
    // A file that was not committed is thrown away.
    ~FileReplacer();
    FileReplacer(const FileReplacer &) = delete;
    FileReplacer &operator=(const FileReplacer &) = delete;

    // Creates the temporary file. False, with errorString(), when the
    // folder cannot take it.
    bool open();
    // The temporary file, open for writing and seekable, for writers that
    // stream into a device (archives, downloads). It may be closed by them.
    QIODevice *device();
    // Appends to the temporary file; a short write fails the commit.
    qint64 write(const QByteArray &data);
    // Puts the written file in the destination's place. False when anything
    // failed on the way; the destination is then as it was.
    bool commit();
    // Throws the temporary file away; the destination stays as it was.
    void cancelWriting();
    // Why the file could not be written: the destination and the system's
    // words ("No space left on device"); empty while nothing failed.
    QString errorString() const;
    // The file commit() replaces: the destination, or outside the data
    // folder the file a link at the destination names; empty when the
    // destination's folder leads out of the data folder.
    const QString &target() const { return m_target; }

    // open(), write() and commit() in one.
    static bool write(const QString &path, const QByteArray &data, QString *error = nullptr,
                      Sync sync = Sync::ToDisk);

private:
    void fail(const QString &why);

    QString m_path;
    QString m_target;
    zp::LinkAtName m_linkAtTarget = zp::LinkAtName::Followed;
    Sync m_sync;
    class TempFile;
    std::unique_ptr<TempFile> m_temp;
    int m_fd = -1; // our own handle on the temporary file, kept if a writer closes the device
    bool m_failed = false;
    QString m_error;
};
