/*
 * Turns mouse events on a label into signals carrying its index: pressed fires on any press, and
 * clicked only when a left press is followed by a left release inside the panel.
 */
#include "ZPanel.h"

#include <QMouseEvent>

ZPanel::ZPanel(QWidget *parent) : QLabel(parent)
{
    // Without this, the Window colour set by setColors would not be painted.
    setAutoFillBackground(true);
}

void ZPanel::setColors(const QColor &back, const QColor &text)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    setPalette(p);
}

void ZPanel::setBold(bool bold)
{
    QFont f = font();
    if (f.bold() == bold)
        return;
    f.setBold(bold);
    setFont(f);
}

void ZPanel::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_down = true;
    emit pressed(index);
    e->accept();
}

void ZPanel::mouseReleaseEvent(QMouseEvent *e)
{
    const bool wasDown = m_down;
    // Cleared on every release, so a later release cannot reuse an old press.
    m_down = false;
    if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(index);
    e->accept();
}

void ZPanel::enterEvent(QEnterEvent *e)
{
    QLabel::enterEvent(e);
    emit entered(index);
}

void ZPanel::leaveEvent(QEvent *e)
{
    QLabel::leaveEvent(e);
    emit left(index);
}
