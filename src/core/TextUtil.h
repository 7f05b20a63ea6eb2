#pragma once
#include <QByteArray>
#include <QString>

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

// Letter case is ignored for every letter, not just A to Z: "CAFÉ" and
// "Café" are one name. Simple case folding keeps every character one
// character long, so a folded pattern lines up with the folded text.
inline QString foldCase(const QString &s) { return s.toCaseFolded(); }

// Text on its way into the database or a pattern: a NUL would cut the value
// short where it is used as a C string, and a lone UTF-16 surrogate would be
// stored as some other character, so NULs are removed and lone surrogates
// become U+FFFD.
inline QString storable(const QString &s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() == 0 || c.isSurrogate())
            break;
    }
    if (i == n)
        return s;
    QString out = s.left(i);
    out.reserve(n);
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() == 0)
            continue;
        if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            out += c;
            out += s[++i];
        } else if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
        } else {
            out += c;
        }
    }
    return out;
}
} // namespace TextUtil
