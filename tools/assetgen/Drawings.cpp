/*
 * Paints glass, drink and mark pictures into QImages. Each glass is described as a Shape in a 100
 * x 150 design box, with y growing downward. glassShape builds that description from a glass id,
 * and fitBox scales and centres the box in the image. renderShape then paints the parts in a fixed
 * order: handle, stem, body, then clipped liquid and contents, then outline and outside extras.
 * drawDrinkPicture starts from a glass shape and swaps in its own colour, contents and garnish
 * before rendering. drawMarkPicture draws a filled star on a transparent image.
 */
#include "Drawings.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <functional>

namespace {

// kOutline strokes bodies, stems and glass handles; kTint fills glass bodies and stems and is the
// default material.
const QColor kOutline(0x4A, 0x5A, 0x6A);
const QColor kTint(0xE4, 0xEF, 0xF6);

// One vessel in a 100 x 150 box: the body that holds the drink, its stem
// and foot or its handle, and what is drawn inside (clipped) and around it.
struct Shape {
    QPainterPath body;
    QPainterPath stem;
    QPainterPath handle;
    // A y coordinate in the design box: the liquid fills from here down to 150, so a smaller value
    // means a fuller glass.
    double level = 0; // liquid surface; 0 = empty
    QColor liquid;
    // When set, renderShape skips the liquid and the highlight stripe, and fills the body and
    // handle with material.
    bool opaque = false; // metal or ceramic: the drink does not show
    QColor material = kTint;
    // Everything from baseY down to 150 is filled with a pale colour inside the body clip,
    // covering whatever liquid or contents lie below it.
    double baseY = 0; // top of a thick glass bottom, 0 = none
    // inside is called while the body is the clip path, after the liquid and before the thick
    // bottom; around is called last, unclipped, over the outline.
    std::function<void(QPainter &)> inside;
    std::function<void(QPainter &)> around;
};

// Unites a 3.2 wide stem with a flat foot ellipse so they get one outline. For stemFoot(50, 73,
// 138, 22) the stem runs over x 48.4–51.6, y 72–137, and the foot over x 28–72, y 135–141.
QPainterPath stemFoot(double x, double top, double foot, double half)
{
    QPainterPath stem;
    stem.addRect(QRectF(x - 1.6, top - 1, 3.2, foot - top));
    QPainterPath base;
    base.addEllipse(QRectF(x - half, foot - 3, 2 * half, 6));
    return stem.united(base);
}

// The first point starts the path and each later point adds a straight edge; closeSubpath adds the
// edge back to the start.
QPainterPath poly(std::initializer_list<QPointF> pts)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF &pt : pts) {
        if (first)
            p.moveTo(pt);
        else
            p.lineTo(pt);
        first = false;
    }
    p.closeSubpath();
    return p;
}

// save and restore keep the translation, rotation, pen and brush from reaching later drawing. The
// cube is a rounded square of side s, centred on (x, y) and turned by angle degrees.
void iceCube(QPainter &p, double x, double y, double s, double angle)
{
    p.save();
    p.translate(x, y);
    p.rotate(angle);
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.4));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(-s / 2, -s / 2, s, s), 2.5, 2.5);
    p.restore();
}

// Each row gives x and y as fractions of the given box plus a radius. In bubbles(p, 30, 70, 105,
// 128) the first row gives centre (42, 123.4) and radius 1.4. The white pen stays set afterwards.
void bubbles(QPainter &p, double x0, double x1, double y0, double y1)
{
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.0));
    p.setBrush(Qt::NoBrush);
    const double pts[][3] = {{0.3, 0.8, 1.4}, {0.55, 0.6, 1.1}, {0.42, 0.35, 1.2},
                             {0.65, 0.2, 0.9}, {0.35, 0.12, 1.0}, {0.6, 0.9, 1.3}};
    for (const auto &b : pts)
        p.drawEllipse(QPointF(x0 + (x1 - x0) * b[0], y0 + (y1 - y0) * b[1]), b[2], b[2]);
}

