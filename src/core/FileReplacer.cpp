#include "FileReplacer.h"

#include "DataFolder.h"
#include "FilesBeside.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int code) { return qt_error_string(code); }

// Where the contents finally land, and what becomes of a link standing
// there. In the data folder that is the name itself, whatever stands there,
// and a link there is replaced; elsewhere a link the user chose leads to
// the file it names (a dangling one to the file it would name). A name in
// the data folder whose folder is a link out of it lands nowhere (empty).
QString resolveTarget(const QString &path, zp::LinkAtName *link)
{
    const QString abs = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const bool inData = DataFolder::contains(abs);
    *link = inData ? zp::LinkAtName::Replaced : zp::LinkAtName::Followed;
    if (inData)
        return abs;
    if (abs.startsWith(QDir::cleanPath(DataFolder::path()) + QLatin1Char('/')))
        return QString();
    return zp::fileNamedBy(abs);
}

} // namespace

// The temporary file, written straight through to the disk: a buffered
// write that failed only when a writer closed the device would go unseen.
// The first failure is kept in the system's words and fails the commit,
// whatever the writer did about it.
class FileReplacer::TempFile : public QTemporaryFile {
public:
    using QTemporaryFile::QTemporaryFile;

    bool openUnbuffered() { return QTemporaryFile::open(QIODevice::ReadWrite | QIODevice::Unbuffered); }
    bool failed() const { return m_failed; }
    const QString &failure() const { return m_failure; }

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (m_failed) {
            setErrorString(m_failure);
            return -1;
        }
        qint64 done = 0;
        while (done < len) {
            const ssize_t n = ::write(handle(), data + done, static_cast<size_t>(len - done));
            if (n > 0) {
                done += n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            // A write that takes nothing and names no reason is a full disk
            // in all but name.
            m_failure = systemError(n < 0 ? errno : ENOSPC);
            m_failed = true;
            setErrorString(m_failure);
            break;
        }
        return done > 0 ? done : (m_failed ? -1 : 0);
    }

private:
    bool m_failed = false;
    QString m_failure;
};

FileReplacer::FileReplacer(const QString &path, Sync sync) : m_path(path), m_sync(sync)
{
    m_target = resolveTarget(path, &m_linkAtTarget);
}

FileReplacer::~FileReplacer() { cancelWriting(); }

void FileReplacer::fail(const QString &why)
{
    if (!m_failed)
        m_error = why;
    m_failed = true;
}

bool FileReplacer::open()
{
    cancelWriting();
    m_failed = false;
    m_error.clear();
    if (m_target.isEmpty()) {
        fail(QStringLiteral("%1 is in a folder that leads out of the data folder.").arg(m_path));
        return false;
    }
    const QFileInfo target(m_target);
    if (target.fileName().isEmpty()) {
        fail(QStringLiteral("%1 is not a file name.").arg(m_target));
        return false;
    }
    struct stat st {};
    const QByteArray native = QFile::encodeName(m_target);
    const bool exists = ::lstat(native.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        fail(QStringLiteral("%1 is a folder.").arg(m_target));
        return false;
    }
    // A pipe, a socket or a device is never replaced by a file: whoever
    // waits at it would be left waiting, and the name would change kind.
    if (const QString why = zp::notAFileReason(m_target, m_linkAtTarget); !why.isEmpty()) {
        fail(QStringLiteral("%1: %2").arg(m_target, why));
        return false;
    }
    // A plain file that may not be written is not replaced behind its
    // owner's back; a link is never asked, its target is not ours to judge.
    if (exists && S_ISREG(st.st_mode) && ::access(native.constData(), W_OK) != 0) {
        fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
        return false;
    }
    // The temporary name is new (created exclusively, so a link planted
    // there is refused rather than followed) and hidden beside the target.
    m_temp = std::make_unique<TempFile>(zp::hiddenTempTemplate(m_target));
    if (!m_temp->openUnbuffered()) {
        fail(QStringLiteral("%1: %2").arg(m_target, m_temp->errorString()));
        m_temp.reset();
        return false;
    }
    m_fd = ::dup(m_temp->handle());
    if (m_fd < 0) {
        fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
        cancelWriting();
        return false;
    }
    // A replaced file keeps its permissions; a new one (or one that stood
    // behind a link) gets the owner's read and write and everyone's read.
    const mode_t mode = exists && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
    if (::fchmod(m_fd, mode) != 0) {
        fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
        cancelWriting();
        return false;
    }
    return true;
}

QIODevice *FileReplacer::device() { return m_temp.get(); }

qint64 FileReplacer::write(const QByteArray &data)
{
    if (!m_temp || !m_temp->isOpen()) {
        fail(QStringLiteral("%1 was not opened for writing.").arg(m_target));
        return -1;
    }
    const qint64 n = m_temp->write(data);
    if (n != data.size())
        fail(QStringLiteral("%1: %2").arg(m_target, m_temp->failed() ? m_temp->failure() : m_temp->errorString()));
    return n;
}

QString FileReplacer::errorString() const
{
    if (m_error.isEmpty() && m_temp && m_temp->failed())
        return QStringLiteral("%1: %2").arg(m_target, m_temp->failure());
    return m_error;
}

bool FileReplacer::commit()
{
    if (!m_temp) {
        fail(QStringLiteral("%1 was not opened for writing.").arg(m_target));
        return false;
    }
    // A write the disk refused fails the file, also when its writer went on
    // and closed the device as if all were well.
    if (m_temp->failed())
        fail(QStringLiteral("%1: %2").arg(m_target, m_temp->failure()));
    if (m_temp->isOpen() && !m_temp->flush())
        fail(QStringLiteral("%1: %2").arg(m_target, m_temp->errorString()));
    if (!m_failed && m_sync == Sync::ToDisk && ::fsync(m_fd) != 0)
        fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
    if (m_failed) {
        cancelWriting();
        return false;
    }
    // The name may have become a pipe or the like while the file was
    // written; it is asked again as late as can be.
    if (const QString why = zp::notAFileReason(m_target, m_linkAtTarget); !why.isEmpty()) {
        fail(QStringLiteral("%1: %2").arg(m_target, why));
        cancelWriting();
        return false;
    }
    m_temp->close();
    // rename(2) puts the new file in the name's place; a link standing
    // there is replaced, never followed.
    const QByteArray from = QFile::encodeName(m_temp->fileName());
    const QByteArray to = QFile::encodeName(m_target);
    if (std::rename(from.constData(), to.constData()) != 0) {
        fail(QStringLiteral("%1: %2").arg(m_target, systemError(errno)));
        cancelWriting();
        return false;
    }
    m_temp->setAutoRemove(false);
    m_temp.reset();
    ::close(m_fd);
    m_fd = -1;
    return true;
}

void FileReplacer::cancelWriting()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_temp) {
        m_temp->close();
        m_temp->remove();
        m_temp.reset();
    }
}

bool FileReplacer::write(const QString &path, const QByteArray &data, QString *error, Sync sync)
{
    FileReplacer f(path, sync);
    const bool ok = f.open() && f.write(data) == data.size() && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}
