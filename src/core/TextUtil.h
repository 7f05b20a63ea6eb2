#pragma once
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
} // namespace TextUtil
