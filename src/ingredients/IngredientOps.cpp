/*
 * Each function wraps one or two parameterized SQL statements on the ingredient tables. Name
 * lookups fill the %1 test from a case-blind helper, and id lookups give 0 when nothing matches,
 * because an invalid scalar converts to 0 through toInt. The two multi-statement operations run
 * inside a Transaction and call commit only after every statement has succeeded, so an exception
 * skips the commit.
 */
#include "IngredientOps.h"
#include "Guarded.h"

#include "Database.h"
#include "Dialogs.h"
#include "Numbers.h"
#include "ZError.h"

#include <QLocale>
#include <cmath>

namespace IngredientOps {

void MergeIngredient(qint32 source, qint32 target)
{
    // The target check runs inside the transaction, so the lines move only if the target row
    // exists at that moment; a missing target throws before anything is written.
    Transaction t;
    // Lines must never point at an ingredient that is not there.
    if (!sqlScalar(QStringLiteral("SELECT 1 FROM Ingredients WHERE ID = ?"), {target}).isValid())
        throw ZError(kObjectErrorBase + 3001, QStringLiteral("The ingredient to merge into no longer exists."));
    // Lines are repointed before the source row is deleted, so no line ever refers to a removed
    // id.
    sqlExec(QStringLiteral("UPDATE DrinkRel SET IngID = ? WHERE IngID = ?"), {target, source});
    sqlExec(QStringLiteral("DELETE FROM Ingredients WHERE ID = ?"), {source});
    t.commit();
}

void RemoveIngredient(qint32 id)
{
    Transaction t;
    // Drink lines are deleted before the ingredient row, so no line is left pointing at a missing
    // ingredient.
    sqlExec(QStringLiteral("DELETE FROM DrinkRel WHERE IngID = ?"), {id});
    sqlExec(QStringLiteral("DELETE FROM Ingredients WHERE ID = ?"), {id});
    t.commit();
}

QStringList DrinksUsing(qint32 id)
{
    QStringList names;
    // DISTINCT turns a drink that uses the ingredient on several lines into one name.
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT DISTINCT D.Name FROM Drinks D, DrinkRel R "
                                          "WHERE R.IngID = ? AND D.ID = R.DrinkID ORDER BY D.Name"),
                           {id});
    while (q.next())
        names << dbText(q.value(0));
    return names;
}

qint32 GetIngTypeID(const QString &typeName)
{
    // With duplicate type names the lowest IngTypeID wins; no match gives 0.
    return sqlScalarByName(QStringLiteral("SELECT IngTypeID FROM IngTypes WHERE %1 ORDER BY IngTypeID LIMIT 1"),
                           QStringLiteral("IngType"), typeName)
        .toInt();
}

qint32 GetIngSubTypeID(const QString &typeName, const QString &subTypeName)
{
    QVariantList binds;
    // Both tests are built in the same order as %1 and %2, so the values they add to binds line up
    // with their placeholders.
    const QString typeTest = caseBlindEquals(QStringLiteral("t.IngType"), typeName, binds);
    const QString subTest = caseBlindEquals(QStringLiteral("s.Name"), subTypeName, binds);
    return sqlScalar(QStringLiteral("SELECT s.IngSubTypeID FROM IngSubTypes s "
                                    "JOIN IngTypes t ON t.IngTypeID = s.IngTypeID "
                                    "WHERE %1 AND %2 ORDER BY s.Name LIMIT 1")
                         .arg(typeTest, subTest),
                     binds)
        .toInt();
}

qint32 SubTypeIDUnder(qint32 typeId, const QString &subTypeName)
{
    return sqlScalarByName(QStringLiteral("SELECT IngSubTypeID FROM IngSubTypes WHERE %1 AND IngTypeID = ? "
                                          "ORDER BY Name LIMIT 1"),
                           QStringLiteral("Name"), subTypeName, {typeId})
        .toInt();
}

bool ParseCurrency(const QString &text, Money *out)
{
    return Money::parseCurrency(text, out);
}

QString CellText(const QVariant &v)
{
    // SQL NULL and an empty variant both show as an empty cell.
    if (v.isNull() || !v.isValid())
        return QString();
    switch (v.metaType().id()) {
    // Floating values go through Numbers::plain instead of QVariant's own text; integers and all
    // other types use toString.
    case QMetaType::Double:
    case QMetaType::Float:
        return Numbers::plain(v.toDouble());
    default:
        return v.toString();
    }
}

QVariant OuncesForUnit(const QString &unit)
{
    // Picks the most common positive OzPerUnit among ingredients of that unit, with ties going to
    // the smaller value: values 1, 25.4 and 25.4 give 25.4; 1 and 2 give 1.
    return sqlScalarByName(QStringLiteral("SELECT OzPerUnit FROM Ingredients WHERE %1 AND OzPerUnit > 0 "
                                          "GROUP BY OzPerUnit ORDER BY COUNT(*) DESC, OzPerUnit LIMIT 1"),
                           QStringLiteral("UnitType"), unit);
}

bool Guarded(QWidget *parent, const QString &lead, const std::function<void()> &f)
{
    return runGuarded(lead, f, parent);
}

} // namespace IngredientOps
