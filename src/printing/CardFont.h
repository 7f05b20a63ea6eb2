#pragma once
// The font of one card element and the text that packs it into one column
// of PrintLayout: "name;size;colour;bold;italic;strikethrough;underline;"
// ("Arial;14;0;True;False;False;False;"). Strikethrough comes before
// underline in the text.
#include <QFont>
#include <QString>

struct CardFont {
    QString name;
    qint16 size = 0;        // whole points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    qint32 colour = 0;      // colour value, red in the low byte
};

// The card elements, in the order of the fonts.
enum CardElement { ceName = 0, ceGlass, ceBuild, ceIngredients, ceRecipe, ceMark, ceGarnish, ceCount };

namespace CardFonts {

QString FontToText(const CardFont &f);

// Fills the fields the text reaches, in order; fields after the seventh and
// characters after the last ";" are ignored. A field that does not read as
// its type (a size or colour that is no whole number in range, a flag that
// is neither "True" nor "False") leaves that field as it was.
void TextToFont(const QString &text, CardFont &f);

// The font to draw with: sizes are multiplied by scale (the previews draw
// cards smaller). A size below one point counts as one point.
QFont ToQFont(const CardFont &f, double scale = 1.0);

// The default look of a card element.
CardFont DefaultFont(int element);

} // namespace CardFonts
