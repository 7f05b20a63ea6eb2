#pragma once
// The blank, transparent picture that the drawn pictures of menus, tabs and
// boxes start from, sharp on screens with more than one device pixel per pixel.
#include <QPixmap>

inline QPixmap transparentCanvas(QSize size, qreal dpr = 1.0)
{
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    return pm;
}
