#pragma once
// The liquor cabinet's work, without a window: store the ingredients on hand
// in Ingredients.Selected and flag in Drinks.LiqCab the drinks that can be
// made from them.
#include <QList>
#include <functional>

namespace LiquorCabinet {

// Called before each drink with ingredient lines is checked: n counts those
// drinks from 1, total is the number of rows of Drinks. Returning false stops
// the work.
using Progress = std::function<bool(int n, int total)>;

// Selected becomes 1 for exactly the listed ingredients (an identifier with
// no Ingredients row is skipped but still counts as on hand), and LiqCab
// becomes 1 for every drink that has ingredient lines and whose every line
// names a listed ingredient, 0 for all other drinks. The drinks are found by
// reading alone; when every flag holds its value already nothing is written
// and no write lock is taken. Otherwise everything is written in one
// transaction: when progress stops the work, or a statement fails
// (DbError), nothing has changed. Returns false when stopped.
bool FindMatches(QList<qint32> selectedIDs, const Progress &progress = {});

} // namespace LiquorCabinet
