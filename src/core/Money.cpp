#include "Money.h"
#include "Numbers.h"
#include <QLocale>
#include <cfenv>
#include <cmath>

Money Money::fromDouble(double v)
{
    if (!std::isfinite(v))
        return Money();
    // Clamp to what 64 bits of ten-thousandths can hold.
    constexpr double kMax = 9.2e14;
    if (v > kMax) v = kMax;
    if (v < -kMax) v = -kMax;
    // nearbyint follows the current rounding mode, which is round-half-even
    // unless someone changed it; make sure.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    // Multiplying by 10000 can land a hair off a half; rounding the scaled
    // value to 6 places first keeps 1.00005 a true half.
    const double scaled = std::nearbyint(v * 10000.0 * 1e6) / 1e6;
    const double r = std::nearbyint(scaled);
    std::fesetround(old);
    return fromTicks(static_cast<std::int64_t>(r));
}

Money Money::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return Money();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? fromDouble(d) : Money();
}

QString Money::toPlainString() const
{
    const std::int64_t a = m_ticks < 0 ? -m_ticks : m_ticks;
    return QStringLiteral("%1%2.%3")
        .arg(m_ticks < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

QString Money::toCurrencyString() const
{
    return QLocale().toCurrencyString(toDouble());
}

bool Money::parseCurrency(const QString &text, Money *out)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    const QLocale locale;
    // One minus sign, before or after the currency symbol ("-$5", "$-5").
    bool signTaken = false;
    auto stripSign = [&] {
        if (!signTaken && t.startsWith(QLatin1Char('-'))) {
            negative = !negative;
            signTaken = true;
            t = t.mid(1).trimmed();
        }
    };
    stripSign();
    for (const QString &symbol : {locale.currencySymbol(QLocale::CurrencySymbol),
                                  locale.currencySymbol(QLocale::CurrencyIsoCode)}) {
        if (symbol.isEmpty())
            continue;
        if (t.startsWith(symbol))
            t = t.mid(symbol.size()).trimmed();
        else if (t.endsWith(symbol))
            t = t.chopped(symbol.size()).trimmed();
    }
    stripSign();
    if (t.isEmpty() || t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return false;
    bool ok = false;
    double v = locale.toDouble(t, &ok);
    if (!ok && !Numbers::parseWhole(t, &v))
        return false;
    if (!std::isfinite(v) || std::fabs(v) > 1e12)
        return false;
    if (out)
        *out = fromDouble(negative ? -v : v);
    return true;
}
