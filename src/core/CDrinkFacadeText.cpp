// The four text renderings of a drink: plain text for the clipboard, the
// drink exchange record, the point-of-sale recipe record and the XML element.
// Numbers are written with "." whatever the locale, so a file reads back the
// same on any system.
#include "CDrinkFacade.h"
#include "TextUtil.h"

#include "Database.h"
#include "Numbers.h"
#include "PictureArchives.h"
#include "ZdxReader.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kUnknownGlass = QStringLiteral("Unknown Glass Type");
const QString kRecordSeparator = QStringLiteral("----------");

// Values that must stay on their own line (names, amounts): a line break in
// one would end the line early and break the record for its reader.
QString oneLine(const QString &s)
{
    if (!s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString out = s;
    out.replace(kCrLf, QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

using TextUtil::crLfBreaks;
using TextUtil::trimBlanks;

QString measureText(const QVariant &measure)
{
    return measure.isNull() ? QString() : Numbers::plain(measure.toDouble());
}

QString idText(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// "0000": at least four digits, a minus sign before them.
QString fourDigits(qint64 n)
{
    const QString digits = QString::number(n < 0 ? -n : n).rightJustified(4, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

} // namespace

// ---------------------------------------------------------------- plain text

QString CDrinkFacade::drinkAsPlainText(qint32 drinkID)
{
    const auto row = seekForRendering(drinkID);
    if (!row)
        return QString();
    QString t;
    t += dbText(row->Name) + kCrLf + kCrLf;
    for (const DrinkIngredientLine &l : ingredientsOf(row->ID))
        t += l.amount + QLatin1Char(' ') + l.Ingredient + kCrLf;
    t += kCrLf;
    t += crLfBreaks(dbText(row->Description)) + kCrLf + kCrLf;
    t += GlassNameOf(row->GlassType).value_or(kUnknownGlass) + kCrLf + kCrLf;
    for (const QString &type : categoriesOf(row->ID))
        t += type + kCrLf;
    t += kCrLf;
    if (!row->Price.isNull() && !row->Cost.isNull())
        t += QStringLiteral("Price: ") + Money::fromVariant(row->Price).toCurrencyString()
             + QStringLiteral(", Cost: ") + Money::fromVariant(row->Cost).toCurrencyString() + kCrLf + kCrLf;
    if (!row->BuildID.isNull())
        t += QStringLiteral("Build: ") + BuildNameOf(row->BuildID).value_or(QString()) + kCrLf + kCrLf;
    if (!row->GarnishID.isNull())
        t += QStringLiteral("Garnish: ") + GarnishNameOf(row->GarnishID).value_or(QString()) + kCrLf + kCrLf;
    return t;
}

// ---------------------------------------------------------------- exchange record

QString CDrinkFacade::drinkAsZDX(qint32 drinkID)
{
    const auto row = seekForRendering(drinkID);
    if (!row)
        return QString();
    DrinkRecord d = recordOf(*row);
    d.Categories = categoriesOf(row->ID);
    d.Lines = ingredientsOf(row->ID);
    return zdxText(d, d.Categories.isEmpty() ? fallbackCategoryName() : QString());
}

QString CDrinkFacade::fallbackCategoryName()
{
    return lookupName("SELECT Type FROM DrinkTypes WHERE TypeID = ?", 0).value_or(QStringLiteral("Unknown / Other"));
}

QString CDrinkFacade::zdxText(const DrinkRecord &d, const QString &fallbackCategory)
{
    QString t;
    t.reserve(512);
    t += kRecordSeparator + kCrLf;
    t += QStringLiteral("Name:     ") + oneLine(dbText(d.Name)) + kCrLf;
    // The reader takes only glasses 1 to 24 and drops the record (and the
    // rest of the file) otherwise; a drink without a known glass is written
    // with the glass its page shows.
    t += QStringLiteral("Glass:    ") + QString::number(GlassPictures::pageGlass(d.GlassType)) + kCrLf;
    // The reader needs a category; the fallback category is the one it
    // never links, so a drink without categories arrives without them, as
    // it left.
    const QStringList &types = d.Categories.isEmpty() ? QStringList{fallbackCategory} : d.Categories;
    for (const QString &type : types)
        t += QStringLiteral("Category: ") + oneLine(type) + kCrLf;
    for (const DrinkIngredientLine &l : d.Lines) {
        t += QStringLiteral("Ing:      ") + oneLine(l.Ingredient) + kCrLf;
        t += QStringLiteral("MAmount:  ") + oneLine(l.MetricAmount) + kCrLf;
        t += QStringLiteral("Amount:   ") + oneLine(l.amount) + kCrLf;
        // An unknown amount reads back as none at all, not as a broken record.
        t += QStringLiteral("Measure:  ")
             + (l.measure.isNull() ? QStringLiteral("0") : measureText(l.measure)) + kCrLf;
    }
    // The recipe runs until the next separator line, so a recipe line of its
    // own that is a separator, followed by any number of blanks, gets one
    // blank more; the reader takes that one off again (ZdxReader). The
    // first line stands behind its label and needs none.
    QStringList recipeLines = crLfBreaks(dbText(d.Description)).split(kCrLf);
    for (qsizetype k = 1; k < recipeLines.size(); ++k)
        if (ZdxReader::isSeparatorWithBlanks(recipeLines[k]))
            recipeLines[k] += QLatin1Char(' ');
    t += QStringLiteral("Recipe:   ") + recipeLines.join(kCrLf) + kCrLf;
    return t;
}

// ---------------------------------------------------------------- point-of-sale record

QStringList CDrinkFacade::wrapRecipe(const QString &recipe, int width)
{
    // Each piece ends at the last blank within width + 1 characters (the
    // blank stays with it) and the next starts right after; what is left
    // when fewer than width characters remain is the last piece. A run with
    // no blank to break at is cut at the width.
    QStringList pieces;
    const qsizetype n = recipe.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype left = n - pos;
        if (left < width) {
            pieces << recipe.mid(pos);
            break;
        }
        const QString window = recipe.mid(pos, width + 1);
        const qsizetype blank = window.lastIndexOf(QLatin1Char(' '));
        const QString piece = blank >= 1 ? window.left(blank + 1) : window.left(width);
        pieces << piece;
        pos += piece.size();
    }
    return pieces;
}

QString CDrinkFacade::drinkAsMaitreD(qint32 drinkID, qint32 recordNumber, bool includeRecipe)
{
    const auto row = seekForRendering(drinkID);
    if (!row)
        return QString();
    DrinkRecord d = recordOf(*row);
    d.GlassName = GlassNameOf(row->GlassType);
    d.BuildName = BuildNameOf(row->BuildID);
    d.GarnishName = GarnishNameOf(row->GarnishID);
    d.Lines = ingredientsOf(row->ID);
    return maitreDText(d, recordNumber, includeRecipe);
}

QString CDrinkFacade::maitreDText(const DrinkRecord &d, qint32 recordNumber, bool includeRecipe)
{
    constexpr int kWidth = 42;
    constexpr int kLastLine = 28;

    QString t;
    t.reserve(512);
    t += QLatin1Char('[') + fourDigits(recordNumber) + QLatin1Char(']') + kCrLf;
    t += QStringLiteral("DESCRIPTION=") + oneLine(dbText(d.Name)) + kCrLf;

    QString line1 = oneLine(d.GlassName.value_or(kUnknownGlass));
    if (!d.BuildID.isNull()) {
        const QString build = oneLine(d.BuildName.value_or(QString()));
        if (line1.size() + build.size() < kWidth)
            line1 = line1 + QString(kWidth - line1.size() - build.size(), QLatin1Char(' ')) + build;
    }
    t += QStringLiteral("Line1=") + line1 + kCrLf;
    t += QStringLiteral("Line2=") + kCrLf;

    int n = 3;
    auto put = [&](const QString &text) {
        t += QStringLiteral("Line") + QString::number(n) + QLatin1Char('=') + text + kCrLf;
        ++n;
    };
    for (const DrinkIngredientLine &l : d.Lines) {
        if (n > kLastLine)
            break;
        put(trimBlanks(oneLine(l.amount + QLatin1Char(' ') + l.Ingredient)));
    }
    if (n <= kLastLine)
        put(QString());
    if (!includeRecipe)
        return t;

    // Each line break, however stored, becomes the two blanks of its CR LF.
    QString recipe = crLfBreaks(dbText(d.Description));
    for (QChar &c : recipe)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    for (const QString &piece : wrapRecipe(recipe, kWidth)) {
        if (n > kLastLine)
            return t;
        put(piece);
    }
    if (n <= kLastLine && d.GarnishName)
        put(oneLine(*d.GarnishName));
    return t;
}

// ---------------------------------------------------------------- XML element

namespace {

// Appends the text made safe for an XML attribute (CDrinkFacade::XMLEscape):
// runs of plain characters go in whole, the rest as references.
void appendXmlEscaped(QString &out, QStringView text)
{
    auto ref = [&out](char32_t cp) {
        char digits[16];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + cp % 10);
            cp /= 10;
        } while (cp > 0);
        out += QLatin1String("&#");
        for (int pad = n; pad < 4; ++pad)
            out += QLatin1Char('0');
        while (n > 0)
            out += QLatin1Char(digits[--n]);
        out += QLatin1Char(';');
    };
    const qsizetype n = text.size();
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 32 && c <= 127 && c != 34 && c != 38 && c != 92 && c != 47 && c != 62 && c != 60)
            continue;
        out += text.mid(plainFrom, i - plainFrom);
        char32_t cp = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c)) {
            cp = 0xFFFD; // half of a pair: no character at all
        }
        const bool allowed = cp >= 0x20 ? !(cp == 0xFFFE || cp == 0xFFFF)
                                        : (cp == 0x09 || cp == 0x0A || cp == 0x0D);
        ref(allowed ? cp : 0xFFFD);
        plainFrom = i + 1;
    }
    out += text.mid(plainFrom);
}

} // namespace

