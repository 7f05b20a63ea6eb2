#pragma once
#include <QLocale>
#include <QString>

// The two rules by which typed numbers are read, shared by every dialog.
// Both take "." as the decimal point whatever the locale.
namespace Numbers {

// The whole text (blanks around it allowed) is one finite decimal number:
// "12", "-1.5", ".5", "1e3". "1,000", "12,5", "1/2", "abc" and "" are not.
bool parseWhole(const QString &text, double *out);
// Whole text is a whole number in 32-bit range ("5", " 12 "; not "1.0").
bool parseWholeInt(const QString &text, qint32 *out);

// The leading number of the text, as a number reader that stops at the
// first character that cannot continue it: "1 1/2 oz" gives 1, "2.5cl" 2.5,
// "abc" and "" give 0. Leading blanks are skipped; a blank ends the number.
double leading(const QString &text);

// A number as written into files and SQL: "." decimal point, no grouping,
// the shortest text that reads back as the same double ("1.5", "0.25", "3").
QString plain(double v);

// A number in a fixed pattern such as "0.00" or "#0.0": the given number of
// decimals with the locale's decimal separator and no digit grouping
// ("1181.10", not "1,181.10").
QString fixedShown(double v, int decimals, const QLocale &locale);

} // namespace Numbers
