#pragma once
#include <QLocale>
#include <QString>

// The two rules by which typed numbers are read, shared by every dialog.
// Both take "." as the decimal point whatever the locale. A third rule reads
// numbers that files carry in the system's number format.
namespace Numbers {

// The whole text (blanks around it allowed) is one finite decimal number:
// "12", "-1.5", ".5", "1e3". "1,000", "12,5", "1/2", "abc" and "" are not.
bool parseWhole(const QString &text, double *out);
// Whole text is a whole number in 32-bit range ("5", " 12 "; not "1.0").
bool parseWholeInt(const QString &text, qint32 *out);

// A number in a file that older installations wrote with the system's
// decimal separator: the whole text is a number as parseWhole reads it, or
// becomes one when the locale's decimal separator (its only one) stands for
// the point. "0.75" reads 0.75 under every locale; under de_DE "0,75" reads
// 0.75 too, while "1.250,5" is no number. Group separators are never taken:
// under en_US "1,250" is no number (neither 1.25 nor 1250).
bool parseFileNumber(const QString &text, double *out);
bool parseFileNumber(const QString &text, double *out, const QLocale &locale);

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
