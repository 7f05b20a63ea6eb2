#include "SearchQueries.h"

#include "Database.h"
#include "Money.h"
#include "Numbers.h"
#include "TextUtil.h"
#include "modZestora.h"

namespace SearchQueries {

namespace {

const QString kAnd = QStringLiteral("And");

// Replaces SearchResults with the rows of a SELECT (ID, Name). An empty
// result is kept only when keepEmpty is set; otherwise the old rows come
// back and -1 is returned.
int ReplaceResults(const QString &select, const QVariantList &binds, bool keepEmpty)
{
    Transaction t;
    modZestora::ClearSearchResults();
    const int n = sqlExec(QStringLiteral("INSERT INTO SearchResults ( ID, Name ) ") + select, binds);
    if (n < 1 && !keepEmpty) {
        t.rollback();
        return -1;
    }
    t.commit();
    return n;
}

} // namespace

// ------------------------------------------------------------ simple search

QString SimplePattern(const QString &text, bool matchFirst)
{
    return matchFirst ? text + QLatin1Char('*') : QLatin1Char('*') + text + QLatin1Char('*');
}

int RunSimpleSearch(qint32 mode, const QVariant &value)
{
    QString select;
    QVariantList binds;
    switch (mode) {
    case ByName:
        select = QStringLiteral("SELECT Drinks.ID, Drinks.Name FROM Drinks WHERE ")
                 + jetLikeMatch(QStringLiteral("Drinks.Name"), value.toString(), binds);
        break;
    case ByIngredient:
        // A drink is listed once however many of its ingredients match.
        select = QStringLiteral("SELECT D.ID, D.Name FROM Drinks D WHERE D.ID IN "
                                "(SELECT R.DrinkID FROM DrinkRel R, Ingredients I WHERE R.IngID = I.ID AND ")
                 + jetLikeMatch(QStringLiteral("I.Ingredient"), value.toString(), binds) + QLatin1Char(')');
        break;
    case ByRecipe:
        select = QStringLiteral("SELECT Drinks.ID, Drinks.Name FROM Drinks WHERE ")
                 + jetLikeMatch(QStringLiteral("Drinks.Description"), value.toString(), binds);
        break;
    case ByGlass:
        select = QStringLiteral("SELECT Drinks.ID, Drinks.Name FROM Drinks WHERE Drinks.GlassType = ?");
        binds << value.toLongLong();
        break;
    case ByCategory:
        // Once per drink, also when its category row occurs twice.
        select = QStringLiteral("SELECT D.ID, D.Name FROM Drinks D WHERE D.ID IN "
                                "(SELECT T.DrinkID FROM DrinkTypeRel T WHERE T.DrinkTypeID = ?)");
        binds << value.toLongLong();
        break;
    default:
        throw ZError(kObjectErrorBase + 3100, QStringLiteral("Unknown search mode %1.").arg(mode));
    }
    return ReplaceResults(select, binds, true);
}

// ------------------------------------------------------------ advanced search

const QStringList &FieldNames()
{
    static const QStringList names{
        QStringLiteral("Name"),  QStringLiteral("Ingredient"), QStringLiteral("Category"),
        QStringLiteral("Recipe"), QStringLiteral("Comment"),   QStringLiteral("Glassware"),
        QStringLiteral("Marked"), QStringLiteral("Price"),     QStringLiteral("Cost"),
        QStringLiteral("Rating"), QStringLiteral("Build"),     QStringLiteral("Garnish")};
    return names;
}

QStringList ComparisonsFor(const QString &field, int row, int *defaultIndex)
{
    const QString eq = QStringLiteral("Is Equal To");
    const QString gt = QStringLiteral("Is Greater Than");
    const QString lt = QStringLiteral("Is Less Than");
    const QString contains = QStringLiteral("Contains the word(s)");
    QStringList list;
    int def = 0;
    if (field == QLatin1String("Name") || field == QLatin1String("Ingredient")) {
        if (row <= 1)
            list = {eq, QStringLiteral("Starts With"), QStringLiteral("Ends With"), contains};
        else
            list = {eq, gt, lt, contains};
        def = 3;
    } else if (field == QLatin1String("Recipe") || field == QLatin1String("Comment")) {
        list = {eq, contains};
        def = 1;
    } else if (field == QLatin1String("Price") || field == QLatin1String("Cost")) {
        list = {eq, gt, lt};
    } else if (IsListField(field)) {
        list = {eq};
    }
    if (defaultIndex)
        *defaultIndex = list.isEmpty() ? -1 : def;
    return list;
}

bool IsLookupField(const QString &field)
{
    return field == QLatin1String("Category") || field == QLatin1String("Glassware")
           || field == QLatin1String("Rating") || field == QLatin1String("Build")
           || field == QLatin1String("Garnish");
}

bool IsListField(const QString &field) { return IsLookupField(field) || field == QLatin1String("Marked"); }

QString OperatorOf(const QString &comparison)
{
    if (comparison == QLatin1String("Is Equal To"))
        return QStringLiteral("=");
    if (comparison == QLatin1String("Is Greater Than"))
        return QStringLiteral(">");
    if (comparison == QLatin1String("Is Less Than"))
        return QStringLiteral("<");
    if (comparison == QLatin1String("Starts With") || comparison == QLatin1String("Ends With")
        || comparison == QLatin1String("Contains the word(s)"))
        return QStringLiteral("LIKE");
    return QString();
}

QString PatternFor(const QString &comparison, const QString &value)
{
    if (comparison == QLatin1String("Starts With"))
        return value + QLatin1Char('*');
    if (comparison == QLatin1String("Ends With"))
        return QLatin1Char('*') + value;
    return QLatin1Char('*') + value + QLatin1Char('*');
}

namespace {

ZError BadValue(const QString &what) { return ZError(kObjectErrorBase + 3101, what); }

void RequireOperator(const QString &op, const QString &comparison)
{
    if (op.isEmpty())
        throw BadValue(QStringLiteral("The comparison '%1' is not known.").arg(comparison));
}

qint64 IdentifierOf(const QString &field, const QString &value)
{
    qint32 id = 0;
    if (!Numbers::parseWholeInt(value, &id))
        throw BadValue(QStringLiteral("No %1 is chosen.").arg(field));
    return id;
}

// A condition on one text column: patterns keep their wildcards (and match
// without regard to case); =, > and < compare either exactly or with letter
// case ignored for every letter.
enum class Case { Exact, Ignored };
QString TextCondition(const QString &column, const QString &op, const QString &value,
                      const QString &comparison, Case letterCase, QVariantList &binds)
{
    if (op == QLatin1String("LIKE"))
        return jetLikeMatch(column, PatternFor(comparison, value), binds);
    if (letterCase == Case::Exact) {
        binds << value;
        return QStringLiteral("(%1 %2 ? COLLATE BINARY)").arg(column, op);
    }
    binds << TextUtil::foldCase(TextUtil::storable(value));
    return QStringLiteral("(casefold(%1) %2 ?)").arg(column, op);
}

// One ingredient name meeting one Ingredient row: names compare exactly for
// =, > and <.
QString IngredientMatch(const QString &column, const Condition &c, QVariantList &binds)
{
    const QString op = OperatorOf(c.comparison);
    RequireOperator(op, c.comparison);
    return TextCondition(column, op, c.value, c.comparison, Case::Exact, binds);
}

bool IsIngredient(const Condition &c) { return c.field == QLatin1String("Ingredient"); }

} // namespace

QString GetSQLForField(const QString &field, const QString &op, const QString &value,
                       const QString &comparison, QVariantList &binds)
{
    QString textColumn;
    if (field == QLatin1String("Name"))
        textColumn = QStringLiteral("C.Name");
    else if (field == QLatin1String("Recipe"))
        textColumn = QStringLiteral("C.Description");
    else if (field == QLatin1String("Comment"))
        textColumn = QStringLiteral("C.Comments");
    if (!textColumn.isEmpty()) {
        // Exact comparisons follow the database's disregard of letter case.
        RequireOperator(op, comparison);
        return TextCondition(textColumn, op, value, comparison, Case::Ignored, binds);
    }

    QString column;
    if (field == QLatin1String("Glassware"))
        column = QStringLiteral("C.GlassType");
    else if (field == QLatin1String("Rating"))
        column = QStringLiteral("C.RatingID");
    else if (field == QLatin1String("Build"))
        column = QStringLiteral("C.BuildID");
    else if (field == QLatin1String("Garnish"))
        column = QStringLiteral("C.GarnishID");
    if (!column.isEmpty()) {
        RequireOperator(op, comparison);
        binds << IdentifierOf(field, value);
        return QStringLiteral("(%1 %2 ?)").arg(column, op);
    }
    if (field == QLatin1String("Category")) {
        // The same link as the category view: the drink's DrinkTypeRel rows.
        binds << IdentifierOf(field, value);
        return QStringLiteral("(C.ID IN (SELECT DrinkTypeRel.DrinkID FROM DrinkTypeRel WHERE DrinkTypeRel.DrinkTypeID = ?))");
    }
    if (field == QLatin1String("Marked")) {
        RequireOperator(op, comparison);
        binds << dbBool(value == QLatin1String("True"));
        return QStringLiteral("(C.Marked %1 ?)").arg(op);
    }
    if (field == QLatin1String("Price") || field == QLatin1String("Cost")) {
        RequireOperator(op, comparison);
        double v = 0;
        if (!Numbers::parseWhole(value, &v) || op == QLatin1String("LIKE"))
            throw BadValue(QStringLiteral("'%1' is not a number.").arg(value));
        // Amounts are stored rounded to four places: compare like with like.
        binds << Money::fromDouble(v).toDouble();
        return QStringLiteral("(C.%1 %2 ?)").arg(field, op);
    }
    return QString();
}

Statement BuildAdvancedQuery(const QList<Condition> &rows)
{
    if (rows.isEmpty())
        throw BadValue(QStringLiteral("No condition is entered."));

    // Runs of rows joined by And; the runs are joined by Or (AND binds
    // tighter than OR, as SQL reads the rows in order).
    QList<QList<Condition>> runs;
    bool anyIngredient = false;
    for (int i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i].conjunction != kAnd)
            runs.append(QList<Condition>());
        runs.last().append(rows[i]);
        anyIngredient = anyIngredient || IsIngredient(rows[i]);
    }

    Statement st;
    if (!anyIngredient) {
        QStringList ors;
        for (const QList<Condition> &run : runs) {
            QStringList ands;
            for (const Condition &c : run)
                ands << GetSQLForField(c.field, OperatorOf(c.comparison), c.value, c.comparison, st.binds);
            ors << ands.join(QLatin1String(" AND "));
        }
        st.sql = QStringLiteral("SELECT C.ID, C.Name FROM Drinks C WHERE ") + ors.join(QLatin1String(" OR "));
        return st;
    }

    // Each Ingredient row is tested once per ingredient (M.metJ), not once
    // per line. The lines of matching ingredients are then grouped by drink:
    // G.g_metJ tells whether some line meets Ingredient row J, G.g_linesK
    // counts the lines that meet any Ingredient row of run K. A run holds
    // when each of its Ingredient rows is met, it has at least as many such
    // lines as it has Ingredient rows, and its field conditions hold.
    st.ingredientForm = true;
    QStringList metColumns;   // M: one column per Ingredient row
    QVariantList metBinds;
    QStringList ingredientMet; // M's filter: the ingredient meets some row
    QVariantList anyBinds;
    QStringList groupColumns; // G
    QStringList groupTests;   // each run's ingredient part, on G's own columns
    QStringList outerRuns;    // each run in full, on G and the drink C
    QVariantList outerBinds;
    bool everyRunNamesIngredients = true;
    int j = 0;
    for (int r = 0; r < runs.size(); ++r) {
        QStringList mets;
        QStringList tests;
        QStringList fields;
        for (const Condition &c : runs[r]) {
            if (IsIngredient(c)) {
                ++j;
                metColumns << QStringLiteral("%1 AS met%2")
                                  .arg(IngredientMatch(QStringLiteral("Ingredients.Ingredient"), c, metBinds))
                                  .arg(j);
                ingredientMet << IngredientMatch(QStringLiteral("Ingredients.Ingredient"), c, anyBinds);
                groupColumns << QStringLiteral("MAX(CASE WHEN M.met%1 THEN 1 ELSE 0 END) AS g_met%1").arg(j);
                mets << QStringLiteral("M.met%1").arg(j);
                tests << QStringLiteral("g_met%1 = 1").arg(j);
            } else {
                fields << GetSQLForField(c.field, OperatorOf(c.comparison), c.value, c.comparison, outerBinds);
            }
        }
        QStringList outer;
        if (mets.isEmpty()) {
            everyRunNamesIngredients = false;
        } else {
            groupColumns << QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS g_lines%2")
                                .arg(mets.join(QLatin1String(" OR ")))
                                .arg(r + 1);
            tests.prepend(QStringLiteral("g_lines%1 >= %2").arg(r + 1).arg(mets.size()));
            groupTests << QLatin1Char('(') + tests.join(QLatin1String(" AND ")) + QLatin1Char(')');
            for (const QString &t : std::as_const(tests))
                outer << QStringLiteral("G.") + t;
        }
        outer << fields;
        outerRuns << QLatin1Char('(') + outer.join(QLatin1String(" AND ")) + QLatin1Char(')');
    }

    // G keeps the drinks that pass the ingredient part of some run; where a
    // run has no Ingredient rows, a drink outside G may still pass it.
    st.sql = QStringLiteral("WITH M AS MATERIALIZED (SELECT Ingredients.ID AS ID, %1 FROM Ingredients WHERE %2) "
                            "SELECT C.ID, C.Name FROM Drinks C %3 JOIN ("
                            "SELECT B.DrinkID AS DrinkID, %4 FROM M JOIN DrinkRel B ON B.IngID = M.ID "
                            "GROUP BY B.DrinkID HAVING %5) G ON G.DrinkID = C.ID WHERE %6")
                 .arg(metColumns.join(QLatin1String(", ")), ingredientMet.join(QLatin1String(" OR ")),
                      everyRunNamesIngredients ? QStringLiteral("INNER") : QStringLiteral("LEFT"),
                      groupColumns.join(QLatin1String(", ")), groupTests.join(QLatin1String(" OR ")),
                      outerRuns.join(QLatin1String(" OR ")));
    st.binds << metBinds << anyBinds << outerBinds;
    return st;
}

int RunAdvancedSearch(const QList<Condition> &rows)
{
    const Statement st = BuildAdvancedQuery(rows);
    return ReplaceResults(st.sql, st.binds, !st.ingredientForm);
}

} // namespace SearchQueries
