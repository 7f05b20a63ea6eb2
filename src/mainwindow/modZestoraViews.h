#pragma once
// The drink list views: the SQL of each view, the selector of views P, G
// and C, and the start view and last view settings.
#include <QString>
#include <QtGlobal>

class QComboBox;

namespace modZestora {

// The list SQL for a view (0 to 6), its alphabet set (views 0, 4, 5: 0 is
// "0-9", 1 to 26 the letters; out-of-range sets are clamped) or selected
// item's ID (views 1 to 3), whether a search result is active and, in
// view 4, whether marked (true) or unmarked drinks are listed. Only numbers
// and fixed letters enter the text. An unknown view gives "".
QString BuildViewSQL(qint32 view, qint32 setOrItem, bool searchActive, bool marked);

// Empties the combo box, then fills it for views 1 (ingredients), 2 (glasses)
// and 3 (drink categories), each item carrying its row's ID as data.
void FillSelector(qint32 view, QComboBox *cmb);

// Sets gView for the start: the DefaultView letter, or the saved LastView
// when DefaultView is "D". Unknown letters start in view 6 (all).
void LoadStartView();
// Saves gView as LastView, only when the start view is the last view ("D").
void SaveLastView();

// The View menu command of a view: 201 to 207 (207 for anything unknown).
qint16 ViewCommand(qint32 view);

} // namespace modZestora
