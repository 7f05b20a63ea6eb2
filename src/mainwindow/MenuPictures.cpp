/*
 * Paints the main window's heading pictures with QPainter: seven menu titles, the logo and the
 * icon. titleSize measures each title from its word in the bold title font plus fixed margins, and
 * titlePicture paints into a canvas of exactly that size, so widths and pictures agree.
 * buildToolbar produces three states per title. drawGlyph draws an 18-pixel glyph per title, and
 * drawSlice draws the lemon slice that the logo and icon share; logoSliceWidth follows the slice's
 * placement in buildLogo.
 */
#include "MenuPictures.h"
#include "Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace MenuPictures {

namespace {
const QColor kZest(0xE0, 0x7A, 0x10);   // the orange of the glyphs and the logo
// The slice's fill; its lighter(112) shade colours the segments.
const QColor kLemon(0xF4, 0xC4, 0x30);

// The title number 0 to 6 used throughout indexes this table directly.
const char *const kTitles[7] = {"File", "Edit", "View", "Search", "Mark", "Tools", "Help"};

// The same order in which buildToolbar appends each title's pictures.
enum State { Normal, Open, Hover };

// Each glyph is drawn in an 18 x 18 box at the painter's origin.
void drawGlyph(QPainter &p, int title, const QColor &c)
{
    // Every glyph starts with this pen; cases that need a thicker line copy it and change only the
    // width.
    QPen pen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (title) {
    case 0: { // File: a page with a folded corner
        QPainterPath path;
        path.moveTo(4, 1.5);
        path.lineTo(11, 1.5);
        path.lineTo(15, 5.5);
        path.lineTo(15, 16.5);
        path.lineTo(4, 16.5);
        path.closeSubpath();
        p.drawPath(path);
        p.drawLine(QPointF(11, 1.5), QPointF(11, 5.5));
        p.drawLine(QPointF(11, 5.5), QPointF(15, 5.5));
        p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
        p.drawLine(QPointF(6.5, 12.5), QPointF(12.5, 12.5));
        break;
    }
    case 1: { // Edit: a pencil
        p.save();
        // Drawn along the x-axis around the box centre (9, 9), then turned by -45 degrees, which
        // in Qt's y-down coordinates turns the tip toward the upper right; restore undoes both.
        p.translate(9, 9);
        p.rotate(-45);
        p.drawRect(QRectF(-6.5, -2.2, 10, 4.4));
        QPainterPath tip;
        tip.moveTo(3.5, -2.2);
        tip.lineTo(7.5, 0);
        tip.lineTo(3.5, 2.2);
        p.drawPath(tip);
        p.drawLine(QPointF(-4, -2.2), QPointF(-4, 2.2));
        p.restore();
        break;
    }
    case 2: { // View: a list
        for (int k = 0; k < 3; ++k) {
            const qreal y = 4.5 + k * 4.5;
            // The brush is on only for the dot, so the case ends with NoBrush as it began.
            p.setBrush(c);
            p.drawEllipse(QPointF(3.5, y), 1.1, 1.1);
            p.setBrush(Qt::NoBrush);
            p.drawLine(QPointF(7, y), QPointF(16, y));
        }
        break;
    }
    case 3: { // Search: a magnifying glass
        p.drawEllipse(QPointF(7.5, 7.5), 5, 5);
        QPen thick = pen;
        thick.setWidthF(2.4);
        p.setPen(thick);
        // The handle starts just outside the lens: its edge is at 7.5 + 5 × cos 45° ≈ 11.04, so
        // 11.3 leaves a small gap.
        p.drawLine(QPointF(11.3, 11.3), QPointF(16, 16));
        break;
    }
    case 4: { // Mark: a check mark in a box
        p.drawRoundedRect(QRectF(2, 2, 14, 14), 2.5, 2.5);
        QPen thick = pen;
        thick.setWidthF(2.0);
        p.setPen(thick);
        QPainterPath tick;
        tick.moveTo(5, 9.5);
        tick.lineTo(8, 12.5);
        tick.lineTo(13.5, 5.5);
        p.drawPath(tick);
        break;
    }
    case 5: { // Tools: two sliders
        p.drawLine(QPointF(2, 5.5), QPointF(16, 5.5));
        p.drawLine(QPointF(2, 12.5), QPointF(16, 12.5));
        // The knobs are painted after the tracks, so their white fill covers the line beneath
        // them.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(6, 5.5), 2.3, 2.3);
        p.drawEllipse(QPointF(12, 12.5), 2.3, 2.3);
        break;
    }
    default: { // Help: a question mark in a circle
        p.drawEllipse(QPointF(9, 9), 7.3, 7.3);
        QFont f = QGuiApplication::font();
        // A pixel size rather than a point size keeps the mark in step with the 18-pixel box.
        f.setPixelSize(11);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(1.5, 1.5, 15, 15), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    }
}

// The title font: the window's, at least 9 points, bold when open.
QFont titleFont(State state)
{
    QFont f = QGuiApplication::font();
    // An 8-point application font becomes 9; a 10-point one stays 10.
    f.setPointSizeF(qMax<qreal>(f.pointSizeF(), 9.0));
    // titleSize measures with the Open (bold) weight, so the narrower DemiBold word of the other
    // states also fits.
    f.setWeight(state == Open ? QFont::Bold : QFont::DemiBold);
    return f;
}

// Where the word starts and the room after it, in pixels.
constexpr int kGlyphLeft = 6;
// 6 + 18 + 5 = 29: the glyph's left margin, its box and the gap before the word.
constexpr int kFullTextLeft = kGlyphLeft + 18 + 5;
constexpr int kBareTextLeft = 7;
constexpr int kTextRight = 7;

QPixmap titlePicture(int title, State state, const QColor &text, const QColor &highlight, const QColor &back,
                     qreal dpr, TitleStyle style)
{
    // The same size titlesWidth adds up, so pictures placed side by side fill exactly that width.
    const QSize sz = titleSize(title, style);
    QPixmap pm = transparentCanvas(sz, dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Inset 1.5 by 3.5 pixels: at height 39 the box is 32 pixels tall, and the half-pixel offsets
    // put the 1-pixel edge on whole pixels.
    const QRectF box = QRectF(1.5, 3.5, sz.width() - 3, sz.height() - 7);
    // Normal gets no box; only Hover and Open draw one.
    if (state == Hover) {
        // A light background gets a strong white wash (alpha 170), a dark one a faint one (alpha
        // 40).
        QColor fill = back.lightnessF() > 0.5 ? QColor(255, 255, 255, 170) : QColor(255, 255, 255, 40);
        QColor edge = text;
        edge.setAlpha(70);
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, 5, 5);
    } else if (state == Open) {
        // Open uses the highlight colour, faint inside (alpha 55) and nearly opaque at the edge
        // (alpha 200).
        QColor fill = highlight;
        fill.setAlpha(55);
        QColor edge = highlight;
        edge.setAlpha(200);
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, 5, 5);
    }
    int textLeft = kBareTextLeft;
    if (style == TitleStyle::Full) {
        p.save();
        // Centres the 18-pixel glyph vertically: at height 39 its top is at 10.5.
        p.translate(kGlyphLeft, (sz.height() - 18) / 2.0);
        // The glyph is always kZest, whatever text colour is passed.
        drawGlyph(p, title, kZest);
        p.restore();
        textLeft = kFullTextLeft;
    }
    p.setFont(titleFont(state));
    p.setPen(text);
    // The word runs from textLeft to the right edge and is centred vertically.
    p.drawText(QRectF(textLeft, 0, sz.width() - textLeft, sz.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QString::fromLatin1(kTitles[title]));
    return pm;
}
} // namespace

QSize titleSize(int title, TitleStyle style)
{
    // Room for the word in its widest (open) weight.
    const int word = QFontMetrics(titleFont(Open)).horizontalAdvance(QString::fromLatin1(kTitles[title]));
    const int left = style == TitleStyle::Full ? kFullTextLeft : kBareTextLeft;
    // Full gives 29 + word + 7 pixels, Bare 7 + word + 7; the height is always 39.
    return QSize(left + word + kTextRight, 39);
}

int titlesWidth(TitleStyle style)
{
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += titleSize(i, style).width();
    return sum;
}

QList<QPixmap> buildToolbar(const QColor &text, const QColor &highlight, const QColor &back, qreal dpr,
                            TitleStyle style)
{
    QList<QPixmap> list;
    // Each title appends its three states together, so title i's normal, open and hover pictures
    // sit at 3i, 3i + 1 and 3i + 2 counted from 0.
    for (int i = 0; i < 7; ++i) {
        list << titlePicture(i, Normal, text, highlight, back, dpr, style);
        list << titlePicture(i, Open, text, highlight, back, dpr, style);
        list << titlePicture(i, Hover, text, highlight, back, dpr, style);
    }
    return list;
}

namespace {
// Slice of radius r centred on c: a kLemon rind with a darker orange edge, pale flesh at 78 % of
// r, then eight segments.
void drawSlice(QPainter &p, const QPointF &c, qreal r)
{
    p.setPen(QPen(kZest.darker(115), 1.2));
    p.setBrush(kLemon);
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 248, 214));
    p.drawEllipse(c, r * 0.78, r * 0.78);
    // Segments of the slice.
    p.setBrush(kLemon.lighter(112));
    for (int k = 0; k < 8; ++k) {
        // Each segment spans 37 degrees starting 4 degrees into its 45-degree sector, leaving
        // 8-degree gaps; segment 0 covers 4 to 41 degrees.
        const qreal a0 = k * 45.0 + 4;
        QPainterPath seg;
        seg.moveTo(c);
        // Segments reach 70 % of r, inside the 78 % flesh, so a pale ring shows around them.
        seg.arcTo(QRectF(c.x() - r * 0.7, c.y() - r * 0.7, r * 1.4, r * 1.4), a0, 37);
        seg.closeSubpath();
        p.drawPath(seg);
    }
}
} // namespace

