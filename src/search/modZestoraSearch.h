#pragma once
// The search launcher: the one routine through which the main window opens
// a search dialog.
#include <QtGlobal>

class QWidget;

namespace modZestora {

// Opens the search dialog of a Search menu command (301 to 305 the simple
// search in that mode, 306 the advanced search, 307 the advanced search
// filled in with the current drink's first five ingredients), shows it
// modally and unloads it. True when a search ran (SearchResults then holds
// its drinks), false when it was cancelled or closed, and false without
// showing anything for any other number.
bool RunSearch(qint32 cmd, QWidget *parent = nullptr);

} // namespace modZestora
