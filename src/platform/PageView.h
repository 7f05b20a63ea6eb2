#pragma once
// The page view: shows an HTML page file as the embedded browser of the
// original did. It renders the subset of HTML that QTextBrowser knows.
#include <QTextBrowser>

namespace zp {

class PageView : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageView(QWidget *parent = nullptr);

    // Shows the page in the file. The file is read as HTML whatever its
    // name, and every picture is read afresh: pages reuse picture file
    // names with new contents. Returns false when the file cannot be read.
    bool Navigate(const QString &filePath);
    QString currentFile() const { return m_file; }

private:
    QString m_file;
};

} // namespace zp
