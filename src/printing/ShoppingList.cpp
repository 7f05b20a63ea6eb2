/*
 * Computes, stores, reads, writes and prints the shopping list. WriteDrinks puts the chosen drink
 * IDs into tmp_ShopList. ReadTotals reads the summed measures of ShoppingListQuery, multiplies
 * them by the drink count and turns each into unit text through FormatAmount. List files are CR LF
 * lines passed through CodePage in both directions, and Print lays a PrintedList out on a twips
 * surface. The functions keep no state of their own, so the table is the only link: WriteDrinks
 * has to run before ReadTotals for the totals to match the drinks.
 */
#include "ShoppingList.h"
#include "CodePage.h"
#include "TextUtil.h"

#include "DataFolder.h"
#include "Database.h"
#include "FileReplacer.h"
#include "Numbers.h"
#include "Printer.h"
#include "ReadThenWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace ShoppingList {

namespace {

// One rung of a unit ladder. The first rung whose threshold the amount exceeds counts the amount
// in units of divisor.
struct Step {
    float threshold;   // compared as a 32-bit float
    double divisor;    // divided in double precision
    bool nearest;      // else whole part + 1
    // Appended after the count text. Its leading blank separates the unit from the number, as in "
    // 3 Fifths".
    const char *word;
};

// Bar units measured in ounces, largest first, because FormatAmount takes the first threshold the
// amount exceeds. For 30 oz: 30 > 25.6, so floor(30 / 25.6) + 1 = 2 Fifths. An amount at or below
// 0.03125 oz matches no rung and gives an empty text.
constexpr Step kBar[] = {
    {25.6f, 25.6, false, " Fifths"},
    {16.0f, 16.0, false, " Pints"},
    {1.0f, 1.0, false, " Ounces"},
    {0.03125f, 0.03125, true, " Dashes"},
};

// English units measured in ounces, largest first. For 40 oz: 40 exceeds 32 but not 128, so
// floor(40 / 32) + 1 = 2 Quarts. Teaspoons round q + 1 to the nearest whole number instead: 0.3 oz
// gives 0.3 / 0.125 = 2.4, and nearbyint(3.4) = 3 Tsp.
constexpr Step kEnglish[] = {
    {128.0f, 128.0, false, " Gallons"},
    {32.0f, 32.0, false, " Quarts"},
    {16.0f, 16.0, false, " Pints"},
    {8.0f, 8.0, false, " Cups"},
    {1.0f, 1.0, false, " Ounces"},
    {0.5f, 0.5, false, " Tbsp."},
    {0.125f, 0.125, true, " Tsp."},
};

// A count as a number turned into text with room for its sign.
QString countText(double count)
{
    // Callers pass whole values from nearbyint or floor, so the cast loses nothing. A count that
    // is not negative gets a blank where a minus sign would stand: 3 becomes " 3" and -2 becomes
    // "-2".
    const qint64 n = static_cast<qint64>(count);
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// A larger file is reported as NotAList before any of it is read into memory.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

using TextUtil::trimBlanks;

} // namespace

// Amounts are in ounces, as the 29.6 ml factor and the unit tables show.
QString FormatAmount(float amount, qint16 unit)
{
    if (unit == Metric) {
        // Up to 33.8 oz, the amount is counted in millilitres rounded to the nearest whole number:
        // 10 oz gives 296 ml. Above that, whole litres are counted up: 40 oz gives floor(40 /
        // 33.8) + 1 = 2 Liters.
        if (amount <= 33.8f)
            return countText(std::nearbyint(static_cast<double>(amount) * 29.6)) + QStringLiteral(" ml");
        return countText(std::floor(static_cast<double>(amount) / 33.8) + 1) + QStringLiteral(" Liters");
    }
    const auto run = [amount](const auto &steps) -> QString {
        for (const Step &s : steps) {
            // The comparison is strict, so an amount exactly at a threshold drops to the next
            // smaller unit. In bar units, 16.0 oz is not above 16, so it becomes floor(16 / 1) + 1
            // = 17 Ounces.
            if (amount > s.threshold) {
                const double q = static_cast<double>(amount) / s.divisor;
                const double count = s.nearest ? std::nearbyint(q + 1) : std::floor(q) + 1;
                return countText(count) + QLatin1String(s.word);
            }
        }
        // Reached when the amount is not above the smallest threshold, which includes zero,
        // negative amounts and NaN.
        return QString();
    };
    // Metric has already returned above. Every other code except English, an unknown one included,
    // uses the bar table.
    return unit == English ? run(kEnglish) : run(kBar);
}

qint64 DrinkCount(const QString &numberText)
{
    // The leading number of the text is rounded by nearbyint in the current rounding mode, so
    // halves go to even by default: 2.5 gives 2.
    const double v = std::nearbyint(Numbers::leading(numberText));
    // NaN, infinity and magnitudes above 1e15 give 0, which keeps the cast to qint64 in range.
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        return 0;
    return static_cast<qint64>(v);
}

void WriteDrinks(const QList<qint32> &drinkIDs)
{
    // A list made again for the same drinks (for another number of them,
    // in other units) finds them stored already and takes no write lock.
    const auto storedOtherwise = [&] {
        // Reads the stored rows in rowid order and compares them one for one with drinkIDs. A
        // missing row, a NULL, a different ID, or a row left over after the last ID all mean the
        // table must be written again.
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT ID FROM tmp_ShopList ORDER BY rowid"));
        for (const qint32 id : drinkIDs)
            if (!q.next() || q.value(0).isNull() || q.value(0).toLongLong() != id)
                return true;
        return q.next();
    };
    // The write block runs only when storedOtherwise reports a difference. It deletes every row,
    // then inserts the IDs in drinkIDs order, which is the rowid order the check reads back the
    // next time.
    Database::readThenWrite(storedOtherwise, [&] {
        sqlExec(QStringLiteral("DELETE FROM tmp_ShopList"));
        QSqlQuery q(Database::db());
        // One prepared statement is bound and run once per ID. A failed prepare or exec throws
        // DbError carrying the driver's text.
        if (!q.prepare(QStringLiteral("INSERT INTO tmp_ShopList (ID) VALUES (?)")))
            throw DbError(q.lastError().text());
        for (const qint32 id : drinkIDs) {
            q.bindValue(0, id);
            if (!q.exec())
                throw DbError(q.lastError().text());
        }
    });
}

QList<Total> ReadTotals(qint64 count, qint16 unit)
{
    QList<Total> out;
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT Ingredient, SumOfMeasure FROM ShoppingListQuery"));
    while (q.next()) {
        // SumOfMeasure is the total for one of each drink, so multiplying by count gives the total
        // for the number asked. The product is narrowed to float, the type FormatAmount compares
        // with. Totals at or below zero are dropped, and so are all rows when count is 0 or
        // negative; a NULL measure reads as 0 and is dropped too.
        const float amount = static_cast<float>(static_cast<double>(count) * q.value(1).toDouble());
        if (amount > 0)
            out.append({dbText(q.value(0)), FormatAmount(amount, unit)});
    }
    return out;
}

QString NumberLine(const QString &numberText)
{
    double v = 0;
    // parseWhole has to accept the whole text as a number. Otherwise the result is empty, and
    // WriteListFile takes that as its signal to refuse.
    if (!Numbers::parseWhole(numberText, &v))
        return QString();
    if (v == 0)
        v = 0; // no "-0"
    // A blank stands where a minus sign would: 2.5 becomes " 2.5" and -3 becomes "-3".
    return v < 0 ? Numbers::plain(v) : QLatin1Char(' ') + Numbers::plain(v);
}

ReadStatus ReadListFile(const QString &path, ListFile *out, QString *reason)
{
    *out = ListFile();
    // A missing path or a directory gives NotFound, with out already reset and reason left
    // untouched.
    const QFileInfo fi(path);
    if (!fi.exists() || !fi.isFile())
        return ReadStatus::NotFound;
    QFile f(path);
    // An open failure reports the device's error text, but only when the caller passed reason.
    if (!f.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = f.errorString();
        return ReadStatus::Unreadable;
    }
    // A shopping list of every drink is well under a megabyte.
    if (f.size() > kMaxFileBytes)
        return ReadStatus::NotAList;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (reason)
            *reason = f.errorString();
        return ReadStatus::Unreadable;
    }

