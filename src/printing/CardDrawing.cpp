/*
 * Turns the current drink into a CardContent and draws it on a twips surface. DrawCard works
 * top-down: the name, then a glass/build row whose taller side sets where the ingredients start, a
 * mark/garnish row measured up from the bottom, ingredient columns between the two, and the recipe
 * wrapped into the space left. Each element calls ApplyFont just before it is measured, since
 * TextWidth and TextHeight use the surface's current font.
 */
#include "CardDrawing.h"

#include "CDrinkFacade.h"
#include "ColorScheme.h"
#include "PictureArchives.h"
#include "Printer.h"

#include <cmath>

namespace CardDrawing {

CardContent ReadCurrentDrink(CDrinkFacade &facade, const CardLook &look)
{
    // Parts the look does not print keep their defaults: empty text and glass 0.
    CardContent c;
    c.name = facade.currentDrinkName();
    if (look.print[csGlass]) {
        if (look.glassAsText)
            c.glassName = facade.currentDrinkGlassName();
        else // a glass outside 1 to 24 is drawn as the fallback glass, as on the page
            c.glassID = GlassPictures::pageGlass(facade.currentDrinkGlassID());
    }
    if (look.print[csBuild])
        c.build = facade.currentDrinkBuildName();
    if (look.print[csGarnish])
        c.garnish = facade.currentDrinkGarnishName();
    if (look.print[csRecipe])
        c.recipe = facade.currentDrinkRecipe();
    if (look.print[csIngredients]) {
        const QList<DrinkIngredientLine> lines = facade.currentDrinkIngredients();
        // Trimming drops the joining space when the amount is empty, so an empty amount with "Ice"
        // gives "Ice".
        for (const DrinkIngredientLine &l : lines)
            c.ingredients << (l.amount + QLatin1Char(' ') + l.Ingredient).trimmed();
    }
    return c;
}

void ApplyFont(zp::TwipsSurface &s, const CardFont &f, double scale)
{
    s.setFont(CardFonts::ToQFont(f, scale));
    s.setForeColor(modZestora::ResolveColor(static_cast<quint32>(f.colour)));
}

QImage GlassPicture(qint32 glassID) { return GlassPictures::image(glassID); }

namespace {

// The name cut at the first character that reaches the card's width.
QString fitName(zp::TwipsSurface &s, const QString &name, float width)
{
    QString out;
    for (const QChar ch : name) {
        // The test comes before the append, so the character that first reaches the width is still
        // kept and the name may run slightly past it.
        if (!(s.TextWidth(out) < width))
            break;
        out += ch;
    }
    return out;
}

} // namespace

void DrawCard(zp::TwipsSurface &s, const CardLook &look, const CardContent &drink, float left, float top,
              float right, float bottom, double fontScale, bool balanceColumns)
{
    const float pxX = static_cast<float>(s.TwipsPerPixelX());
    const float pxY = static_cast<float>(s.TwipsPerPixelY());
    const float x = left;
    float y = top;

    // Name: always, cut to the card's width.
    ApplyFont(s, look.fonts[ceName], fontScale);
    const QString name = fitName(s, drink.name, right - left);
    s.CurrentX = x;
    s.CurrentY = y;
    s.Print(name);
    y += static_cast<float>(s.TextHeight(name));

    // Glass row: the glass at the left, the build at the right.
    float h = 0;
    if (look.print[csGlass]) {
        if (look.glassAsText) {
            ApplyFont(s, look.fonts[ceGlass], fontScale);
            s.CurrentX = x;
            s.CurrentY = y;
            s.Print(drink.glassName);
            h = static_cast<float>(s.TextHeight(drink.glassName));
        } else {
            const float g = static_cast<float>(look.glassHeight * fontScale);
            if (g > 0) {
                // The row takes height g whether or not the picture could be read.
                s.PaintPicture(GlassPicture(drink.glassID), x, y, g, g);
                h = g;
            }
        }
    }
    if (look.print[csBuild] && !drink.build.isEmpty()) {
        ApplyFont(s, look.fonts[ceBuild], fontScale);
        // Right-aligned one pixel, converted to twips, in from the right edge.
        s.CurrentX = right - pxX - s.TextWidth(drink.build);
        s.CurrentY = y;
        s.Print(drink.build);
        h = std::max(h, static_cast<float>(s.TextHeight(drink.build)));
    }
    // Top of the ingredient block: under the taller of glass and build, or straight under the name
    // when neither prints.
    const float t = y + h;

    // Bottom row: mark at the left, garnish at the right.
    float b = 0;
    if (look.print[csMark] && !look.mark.isEmpty()) {
        ApplyFont(s, look.fonts[ceMark], fontScale);
        const float th = static_cast<float>(s.TextHeight(look.mark));
        s.CurrentX = x;
        s.CurrentY = bottom - pxY - th;
        s.Print(look.mark);
        b = th;
    }
    if (look.print[csGarnish] && !drink.garnish.isEmpty()) {
        ApplyFont(s, look.fonts[ceGarnish], fontScale);
        const float th = static_cast<float>(s.TextHeight(drink.garnish));
        s.CurrentX = right - pxX - s.TextWidth(drink.garnish);
        s.CurrentY = bottom - pxY - th;
        s.Print(drink.garnish);
        b = std::max(b, th);
    }
    // Lowest edge for ingredients and recipe: above the taller of mark and garnish, or the card
    // bottom when neither prints.
    const float L = bottom - b;

    // Ingredient block: centred columns, filled from the top.
    float blockBottom = t;
    bool blockPrinted = false;
    const int n = drink.ingredients.size();
    if (look.print[csIngredients] && n > 0) {
        ApplyFont(s, look.fonts[ceIngredients], fontScale);
        const float lh = static_cast<float>(s.TextHeight(drink.ingredients.first()));
        // Lines that fit, each taken as tall as the first: 1000 twips of room with 240-twip lines
        // gives 4; no room gives 0 or less and no block is drawn.
        const double rows = lh > 0 ? std::floor((L - t) / lh) : 0;
        int r = rows > 32767 ? 32767 : static_cast<int>(rows);
        if (r > 0) {
            // Balances only when the lines overflow one column but fit two: 7 lines with room for
            // 5 become columns of 4 and 3, not 5 and 2.
            if (balanceColumns && r < n && n / 2.0 < r)
                r = n / 2 + 1;
            const int c = (n + r - 1) / r;
            // The width is cut into c + 1 parts and column k is centred on the k-th division: 2
            // columns on 3000 twips centre at 1000 and 2000.
            const float part = (right - left) / (c + 1);
            for (int i = 0; i < n; ++i) {
                const int column = 1 + i / r;
                const float centre = left + column * part;
                const QString &line = drink.ingredients.at(i);
                s.CurrentX = centre - s.TextWidth(line) / 2;
                s.CurrentY = t + (i % r) * lh;
                s.Print(line);
            }
            // The first column is the longest; CurrentY is left under it for the recipe.
            blockBottom = t + std::min(n, r) * lh;
            s.CurrentY = blockBottom;
            blockPrinted = true;
        }
    }

    // Recipe, wrapped between the ingredients and the bottom row.
    if (look.print[csRecipe]) {
        const float top2 = blockPrinted ? blockBottom : t;
        if (L - top2 > 0 && !drink.recipe.isEmpty()) {
            ApplyFont(s, look.fonts[ceRecipe], fontScale);
            s.CurrentY = top2;
            WrapText(s, drink.recipe, left, right - left, L - top2);
        }
    }
}

void WrapText(zp::TwipsSurface &s, const QString &text, float x, float width, float height)
{
    const double y0 = s.CurrentY;
    const double lh = s.TextHeight();
    // Nothing is printed when not even one line fits.
    if (lh <= 0 || height < lh)
        return;
    // Whether another line would still fit, judged by how far CurrentY has moved since the start.
    const auto nextFits = [&] { return s.CurrentY - y0 <= height - lh; };
    const auto printLine = [&](const QString &line) {
        s.CurrentX = x;
        s.Print(line);
    };

    QString rest = text;
    bool afterBreak = false; // a line break asks for one more line, even an empty one
    while (!rest.isEmpty() || afterBreak) {
        afterBreak = false;
        int taken = 0;
        bool brokeAtControl = false;
        // taken ends one past the last character that fits, or just after a control character.
        while (taken < rest.size() && s.TextWidth(rest.left(taken)) < width) {
            ++taken;
            if (rest.at(taken - 1).unicode() < 32) {
                brokeAtControl = true;
                break;
            }
        }
        if (brokeAtControl) {
            const QChar ctl = rest.at(taken - 1);
            printLine(rest.left(taken - 1));
            // A CR LF pair is one break; any other control character is
            // dropped alone, so the next paragraph keeps its first letter.
            int drop = taken;
            if (ctl == QLatin1Char('\r') && drop < rest.size() && rest.at(drop) == QLatin1Char('\n'))
                ++drop;
            rest.remove(0, drop);
            if (!nextFits())
                return;
            afterBreak = true;
            continue;
        }
        if (taken >= rest.size()) {
            printLine(rest);
            return;
        }
        QString line = rest.left(taken);
        // Back off to the last space, kept at the line's end; with none, only the first character
        // is printed, so an over-long word goes out one character per line until what is left of
        // it fits.
        while (line.size() > 1 && line.back() != QLatin1Char(' '))
            line.chop(1);
        printLine(line);
        rest.remove(0, line.size());
        if (!nextFits())
            return;
    }
}

} // namespace CardDrawing