QString CDrinkFacade::XMLEscape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    appendXmlEscaped(out, text);
    return out;
}

QString CDrinkFacade::drinkAsXML(qint32 drinkID)
{
    const auto row = seekForRendering(drinkID);
    if (!row)
        return QString();
    DrinkRecord d = recordOf(*row);
    d.Categories = categoriesOf(row->ID);
    d.Lines = ingredientsOf(row->ID);
    return xmlText(d);
}

QString CDrinkFacade::xmlText(const DrinkRecord &d)
{
    const QChar q = QLatin1Char('"');
    QString t;
    t.reserve(1024);
    auto attr = [&](const char *name, const QString &value) {
        t += QLatin1Char(' ');
        t += QLatin1String(name);
        t += QLatin1Char('=');
        t += q;
        appendXmlEscaped(t, value);
        t += q;
    };
    auto money = [](const QVariant &v) {
        return v.isNull() ? QString() : Numbers::plain(Money::fromVariant(v).toDouble());
    };
    auto line = [&t](QLatin1String text) {
        t += text;
        t += kCrLf;
    };
    line(QLatin1String("<Drink "));
    t += QLatin1String("ID=");
    t += q;
    t += QString::number(d.ID);
    t += q;
    attr("Name", dbText(d.Name));
    attr("Glass", idText(d.GlassType));
    attr("Recipe", crLfBreaks(dbText(d.Description)));
    attr("Price", money(d.Price));
    attr("Cost", money(d.Cost));
    attr("Garnish", idText(d.GarnishID));
    attr("Build", idText(d.BuildID));
    attr("Comment", crLfBreaks(dbText(d.Comments)));
    attr("Rating", idText(d.RatingID));
    line(QLatin1String(">"));
    line(QLatin1String("<Categories>"));
    for (const QString &type : d.Categories) {
        t += QLatin1String("<Category");
        attr("Name", type);
        line(QLatin1String(" />"));
    }
    line(QLatin1String("</Categories>"));
    line(QLatin1String("<Ingredients>"));
    for (const DrinkIngredientLine &l : d.Lines) {
        t += QLatin1String("<Ingredient");
        attr("Name", l.Ingredient);
        attr("MAmount", l.MetricAmount);
        attr("Amount", l.amount);
        attr("Measure", measureText(l.measure));
        line(QLatin1String(" />"));
    }
    line(QLatin1String("</Ingredients>"));
    line(QLatin1String("</Drink>"));
    return t;
}
