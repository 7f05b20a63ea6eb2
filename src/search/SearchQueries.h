#pragma once
// The searches themselves, without a window. Each one replaces the rows of
// SearchResults in one transaction, so the main window never lists half a
// result and a failed search leaves the previous result in place. Text the
// user typed reaches SQL only as bound values; columns and comparisons come
// from the fixed lists here.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace SearchQueries {

// ---- simple search

// The simple search modes are the Search menu's command numbers.
enum SimpleMode : qint32 { ByName = 301, ByIngredient = 302, ByRecipe = 303, ByGlass = 304, ByCategory = 305 };

// "*text*" to match anywhere, "text*" to match at the start. The text goes
// in as typed (blanks included), so the wildcards the user types keep their
// meaning.
QString SimplePattern(const QString &text, bool matchFirst);

// Empties SearchResults and fills it with the drinks that match, each drink
// once. For the text modes value is a pattern (SimplePattern), for glass and
// category the identifier. Returns the number of drinks found. A failure
// (DbError) leaves SearchResults as it was.
int RunSimpleSearch(qint32 mode, const QVariant &value);

// ---- advanced search

// The twelve fields of a condition row, in list order.
const QStringList &FieldNames();
inline constexpr int kIngredientField = 1; // "Ingredient" in FieldNames()

// The comparisons a condition row offers for a field, in list order, and
// the one selected by default. Row 1 offers "Starts With" and "Ends With"
// for Name and Ingredient where rows 2 to 5 offer "Is Greater Than" and
// "Is Less Than".
QStringList ComparisonsFor(const QString &field, int row, int *defaultIndex = nullptr);
// Fields whose value is picked from a list rather than typed.
bool IsListField(const QString &field);
// Fields whose list holds records (the value is the record's identifier).
bool IsLookupField(const QString &field);

// "=", ">", "<" or "LIKE"; "" for any other text.
QString OperatorOf(const QString &comparison);
// The pattern of a LIKE comparison: "Starts With" value*, "Ends With"
// *value, anything else *value*.
QString PatternFor(const QString &comparison, const QString &value);

// One used condition row.
struct Condition {
    QString conjunction; // "And" or "Or": how the row joins the row before; ignored on the first
    QString field;       // one of FieldNames()
    QString comparison;  // one of ComparisonsFor(field, ...)
    QString value;       // typed text; identifier digits for list fields; "True"/"False" for Marked
};

// The parenthesised condition on one field of the drink C, its values
// appended to binds in order. "" for an unknown field and for Ingredient
// (which is a condition on the drink's ingredient lines). Throws ZError when
// the value does not fit the field (a price that is not a number).
QString GetSQLForField(const QString &field, const QString &op, const QString &value,
                       const QString &comparison, QVariantList &binds);

struct Statement {
    QString sql;        // SELECT of the drinks' ID and Name
    QVariantList binds; // in the order of the "?" in sql
    bool ingredientForm = false;
};

// The drinks that meet the rows. Without Ingredient rows the rows join in
// order, And before Or, as SQL reads them. An Ingredient row is met by a
// drink one of whose ingredients meets it ("Is Equal To" compares the names
// exactly, letter case counting; "Is Greater Than" and "Is Less Than" need
// the order both with letter case counting and with it ignored; the other
// comparisons match their pattern without regard to case). With
// Ingredient rows a drink is found only when they hold for it, whatever
// links the other rows: Ingredient rows joined by And must all be met, and
// by at least as many of the drink's lines as there are such rows; an Or in
// front of a later Ingredient row makes it an alternative. The other rows
// join among themselves, And before Or, behind the ingredient conditions,
// so that the run up to their first Or goes with the ingredient conditions
// and each later run is an alternative to it. Throws ZError for an empty
// row list and for values that do not fit.
Statement BuildAdvancedQuery(const QList<Condition> &rows);

// Runs the rows into SearchResults. Without Ingredient rows SearchResults is
// always replaced, also by nothing, and the count is returned. With
// Ingredient rows it is replaced only when some drink qualifies; otherwise
// it keeps its rows and the result is -1.
int RunAdvancedSearch(const QList<Condition> &rows);

} // namespace SearchQueries
