#pragma once
// Text files that older installations wrote in the Windows 8-bit code page
// (display templates, exchange files, update lists, list files, the map file
// and the point-of-sale file). One decoder and one encoder serve them all so
// that a file reads the same wherever it is opened.
#include <QByteArray>
#include <QString>

namespace CodePage {

// Valid UTF-8 (a leading byte order mark skipped) is read as UTF-8; any other
// bytes as Windows-1252, so "\x92" is "’" and "\x80" is "€". The five bytes
// that code page leaves undefined read as the control characters of the
// same number, so nothing is dropped.
QString decode(const QByteArray &bytes);

// True when every character of the text has a byte in Windows-1252.
bool fitsWindows1252(QStringView text);

// The bytes of a whole file: Windows-1252 when every character has a byte
// there, else UTF-8, so that nothing is lost. Either way decode() gives the
// text back exactly: where the Windows-1252 bytes would happen to read as
// UTF-8, or the text starts with a byte order mark, UTF-8 is written instead.
QByteArray encode(const QString &text);

} // namespace CodePage
