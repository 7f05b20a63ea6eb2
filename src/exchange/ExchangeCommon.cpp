/*
 * Reads the exchange settings with fallbacks, gives the download folder and user paths, writes
 * downloads to disk and turns failures into message text. Every setting is read fresh through
 * CLocalConfig on each call. An unreadable file, or a blank or out-of-range value, falls back to
 * the built-in default. downloadFile streams zp::Http::download into a FileReplacer and commits
 * only after a good result. EventPump limits how often processEvents runs inside long loops.
 */
#include "ExchangeCommon.h"

#include "CLocalConfig.h"
#include "DataFolder.h"
#include "FileReplacer.h"
#include "Numbers.h"
#include "ZError.h"

#include <QCoreApplication>
#include <QDir>
#include <QUrl>

namespace Exchange {

namespace {
QString setting(const char *key, const QString &def)
{
    try {
        return CLocalConfig().Load(QString::fromLatin1(CLocalConfig::kSection), QString::fromLatin1(key), def);
    } catch (const ZError &) {
        // An unreadable settings file means the defaults.
        return def;
    }
}
} // namespace

QString defaultUpdateListUrl()
{
    return QStringLiteral("http://") + QString::fromLatin1(kWebHost) + QStringLiteral("/ZDX/update.txt");
}

QString updateListUrl()
{
    const QString url = setting(kUpdateListUrlKey, defaultUpdateListUrl()).trimmed();
    // A setting made only of blanks counts as unset.
    return url.isEmpty() ? defaultUpdateListUrl() : url;
}

QString updateHost()
{
    const QString host = QUrl(updateListUrl()).host();
    // A setting with no host part, such as a bare path, gives the built-in host.
    return host.isEmpty() ? QString::fromLatin1(kWebHost) : host;
}

int downloadTimeoutMs()
{
    qint32 seconds = 0;
    // A value that is not a whole number, or is below 1, gives 30 seconds; larger values are
    // capped at 3600. For example, "90" gives 90000 ms and "7200" gives 3600000 ms.
    if (!Numbers::parseWholeInt(setting(kUpdateTimeoutKey, QStringLiteral("30")), &seconds) || seconds < 1)
        seconds = 30;
    return static_cast<int>(qMin<qint32>(seconds, 3600) * 1000);
}

QString downloadFolder()
{
    const QString dir = DataFolder::file(QStringLiteral("Downloads"));
    QDir().mkpath(dir);
    return dir;
}

zp::Http::Result downloadFile(const QUrl &url, const QString &destFile, const zp::Http::Options &options)
{
    zp::Http::Result r;
    FileReplacer file(destFile);
    // If the target cannot be opened, no request is made and the result is WriteFailed with the
    // file's error text.
    if (!file.open()) {
        r.status = zp::Http::Status::WriteFailed;
        r.errorText = file.errorString();
        return r;
    }
    r = zp::Http::download(url, file.device(), options);
    // commit runs only after a successful transfer; a failed transfer keeps the download's own
    // status and text.
    if (r.ok() && !file.commit()) {
        r.status = zp::Http::Status::WriteFailed;
        r.errorText = file.errorString();
    }
    return r; // an uncommitted file is thrown away
}

bool isPlainFileName(const QString &name)
{
    // A leading dot alone rejects a name, which already covers "." and "..".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 32 || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.unicode() == 127)
            return false;
    }
    return true;
}

QString resolveUserPath(const QString &typed)
{
    QString p = typed.trimmed();
    // Only "~" on its own or a leading "~/" is expanded; "~name" stays a relative name and lands
    // in the data folder.
    if (p == QLatin1String("~"))
        return QDir::homePath();
    if (p.startsWith(QLatin1String("~/")))
        p = QDir::homePath() + p.mid(1);
    // For example, "out.zdx" becomes that name inside the data folder, and cleanPath then resolves
    // "." and ".." parts and doubled separators.
    if (QDir::isRelativePath(p))
        p = QDir(DataFolder::path()).filePath(p);
    return QDir::cleanPath(p);
}

QString failureText(const std::exception &e)
{
    // A ZError gives its own description; any other exception gives its what() text read as UTF-8.
    if (const auto *z = dynamic_cast<const ZError *>(&e))
        return z->description();
    return QString::fromUtf8(e.what());
}

qint32 failureNumber(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const ZError *>(&e))
        return z->number();
    return 0;
}

void EventPump::operator()()
{
    // The first call after construction or reset finds the timer invalid and runs at once. Later
    // calls within 15 ms return, so calls at 0, 5 and 20 ms pump events at 0 and 20.
    if (m_since.isValid() && m_since.elapsed() < 15)
        return;
    QCoreApplication::processEvents();
    // The timer restarts after the events have run, so the 15 ms are counted from the end of each
    // pump.
    m_since.start();
}

} // namespace Exchange
