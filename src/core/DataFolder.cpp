#include "DataFolder.h"

#include "CLocalConfig.h"
#include "Database.h"
#include "FileReplacer.h"
#include "FilesBeside.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <sys/stat.h>

#ifndef ZESTORA_BUILD_SHARE_DIR
#define ZESTORA_BUILD_SHARE_DIR ""
#endif

namespace DataFolder {

QString path()
{
    const QString env = qEnvironmentVariable("ZESTORA_HOME");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    QString p = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (p.isEmpty())
        p = QDir::homePath() + QStringLiteral("/.local/share/Zestora");
    return QDir::cleanPath(p);
}

QString file(const QString &relative)
{
    return QDir(path()).filePath(relative);
}

bool contains(const QString &filePath)
{
    // The folder the file would be in, links resolved, against the data
    // folder, links resolved; a folder that does not exist yet is compared
    // as written.
    const QString parent = QFileInfo(filePath).absolutePath();
    QString dir = QFileInfo(parent).canonicalFilePath();
    if (dir.isEmpty())
        dir = QDir::cleanPath(parent);
    QString root = QFileInfo(path()).canonicalFilePath();
    if (root.isEmpty())
        root = path();
    return dir == root || dir.startsWith(root + QLatin1Char('/'));
}

QString shippedPath()
{
    const QString env = qEnvironmentVariable("ZESTORA_SHIPPED");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath())
                                   .filePath(QStringLiteral("../share/zestora"));
        if (QFileInfo::exists(QDir(beside).filePath(QLatin1String(kDatabaseFile))))
            return QDir::cleanPath(beside);
    }
    return QDir::cleanPath(QStringLiteral(ZESTORA_BUILD_SHARE_DIR));
}

namespace {

// The names (in any letter case) the program keeps at the top of the data
// folder: the database with its journals, the archives, the page file and
// the glass pictures beside it, the map file and the blank picture.
const char *const kOwnNames[] = {"drinks.db",   "drinks.db-journal", "drinks.db-wal", "drinks.db-shm",
                                 "Zestora.zsi", "zestora.glw",       "zestora.zsk",   "glassa.bmp",
                                 "glassb.bmp",  "Zestora.map",       "spacer.gif"};
// Folders of the data folder whose every file is the program's.
const char *const kOwnFolders[] = {"Templates", "Help", "Downloads"};

// The path with the links of its folders resolved (a folder that does not
// exist is taken as written).
QString resolveFolder(const QString &filePath)
{
    const QFileInfo fi(filePath);
    const QString parent = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : parent + QLatin1Char('/') + fi.fileName();
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The program's files outside the data folder: the open database (which a
// test or an older start may have elsewhere) with its journals, and the
// settings file.
QStringList outsideFiles()
{
    QStringList files;
    const QString db = Database::isOpen() ? Database::filePath() : QString();
    if (!db.isEmpty())
        files << db << db + QStringLiteral("-journal") << db + QStringLiteral("-wal") << db + QStringLiteral("-shm");
    files << CLocalConfig::filePath();
    for (QString &f : files)
        f = resolveFolder(f);
    return files;
}

// The settings file's folder holds nothing but the settings and what is
// written beside them while they are saved (a lock, a temporary file).
QString settingsFolder() { return QFileInfo(resolveFolder(CLocalConfig::filePath())).absolutePath(); }

// An extracted drink picture ("000012.jpg", a six-character reference) or
// glass picture ("07.gif"); hidden names are the file writer's temporaries.
bool extractedOrHidden(const QString &name)
{
    if (name.startsWith(QLatin1Char('.')))
        return true;
    if (name.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) && name.size() == 10)
        return true;
    if (name.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
        const QStringView base = QStringView(name).chopped(4);
        const QStringView digits = base.startsWith(QLatin1Char('-')) ? base.mid(1) : base;
        return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    }
    return false;
}

// The data folder with its links resolved, or as written while it does
// not exist.
QString rootFolder()
{
    const QString root = QFileInfo(path()).canonicalFilePath();
    return root.isEmpty() ? path() : root;
}

// Whether the name (its folder's links resolved) is one of the program's
// files.
bool ownByName(const QString &resolved)
{
    const QFileInfo fi(resolved);
    const QString name = fi.fileName();
    if (fi.absolutePath() == settingsFolder())
        return true;
    for (const QString &f : outsideFiles()) {
        const QFileInfo own(f);
        if (own.absolutePath() == fi.absolutePath() && sameName(own.fileName(), name))
            return true;
    }
    const QString root = rootFolder();
    if (!resolved.startsWith(root + QLatin1Char('/')))
        return false;
    const QString rel = resolved.mid(root.size() + 1);
    const qsizetype slash = rel.indexOf(QLatin1Char('/'));
    if (slash >= 0) {
        const QString top = rel.left(slash);
        for (const char *folder : kOwnFolders)
            if (sameName(top, QLatin1String(folder)))
                return true;
    } else {
        for (const char *own : kOwnNames)
            if (sameName(name, QLatin1String(own)))
                return true;
        if (extractedOrHidden(name))
            return true;
    }
    // Whatever ships is copied into the data folder and is the program's.
    const QString shipped = shippedPath();
    return !shipped.isEmpty() && QFileInfo::exists(QDir(shipped).filePath(rel));
}

// A file or folder as the system knows it: its device and inode, the same
// whichever of its names or mounts it is reached by.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const Identity &) const = default;
};

