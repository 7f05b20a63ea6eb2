#pragma once
// The ingredient tree: every ingredient under its sub type under its type,
// read from the view IngMaintList in the order type name, sub type name,
// ingredient name. The drink editor, the merge dialog and the liquor cabinet
// show it.
//
// Nodes, in row order:
//   type        key "C" + the type's id, text the type's name, tag the id;
//   sub type    key "S" + the sub type's id, text its name (ingredients
//               without a sub type sit under a sub type node with empty
//               text), no tag;
//   ingredient  key "I" + the ingredient's id, text its name, tag the id.
// A group ends where the type or sub type name changes (names compared
// exactly). Keys are unique within the tree: where the id is missing, or the
// key is already taken (an ingredient whose sub type belongs to another type,
// two types whose names differ only in case), the node is keyed by its letter,
// "#" and a running number instead. A row without an ingredient (a type or
// sub type nobody uses, if the view ever yields one) makes its group nodes
// only.
#include <QIcon>
#include <QString>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace IngredientTree {

inline constexpr int KeyRole = Qt::UserRole + 1;
inline constexpr int TagRole = Qt::UserRole + 2;

// Empties the tree and fills it. With checkBoxes every node carries a check
// box; ingredient nodes start ticked when the ingredient is on hand
// (Ingredients.Selected). Returns the number of ingredient nodes.
// Database failures are thrown (DbError); the tree is then left empty.
int Fill(QTreeWidget *tv, bool checkBoxes = false);

QString Key(const QTreeWidgetItem *node);
QString Tag(const QTreeWidgetItem *node);
bool IsIngredient(const QTreeWidgetItem *node);
// The ingredient id of an ingredient node, 0 for any other node or none.
qint32 IngredientID(const QTreeWidgetItem *node);
QTreeWidgetItem *FindKey(QTreeWidget *tv, const QString &key);

// Pictures of the group nodes (closed, and open when selected) and of the
// ingredient nodes.
QIcon GroupIcon();
QIcon IngredientIcon();

} // namespace IngredientTree
