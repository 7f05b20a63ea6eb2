#include "FilesBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace zp {

namespace {

// The longest file name the folder's file system takes, in bytes.
qsizetype nameLimit(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<qsizetype>(limit) : 255;
}

// The name cut to at most limit bytes of UTF-8, between two characters.
QString cutName(const QString &name, qsizetype limit)
{
    const QByteArray utf8 = name.toUtf8();
    if (utf8.size() <= limit)
        return name;
    qsizetype end = qMax<qsizetype>(limit, 0);
    while (end > 0 && (static_cast<unsigned char>(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.left(end));
}

// As many links as the system follows for one name (Linux's MAXSYMLINKS).
constexpr int kMaxLinks = 40;

// What the system knows of the name: of the file every link leads to, or
// with LinkAtName::Replaced of a link at the name itself. False when
// nothing is found there, with the system's code in *error where given.
bool statusOf(const QString &name, LinkAtName link, struct stat *st, int *error = nullptr)
{
    const QByteArray native = QFile::encodeName(name);
    const bool found =
        (link == LinkAtName::Followed ? ::stat(native.constData(), st) : ::lstat(native.constData(), st)) == 0;
    if (error)
        *error = found ? 0 : errno;
    return found;
}

} // namespace

QString hiddenTempTemplate(const QString &file)
{
    const QFileInfo target(file);
    const QString folder = target.absolutePath();
    const QString suffix = QStringLiteral(".XXXXXX");
    const QString hidden = cutName(target.fileName(), nameLimit(folder) - 1 - suffix.size());
    return folder + QStringLiteral("/.") + hidden + suffix;
}

QString fileNamedBy(const QString &path)
{
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo(at).isSymLink())
        return at;
    const QString canonical = QFileInfo(at).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // No file with a name stands at the end: each link is read in turn, no
    // more of them than the system itself follows before it gives up.
    for (int hops = 0; hops < kMaxLinks; ++hops) {
        const QFileInfo link(at);
        if (!link.isSymLink())
            break;
        const QString next = QDir::cleanPath(link.symLinkTarget());
        // The system reaches a file through this link that no name in a
        // folder leads to ("pipe:[n]"): the link is that file's only name.
        struct stat st {};
        if (!statusOf(next, LinkAtName::Replaced, &st) && statusOf(at, LinkAtName::Followed, &st))
            return at;
        at = next;
    }
    return at;
}

QString notAFileReason(const QString &name, LinkAtName link)
{
    struct stat st {};
    int error = 0;
    if (!statusOf(name, link, &st, &error))
        // Links that lead round in a loop, or further than the system
        // follows, reach no file: renaming one over a link of the chain
        // would take the user's link away and still reach nothing.
        return error == ELOOP ? qt_error_string(ELOOP) : QString();
    if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode) || S_ISDIR(st.st_mode))
        return QString();
    return QStringLiteral("It is not a regular file.");
}

} // namespace zp
