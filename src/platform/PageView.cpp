#include "PageView.h"
#include "Documents.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

namespace zp {

PageView::PageView(QWidget *parent) : QTextBrowser(parent)
{
    // Links leave the page view: web addresses and documents go to the
    // desktop's handler, and the page itself never navigates away.
    setOpenLinks(false);
    // As a browser does: a word breaks only where text may break (a space,
    // a hyphen), and a table column too narrow for a word widens to hold
    // it. The view's own default breaks a word anywhere to keep a column
    // narrow.
    setWordWrapMode(QTextOption::WordWrap);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        openDocument(url.isLocalFile() ? url.toLocalFile() : url.toString());
    });
}

bool PageView::Navigate(const QString &filePath)
{
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    m_file = filePath;
    auto decoder = QStringDecoder::decoderForHtml(bytes);
    const QString html = decoder.isValid() ? decoder.decode(bytes) : QString::fromUtf8(bytes);
    const QString folder = QFileInfo(filePath).absolutePath();
    // clear() also drops the cached pictures of the page before.
    document()->clear();
    document()->setBaseUrl(QUrl::fromLocalFile(folder + QLatin1Char('/')));
    setSearchPaths({folder});
    setHtml(html);
    return true;
}

} // namespace zp
