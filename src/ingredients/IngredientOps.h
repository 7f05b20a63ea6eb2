#pragma once
// The database work behind the ingredient dialogs, apart from any window so
// that it can be tested and measured alone. Every function throws DbError
// when a statement fails; the multi-statement ones then leave the database
// as it was.
#include "Money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QWidget;

namespace IngredientOps {

// Moves every drink line of source to target and deletes source, in one
// transaction. The lines keep their amounts, ounces and order; drink costs
// are left for the pricing run.
void MergeIngredient(qint32 source, qint32 target);

// Deletes the ingredient and every drink line that uses it, in one
// transaction. The drinks' other lines keep their numbers.
void RemoveIngredient(qint32 id);

// The names of the drinks that use the ingredient, each name once, sorted.
QStringList DrinksUsing(qint32 id);

// The IngTypeID of the type with that name, 0 when there is none.
qint32 GetIngTypeID(const QString &typeName);
// The IngSubTypeID of the sub type with that name under the type with that
// name, 0 when there is none.
qint32 GetIngSubTypeID(const QString &typeName, const QString &subTypeName);
// The same under a type given by its id.
qint32 SubTypeIDUnder(qint32 typeId, const QString &subTypeName);

// A typed price read by the user's currency rules: the locale's currency
// symbol, group separators and decimal point are accepted, and so is a
// plain "." number. False for an empty or unreadable text.
bool ParseCurrency(const QString &text, Money *out);

// How a value of IngMaintList shows in a grid cell: Null as "", numbers
// and money in their plain form ("25.4", "12.5").
QString CellText(const QVariant &v);

// The ounces most ingredients sold in this unit hold (ignoring 0), or a null
// QVariant when no ingredient with that unit has one. The unit's letter
// case does not matter.
QVariant OuncesForUnit(const QString &unit);

// Runs f; a failure is shown in a message box (lead, a blank line, the
// reason) instead of leaving a handler through the event loop. False when f
// failed.
bool Guarded(QWidget *parent, const QString &lead, const std::function<void()> &f);

} // namespace IngredientOps
