#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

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

// True when the text has no character beyond ASCII. Such a text is already
// in every normal form.
inline bool isAscii(QStringView s)
{
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// The text with its accented letters composed where Unicode composes them
// (normalization form C): a letter written as its base letter and a
// combining accent (e + U+0301, as texts from other systems often have it)
// and the same letter written precomposed (é) become the same characters.
inline QString composed(const QString &s)
{
    return isAscii(s) ? s : s.normalized(QString::NormalizationForm_C);
}

// The same text, character for character, once accents are composed:
// letter case counts, the way the accents are written does not.
inline bool sameText(const QString &a, const QString &b)
{
    return a == b || ((!isAscii(a) || !isAscii(b)) && composed(a) == composed(b));
}

// The form in which names compare: letter case is ignored for every letter,
// not just A to Z ("CAFÉ" and "Café" are one name), and so is the way an
// accented letter is written ("Crème" with a precomposed è and with e and a
// combining grave are one name). The text is composed before it is folded,
// so that both spellings fold alike, and composed again after, since a
// folded letter may compose with the accent that follows it. Patterns fold
// the same way, so a folded pattern lines up with the folded text.
inline QString foldCase(const QString &s)
{
    if (isAscii(s))
        return s.toCaseFolded();
    return s.normalized(QString::NormalizationForm_C).toCaseFolded().normalized(QString::NormalizationForm_C);
}

// A text's line breaks as recipes and comments are stored and every
// rendering writes them: CR LF. A break written as a bare LF or a bare CR
// (older databases, other tools, a text box) counts as one break, and a
// CR LF stays one.
inline QString crLfBreaks(const QString &s)
{
    if (!s.contains(QLatin1Char('\n')) && !s.contains(QLatin1Char('\r')))
        return s;
    QString out;
    out.reserve(s.size() + 16);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && s.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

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
