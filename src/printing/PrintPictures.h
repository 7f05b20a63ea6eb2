#pragma once
// The six pictures of the print dialog's tab buttons, drawn rather than
// shipped so they stay sharp on any screen: 1 Print tab selected, 2 Print
// tab not selected, 3 Print tab pressed, 4 Layout tab not selected,
// 5 Layout tab selected, 6 Layout tab pressed.
#include <QColor>
#include <QPixmap>

namespace PrintPictures {

// Picture n (1 to 6) in the colour given for its look; null outside 1 to 6.
QPixmap tabPicture(int n, const QColor &selected, const QColor &normal, const QColor &pressed);

} // namespace PrintPictures
