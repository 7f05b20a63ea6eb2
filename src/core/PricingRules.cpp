#include "PricingRules.h"

#include "Database.h"
#include "Numbers.h"
#include "ReadThenWrite.h"

#include <QSqlDriver>
#include <sqlite3.h>
#include <cfloat>
#include <cmath>

namespace PricingRules {

namespace {

// Ten-thousandths per rounding step, by index; index 5 (0.01) does not round.
constexpr std::int64_t kStepTicks[kRoundingSteps] = {10000, 5000, 2500, 1000, 500, 100};

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Money can hold about 9.2e14 units; anything larger is not a price.
constexpr double kMaxAmount = 9.0e14;

} // namespace

Method methodFromText(const QString &markupOpt)
{
    if (markupOpt == QLatin1String("Cost"))
        return Method::Markup;
    if (markupOpt == QLatin1String("BCM"))
        return Method::BCM;
    return Method::Increase;
}

QString methodText(Method m)
{
    switch (m) {
    case Method::Markup:
        return QStringLiteral("Cost");
    case Method::BCM:
        return QStringLiteral("BCM");
    case Method::Increase:
        break;
    }
    return QStringLiteral("Cur");
}

Money roundingStep(int index)
{
    if (index < 0 || index >= kRoundingSteps)
        return Money();
    return Money::fromTicks(kStepTicks[index]);
}

int roundIndexFromText(const QString &roundTo)
{
    const double v = std::nearbyint(Numbers::leading(roundTo)); // halves to even
    // Keep far-off values far off (they mean "no rounding") without
    // overflowing the conversion.
    if (v > 1000.0)
        return 1000;
    if (v < -1000.0)
        return -1000;
    return static_cast<int>(v);
}

QString roundIndexText(int index)
{
    return index >= 0 ? QStringLiteral(" %1").arg(index) : QString::number(index);
}

bool percentFromText(const QString &text, float *p)
{
    double v = 0.0;
    if (!Numbers::parseWhole(text, &v))
        return false;
    const double d = v / 100.0;
    // A percentage that single precision cannot hold is not a usable number.
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX)))
        return false;
    if (p)
        *p = static_cast<float>(d);
    return true;
}

bool moneyFromText(const QString &text, Money *out)
{
    double v = 0.0;
    if (!Numbers::parseWhole(text, &v) || std::fabs(v) > kMaxAmount)
        return false;
    if (out)
        *out = Money::fromDouble(v);
    return true;
}

Money rawPrice(Method method, Money base, float p)
{
    const double pd = static_cast<double>(p);
    if (method == Method::BCM) {
        if (!(pd > 0.0))
            return Money();
        return Money::fromDouble(base.toDouble() / pd);
    }
    // The percentage share is rounded to money before it is added.
    return base + Money::fromDouble(base.toDouble() * pd);
}

Money roundUp(Money price, int roundIndex)
{
    // Index 5 (0.01) keeps all four places, as does an index outside the list.
    if (roundIndex < 0 || roundIndex >= kRoundingSteps - 1)
        return price;
    const std::int64_t step = kStepTicks[roundIndex];
    const std::int64_t t = price.ticks();
    if (t % step == 0)
        return price;
    return Money::fromTicks((floorDiv(t, step) + 1) * step);
}

Money calculatePrice(const Rule &rule, Money cost, Money currentPrice)
{
    const Money base = rule.method == Method::Increase ? currentPrice : cost;
    Money price = rawPrice(rule.method, base, rule.p);
    if (price < Money())
        price = Money();
    // The minimum comes before rounding, so an odd minimum is rounded up too.
    if (rule.forceMin && price < rule.minPrice)
        price = rule.minPrice;
    return roundUp(price, rule.roundIndex);
}

// ---------------------------------------------------------------- Constants

namespace {
const char *const kKeys[] = {kMarkupOpt, kMarkupPct, kApplyZero, kRoundTo, kMinPrice};

QString *field(StoredRules &r, int i)
{
    QString *f[] = {&r.markupOpt, &r.markupPct, &r.applyZero, &r.roundTo, &r.minPrice};
    return f[i];
}
} // namespace

StoredRules readStoredRules()
{
    StoredRules r;
    KeyedCursor c(QStringLiteral("Constants"), QStringLiteral("Var"));
    for (int i = 0; i < 5; ++i) {
        if (c.seek(QString::fromLatin1(kKeys[i]))) {
            const QString v = dbText(c.value(QStringLiteral("Val")));
            // A found row never reads as "missing", even when its value is Null.
            *field(r, i) = v.isNull() ? QStringLiteral("") : v;
        }
    }
    return r;
}

