/*
 * Turns the texts typed on the Layout tab into twips and card rectangles. Every length and count
 * goes through Value, so text that does not start with a number counts as 0; Count then rounds and
 * range-checks counts, while CardWidth, CardHeight and CardsPerPage each treat a bad count in
 * their own way rather than failing. Cells is the one function that refuses a layout, returning
 * false instead of a grid.
 */
#include "PrintGeometry.h"

#include "Numbers.h"

#include <cmath>
#include <limits>

namespace PrintGeometry {

float ToTwips(float length, bool metric)
{
    return static_cast<float>(length * (metric ? 56.7 : 1440.0));
}

double Value(const QString &text) { return Numbers::leading(text); }

bool Count(const QString &text, qint16 *out)
{
    // nearbyint follows the current rounding mode, halves to even by default: "2.5" gives 2, "3.5"
    // gives 4.
    const double v = std::nearbyint(Value(text));
    if (!std::isfinite(v) || v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return false;
    *out = static_cast<qint16>(v);
    return true;
}

float Length(const QString &text, bool metric) { return ToTwips(static_cast<float>(Value(text)), metric); }

namespace {
// A count for the card size: out of range counts as none.
qint16 sizeCount(const QString &text)
{
    qint16 n = 0;
    return Count(text, &n) ? n : 0;
}
} // namespace

float CardWidth(const PageSettings &s, double paperWidth, double paperHeight)
{
    const qint16 cols = sizeCount(s.cols);
    // Landscape swaps the portrait paper sides.
    const double pageW = s.portrait ? paperWidth : paperHeight;
    const float left = Length(s.marLeft, s.metric);
    const float right = Length(s.marRight, s.metric);
    const float colSp = Length(s.colSpacing, s.metric);
    float w = static_cast<float>(pageW - left - right);
    // E.g. 8.5-inch paper (12240 twips), half-inch margins and two columns a quarter inch apart:
    // (12240 - 1440 - 360) / 2 = 5220 twips.
    if (cols > 0)
        w = (w - (cols - 1) * colSp) / cols;
    return w;
}

float CardHeight(const PageSettings &s, double paperWidth, double paperHeight)
{
    const qint16 rows = sizeCount(s.rows);
    const double pageH = s.portrait ? paperHeight : paperWidth;
    const float top = Length(s.marTop, s.metric);
    const float bottom = Length(s.marBottom, s.metric);
    const float rowSp = Length(s.rowSpacing, s.metric);
    float h = static_cast<float>(pageH - top - bottom);
    if (rows > 0)
        h = (h - (rows - 1) * rowSp) / rows;
    return h;
}

qint16 CardsPerPage(const PageSettings &s)
{
    // Unlike Cells, the values are not rounded first: rows "2.5" by cols "3" gives 7 here while
    // Cells lays out 2 by 3.
    const double product = std::floor(Value(s.rows) * Value(s.cols));
    if (!std::isfinite(product) || product < 0 || product > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<qint16>(product);
}

bool Cells(const PageSettings &s, double paperWidth, double paperHeight, double offsetX, double offsetY,
           QList<Cell> *cells)
{
    cells->clear();
    qint16 rows = 0;
    qint16 cols = 0;
    if (!Count(s.rows, &rows) || !Count(s.cols, &cols))
        return false;
    // Negative rows and columns would multiply to a positive count of
    // cards with nowhere to put them: a page needs at least one of each.
    const int perPage = rows * cols;
    if (rows < 1 || cols < 1 || perPage > std::numeric_limits<qint16>::max())
        return false;

    const float rowSp = Length(s.rowSpacing, s.metric);
    const float colSp = Length(s.colSpacing, s.metric);
    // Subtracting the offsets moves the margins from paper coordinates into printer coordinates.
    const float leftEdge = static_cast<float>(Length(s.marLeft, s.metric) - offsetX);
    const float topEdge = static_cast<float>(Length(s.marTop, s.metric) - offsetY);
    const float rightEdge = static_cast<float>((paperWidth - Length(s.marRight, s.metric)) - offsetX);
    const float bottomEdge = static_cast<float>((paperHeight - Length(s.marBottom, s.metric)) - offsetY);
    const float cardH = (bottomEdge - topEdge - rowSp * (rows - 1)) / rows;
    const float cardW = (rightEdge - leftEdge - colSp * (cols - 1)) / cols;

    cells->reserve(perPage);
    for (int k = 0; k < perPage; ++k) {
        const int r = k / cols; // from 0
        const int c = k % cols;
        Cell cell;
        // Cell k sits c column widths and spacings from the left edge, row-major: with 3 columns,
        // k = 4 is row 1, column 1.
        cell.left = cardW * c + leftEdge + colSp * c;
        cell.top = cardH * r + topEdge + rowSp * r;
        cell.right = cell.left + cardW;
        cell.bottom = cell.top + cardH;
        cells->append(cell);
    }
    return true;
}

QString Fixed(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    double r = std::round(value * scale) / scale;
    // -0.0 compares equal to 0, so this turns e.g. -0.04 at one decimal into "0.0" rather than
    // "-0.0".
    if (r == 0)
        r = 0; // no "-0.0"
    return QString::number(r, 'f', decimals);
}

} // namespace PrintGeometry
