#pragma once
// The pictures of the main window's heading, drawn for the current colours:
// the menu titles (three pictures per title: normal, open and hover, at
// list positions 3i + 1, 3i + 2 and 3i + 3 counted from 1, as the menu code
// counts them), the logo and the window icon.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QSize>

namespace MenuPictures {

// How a title is drawn: with its glyph before the word, or, for a heading
// too narrow for that, the word alone.
enum class TitleStyle { Full, Bare };

// Size of title i's pictures (0 File ... 6 Help), in device-independent
// pixels: as wide as its own word needs in the window's font.
QSize titleSize(int title, TitleStyle style = TitleStyle::Full);
// The seven titles' widths together, side by side with no gap.
int titlesWidth(TitleStyle style);
// 21 pictures: for title i (0 File ... 6 Help) normal, open, hover.
QList<QPixmap> buildToolbar(const QColor &text, const QColor &highlight, const QColor &back, qreal dpr,
                            TitleStyle style = TitleStyle::Full);
// The logo: the lemon slice and the name; a logo too narrow for the name
// shows the slice alone.
QPixmap buildLogo(const QSize &size, const QColor &text, const QColor &back, qreal dpr);
// The width of a logo of that height that shows the slice alone.
int logoSliceWidth(int height);
QPixmap buildIcon(int size);

} // namespace MenuPictures
