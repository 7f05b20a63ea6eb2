/*
 * Converts a widget's screen metrics from pixels to twips through the widget's vertical logical
 * dpi. It also shows the refusal of a number box that a save cannot read.
 */
#include "modZestoraUi.h"
#include "modZestora.h"

#include "Dialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

namespace modZestora {

double TwipsPerPixel(const QWidget *frm)
{
    const int dpi = frm ? frm->logicalDpiY() : 96;
    // A null widget, or a dpi of zero or less, counts as 96 dpi: 1440 / 96 = 15 twips a pixel,
    // while 144 dpi gives 10.
    return 1440.0 / (dpi > 0 ? dpi : 96);
}

qint16 ScrollBarWidthTwips(const QWidget *frm)
{
    const int px = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, frm);
    // The style's scroll bar extent goes through TwipsRound, so 17 pixels at 96 dpi become 255
    // twips.
    return TwipsRound(px * TwipsPerPixel(frm));
}

qint16 CaptionHeightTwips(const QWidget *frm)
{
    const int px = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frm);
    return TwipsRound(px * TwipsPerPixel(frm));
}

// Two one-pixel borders, one on each side, come to 30 twips at 96 dpi.
qint16 BorderWidthTwips(const QWidget *frm)
{
    // A thin window border is one pixel on the desktops we run on.
    return TwipsRound(1 * TwipsPerPixel(frm) * 2.0);
}

qint16 FormInnerHeight(const QWidget *frm)
{
    const int px = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frm);
    // Rebuilds the outer height from the client height, the caption and two border pixels. At 96
    // dpi, 400 + 30 + 2 pixels make 6480 twips; a null widget gives 0.
    const double h = (frm ? frm->height() + px + 2 : 0) * TwipsPerPixel(frm);
    return FormInnerHeightTwips(h, px, 1, TwipsPerPixel(frm));
}

void RefuseUnreadableBox(QLineEdit *box, const QString &what, const QString &note)
{
    // The message is parented to the box's window, so the box must not be null. Focus and
    // selection are set only after the message call returns.
    zp::Dialogs::message(UnreadableNumberText(what, box->text()) + note, zp::Buttons::OK, QString(), zp::Icon::None,
                         box->window());
    box->setFocus();
    box->selectAll();
}

} // namespace modZestora
