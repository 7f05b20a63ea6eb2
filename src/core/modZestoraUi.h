#pragma once
// The shared routines that need a window: screen metrics of a form in twips.
#include <QtGlobal>

class QLineEdit;
class QString;
class QWidget;

namespace modZestora {

// Twips per pixel of the widget's screen: 15 at 96 dpi.
double TwipsPerPixel(const QWidget *frm);
qint16 ScrollBarWidthTwips(const QWidget *frm);
qint16 CaptionHeightTwips(const QWidget *frm);
qint16 BorderWidthTwips(const QWidget *frm);
// The form's outer height less caption, borders and 90 twips.
qint16 FormInnerHeight(const QWidget *frm);

// Stops a save at a box whose text is no number: says so in a plain box
// (UnreadableNumberText, then the note if any) and leaves the cursor in the
// box with its text selected, ready to be mended.
void RefuseUnreadableBox(QLineEdit *box, const QString &what, const QString &note);

} // namespace modZestora
