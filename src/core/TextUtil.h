#pragma once
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace TextUtil {
// Removes leading and trailing blanks (spaces only: tabs and line breaks
// are part of the value), the way names and record values are trimmed.
inline QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// A text file's contents: UTF-8 when they are valid UTF-8, else Latin-1 (an
// older file in an 8-bit code page still reads); a leading byte order mark
// is dropped.
inline QString decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}
} // namespace TextUtil