// Spans the full box width; only the body clip keeps the foam inside the glass.
void foam(QPainter &p, double top, double bottom)
{
    p.fillRect(QRectF(0, top, 100, bottom - top), QColor(0xFF, 0xF7, 0xE6));
    p.setPen(QPen(QColor(0xE8, 0xDC, 0xC0), 1.0));
    p.drawLine(QPointF(0, bottom), QPointF(100, bottom));
}

// Ids 1 to 23 pick a vessel; any other id falls to the default, a plain tumbler marked with a
// question mark.
Shape glassShape(int id)
{
    Shape s;
    switch (id) {
    case 1: // Cocktail
        s.body = poly({{14, 22}, {86, 22}, {50, 74}});
        s.stem = stemFoot(50, 73, 138, 22);
        s.level = 32;
        s.liquid = QColor(0xF2, 0xE3, 0xA6);
        break;
    case 2: // Old Fashioned
        s.body = poly({{20, 70}, {80, 70}, {77, 138}, {23, 138}});
        // A base 8 units above the body's bottom edge (138) draws a thick glass floor.
        s.baseY = 130;
        s.level = 94;
        s.liquid = QColor(0xD9, 0x8B, 0x2B);
        s.inside = [](QPainter &p) { iceCube(p, 40, 100, 18, 12); iceCube(p, 60, 108, 16, -8); };
        break;
    case 3: // Highball
        s.body = poly({{27, 30}, {73, 30}, {71, 138}, {29, 138}});
        s.baseY = 131;
        s.level = 48;
        s.liquid = QColor(0xF0, 0xC3, 0x6A);
        s.inside = [](QPainter &p) {
            iceCube(p, 42, 62, 15, 10);
            iceCube(p, 58, 80, 15, -12);
            iceCube(p, 44, 100, 15, 5);
            bubbles(p, 30, 70, 105, 128);
        };
        break;
    case 4: // Collins
        s.body = poly({{32, 16}, {68, 16}, {67, 138}, {33, 138}});
        s.baseY = 131;
        s.level = 32;
        s.liquid = QColor(0xF3, 0xE9, 0xA2);
        s.inside = [](QPainter &p) {
            iceCube(p, 45, 46, 14, 8);
            iceCube(p, 55, 66, 14, -10);
            bubbles(p, 35, 65, 80, 126);
        };
        break;
    case 5: { // Champagne Flute
        QPainterPath b;
        b.moveTo(38, 14);
        b.lineTo(62, 14);
        b.cubicTo(63, 60, 58, 88, 50, 96);
        b.cubicTo(42, 88, 37, 60, 38, 14);
        s.body = b;
        s.stem = stemFoot(50, 95, 138, 18);
        s.level = 28;
        s.liquid = QColor(0xF5, 0xE1, 0xA4);
        s.inside = [](QPainter &p) { bubbles(p, 42, 58, 34, 88); };
        break;
    }
    case 6: { // Coupe
        QPainterPath b;
        b.moveTo(12, 48);
        b.lineTo(88, 48);
        b.cubicTo(86, 70, 66, 78, 50, 78);
        b.cubicTo(34, 78, 14, 70, 12, 48);
        s.body = b;
        s.stem = stemFoot(50, 77, 138, 20);
        s.level = 54;
        s.liquid = QColor(0xF4, 0xA3, 0xA8);
        break;
    }
    case 7: { // Margarita
        QPainterPath b;
        b.moveTo(10, 40);
        b.lineTo(90, 40);
        b.cubicTo(88, 56, 70, 60, 62, 62);
        b.cubicTo(66, 70, 60, 84, 50, 86);
        b.cubicTo(40, 84, 34, 70, 38, 62);
        b.cubicTo(30, 60, 12, 56, 10, 40);
        s.body = b;
        s.stem = stemFoot(50, 85, 138, 20);
        s.level = 46;
        s.liquid = QColor(0xCD, 0xE6, 0x8A);
        break;
    }
    case 8: { // Hurricane
        QPainterPath b;
        b.moveTo(32, 14);
        b.lineTo(68, 14);
        b.cubicTo(68, 40, 60, 50, 60, 62);
        b.cubicTo(60, 76, 74, 92, 70, 112);
        b.cubicTo(68, 124, 58, 128, 50, 128);
        b.cubicTo(42, 128, 32, 124, 30, 112);
        b.cubicTo(26, 92, 40, 76, 40, 62);
        b.cubicTo(40, 50, 32, 40, 32, 14);
        s.body = b;
        s.stem = stemFoot(50, 127, 138, 18);
        s.level = 30;
        s.liquid = QColor(0xF2, 0x6B, 0x3A);
        // The gradient covers the whole area from the surface (30) down, so it replaces the flat
        // liquid colour.
        s.inside = [](QPainter &p) {
            QLinearGradient g(0, 30, 0, 128);
            g.setColorAt(0, QColor(0xF7, 0xB0, 0x3C));
            g.setColorAt(1, QColor(0xE0, 0x3A, 0x3A));
            p.fillRect(QRectF(0, 30, 100, 100), g);
        };
        break;
    }
    case 9: // Shot
        s.body = poly({{36, 94}, {64, 94}, {62, 138}, {38, 138}});
        s.baseY = 128;
        s.level = 102;
        s.liquid = QColor(0xC8, 0x75, 0x2A);
        break;
    case 10: { // Snifter
        QPainterPath b;
        b.moveTo(38, 56);
        b.cubicTo(6, 68, 12, 120, 50, 120);
        b.cubicTo(88, 120, 94, 68, 62, 56);
        // closeSubpath adds the straight rim from (62, 56) back to (38, 56), which the curves
        // alone leave open.
        b.closeSubpath();
        s.body = b;
        s.stem = stemFoot(50, 119, 138, 18);
        s.level = 98;
        s.liquid = QColor(0xB5, 0x65, 0x1D);
        break;
    }
    case 11: { // Wine
        QPainterPath b;
        b.moveTo(26, 20);
        b.lineTo(74, 20);
        b.cubicTo(78, 56, 70, 82, 50, 84);
        b.cubicTo(30, 82, 22, 56, 26, 20);
        s.body = b;
        s.stem = stemFoot(50, 83, 138, 20);
        s.level = 50;
        s.liquid = QColor(0x8E, 0x1B, 0x3A);
        break;
    }
    case 12: { // Irish Coffee Glass
        QPainterPath b;
        b.moveTo(28, 36);
        b.lineTo(72, 36);
        b.lineTo(70, 88);
        b.cubicTo(69, 98, 62, 102, 50, 102);
        b.cubicTo(38, 102, 31, 98, 30, 88);
        // closeSubpath adds the left wall from (30, 88) back to the rim at (28, 36); only the
        // right wall is drawn with lineTo.
        b.closeSubpath();
        s.body = b;
        s.stem = stemFoot(50, 101, 138, 18);
        QPainterPath h;
        // Handles are open paths; renderShape strokes them twice, wide then narrow, to give an
        // outlined tube.
        h.moveTo(71, 48);
        h.cubicTo(90, 48, 90, 82, 70, 82);
        s.handle = h;
        s.level = 46;
        s.liquid = QColor(0x4A, 0x2C, 0x1A);
        // A cream band over y 44–56 sits on top of the coffee, whose surface is at 46.
        s.inside = [](QPainter &p) { p.fillRect(QRectF(0, 44, 100, 12), QColor(0xF3, 0xE6, 0xC8)); };
        break;
    }
    case 13: // Pint
        s.body = poly({{24, 20}, {76, 20}, {78, 38}, {71, 138}, {29, 138}, {22, 38}});
        s.baseY = 131;
        s.level = 36;
        s.liquid = QColor(0xE0, 0xA0, 0x30);
        s.inside = [](QPainter &p) {
            foam(p, 24, 36);
            bubbles(p, 34, 66, 60, 124);
        };
        break;
    case 14: { // Poco Grande
        QPainterPath b;
        b.moveTo(30, 18);
        b.lineTo(70, 18);
        b.cubicTo(70, 40, 62, 46, 62, 60);
        b.cubicTo(62, 76, 70, 86, 64, 98);
        b.cubicTo(60, 106, 40, 106, 36, 98);
        b.cubicTo(30, 86, 38, 76, 38, 60);
        b.cubicTo(38, 46, 30, 40, 30, 18);
        s.body = b;
        s.stem = stemFoot(50, 103, 138, 19);
        s.level = 36;
        s.liquid = QColor(0xF0, 0x88, 0x5A);
        break;
    }
    case 15: { // Pousse Cafe
        QPainterPath b;
        b.moveTo(40, 26);
        b.lineTo(60, 26);
        b.lineTo(58, 86);
        b.cubicTo(57, 92, 43, 92, 42, 86);
        b.closeSubpath();
        s.body = b;
        // level stays 0, so no single liquid is drawn; the four bands from inside stack from the
        // bottom up and are cut off by the body's curved bottom.
        s.stem = stemFoot(50, 90, 138, 16);
        s.inside = [](QPainter &p) {
            p.fillRect(QRectF(0, 76, 100, 18), QColor(0xC7, 0x2C, 0x41));
            p.fillRect(QRectF(0, 64, 100, 12), QColor(0xF2, 0xC9, 0x4C));
            p.fillRect(QRectF(0, 52, 100, 12), QColor(0x5E, 0xA8, 0x4A));
            p.fillRect(QRectF(0, 40, 100, 12), QColor(0xF4, 0xEA, 0xD5));
        };
        break;
    }
    case 16: { // Sour
        QPainterPath b;
        b.moveTo(32, 56);
        b.lineTo(68, 56);
        b.cubicTo(68, 80, 62, 92, 50, 92);
        b.cubicTo(38, 92, 32, 80, 32, 56);
        s.body = b;
        s.stem = stemFoot(50, 91, 138, 17);
        s.level = 64;
        s.liquid = QColor(0xF2, 0xD7, 0x6B);
        break;
    }
    case 17: { // Cordial
        QPainterPath b;
        b.moveTo(40, 74);
        b.lineTo(60, 74);
        b.cubicTo(60, 92, 56, 100, 50, 100);
        b.cubicTo(44, 100, 40, 92, 40, 74);
        s.body = b;
        s.stem = stemFoot(50, 99, 138, 13);
        s.level = 80;
        s.liquid = QColor(0x6F, 0xB4, 0x4A);
        break;
    }
    case 18: { // Copper Mug
        s.body = poly({{26, 50}, {70, 50}, {68, 136}, {28, 136}});
        QPainterPath h;
        h.moveTo(69, 62);
        h.cubicTo(90, 62, 90, 110, 68, 110);
        s.handle = h;
        // Opaque, so inside draws the highlight stripe, the darker rim band and the dots in place
        // of a liquid.
        s.opaque = true;
        s.material = QColor(0xC4, 0x6A, 0x2E);
        s.inside = [](QPainter &p) {
            p.fillRect(QRectF(34, 50, 7, 90), QColor(0xE3, 0x93, 0x5A));
            p.fillRect(QRectF(0, 50, 100, 5), QColor(0xA8, 0x55, 0x22));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xD8, 0x80, 0x45));
            const double dots[][2] = {{52, 70}, {60, 88}, {48, 104}, {58, 120}, {30, 92}, {64, 64}};
            for (const auto &d : dots)
                p.drawEllipse(QPointF(d[0], d[1]), 2.2, 2.2);
        };
        break;
    }
    case 19: { // Tiki Mug
        QPainterPath b;
        b.moveTo(30, 26);
        b.lineTo(70, 26);
        b.cubicTo(74, 60, 66, 100, 70, 136);
        b.lineTo(30, 136);
        b.cubicTo(34, 100, 26, 60, 30, 26);
        s.body = b;
        s.opaque = true;
        s.material = QColor(0x9C, 0x6B, 0x3E);
        s.inside = [](QPainter &p) {
            p.fillRect(QRectF(0, 26, 100, 5), QColor(0x7A, 0x50, 0x2C));
            const QColor dark(0x4A, 0x2E, 0x18);
            p.setPen(QPen(dark, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(36, 50), QPointF(47, 54)); // brows
            p.drawLine(QPointF(64, 50), QPointF(53, 54));
            p.setBrush(dark);
            p.drawEllipse(QPointF(42, 62), 4, 5); // eyes
            p.drawEllipse(QPointF(58, 62), 4, 5);
            p.setBrush(QColor(0xB5, 0x84, 0x55));
            p.drawRoundedRect(QRectF(45, 66, 10, 18), 4, 4); // nose
            p.setBrush(dark);
            p.drawRoundedRect(QRectF(37, 92, 26, 14), 3, 3); // mouth
            p.setPen(QPen(QColor(0xE8, 0xD8, 0xB8), 1.6));
            // Teeth at x = 42, 47, 52 and 57 cross the mouth.
            for (double x = 42; x < 62; x += 5)
                p.drawLine(QPointF(x, 93), QPointF(x, 105));
            p.setPen(QPen(dark, 1.6));
            p.drawLine(QPointF(33, 118), QPointF(67, 118));
            p.drawLine(QPointF(33, 124), QPointF(67, 124));
        };
        break;
    }
    case 20: { // Punch Cup
        QPainterPath b;
        b.moveTo(28, 96);
        b.lineTo(68, 96);
        b.lineTo(66, 128);
        b.cubicTo(65, 134, 60, 136, 48, 136);
        b.cubicTo(36, 136, 31, 134, 30, 128);
        b.closeSubpath();
        s.body = b;
        QPainterPath h;
        h.moveTo(67, 102);
        h.cubicTo(81, 102, 81, 124, 66, 124);
        s.handle = h;
        s.level = 104;
        s.liquid = QColor(0xE2, 0x50, 0x5C);
        break;
    }
    case 21: { // Beer Mug
        s.body = poly({{22, 34}, {70, 34}, {70, 138}, {22, 138}});
        QPainterPath h;
        h.moveTo(70, 48);
        h.cubicTo(94, 48, 94, 118, 70, 118);
        s.handle = h;
        s.baseY = 130;
        s.level = 50;
        s.liquid = QColor(0xE8, 0xA8, 0x34);
        s.inside = [](QPainter &p) {
            foam(p, 36, 50);
            p.setPen(QPen(QColor(255, 255, 255, 150), 2.0));
            // Highlight lines fall at x = 32, 43, 54 and 65.
            for (double x = 32; x < 66; x += 11)
                p.drawLine(QPointF(x, 60), QPointF(x, 122));
        };
        break;
    }
    case 22: { // Julep Cup
        QPainterPath b;
        b.moveTo(30, 56);
        b.lineTo(70, 56);
        b.lineTo(66, 134);
        b.cubicTo(66, 137, 34, 137, 34, 134);
        b.closeSubpath();
        s.body = b;
        s.opaque = true;
        s.material = QColor(0xAE, 0xB7, 0xBF);
        s.inside = [](QPainter &p) {
            p.fillRect(QRectF(36, 56, 6, 82), QColor(0xD6, 0xDC, 0xE2));
            p.fillRect(QRectF(0, 56, 100, 5), QColor(0x8F, 0x99, 0xA3));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 200));
            const double dots[][2] = {{50, 76}, {58, 94}, {46, 110}, {60, 122}, {54, 68}, {44, 90}};
            for (const auto &d : dots)
                p.drawEllipse(QPointF(d[0], d[1]), 1.6, 1.6);
        };
        // The crushed-ice mound and mint sit above the rim at 56, so they go in around, which is
        // not clipped to the body.
        s.around = [](QPainter &p) {
            p.setPen(QPen(QColor(0xC8, 0xD4, 0xDC), 1.2));
            p.setBrush(QColor(0xF6, 0xFA, 0xFC));
            QPainterPath mound;
            mound.moveTo(30, 57);
            mound.cubicTo(32, 40, 68, 40, 70, 57);
            mound.closeSubpath();
            p.drawPath(mound);
            p.setPen(QPen(QColor(0x2F, 0x7D, 0x32), 1.2));
            p.setBrush(QColor(0x4C, 0xAF, 0x50));
            p.drawEllipse(QRectF(52, 30, 9, 14));
            p.drawEllipse(QRectF(58, 36, 12, 8));
            p.drawEllipse(QRectF(46, 36, 10, 8));
        };
        break;
    }
    case 23: { // Heatproof Mug
        QPainterPath b;
        b.moveTo(28, 48);
        b.lineTo(68, 48);
        b.lineTo(66, 128);
        b.cubicTo(66, 134, 60, 136, 48, 136);
        b.cubicTo(36, 136, 30, 134, 30, 128);
        b.closeSubpath();
        s.body = b;
        QPainterPath h;
        h.moveTo(67, 60);
        h.cubicTo(88, 60, 88, 112, 66, 112);
        s.handle = h;
        s.level = 62;
        s.liquid = QColor(0xB5, 0x65, 0x2A);
        s.around = [](QPainter &p) {
            p.setPen(QPen(QColor(0xA8, 0xB4, 0xC0), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Two steam curves rise from y 42 to 18, above the rim at 48.
            for (double x : {40.0, 52.0}) {
                QPainterPath steam;
                steam.moveTo(x, 42);
                steam.cubicTo(x - 6, 34, x + 6, 28, x, 18);
                p.drawPath(steam);
            }
        };
        break;
    }
    default: { // Any Glass
        s.body = poly({{30, 50}, {70, 50}, {68, 136}, {32, 136}});
        s.around = [](QPainter &p) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(40);
            f.setBold(true);
            p.setFont(f);
            p.setPen(QColor(0x8A, 0x9A, 0xAA));
            p.drawText(QRectF(30, 60, 40, 70), Qt::AlignCenter, QStringLiteral("?"));
        };
        break;
    }
    }
    return s;
}

