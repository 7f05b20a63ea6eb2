#include "DataFolder.h"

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
// Copies through a temporary file so that an interrupted copy never leaves
// a half-written file that a later start would take for the real one.
bool copyIfMissing(const QString &from, const QString &to, QString *error)
{
    if (QFileInfo::exists(to))
        return true;
    QDir().mkpath(QFileInfo(to).absolutePath());
    const QString tmp = to + QStringLiteral(".part");
    QFile::remove(tmp);
    if (!QFile::copy(from, tmp)) {
        if (error)
            *error = QStringLiteral("Could not copy %1 to %2.").arg(from, to);
        return false;
    }
    QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (!QFile::rename(tmp, to)) {
        QFile::remove(tmp);
        if (error)
            *error = QStringLiteral("Could not create %1.").arg(to);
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
