#pragma once
#include <QString>

namespace zp {
// Opens a document (help page, glossary, web address) with the desktop's
// handler. Returns false when the file does not exist or nothing could open
// it. In test mode of Dialogs nothing is launched; the request is recorded.
bool openDocument(const QString &pathOrUrl);
QString lastOpenedDocument();
} // namespace zp
