/*
 * Draws the editor's tab pictures on a transparent 24-unit canvas scaled by the screen's pixel
 * ratio. tabPicture picks the shape from the picture number and the colour from the look. One
 * routine per tab then paints that shape: outlines first with an empty brush, filled parts after
 * with the pen switched off.
 */
#include "EditorPictures.h"
#include "Canvas.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

namespace EditorPictures {

namespace {

QPixmap canvas(int size)
{
    // A ratio below 1, or no application object, counts as 1.
    const qreal dpr = qMax<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
    return transparentCanvas(QSize(size, size), dpr);
}

void bottle(QPainter &p, const QColor &c)
{
    // A bottle's outline: the neck, curved shoulders and a base with rounded corners.
    QPainterPath path;
    path.moveTo(10, 2);
    path.lineTo(14, 2);
    path.lineTo(14, 7);
    path.cubicTo(18, 9, 18, 10, 18, 13);
    path.lineTo(18, 21);
    path.quadTo(18, 22.5, 16.5, 22.5);
    path.lineTo(7.5, 22.5);
    path.quadTo(6, 22.5, 6, 21);
    path.lineTo(6, 13);
    path.cubicTo(6, 10, 6, 9, 10, 7);
    path.closeSubpath();
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // A filled label band across the body, drawn after the outline so it sits inside it.
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(7.5, 14, 9, 5));
}

void sheet(QPainter &p, const QColor &c)
{
    // A page with four text lines; the last line is shorter.
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 2.5, 14, 19), 1.5, 1.5);
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(8, 7.5 + i * 3.5), QPointF(i == 3 ? 12.5 : 16, 7.5 + i * 3.5));
}

void glass(QPainter &p, const QColor &c)
{
    // A cocktail glass: an open triangular bowl, a stem and a foot.
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath bowl;
    bowl.moveTo(3.5, 4);
    bowl.lineTo(20.5, 4);
    bowl.lineTo(12, 13);
    bowl.closeSubpath();
    p.drawPath(bowl);
    p.drawLine(QPointF(12, 13), QPointF(12, 20.5));
    p.drawLine(QPointF(7.5, 21), QPointF(16.5, 21));
    // A filled triangle of drink, slightly smaller than the bowl and inside it.
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    QPainterPath drink;
    drink.moveTo(7, 7.5);
    drink.lineTo(17, 7.5);
    drink.lineTo(12, 12.8);
    drink.closeSubpath();
    p.drawPath(drink);
}

void checklist(QPainter &p, const QColor &c)
{
    // Three boxes, each followed by a line; the first and third boxes are ticked and the middle
    // one is left empty.
    p.setPen(QPen(c, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3.5 + i * 6.5;
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(3.5, y, 4.5, 4.5));
        if (i != 1) {
            p.drawLine(QPointF(4.3, y + 2.3), QPointF(5.6, y + 3.6));
            p.drawLine(QPointF(5.6, y + 3.6), QPointF(7.6, y + 0.8));
        }
        p.drawLine(QPointF(11, y + 2.25), QPointF(20.5, y + 2.25));
    }
}

void coin(QPainter &p, const QColor &c)
{
    // A circle with a bold "$" centred in it.
    p.setPen(QPen(c, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(12, 12), 9.3, 9.3);
    QFont f;
    f.setPixelSize(13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("$"));
}

void frame(QPainter &p, const QColor &c)
{
    // A picture frame holding a filled sun and a filled range of hills.
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(2.5, 4.5, 19, 15), 1.5, 1.5);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(16.5, 9), 2, 2);
    QPainterPath hills;
    hills.moveTo(3.5, 18.5);
    hills.lineTo(9, 11);
    hills.lineTo(13, 16);
    hills.lineTo(15.5, 13.5);
    hills.lineTo(20.5, 18.5);
    hills.closeSubpath();
    p.drawPath(hills);
}

} // namespace

QPixmap tabPicture(int n, const QColor &normal, const QColor &selected, const QColor &hover)
{
    if (n < 1 || n > 18)
        return {};
    // n = 8 gives tab 2 (the glass) and look 1 (selected). Tabs 5 and above fall to the frame.
    const int tab = (n - 1) / 3;
    const int look = (n - 1) % 3; // 0 normal, 1 selected, 2 hover
    QPixmap pm = canvas(24);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor c = look == 0 ? normal : look == 1 ? selected : hover;
    switch (tab) {
    case 0: bottle(p, c); break;
    case 1: sheet(p, c); break;
    case 2: glass(p, c); break;
    case 3: checklist(p, c); break;
    case 4: coin(p, c); break;
    default: frame(p, c); break;
    }
    return pm;
}

} // namespace EditorPictures