void writeStoredRules(const StoredRules &rules)
{
    StoredRules copy = rules;
    KeyedCursor c(QStringLiteral("Constants"), QStringLiteral("Var"));
    // Rules stored as they are already need no write: reading tells, and no
    // write lock is taken.
    const auto someDiffers = [&] {
        for (int i = 0; i < 5; ++i) {
            const QString v = *field(copy, i);
            const bool found = c.seek(QString::fromLatin1(kKeys[i]));
            const QVariant val = found ? c.value(QStringLiteral("Val")) : QVariant();
            if (!found || val.isNull() || val.typeId() != QMetaType::QString
                || val.toString() != (v.isNull() ? QStringLiteral("") : v))
                return true;
        }
        return false;
    };
    Database::readThenWrite(someDiffers, [&] {
        for (int i = 0; i < 5; ++i) {
            const QString key = QString::fromLatin1(kKeys[i]);
            if (c.seek(key)) {
                c.edit();
            } else {
                c.addNew();
                c.setValue(QStringLiteral("Var"), key);
            }
            const QString v = *field(copy, i);
            c.setValue(QStringLiteral("Val"), v.isNull() ? QStringLiteral("") : v);
            c.update();
        }
    });
}

// ---------------------------------------------------------------- bulk update

void recalcDrinkCosts()
{
    // One pass over the view joined to the drinks; rows whose cost is
    // already right are not rewritten.
    sqlExec(QStringLiteral("UPDATE Drinks SET Cost = dc.Cost FROM DrinkCost AS dc "
                           "WHERE Drinks.ID = dc.DrinkID AND Drinks.Cost IS NOT dc.Cost"));
}

namespace {
// The bulk update reads and writes through the connection's own SQLite
// handle: a run touches every drink, and one prepared statement driven
// straight costs a fraction of a QSqlQuery round trip per row. It is the same
// connection, so the writes belong to the same transaction.

class Statement {
public:
    explicit Statement(const char *sql) : m_db(Database::sqliteHandle()), m_sql(sql)
    {
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // True with a row to read, false when the statement is done.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    void reset() { sqlite3_reset(m_stmt); }
    void bind(int i, double v) { sqlite3_bind_double(m_stmt, i, v); }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    qint64 int64(int col) const { return sqlite3_column_int64(m_stmt, col); }
    // Null and text that is not a number read as zero, as Money::fromVariant.
    Money money(int col) const
    {
        if (sqlite3_column_type(m_stmt, col) == SQLITE_NULL)
            return Money();
        return Money::fromDouble(sqlite3_column_double(m_stmt, col));
    }

private:
    [[noreturn]] void fail()
    {
        const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
        if (m_stmt)
            sqlite3_reset(m_stmt);
        throw DbError(QStringLiteral("%1\n(%2)").arg(why, QString::fromLatin1(m_sql)));
    }
    sqlite3 *m_db;
    const char *m_sql;
    sqlite3_stmt *m_stmt = nullptr;
};
} // namespace

PriceUpdate::PriceUpdate(const Rule &rule, bool zeroOnly) : m_rule(rule)
{
    // A locked price is never touched by a bulk update, zero or not.
    Statement q(zeroOnly ? "SELECT id, Cost, Price FROM GetZeroPriceDrinks WHERE LockPrice = 0 ORDER BY id"
                         : "SELECT ID, Cost, Price FROM Drinks WHERE LockPrice = 0 ORDER BY ID");
    while (q.step())
        m_drinks.push_back({q.int64(0), q.money(1), q.money(2)});
}

bool PriceUpdate::run(const std::function<bool(qint64)> &afterEach)
{
    Transaction t;
    bool stopped = false;
    {
        // Finalized before the transaction ends, on every way out.
        Statement update("UPDATE Drinks SET Price = ? WHERE ID = ?");
        qint64 done = 0;
        for (const Drink &d : m_drinks) {
            update.bind(1, calculatePrice(m_rule, d.cost, d.price).toDouble());
            update.bind(2, d.id);
            update.step();
            update.reset();
            ++done;
            if (afterEach && !afterEach(done)) {
                stopped = true;
                break;
            }
        }
    }
    if (stopped) {
        t.rollback();
        return false;
    }
    t.commit();
    return true;
}

} // namespace PricingRules
