#include "Measures.h"
#include "Numbers.h"

#include <cmath>

namespace Measures {

namespace {

// The metric column counts 30 ml to the ounce while the ounce column counts
// 0.0338 oz to the ml; both are the values recipes were always stored with,
// so they stay as they are.
constexpr Unit kUnits[kUnitCount] = {
    {u"Dash", u"dash", u"dashes", 1, u"dash", u"dashes", 0.03125, true},
    {u"Splash", u"splash", u"splashes", 2, u"splash", u"splashes", 0.0625, true},
    {u"Teaspoon", u"tsp.", nullptr, 5, nullptr, nullptr, 0.167, true},
    {u"Tablespoon", u"tbs.", nullptr, 15, nullptr, nullptr, 0.5, true},
    {u"Ounce (Shot)", u"oz", nullptr, 30, nullptr, nullptr, 1, true},
    {u"Jigger", u"jigger", u"jiggers", 45, u"jigger", u"jiggers", 1.5, true},
    {u"Cup", u"cup", u"cups", 236, nullptr, nullptr, 8, true},
    {u"Pint", u"pint", u"pints", 473, nullptr, nullptr, 16, true},
    {u"Fifth (750 ml)", u"fifth", u"fifths", 750, nullptr, nullptr, 25.4, true},
    {u"Quart", u"quart", u"quarts", 947, nullptr, nullptr, 32, true},
    {u"\u00BD Gal. (1.75 L)", u"\u00BD Gallon", u"\u00BD Gallons", 1894, nullptr, nullptr, 64, true},
    {u"Gallon", u"gallon", u"gallons", 3787, nullptr, nullptr, 128, true},
    {u"Liter", u"lt", nullptr, 1000, u"lt", nullptr, 33.8, true},
    {u"cl", u"cl", nullptr, 10, u"cl", nullptr, 0.338, true},
    {u"ml", u"ml", nullptr, 1, u"ml", nullptr, 0.0338, true},
    // Count units: the count is both the ml figure and the "ounces", so an
    // ingredient bought by the piece is priced per piece.
    {u"Sprig", u"sprig", u"sprigs", 1, u"sprig", u"sprigs", 1, true},
    {u"Piece", u"piece", u"pieces", 1, u"piece", u"pieces", 1, true},
    {u"Wedge", u"wedge", u"wedges", 1, u"wedge", u"wedges", 1, true},
    {u"Slice", u"slice", u"slices", 1, u"slice", u"slices", 1, true},
    {u"Part", u"part", u"parts", 1, u"part", u"parts", 1, true},
    {u"Fill With", u"Fill With", nullptr, 0, nullptr, nullptr, 0, false},
    {u"Top With", u"Top With", nullptr, 0, nullptr, nullptr, 0, false},
};

QString str(const char16_t *s) { return s ? QString::fromUtf16(s) : QString(); }

// The singular up to 1, the plural above; a word without plural stays.
QString pick(const char16_t *one, const char16_t *many, double a)
{
    return (a <= 1.0 || !many) ? str(one) : str(many);
}

// Fixed decimals with halves rounded away from zero, the way amounts were
// always written, with the locale's decimal separator.
QString fixed(double v, int decimals, const QLocale &locale)
{
    const double scale = std::pow(10.0, decimals);
    const double r = std::round(v * scale) / scale;
    return Numbers::fixedShown(r, decimals, locale);
}

} // namespace

const Unit &unit(int index) { return kUnits[index]; }

QStringList listTexts()
{
    QStringList out;
    for (const Unit &u : kUnits)
        out << str(u.listText);
    return out;
}

int indexOf(const QString &listText)
{
    for (int i = 0; i < kUnitCount; ++i)
        if (listText == str(kUnits[i].listText))
            return i;
    return -1;
}

bool carriesAmount(const QString &listText)
{
    const int i = indexOf(listText);
    return i >= 0 && kUnits[i].carriesAmount;
}

double amountValue(const QString &amountText)
{
    double v = 0;
    return Numbers::parseWhole(amountText, &v) ? v : 0.0;
}

AmountCheck checkAmount(const QString &amountText, const QString &listText)
{
    if (!carriesAmount(listText))
        return AmountCheck::Ok;
    if (amountText.isEmpty())
        return AmountCheck::Empty;
    double v = 0;
    if (!Numbers::parseWhole(amountText, &v))
        return AmountCheck::NotANumber;
    if (std::signbit(v) || v > kMaxAmount)
        return AmountCheck::OutOfRange;
    return AmountCheck::Ok;
}

QString AmountText(const QString &amountText, const QString &listText)
{
    const int i = indexOf(listText);
    if (i < 0)
        return QString();
    const Unit &u = kUnits[i];
    if (!u.carriesAmount)
        return listText;
    // The number keeps the user's writing ("1.50"); blanks around it would
    // only double the blank before the word.
    return amountText.trimmed() + QLatin1Char(' ') + pick(u.word, u.words, amountValue(amountText));
}

QString MetricAmountText(const QString &amountText, const QString &listText, const QLocale &locale)
{
    const int i = indexOf(listText);
    if (i < 0)
        return QString();
    const Unit &u = kUnits[i];
    if (!u.carriesAmount)
        return listText;
    const float a = static_cast<float>(amountValue(amountText));
    const QString word = u.metricWord ? pick(u.metricWord, u.metricWords, a) : QString();
    const float ml = a * static_cast<float>(u.mlPerUnit);
    QString quantity;
    if (ml > 1000.0f)
        quantity = fixed(ml / 1000.0f, 3, locale) + QStringLiteral(" lt");
    else if (ml > 10.0f)
        quantity = fixed(ml / 10.0f, 1, locale) + QStringLiteral(" cl");
    else
        quantity = fixed(ml, 0, locale) + QStringLiteral(" ml");
    return quantity + QLatin1Char(' ') + word;
}

float OuncesOf(const QString &amountText, const QString &listText)
{
    const int i = indexOf(listText);
    if (i < 0 || !kUnits[i].carriesAmount)
        return 0.0f;
    const float a = static_cast<float>(amountValue(amountText));
    return static_cast<float>(static_cast<double>(a) * kUnits[i].ouncesPerUnit);
}

QString OuncesText(float ounces)
{
    if (!std::isfinite(ounces))
        return QStringLiteral("0");
    // Seven significant digits are all a single-precision number holds;
    // printing more would show float noise ("50.70000076").
    const double shortest = QString::number(static_cast<double>(ounces), 'g', 7).toDouble();
    return Numbers::plain(shortest);
}

} // namespace Measures
