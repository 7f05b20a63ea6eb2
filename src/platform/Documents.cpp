/*
 * Opens a local file or an http or https address with the desktop's handler and remembers the last
 * request for lastOpenedDocument. A local path must name an existing file. In Dialogs' test mode
 * the request is recorded but nothing is launched.
 */
#include "Documents.h"
#include "Dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace zp {
namespace {
QString &lastOpened()
{
    static QString s;
    return s;
}
} // namespace

bool openDocument(const QString &pathOrUrl)
{
    const bool isWeb = pathOrUrl.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
                       || pathOrUrl.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    if (!isWeb && !QFileInfo(pathOrUrl).isFile())
        return false;
    lastOpened() = pathOrUrl;
    if (Dialogs::testMode())
        return true;
    return QDesktopServices::openUrl(isWeb ? QUrl(pathOrUrl) : QUrl::fromLocalFile(pathOrUrl));
}

QString lastOpenedDocument() { return lastOpened(); }
} // namespace zp
