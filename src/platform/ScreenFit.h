#pragma once
// Where a top-level window may lie: the free area of its screen (the screen
// less the desktop's panels), less the frame the window manager adds.
#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace zp::ScreenFit {

// The free area of the screen the window opens on: its parent window's
// screen, else its own.
QRect freeArea(const QWidget *window);

// The frame around the window: the platform's once it has told it, before
// that the style's title bar over a thin border.
QMargins frameMargins(const QWidget *window);

// The largest size of the window's inside whose frame fits the free area.
QSize room(const QWidget *window);

// The window's place moved, as little as it takes, so that its frame lies
// within the area: the frame's top left for move(). A window larger than
// the area keeps its top left corner, and so its title bar, in the area.
QPoint keptWithin(const QRect &area, const QMargins &frame, QPoint frameTopLeft, QSize size);
QPoint keptOnScreen(const QWidget *window, QPoint frameTopLeft, QSize size);

} // namespace zp::ScreenFit
