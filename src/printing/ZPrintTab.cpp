/*
 * Paints a flat tab: the whole rect is filled with the resolved back colour, a 16-pixel picture
 * sits at x 8, centred vertically, and the caption starts at x 30. A left press emits
 * pressed(index). A left release that follows such a press emits released(index), and then
 * clicked(index) only if the pointer is still inside the tab. Every setter repaints, but only
 * setText updates the geometry, because only the caption changes sizeHint.
 */
#include "ZPrintTab.h"

#include "ColorScheme.h"

#include <QMouseEvent>
#include <QPainter>

ZPrintTab::ZPrintTab(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole rect itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ZPrintTab::setText(const QString &t)
{
    m_text = t;
    updateGeometry();
    update();
}

void ZPrintTab::setPicture(const QPixmap &p)
{
    m_picture = p;
    update();
}

void ZPrintTab::setBackColor(quint32 value)
{
    m_back = value;
    update();
}

void ZPrintTab::setForeColor(quint32 value)
{
    m_fore = value;
    update();
}

QSize ZPrintTab::sizeHint() const
{
    const QFontMetrics fm(font());
    // The width is an 8-pixel margin, the 16-pixel picture, a 6-pixel gap, the caption and another
    // 8-pixel margin. The height is at least 26 pixels, or the text height plus 10.
    return QSize(8 + 16 + 6 + fm.horizontalAdvance(m_text) + 8, std::max(26, fm.height() + 10));
}

void ZPrintTab::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), modZestora::ResolveColor(m_back));
    const int y = (height() - 16) / 2;
    if (!m_picture.isNull())
        p.drawPixmap(QRect(8, y, 16, 16), m_picture);
    p.setPen(modZestora::ResolveColor(m_fore));
    p.drawText(QRect(30, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

void ZPrintTab::mousePressEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_down = true;
    emit pressed(index);
}

void ZPrintTab::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() != Qt::LeftButton || !m_down)
        return;
    m_down = false;
    emit released(index);
    if (rect().contains(e->position().toPoint()))
        emit clicked(index);
}
