#pragma once
// The arithmetic of the card grid, apart from any window: lengths typed in
// inches or millimetres, counts, the size of one card, the cards on a page
// and the card cells of a print run. All lengths are twips (1440 to the
// inch, 56.7 to the millimetre).
#include <QList>
#include <QString>

namespace PrintGeometry {

// The page settings as typed on the Layout tab.
struct PageSettings {
    QString rows, cols;
    QString marTop, marBottom, marLeft, marRight;
    QString rowSpacing, colSpacing;
    bool metric = false;   // lengths in millimetres, else inches
    bool portrait = true;
};

struct Cell {
    float left = 0, top = 0, right = 0, bottom = 0;
};

float ToTwips(float length, bool metric);

// The value of a typed length or count: the number at the start of the
// text, 0 when there is none.
double Value(const QString &text);
// A typed count: the value rounded to a whole number, halves to even.
// False when it does not fit 16 bits.
bool Count(const QString &text, qint16 *out);
// A typed length in twips.
float Length(const QString &text, bool metric);

// The size of one card on paper of the given portrait size. A count of 0 or
// less (or beyond 16 bits) leaves the whole width or height between the
// margins.
float CardWidth(const PageSettings &s, double paperWidth, double paperHeight);
float CardHeight(const PageSettings &s, double paperWidth, double paperHeight);

// The cards on a page for the count line: the two typed values multiplied
// unrounded, the whole part of the product; 0 when it is not a positive
// 16-bit number.
qint16 CardsPerPage(const PageSettings &s);

// The card cells of a print run, row by row and in each row from the left,
// in printer coordinates (the printable area's top left corner is 0, 0).
// paperWidth/Height are the paper in the orientation being printed and
// offsetX/Y where the printable area starts on it. False when the layout
// gives no card (fewer than one row or column, or more than a 16-bit
// count of cards).
bool Cells(const PageSettings &s, double paperWidth, double paperHeight, double offsetX, double offsetY,
           QList<Cell> *cells);

// A number in a fixed number of decimals with "." (the form the length
// boxes show), halves rounded away from zero: 3.6 -> "4", 0.05 -> "0.1".
QString Fixed(double value, int decimals);

// Millimetres in an inch as the dialog counts them (1440 / 56.7).
inline constexpr double kMillimetresPerInch = 25.3968;

} // namespace PrintGeometry
