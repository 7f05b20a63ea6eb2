#pragma once
// The pictures of the main window's heading, drawn for the current colours:
// the menu titles (three pictures per title: normal, open and hover, at
// list positions 3i + 1, 3i + 2 and 3i + 3 counted from 1, as the menu code
// counts them), the logo and the window icon.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace MenuPictures {

// Size of one title picture, in device-independent pixels.
QSize titleSize();
// 21 pictures: for title i (0 File ... 6 Help) normal, open, hover.
QList<QPixmap> buildToolbar(const QColor &text, const QColor &highlight, const QColor &back, qreal dpr);
QPixmap buildLogo(const QSize &size, const QColor &text, const QColor &back, qreal dpr);
QPixmap buildIcon(int size);

} // namespace MenuPictures
