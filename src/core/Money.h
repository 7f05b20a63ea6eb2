#pragma once
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

// A currency amount: a 64-bit count of ten-thousandths. Stored in the
// database as REAL rounded to four places; arithmetic stays exact.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromTicks(std::int64_t t) { Money m; m.m_ticks = t; return m; }
    // Rounds to four places, halves to even (so 0.00005 becomes 0.0000 and
    // 0.00015 becomes 0.0002).
    static Money fromDouble(double v);
    // Null or non-numeric database values read as zero.
    static Money fromVariant(const QVariant &v);
    // Reads an amount as the user types or the program shows it: the
    // locale's currency format ("$1,234.50", "(2.00)", "USD 3") or a plain
    // number with "." ("12.5"). False for anything else, or beyond a
    // trillion.
    static bool parseCurrency(const QString &text, Money *out);

    constexpr std::int64_t ticks() const { return m_ticks; }
    double toDouble() const { return static_cast<double>(m_ticks) / 10000.0; }
    QVariant toVariant() const { return QVariant(toDouble()); }
    // "12.5000": four places, "." whatever the locale (files and SQL).
    QString toPlainString() const;
    // The locale's currency format, as shown to the user.
    QString toCurrencyString() const;

    constexpr Money operator+(Money o) const { return fromTicks(m_ticks + o.m_ticks); }
    constexpr Money operator-(Money o) const { return fromTicks(m_ticks - o.m_ticks); }
    Money &operator+=(Money o) { m_ticks += o.m_ticks; return *this; }
    Money &operator-=(Money o) { m_ticks -= o.m_ticks; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_ticks = 0;
};