    // CR LF, LF and a lone CR each end a line, so files written with any of these conventions
    // split alike. CR LF is listed first so that the pair counts as one break, not two.
    QStringList lines = CodePage::decode(data).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // The line end after the last line does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The trimmed first line must be the heading. Otherwise the result is NotAList, and out stays
    // as reset above.
    if (lines.isEmpty() || trimBlanks(lines.first()) != QLatin1String("Selected Drinks:"))
        return ReadStatus::NotAList;
    // Every line up to the "Num Drinks:" marker is kept as a name, untrimmed. The line after the
    // marker is the number, and any lines after that are ignored. Example: the heading, "Gin
    // Fizz", "Num Drinks:", " 2" gives names ["Gin Fizz"] and number "2".
    for (int i = 1; i < lines.size(); ++i) {
        if (trimBlanks(lines.at(i)) == QLatin1String("Num Drinks:")) {
            if (i + 1 >= lines.size())
                return ReadStatus::Incomplete;
            out->number = trimBlanks(lines.at(i + 1));
            return ReadStatus::Ok;
        }
        out->names << lines.at(i);
    }
    // No marker was found, so names holds every line after the heading and number stays empty.
    return ReadStatus::Incomplete;
}

bool WriteListFile(const QString &path, const QStringList &names, const QString &numberText, QString *error)
{
    // The number is checked first, so a bad number writes nothing and leaves an existing file as
    // it was.
    if (NumberLine(numberText).isEmpty()) {
        if (error)
            *error = QStringLiteral("The number of drinks is not a number.");
        return false;
    }
    // outputRefusal returns a reason text when the path may not be written; an empty text means
    // writing is allowed.
    const QString refused = DataFolder::outputRefusal(path);
    if (!refused.isEmpty()) {
        if (error)
            *error = refused;
        return false;
    }
    // Nothing reaches path until commit succeeds. A short write or a failed commit returns the
    // replacer's error text.
    FileReplacer f(path);
    if (!f.open()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The whole text is built with CR LF endings and encoded once. NumberLine is called again here
    // on text that was already checked above.
    QString text = QStringLiteral("Selected Drinks:\r\n");
    for (const QString &n : names)
        text += n + QStringLiteral("\r\n");
    text += QStringLiteral("Num Drinks:\r\n") + NumberLine(numberText) + QStringLiteral("\r\n");
    // CodePage::encode produces the bytes that CodePage::decode in ReadListFile reads back.
    const QByteArray bytes = CodePage::encode(text);
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

void Print(zp::TwipsSurface &s, const PrintedList &list)
{
    QFont f = s.Font();
    // Every size change edits the same QFont f, so the family set on f below stays in force for
    // all later lines.
    const auto setFont = [&](double points, bool bold) {
        f.setPointSizeF(points);
        f.setBold(bold);
        s.setFont(f);
    };
    const auto centred = [&](const QString &text) {
        // CurrentX is placed so that the middle of the text falls at half the surface width; both
        // measures are in the surface's twips.
        s.CurrentX = s.ScaleWidth() / 2 - s.TextWidth(text) / 2;
        s.Print(text);
    };
    s.setForeColor(Qt::black);

    f.setFamily(QStringLiteral("Arial"));
    // The title and the date keep the boldness the surface font already had. Only the section
    // headings force bold on or off.
    setFont(18, f.bold());
    centred(QStringLiteral("Zestora for Windows 3.0 Shopping List"));
    setFont(8, f.bold());
    s.Print(QString());
    const QLocale locale;
    // The date uses the default locale's full day and month names, followed by the locale's long
    // time format.
    centred(locale.toString(list.printedAt.date(), QStringLiteral("dddd, MMMM d, yyyy")) + QStringLiteral(" - ")
            + locale.toString(list.printedAt.time(), QLocale::LongFormat));
    s.Print(QString());

    setFont(10, true);
    s.Print(QStringLiteral("Selected Drinks"));
    setFont(8, false);
    s.Print(QString());
    // Drink names go into three columns at tab stops 5, 50 and 95. Only the third name of each row
    // passes true to Print, so names 0, 1 and 2 share a line and name 3 starts the next one.
    static constexpr int kColumns[3] = {5, 50, 95};
    for (int i = 0; i < list.drinks.size(); ++i) {
        s.Tab(kColumns[i % 3]);
        s.Print(list.drinks.at(i), i % 3 == 2);
    }
    // The first closes a row of one or two names; a full last row leaves
    // two empty lines.
    s.Print(QString());
    s.Print(QString());

    setFont(10, true);
    s.Print(QStringLiteral("Settings"));
    s.Print(QString());
    setFont(8, false);
    // Any unit code other than Metric or English is printed as bar measurements, matching how
    // FormatAmount treats it.
    const QString units = list.unit == Metric    ? QStringLiteral("Metric measurements.")
                          : list.unit == English ? QStringLiteral("English measurements.")
                                                 : QStringLiteral("Bar measurements.");
    s.Tab(5);
    // numberText is printed as the box held it, not in NumberLine's form.
    s.Print(list.numberText + QStringLiteral(" drinks using ") + units);
    s.Print(QString());

    setFont(10, true);
    s.Print(QStringLiteral("Shopping List"));
    setFont(8, false);
    s.Print(QString());
    // Each ingredient is printed at tab 5 without ending the line, and its amount at tab 50 ends
    // it. Rows keep the order of ReadTotals.
    for (const Total &t : list.totals) {
        s.Tab(5);
        s.Print(t.ingredient, false);
        s.Tab(50);
        s.Print(t.amount);
    }
}

} // namespace ShoppingList
