#pragma once
// The work behind the shopping list, apart from its window: the totals of
// the chosen drinks, the amount texts in bar, English or metric units, the
// list files (".LST") and the printed list.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace zp { class TwipsSurface; }

namespace ShoppingList {

// Unit codes of the measure systems.
enum Units : qint16 { Bar = 1, English = 2, Metric = 3 };

// The amount in the largest unit of the system that it exceeds, counted up
// ("2 ounces" buy three), as " <count> <unit>": " 3 Quarts", " 1000 ml".
// Empty when the amount is smaller than the system's smallest unit.
QString FormatAmount(float amount, qint16 unit);

// The number of each drink to make, from the number box: the leading
// number rounded to a whole number, halves to even.
qint64 DrinkCount(const QString &numberText);

// Replaces the drinks of tmp_ShopList with these, in one transaction; when
// it holds these already, in this order, nothing is written. Throws DbError.
void WriteDrinks(const QList<qint32> &drinkIDs);

struct Total {
    QString ingredient;
    QString amount;
};
// Every ingredient of the drinks in tmp_ShopList whose total for count
// drinks of each is above zero, in the order of ShoppingListQuery, with its
// amount text. Throws DbError.
QList<Total> ReadTotals(qint64 count, qint16 unit);

// ---- list files
// "Selected Drinks:", one drink name a line, "Num Drinks:", the number with
// a blank before it when it is not negative. Lines end in CR LF; the text
// is UTF-8 (files from the Windows program, in its code page, read too).
struct ListFile {
    QStringList names;   // as written, blanks included
    QString number;      // the number line, trimmed
};
enum class ReadStatus { Ok, NotFound, NotAList, Incomplete, Unreadable };
// Reads and checks the whole file before anything is used, so a file that
// is not a list changes nothing. A file that ends before its number line
// (or right after "Num Drinks:") is Incomplete: names holds the names read
// up to there, number is empty.
ReadStatus ReadListFile(const QString &path, ListFile *out, QString *reason = nullptr);
// Writes the file through a temporary file that replaces it only once
// complete. False with the reason when it could not be written or may not
// be (DataFolder::outputRefusal: one of the program's own files, a pipe or
// a device); false with nothing written when numberText is no number
// (NumberLine).
bool WriteListFile(const QString &path, const QStringList &names, const QString &numberText,
                   QString *error = nullptr);
// The number line of a list file for the number box's text: " 2", " 2.5";
// empty when the whole text is not a number (an empty box included), since
// no number line can be formed from it.
QString NumberLine(const QString &numberText);

// ---- the printed list
struct PrintedList {
    QStringList drinks;
    QString numberText;
    qint16 unit = Bar;
    QList<Total> totals;
    QDateTime printedAt;
};
// Title, date, the drinks three a line, the settings and the totals, from
// the surface's top; a printer with automatic page breaks carries a long
// list on to further pages.
void Print(zp::TwipsSurface &s, const PrintedList &list);

} // namespace ShoppingList
