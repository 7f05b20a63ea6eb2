#include "CurrencyText.h"
#include "Numbers.h"

#include <QLocale>
#include <cmath>

namespace editor {

bool readCurrency(const QString &text, Money *out)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    const QLocale locale;
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    auto stripSign = [&] {
        if (t.startsWith(QLatin1Char('-'))) {
            negative = !negative;
            t = t.mid(1).trimmed();
        }
    };
    stripSign();
    if (!symbol.isEmpty()) {
        if (t.startsWith(symbol))
            t = t.mid(symbol.size()).trimmed();
        else if (t.endsWith(symbol))
            t.chop(symbol.size());
        t = t.trimmed();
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
        *out = Money::fromDouble(negative ? -v : v);
    return true;
}

} // namespace editor
