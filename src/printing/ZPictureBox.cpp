/*
 * A sunken, framed box that holds an ImageSurface, which the form draws on in twips; paintEvent
 * copies the surface's image into the frame's inside. The surface is resized lazily, only when
 * surface() is called after the inside has changed size. resizeEvent merely emits resized() so
 * that the form can call surface() and draw again.
 */
#include "ZPictureBox.h"

#include "modZestoraUi.h"

#include <QPainter>

ZPictureBox::ZPictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

zp::ImageSurface &ZPictureBox::surface()
{
    const QSize inner = contentsRect().size();
    if (inner != m_surfaceSize) {
        m_surfaceSize = inner;
        m_surface.resize(inner, modZestora::TwipsPerPixel(this));
    }
    return m_surface;
}

void ZPictureBox::paintEvent(QPaintEvent *e)
{
    QFrame::paintEvent(e);
    QPainter p(this);
    p.drawImage(contentsRect().topLeft(), m_surface.image());
}

void ZPictureBox::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    if (contentsRect().size() != m_surfaceSize)
        emit resized();
}
