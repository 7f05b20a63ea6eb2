/*
 * Paints a flat rounded panel in the form's back colour, then the picture and the caption from
 * left to right. Press, release, enter and leave become signals that carry the button's index.
 * Each setter stores its value and repaints.
 */
#include "ZTabButton.h"
#include "ColorScheme.h"

#include <QMouseEvent>
#include <QPainter>

ZTabButton::ZTabButton(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_Hover, true);
    setCursor(Qt::PointingHandCursor);
    // A fixed height: the row takes the height that sizeHint gives.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ZTabButton::setText(const QString &t)
{
    m_text = t;
    // sizeHint depends on the caption, so the layout is told to ask again.
    updateGeometry();
    update();
}

void ZTabButton::setPicture(const QPixmap &p)
{
    m_picture = p;
    update();
}

void ZTabButton::setBackColor(quint32 value)
{
    m_backValue = value;
    update();
}

void ZTabButton::setForeColor(quint32 value)
{
    m_foreValue = value;
    update();
}

QSize ZTabButton::sizeHint() const
{
    const QFontMetrics fm(font());
    const int textWidth = fm.horizontalAdvance(m_text.isEmpty() ? QStringLiteral("Categories") : m_text);
    // Across: 12 padding, 24 for the picture, a 6 gap, the text and 12 padding. The height is at
    // least 34. An empty caption is measured as "Categories".
    return {12 + 24 + 6 + textWidth + 12, qMax(34, fm.height() + 14)};
}

void ZTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The half-pixel inset keeps the antialiased edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(modZestora::ResolveColor(m_backValue));
    p.drawRoundedRect(r, 4, 4);
    int x = 12;
    if (!m_picture.isNull()) {
        // The picture is drawn at its device-independent size and centred vertically; the caption
        // starts 6 after it.
        const QSize s = m_picture.deviceIndependentSize().toSize();
        p.drawPixmap(x, (height() - s.height()) / 2, m_picture);
        x += s.width() + 6;
    }
    p.setPen(modZestora::ResolveColor(m_foreValue));
    p.drawText(QRect(x, 0, width() - x - 6, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

void ZTabButton::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_down = true;
}

void ZTabButton::mouseReleaseEvent(QMouseEvent *e)
{
    const bool wasDown = m_down;
    m_down = false;
    // A click needs a left press and a left release inside the button. Pressing inside and
    // releasing outside emits nothing. m_down clears on every release.
    if (wasDown && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked(index);
}

void ZTabButton::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    emit entered(index);
}

void ZTabButton::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    emit left(index);
}
