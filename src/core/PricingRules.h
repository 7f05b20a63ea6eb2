#pragma once
// The rules by which drink prices follow from drink costs, kept as five
// name/value rows of the Constants table, and the one price formula that the
// price worksheet's bulk update and the drink editor's Reset Price share.
// No widgets here, so the formula can be tested and benchmarked alone.
#include "Money.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace PricingRules {

// The price method, stored in "MarkupOpt" as "Cost", "Cur" or "BCM".
enum class Method {
    Markup,   // "Cost": cost plus a percentage of it
    Increase, // "Cur": current price plus (or minus) a percentage of it
    BCM       // beverage cost method: the cost is a given share of the price
};

// "Cost" is markup, "BCM" the beverage cost method, anything else the
// increase method (so an unknown stored value reprices from the current
// price, never from a cost the user did not ask for).
Method methodFromText(const QString &markupOpt);
QString methodText(Method m);

// The rounding list: index 0 to 5 stand for 1, 0.5, 0.25, 0.1, 0.05 and 0.01.
// Index 5 (and any index outside the list, -1 "none selected" among them)
// leaves the price unrounded.
inline constexpr int kRoundingSteps = 6;
// The step of an index as money (0.01 for index 5); zero outside the list.
Money roundingStep(int index);

// A stored "RoundTo" value: its leading number rounded half to even ("abc"
// reads 0; out-of-range numbers come back as they are, meaning no rounding).
int roundIndexFromText(const QString &roundTo);
// The index as stored: a leading blank for 0 and above (" 4"), "-1" for none.
QString roundIndexText(int index);

// A typed percentage as the formula uses it: the number divided by 100,
// held in single precision (15 becomes 0.15000000596...). False when the
// text is not one whole number ("12,5", "", "abc").
bool percentFromText(const QString &text, float *p);
// A typed amount of money (the minimum price). The same rule: the whole text
// is one number with "." as its decimal point; no currency symbol.
bool moneyFromText(const QString &text, Money *out);

// Everything the formula needs, already read and checked.
struct Rule {
    Method method = Method::Markup;
    float p = 0.0f;         // percentage / 100, single precision
    bool forceMin = false;  // apply minPrice
    Money minPrice;
    int roundIndex = 0;     // into the rounding list; outside it: no rounding
};

// The price before the floor at 0, the minimum and rounding: base +
// money(base * p) for markup and increase, money(base / p) for the beverage
// cost method (p must be above 0 there; callers check it, and 0 or below
// gives 0 rather than a division by zero). May be negative for a decrease.
Money rawPrice(Method method, Money base, float p);
// Rounds a price up to the next multiple of the step of the index; a price
// already on a multiple stays. Index 5 and indexes outside the list: as is.
Money roundUp(Money price, int roundIndex);
// The whole formula: the base (cost, or the current price for the increase
// method), raw price, floor at 0, minimum, then rounding up.
Money calculatePrice(const Rule &rule, Money cost, Money currentPrice);

// ---- the Constants rows ----

inline constexpr const char *kMarkupOpt = "MarkupOpt";
inline constexpr const char *kMarkupPct = "MarkupPct";
inline constexpr const char *kApplyZero = "ApplyZero";
inline constexpr const char *kRoundTo = "RoundTo";
inline constexpr const char *kMinPrice = "MinPrice";

// The five rows as text; a row that is missing reads as a null QString
// (isNull()), a row whose value is Null as an empty one.
struct StoredRules {
    QString markupOpt;
    QString markupPct;
    QString applyZero;
    QString roundTo;
    QString minPrice;
};
// Throws DbError when the table cannot be read.
StoredRules readStoredRules();
// Writes all five rows (adding the missing ones) in one transaction; when
// each holds its text already, nothing is written and no write lock is
// taken. Throws DbError; nothing is written then.
void writeStoredRules(const StoredRules &rules);

// ---- the bulk update ----

// Copies every drink's ingredient cost from the DrinkCost view into
// Drinks.Cost, locked prices or not. Drinks the view does not list keep
// their cost. One statement: it all lands or nothing does. Throws DbError.
void recalcDrinkCosts();

// The repricing of one run: the set of drinks is read when the object is
// made (every drink whose price is not locked, or with zeroOnly the
// zero-priced ones of GetZeroPriceDrinks, locked ones again left out), then
// run() writes the new prices inside one transaction.
class PriceUpdate {
public:
    struct Drink {
        qint64 id;
        Money cost;
        Money price;
    };

    PriceUpdate(const Rule &rule, bool zeroOnly); // throws DbError
    qint64 count() const { return static_cast<qint64>(m_drinks.size()); }
    const std::vector<Drink> &drinks() const { return m_drinks; }

    // Prices every drink in ID order. After each drink afterEach(n) is
    // called with the number of drinks done; returning false stops the run,
    // and every price of the run is rolled back. Returns true when the run
    // was committed. A failure rolls back and throws DbError.
    bool run(const std::function<bool(qint64 done)> &afterEach = {});

private:
    Rule m_rule;
    std::vector<Drink> m_drinks;
};

} // namespace PricingRules
