#pragma once
// Registers the search dialogs with the dialog registry; start-up calls it
// once:
//   commands 301 to 307, form "RunSearch" (args: the command number) - the
//       search launcher modZestora::RunSearch; the result is true when a
//       search ran and SearchResults holds its drinks. For 307 the request's
//       drinkId, when given, is made the current drink first, so that the
//       similar drinks are those of the list's current drink;
//   command 501, form "frmLiquorCab" - the liquor cabinet, loaded, shown
//       modally and unloaded; the result is true when it found the makeable
//       drinks (Drinks.LiqCab written), false when it was cancelled.
void registerSearchDialogs();
