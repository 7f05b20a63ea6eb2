/*
 * Works out where a top-level window may lie. It picks a screen, finds the frame the window
 * manager adds, and combines the two into a largest inside size and a clamped position. Each call
 * asks the screen and window afresh.
 */
#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace zp::ScreenFit {

namespace {

const QScreen *screenOf(const QWidget *window)
{
    if (window) {
        if (const QWidget *parent = window->parentWidget())
            return parent->window()->screen();
        return window->screen();
    }
    return QGuiApplication::primaryScreen();
}

} // namespace

QRect freeArea(const QWidget *window)
{
    const QScreen *s = screenOf(window);
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins frameMargins(const QWidget *window)
{
    if (const QWindow *h = window ? window->windowHandle() : nullptr) {
        const QMargins m = h->frameMargins();
        // A null frame means the platform has not reported one yet, so an estimate is built
        // instead.
        if (!m.isNull())
            return m;
    }
    // Not shown yet: the desktop draws a title bar over a thin border.
    const int border = 4;
    const QStyle *style = window ? window->style() : nullptr;
    const int caption = style ? style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) : 24;
    return QMargins(border, caption + border, border, border);
}

QSize room(const QWidget *window)
{
    // Example: a 1920×1040 free area and a 4/28/4/4 frame leave 1912×1008; a frame larger than the
    // area would give a non-positive size, which is raised to 1×1.
    return freeArea(window).size().shrunkBy(frameMargins(window)).expandedTo(QSize(1, 1));
}

QPoint keptWithin(const QRect &area, const QMargins &frame, QPoint frameTopLeft, QSize size)
{
    const QSize outer = size.grownBy(frame);
    // Past the right or bottom edge first, then the left and top edges win.
    int x = qMin(frameTopLeft.x(), area.x() + area.width() - outer.width());
    int y = qMin(frameTopLeft.y(), area.y() + area.height() - outer.height());
    x = qMax(x, area.x());
    y = qMax(y, area.y());
    return QPoint(x, y);
}

QPoint keptOnScreen(const QWidget *window, QPoint frameTopLeft, QSize size)
{
    return keptWithin(freeArea(window), frameMargins(window), frameTopLeft, size);
}

} // namespace zp::ScreenFit
