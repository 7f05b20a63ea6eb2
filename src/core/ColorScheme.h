#pragma once
// Colour schemes: the four scheme colours and the missing-ingredient colour.
// A colour value is 32 bits with red in the low byte; values from 0x80000000
// name a system colour by the index in their low byte.
#include <QColor>
#include <QString>

class QWidget;

namespace modZestora {

inline constexpr quint32 kSysWindowText = 0x80000008u;
inline constexpr quint32 kSysHighlight = 0x8000000Du;
inline constexpr quint32 kSysHighlightText = 0x8000000Eu;
inline constexpr quint32 kSysButtonFace = 0x8000000Fu;
inline constexpr quint32 kSysButtonShadow = 0x80000010u;

bool IsSystemColor(quint32 value);
// The colour a value stands for now (system colours read from the palette).
QColor ResolveColor(quint32 value);
// The value as plain RGB (system colours resolved), red in the low byte.
quint32 ResolveColorValue(quint32 value);
// Six upper-case hex digits red, green, blue ("FF8000"), system colours resolved.
QString HtmlColor(quint32 value);
quint32 ColorValueFromQColor(const QColor &c);

// Loads the scheme named by the ColorScheme setting into the globals.
void LoadColorScheme();
void LoadMissingIngColor();
void SaveMissingIngColor();

// Colours the form and its labels, frames, check and option buttons, command
// buttons, panels and read-only grids; text boxes, lists, trees and editable
// grids keep their own colours. Widgets with the dynamic property
// "zestoraKeepColors" set to true are left alone.
void ApplyColorScheme(QWidget *frm);
// The selected-cell text colour of a grid for the current text colour.
quint32 GridSelectedTextColor();

} // namespace modZestora
