#include "DataFolder.h"

#include "FileReplacer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2.").arg(from, to);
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
