#pragma once
// One drink card, drawn the same way on the printer and in the dialog's
// preview: the name on top; the glass (name or picture) at the left and the
// build at the right under it; the ingredient lines in centred columns; the
// recipe wrapped below them; the mark at the bottom left and the garnish at
// the bottom right. Positions are twips on the surface.
#include "CardFont.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

class CDrinkFacade;
namespace zp { class TwipsSurface; }

// The settings of the Layout tab that shape a card.
struct CardLook {
    std::array<CardFont, ceCount> fonts;
    // Printed: glass, build, ingredients, recipe, mark, garnish.
    std::array<bool, 6> print{};
    bool glassAsText = false;
    float glassHeight = 0; // twips
    QString mark;
};

enum CardSwitch { csGlass = 0, csBuild, csIngredients, csRecipe, csMark, csGarnish };

// What a card shows of one drink.
struct CardContent {
    QString name;
    QString glassName;
    qint32 glassID = 0;
    QString build;
    QString garnish;
    QString recipe;
    QStringList ingredients; // "amount Ingredient", trimmed
};

namespace CardDrawing {

// The current drink of the facade, as much of it as the look prints.
// Throws DbError when it cannot be read.
CardContent ReadCurrentDrink(CDrinkFacade &facade, const CardLook &look);

// Draws the card into the rectangle. fontScale multiplies every font size
// and the glass picture (1 on the printer); balanceColumns evens out a
// two-column ingredient block (the preview does, the printed card fills the
// first column first).
void DrawCard(zp::TwipsSurface &s, const CardLook &look, const CardContent &drink, float left, float top,
              float right, float bottom, double fontScale = 1.0, bool balanceColumns = false);

// Prints text in lines no wider than width from the surface's CurrentY
// down to at most height below it, each line starting at x. Lines break
// after the last space that fits; a word wider than the width breaks after
// its first character. A carriage return, line feed (a CR LF pair counts
// once) or other control character ends a line. Lines that would pass the
// bottom are not printed.
void WrapText(zp::TwipsSurface &s, const QString &text, float x, float width, float height);

// The picture of a glass from the glass archive; a null image when it
// cannot be read (nothing is drawn then).
QImage GlassPicture(qint32 glassID);

// The element's font and colour on the surface.
void ApplyFont(zp::TwipsSurface &s, const CardFont &f, double scale);

} // namespace CardDrawing
