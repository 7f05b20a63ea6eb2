#include "Numbers.h"
#include <QLocale>
#include <charconv>
#include <cmath>
#include <optional>

namespace Numbers {

namespace {
// C locale: "." decimal point, and no group separators accepted. Made once:
// an import reads a number from every ingredient line.
const QLocale &strictC()
{
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::RejectGroupSeparator);
        return l;
    }();
    return c;
}

// A plain decimal ("2", "0.75", "-1.5"): an optional minus, digits and at
// most one point with digits on both sides. Read straight from its
// characters; the result is the correctly rounded double, as the locale's
// reader gives. Anything else: nullopt, for the locale's reader.
std::optional<double> plainDecimal(QStringView t)
{
    constexpr qsizetype kMax = 40;
    if (t.isEmpty() || t.size() > kMax)
        return std::nullopt;
    char buf[kMax];
    qsizetype i = 0;
    bool point = false;
    bool digitBefore = false;
    bool digitAfter = false;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') {
            (point ? digitAfter : digitBefore) = true;
        } else if (u == '.' && !point && digitBefore) {
            point = true;
        } else if (!(u == '-' && i == 0)) {
            return std::nullopt;
        }
        buf[i++] = static_cast<char>(u);
    }
    if (!digitBefore || (point && !digitAfter))
        return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(buf, buf + i, v);
    if (r.ec != std::errc() || r.ptr != buf + i)
        return std::nullopt;
    return v;
}
} // namespace

bool parseWhole(const QString &text, double *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (const std::optional<double> v = plainDecimal(t)) {
        if (!std::isfinite(*v))
            return false;
        if (out)
            *out = *v;
        return true;
    }
    bool ok = false;
    const double v = strictC().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (out)
        *out = v;
    return true;
}

namespace {
// The text read with the locale's decimal separator standing for the point.
bool withDecimalSeparator(const QString &text, double *out, const QLocale &locale)
{
    const QString sep = locale.decimalPoint();
    if (sep.isEmpty() || sep == QLatin1String("."))
        return false;
    QString t = text.trimmed();
    // One separator, and no point beside it: in "1.250,5" the point groups
    // digits, and group separators are not taken.
    if (t.count(sep) != 1 || t.contains(QLatin1Char('.')))
        return false;
    t.replace(sep, QStringLiteral("."));
    return parseWhole(t, out);
}
} // namespace

bool parseFileNumber(const QString &text, double *out, const QLocale &locale)
{
    // Files written here carry "."; the locale is asked only for the rest.
    return parseWhole(text, out) || withDecimalSeparator(text, out, locale);
}

bool parseFileNumber(const QString &text, double *out) { return parseFileNumber(text, out, QLocale()); }

bool parseWholeInt(const QString &text, qint32 *out)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const qint32 v = strictC().toInt(t, &ok);
    if (!ok)
        return false;
    if (out)
        *out = v;
    return true;
}

double leading(const QString &text)
{
    // Leading blanks are skipped; the number ends at the first character
    // that cannot continue it. Unlike the old reader, blanks inside do not
    // glue digits together ("1 1/2" is 1, not 11).
    const QString s = text;
    const int n = s.size();
    int i = 0;
    while (i < n && s[i].isSpace())
        ++i;
    QString num;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        num.append(s[i++]);
    bool digits = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) { num.append(s[i++]); digits = true; }
    if (i < n && s[i] == QLatin1Char('.')) {
        num.append(s[i++]);
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) { num.append(s[i++]); digits = true; }
    }
    if (!digits)
        return 0.0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < n && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) { exp.append(s[j++]); expDigits = true; }
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(num, &ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

QString plain(double v)
{
    if (!std::isfinite(v))
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // Plain decimal form for the magnitudes drinks deal in.
    if (s.contains(QLatin1Char('e')) && std::fabs(v) < 1e15 && std::fabs(v) >= 1e-6) {
        s = QString::number(v, 'f', 10);
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s;
}

QString fixedShown(double v, int decimals, const QLocale &locale)
{
    QLocale l = locale;
    l.setNumberOptions(l.numberOptions() | QLocale::OmitGroupSeparator);
    return l.toString(v, 'f', decimals);
}

} // namespace Numbers
