#pragma once
// A picture box of the print dialog: a framed area whose picture the form
// draws in twips through surface() and that shows it until the next
// drawing. resized() asks the form to draw again at the new size.
#include "Printer.h"

#include <QFrame>

class ZPictureBox : public QFrame {
    Q_OBJECT
public:
    explicit ZPictureBox(QWidget *parent = nullptr);

    // The drawing surface, sized to the box's inside.
    zp::ImageSurface &surface();
    // Shows what has been drawn.
    void refresh() { update(); }

    QSize sizeHint() const override { return QSize(240, 200); }

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    zp::ImageSurface m_surface;
    QSize m_surfaceSize;
};
