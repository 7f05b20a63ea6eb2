#pragma once
// The drink editor's measures: the 22 units an ingredient line can be given
// in, with their English and metric words and ounces per unit, and the three
// texts a line stores (English amount, metric amount, ounces). The unit
// converter and the shopping list keep tables of their own; these are the
// values stored with every line.
#include <QLocale>
#include <QString>
#include <QStringList>

namespace Measures {

struct Unit {
    const char16_t *listText;      // as the unit list shows it
    const char16_t *word;          // English word, singular (or the only form)
    const char16_t *words;         // English plural, nullptr when it has none
    double mlPerUnit;              // for the metric text
    const char16_t *metricWord;    // nullptr when the metric text has no word
    const char16_t *metricWords;   // nullptr when it has no plural
    double ouncesPerUnit;          // for the cost arithmetic
    bool carriesAmount;            // false for "Fill With" and "Top With"
};

inline constexpr int kUnitCount = 22;

// The units in list order ("Dash" first, "Top With" last).
const Unit &unit(int index);
QStringList listTexts();
// The index of a list text compared exactly (letter case counts), or -1.
int indexOf(const QString &listText);
// False for "Fill With" and "Top With" (and for unknown units): their lines
// carry no amount, so the amount box is not looked at.
bool carriesAmount(const QString &listText);

// The largest amount a line accepts; larger numbers are typing slips and
// would overflow the ounce and money arithmetic.
inline constexpr double kMaxAmount = 10000.0;

enum class AmountCheck { Ok, Empty, NotANumber, OutOfRange };
// Checks the amount box for a unit. Amounts are read by the whole-text rule
// ("." decimal point whatever the locale; "1/2", "1,5", "abc" are not
// numbers); the same rule reads the value below, so what passes the check
// is exactly what is computed with.
AmountCheck checkAmount(const QString &amountText, const QString &listText);
// The value of an amount text by that rule; 0 when it is not a number.
double amountValue(const QString &amountText);

// The English amount: the amount as typed, a blank and the unit word
// (singular up to 1, plural above); the unit's own name for "Fill With" and
// "Top With". "2" Dash gives "2 dashes".
QString AmountText(const QString &amountText, const QString &listText);
// The metric amount: the millilitres as lt, cl or ml with the locale's
// decimal separator, a blank and the metric word (which may be empty).
// "1" Jigger gives "4.5 cl jigger".
QString MetricAmountText(const QString &amountText, const QString &listText,
                         const QLocale &locale = QLocale());
// The amount in ounces, single precision (0 for "Fill With" and "Top With").
float OuncesOf(const QString &amountText, const QString &listText);
// Ounces as stored in the grid and the database: "." decimal point whatever
// the locale, at most seven significant digits ("50.7", "0.0625").
QString OuncesText(float ounces);

} // namespace Measures