// The identity of what the path names; a link is followed, or with
// followLinks false the link itself is taken.
bool identityOf(const QString &path, Identity *id, bool followLinks = true)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if ((followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0)
        return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

// Whether the name, in the folder that it would be created in, names one
// of the program's files: that folder is taken by its identity, so the
// data folder, one of its folders, the settings folder or the open
// database's folder counts also when it is reached through another mount
// of it (a bind mount) under a path that no name check recognises.
bool ownInSameFolder(const QString &resolved)
{
    const QFileInfo fi(resolved);
    Identity folder;
    if (fi.fileName().isEmpty() || !identityOf(fi.absolutePath(), &folder))
        return false;
    const auto judgedIn = [&](const QString &known) {
        Identity id;
        return identityOf(known, &id) && id == folder && ownByName(known + QLatin1Char('/') + fi.fileName());
    };
    if (judgedIn(settingsFolder()))
        return true;
    for (const QString &f : outsideFiles())
        if (judgedIn(QFileInfo(f).absolutePath()))
            return true;
    const QString root = rootFolder();
    if (judgedIn(root))
        return true;
    QDirIterator it(root, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (judgedIn(it.next()))
            return true;
    return false;
}

// Whether the existing file is one of the program's by its identity: the
// same file as the open database, a journal, the settings file or one of
// the program's files in the data folder, whatever the name, the link
// count or the mount it is reached by.
bool ownByIdentity(const QString &filePath)
{
    Identity target;
    if (!identityOf(filePath, &target))
        return false;
    const auto same = [&target](const QString &candidate) {
        Identity id;
        return identityOf(candidate, &id, false) && id == target;
    };
    for (const QString &f : outsideFiles())
        if (same(f))
            return true;
    QDirIterator it(path(), QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (same(f) && ownByName(resolveFolder(f)))
            return true;
    }
    return false;
}

} // namespace

bool isProgramFile(const QString &filePath)
{
    if (filePath.isEmpty())
        return false;
    // The name itself, and each name a chain of links at it leads to (also
    // to a file that does not exist yet): first by its path, then by the
    // identity of the folder it is or would be in.
    QString at = resolveFolder(filePath);
    for (int hops = 0; hops < 40; ++hops) {
        if (ownByName(at) || ownInSameFolder(at))
            return true;
        const QFileInfo fi(at);
        if (!fi.isSymLink())
            break;
        at = resolveFolder(fi.symLinkTarget());
    }
    // A file that exists is the program's when it is the same file as one
    // of the program's, reached as another hard link, through another
    // mount, or by a link.
    return ownByIdentity(filePath);
}

QString outputRefusal(const QString &filePath)
{
    if (isProgramFile(filePath))
        return QStringLiteral("It is one of Zestora's own files.");
    return zp::notAFileReason(filePath);
}

namespace {
// Copies through the one file writer, so that an interrupted copy never
// leaves a half-written file that a later start would take for the real
// one, and a link standing at a missing file's name is replaced.
bool copyIfMissing(const QString &from, const QString &to, QString *error)
{
    if (QFileInfo::exists(to))
        return true;
    QDir().mkpath(QFileInfo(to).absolutePath());
    QFile in(from);
    FileReplacer out(to);
    bool ok = in.open(QIODevice::ReadOnly) && out.open();
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = in.error() == QFileDevice::NoError && out.write(chunk) == chunk.size();
    }
    if (!ok || !out.commit()) {
        // The reason in the system's words: the copy's ("No space left on
        // device"), else the original's.
        const QString why = !out.errorString().isEmpty() ? out.errorString() : in.errorString();
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2.\n\n%3").arg(from, to, why);
        return false;
    }
    return true;
}
} // namespace

bool prepare(QString *error)
{
    const QString dest = path();
    if (!QDir().mkpath(dest)) {
        if (error)
            *error = QStringLiteral("Could not create the data folder %1.").arg(dest);
        return false;
    }
    const QString src = shippedPath();
    if (src.isEmpty() || !QFileInfo(src).isDir())
        return true; // nothing ships beside us; the caller reports a missing database
    QDirIterator it(src, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir srcDir(src);
    while (it.hasNext()) {
        const QString f = it.next();
        if (QFileInfo(f).isSymLink())
            continue;
        const QString rel = srcDir.relativeFilePath(f);
        if (!copyIfMissing(f, QDir(dest).filePath(rel), error))
            return false;
    }
    return true;
}

} // namespace DataFolder
