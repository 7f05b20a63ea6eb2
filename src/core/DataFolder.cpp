#include "DataFolder.h"

#include "CLocalConfig.h"
#include "Database.h"
#include "FileReplacer.h"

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
    QString root = QFileInfo(path()).canonicalFilePath();
    if (root.isEmpty())
        root = path();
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

} // namespace

bool isProgramFile(const QString &filePath)
{
    if (filePath.isEmpty())
        return false;
    // The name itself, and each name a chain of links at it leads to
    // (also to a file that does not exist yet).
    QString at = resolveFolder(filePath);
    for (int hops = 0; hops < 40; ++hops) {
        if (ownByName(at))
            return true;
        const QFileInfo fi(at);
        if (!fi.isSymLink())
            break;
        at = resolveFolder(fi.symLinkTarget());
    }
    // Another hard link of a program file: the same file on the same device.
    struct stat st {};
    if (::stat(QFile::encodeName(filePath).constData(), &st) != 0 || st.st_nlink < 2)
        return false;
    const auto same = [&st](const QString &candidate) {
        struct stat other {};
        return ::lstat(QFile::encodeName(candidate).constData(), &other) == 0 && other.st_dev == st.st_dev
               && other.st_ino == st.st_ino;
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

QString outputRefusal(const QString &filePath)
{
    return isProgramFile(filePath) ? QStringLiteral("It is one of Zestora's own files.") : QString();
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
