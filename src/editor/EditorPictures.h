#pragma once
// The drink editor's small pictures, drawn rather than shipped so they stay
// sharp at any screen scale: the 18 tab pictures (three per tab: normal,
// selected, hover).
#include <QColor>
#include <QPixmap>

namespace EditorPictures {

// Picture n (1 to 18) of the tab row: tab i uses 3i + 1 normal, 3i + 2
// selected and 3i + 3 hover, drawn in the colour given for that look so
// they read well on any colour scheme. A null pixmap outside 1 to 18.
QPixmap tabPicture(int n, const QColor &normal, const QColor &selected, const QColor &hover);

} // namespace EditorPictures
