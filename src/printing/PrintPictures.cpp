#include "PrintPictures.h"
#include "Canvas.h"

#include <QPainter>

namespace PrintPictures {

namespace {

// A printer: body, paper coming out of the top, a tray below.
void drawPrinter(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));       // paper in
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 5), 1, 1);
    p.fillRect(QRectF(4.5, 11.5, 7, 3), c);   // paper out
    p.fillRect(QRectF(11, 8, 2, 1.5), c);     // light
}

// A page laid out in a grid of cards.
void drawLayout(QPainter &p, const QColor &c)
{
    p.setPen(QPen(c, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 1.5, 11, 13));
    p.fillRect(QRectF(4, 3, 3.5, 4.5), c);
    p.fillRect(QRectF(8.5, 3, 3.5, 4.5), c);
    p.fillRect(QRectF(4, 8.5, 3.5, 4.5), c);
    p.fillRect(QRectF(8.5, 8.5, 3.5, 4.5), c);
}

} // namespace

QPixmap tabPicture(int n, const QColor &selected, const QColor &normal, const QColor &pressed)
{
    if (n < 1 || n > 6)
        return QPixmap();
    QColor c;
    switch (n) {
    case 1: case 5: c = selected; break;
    case 2: case 4: c = normal; break;
    default: c = pressed; break;
    }
    QPixmap px = transparentCanvas(QSize(16, 16));
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (n <= 3)
        drawPrinter(p, c);
    else
        drawLayout(p, c);
    return px;
}

} // namespace PrintPictures