// Follows buildLogo: a 14-pixel margin, the slice's diameter 2 × 0.34 × height, and 14 pixels
// after; height 40 gives ceil(14 + 27.2 + 14) = 56.
int logoSliceWidth(int height) { return qCeil(14 + 2 * height * 0.34 + 14); }

QPixmap buildLogo(const QSize &size, const QColor &text, const QColor &back, qreal dpr)
{
    // Allocated in device pixels and marked with dpr so painting uses logical coordinates; filled
    // opaque with back.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(back);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const qreal r = size.height() * 0.34;
    // The slice's left edge sits 14 pixels in, centred vertically.
    drawSlice(p, QPointF(14 + r, size.height() / 2.0), r);
    QFont f = QGuiApplication::font();
    f.setPixelSize(qRound(size.height() * 0.46));
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 98);
    QFont small = QGuiApplication::font();
    small.setPixelSize(qRound(size.height() * 0.2));
    // The name begins 10 pixels after the slice.
    const qreal x = 14 + 2 * r + 10;
    QFontMetricsF fm(f);
    const QString word = QStringLiteral("Zestora");
    const QString version = QStringLiteral("6.0");
    // A name that would be cut off is left out.
    if (x + fm.horizontalAdvance(word) + 4 + QFontMetricsF(small).horizontalAdvance(version) > size.width())
        return pm;
    p.setFont(f);
    p.setPen(text);
    // The baseline lies half the cap height below the middle, so capitals are centred vertically.
    const qreal base = size.height() / 2.0 + fm.capHeight() / 2.0;
    p.drawText(QPointF(x, base), word);
    p.setFont(small);
    p.setPen(kZest);
    // The version follows the name after 4 pixels, on the same baseline, in the smaller font and
    // kZest.
    p.drawText(QPointF(x + fm.horizontalAdvance(word) + 4, base), version);
    return pm;
}

QPixmap buildIcon(int size)
{
    QPixmap pm = transparentCanvas(QSize(size, size));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A radius 1.5 pixels short of half keeps the 1.2-pixel edge pen inside the canvas.
    drawSlice(p, QPointF(size / 2.0, size / 2.0), size / 2.0 - 1.5);
    return pm;
}

} // namespace MenuPictures
