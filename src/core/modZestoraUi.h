#pragma once
// The shared routines that need a window: screen metrics of a form in twips.
#include <QtGlobal>

class QWidget;

namespace modZestora {

// Twips per pixel of the widget's screen: 15 at 96 dpi.
double TwipsPerPixel(const QWidget *frm);
qint16 ScrollBarWidthTwips(const QWidget *frm);
qint16 CaptionHeightTwips(const QWidget *frm);
qint16 BorderWidthTwips(const QWidget *frm);
// The form's outer height less caption, borders and 90 twips.
qint16 FormInnerHeight(const QWidget *frm);

} // namespace modZestora