void renderShape(QPainter &p, const Shape &s)
{
    // The order matters: the handle is drawn first so the body covers its ends, and the stem is
    // drawn before the body so the body's fill covers the stem's top.
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(kOutline, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (!s.handle.isEmpty()) {
        p.setBrush(Qt::NoBrush);
        // A 7.5 wide dark stroke under a 3.5 wide light one leaves a 2 unit border on each side.
        p.setPen(QPen(s.opaque ? s.material.darker(125) : kOutline, 7.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(s.handle);
        p.setPen(QPen(s.opaque ? s.material : kTint, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(s.handle);
    }
    if (!s.stem.isEmpty()) {
        p.setPen(outline);
        p.setBrush(kTint);
        p.drawPath(s.stem);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(s.opaque ? s.material : kTint);
    p.drawPath(s.body);
    p.save();
    // save comes before the clip so that the restore below removes it again before the outline is
    // drawn.
    p.setClipPath(s.body);
    if (!s.opaque && s.level > 0) {
        // For level 94 the fill covers y 94–150, which the clip trims to the body; the surface
        // line gets a lighter shade of the liquid.
        p.fillRect(QRectF(0, s.level, 100, 150 - s.level), s.liquid);
        p.setPen(QPen(s.liquid.lighter(125), 1.6));
        p.drawLine(QPointF(0, s.level), QPointF(100, s.level));
    }
    if (s.inside)
        s.inside(p);
    if (s.baseY > 0)
        p.fillRect(QRectF(0, s.baseY, 100, 150 - s.baseY), QColor(0xD2, 0xE2, 0xEC));
    if (!s.opaque) {
        const QRectF r = s.body.boundingRect();
        p.setPen(QPen(QColor(255, 255, 255, 190), 3.0, Qt::SolidLine, Qt::RoundCap));
        // The stripe sits at 18 % of the body's bounding width. For the Old Fashioned body (x
        // 20–80, y 70–138) it runs at x 30.8 from y 76 to 130.
        p.drawLine(QPointF(r.left() + 0.18 * r.width(), r.top() + 6),
                   QPointF(r.left() + 0.18 * r.width(), r.bottom() - 8));
    }
    p.restore();
    p.setPen(outline);
    p.setBrush(Qt::NoBrush);
    // The outline is stroked after the clip is gone, so its full width shows around the body.
    p.drawPath(s.body);
    if (s.around)
        s.around(p);
}

void fitBox(QPainter &p, int width, int height, double margin)
{
    // The smaller of the two ratios keeps the whole 100 x 150 box inside the margins. For 200 x
    // 300 with margin 6: scale = min(1.88, 1.92) = 1.88, and the offset is (6, 9).
    const double scale = std::min((width - 2 * margin) / 100.0, (height - 2 * margin) / 150.0);
    p.translate((width - 100 * scale) / 2, (height - 150 * scale) / 2);
    p.scale(scale, scale);
}

// Garnishes of the drink pictures.
void limeWheel(QPainter &p, QPointF c, double r)
{
    p.setPen(QPen(QColor(0x3E, 0x8E, 0x2E), 1.4));
    p.setBrush(QColor(0xC6, 0xE5, 0x7A));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(QColor(0xF4, 0xFA, 0xE0), 0.9));
    for (int i = 0; i < 6; ++i) {
        // Six spokes 60 degrees apart, each reaching 85 % of the radius.
        const double a = i * M_PI / 3;
        p.drawLine(c, c + QPointF(std::cos(a) * r * 0.85, std::sin(a) * r * 0.85));
    }
}

void orangeSlice(QPainter &p, QPointF c, double r)
{
    p.setPen(QPen(QColor(0xD9, 0x6A, 0x10), 1.4));
    p.setBrush(QColor(0xF7, 0xA9, 0x3B));
    // Qt pie angles are in sixteenths of a degree, so 0 to 180*16 is the upper half circle.
    p.drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    p.setPen(QPen(QColor(0xFF, 0xE0, 0xB0), 0.9));
    for (int i = 1; i < 4; ++i) {
        const double a = i * M_PI / 4;
        // The sine is negated because y grows downward, so the three lines at 45, 90 and 135
        // degrees point into the upper half.
        p.drawLine(c, c + QPointF(std::cos(a) * r * 0.85, -std::sin(a) * r * 0.85));
    }
}

void mintLeaves(QPainter &p, QPointF at)
{
    p.setPen(QPen(QColor(0x2F, 0x7D, 0x32), 1.0));
    p.setBrush(QColor(0x4C, 0xAF, 0x50));
    // Three ellipses offset around at form a small sprig.
    p.drawEllipse(QRectF(at.x() - 5, at.y() - 9, 8, 13));
    p.drawEllipse(QRectF(at.x() + 1, at.y() - 4, 12, 7));
    p.drawEllipse(QRectF(at.x() - 12, at.y() - 3, 11, 7));
}

} // namespace

QImage drawGlassPicture(int glassId, int width, int height)
{
    // RGB32 has no alpha, so the image is filled white first.
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    fitBox(p, width, height, 2);
    renderShape(p, glassShape(glassId));
    return img;
}

QImage drawDrinkPicture(int number, int width, int height)
{
    QImage img(width, height, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, height);
    bg.setColorAt(0, QColor(0xFD, 0xF6, 0xEC));
    bg.setColorAt(1, QColor(0xEA, 0xD9, 0xC2));
    p.fillRect(img.rect(), bg);
    // The brown band covers the bottom 14 % of the height, with a 2 pixel darker line at its top.
    p.fillRect(QRectF(0, height * 0.86, width, height * 0.14), QColor(0xB9, 0x8E, 0x5E));
    p.fillRect(QRectF(0, height * 0.86, width, 2), QColor(0x9A, 0x70, 0x45));
    // The larger 6 margin is used here. The translate comes after fitBox's scale, so it lifts the
    // drawing by 6 box units: about 11 pixels at scale 1.88.
    fitBox(p, width, height, 6);
    p.translate(0, -6);

    Shape s;
    switch (number) {
    case 1: // Margarita: salted rim, lime wheel
        // Numbers 1 to 4 pick a drink; any other number draws the Negroni.
        s = glassShape(7);
        s.liquid = QColor(0xD4, 0xEA, 0x8E);
        s.around = [](QPainter &q) {
            q.setPen(Qt::NoPen);
            q.setBrush(Qt::white);
            // Salt dots run every 3.2 units from x 12 to 88.8, 25 in all, with sin(x) adding a
            // small vertical wobble around the rim at 40.
            for (double x = 12; x < 89; x += 3.2)
                q.drawEllipse(QPointF(x, 40 + std::sin(x) * 0.8), 1.3, 1.3);
            limeWheel(q, QPointF(84, 36), 9);
        };
        break;
    case 2: // Martini: olive on a pick
        s = glassShape(1);
        s.liquid = QColor(0xF1, 0xEE, 0xD6);
        s.around = [](QPainter &q) {
            q.setPen(QPen(QColor(0x8D, 0x6E, 0x4A), 1.6, Qt::SolidLine, Qt::RoundCap));
            q.drawLine(QPointF(30, 12), QPointF(58, 52));
            q.setPen(QPen(QColor(0x44, 0x5E, 0x1C), 1.2));
            q.setBrush(QColor(0x7C, 0x9A, 0x2E));
            q.drawEllipse(QPointF(50, 41), 6, 5);
            q.setPen(Qt::NoPen);
            q.setBrush(QColor(0xD3, 0x2F, 0x2F));
            q.drawEllipse(QPointF(46, 39), 2, 1.8);
        };
        break;
    case 3: // Mojito: mint, lime, ice and a straw
        s = glassShape(3);
        s.liquid = QColor(0xE4, 0xF2, 0xD2);
        // Replacing inside drops the highball's own ice and bubbles in favour of this set.
        s.inside = [](QPainter &q) {
            iceCube(q, 42, 58, 15, 10);
            iceCube(q, 58, 76, 15, -12);
            mintLeaves(q, QPointF(46, 96));
            mintLeaves(q, QPointF(58, 116));
            limeWheel(q, QPointF(40, 120), 7);
            bubbles(q, 30, 70, 60, 126);
        };
        // The straw and top mint cross the rim, so they belong in around, outside the clip.
        s.around = [](QPainter &q) {
            q.setPen(QPen(QColor(0xB7, 0x1C, 0x1C), 3.2, Qt::SolidLine, Qt::FlatCap));
            q.drawLine(QPointF(62, 8), QPointF(54, 100));
            mintLeaves(q, QPointF(40, 28));
        };
        break;
    case 4: // Old Fashioned: big cube, orange peel
        s = glassShape(2);
        s.liquid = QColor(0xC9, 0x73, 0x1F);
        // One 26 unit cube replaces the glass's two smaller ones.
        s.inside = [](QPainter &q) { iceCube(q, 50, 98, 26, 6); };
        s.around = [](QPainter &q) {
            q.setPen(QPen(QColor(0xE0, 0x7B, 0x12), 3.4, Qt::SolidLine, Qt::RoundCap));
            q.setBrush(Qt::NoBrush);
            QPainterPath peel;
            peel.moveTo(60, 72);
            peel.cubicTo(70, 58, 78, 70, 72, 56);
            q.drawPath(peel);
        };
        break;
    default: // Negroni: red, ice, orange slice
        s = glassShape(2);
        s.liquid = QColor(0xB8, 0x1D, 0x2A);
        s.inside = [](QPainter &q) { iceCube(q, 42, 100, 18, 12); iceCube(q, 60, 108, 16, -8); };
        s.around = [](QPainter &q) { orangeSlice(q, QPointF(72, 72), 13); };
        break;
    }
    renderShape(p, s);
    return img;
}

QImage drawMarkPicture(bool marked, int size)
{
    // ARGB32 filled transparent leaves only the star visible.
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    const double c = size / 2.0, r1 = size * 0.48, r2 = size * 0.2;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart start straight up and alternate between the outer and inner
        // radius. For size 20 the first point is (10, 0.9).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = (i % 2) ? r2 : r1;
        // The 0.5 shifts every point half a pixel down.
        const QPointF pt(c + std::cos(a) * r, c + 0.5 + std::sin(a) * r);
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    // Only the pen and fill colours depend on marked; the star's shape is the same either way.
    if (marked) {
        p.setPen(QPen(QColor(0xB8, 0x86, 0x0B), 1.2));
        p.setBrush(QColor(0xF5, 0xC2, 0x1B));
    } else {
        p.setPen(QPen(QColor(0x9A, 0xA4, 0xAE), 1.2));
        p.setBrush(QColor(0xF2, 0xF4, 0xF6));
    }
    p.drawPath(star);
    return img;
}
