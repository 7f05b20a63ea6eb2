#include "SearchQueries.h"

#include "Database.h"
#include "Money.h"
#include "Numbers.h"
#include "ReadThenWrite.h"
#include "TextUtil.h"
#include "modZestora.h"

#include <QCoreApplication>

#include <optional>

namespace SearchQueries {

namespace {

const QString kAnd = QStringLiteral("And");

// Replaces SearchResults with the rows of a SELECT (ID, Name). An empty
// result is kept only when keepEmpty is set; otherwise the old rows come
// back and -1 is returned.
int ReplaceResults(const QString &select, const QVariantList &binds, bool keepEmpty)
{
    // The search runs into a table of this connection's own that lives
    // outside the recipe database, so that a search that changes nothing
    // (it finds nothing, and the old results stay or there are none to
    // clear) takes no write lock on the database: another program's write
    // does not fail it. The drinks found are those of the database as it
    // is inside the change: a drink another program added while the search
    // waited for the lock is among them.
    sqlExec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS SearchHits (ID INTEGER, Name TEXT)"));
    const auto search = [&]() -> std::optional<int> {
        sqlExec(QStringLiteral("DELETE FROM temp.SearchHits"));
        const int n = sqlExec(QStringLiteral("INSERT INTO temp.SearchHits ( ID, Name ) ") + select, binds);
        if (n < 1 && (!keepEmpty || !sqlScalar(QStringLiteral("SELECT 1 FROM SearchResults LIMIT 1")).isValid()))
            return std::nullopt;
        return n;
    };
    const std::optional<int> found = Database::readThenWrite(search, [] {
        modZestora::ClearSearchResults();
        sqlExec(QStringLiteral("INSERT INTO SearchResults ( ID, Name ) SELECT ID, Name FROM temp.SearchHits"));
    });
    if (!found) {
        // The window is served once all the same, as clearing the results
        // serves it: every search behaves alike while it runs.
        QCoreApplication::processEvents();
        return keepEmpty ? 0 : -1;
    }
    return *found;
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
// =, > and <. An order holds only when it holds with letter case ignored as
// well: exactly, every name that starts with a capital sorts before "gin",
// but "Vodka" is not less than "gin".
QString IngredientMatch(const QString &column, const Condition &c, QVariantList &binds)
{
    const QString op = OperatorOf(c.comparison);
    RequireOperator(op, c.comparison);
    const QString exact = TextCondition(column, op, c.value, c.comparison, Case::Exact, binds);
    if (op != QLatin1String("<") && op != QLatin1String(">"))
        return exact;
    const QString caseless = TextCondition(column, op, c.value, c.comparison, Case::Ignored, binds);
    return QLatin1Char('(') + exact + QStringLiteral(" AND ") + caseless + QLatin1Char(')');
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

    bool anyIngredient = false;
    for (const Condition &c : rows)
        anyIngredient = anyIngredient || IsIngredient(c);

    Statement st;
    if (!anyIngredient) {
        // Runs of rows joined by And, the runs joined by Or (AND binds
        // tighter than OR, as SQL reads the rows in order).
        QStringList ors;
        QStringList ands;
        for (int i = 0; i < rows.size(); ++i) {
            const Condition &c = rows[i];
            if (i > 0 && c.conjunction != kAnd) {
                ors << ands.join(QLatin1String(" AND "));
                ands.clear();
            }
            ands << GetSQLForField(c.field, OperatorOf(c.comparison), c.value, c.comparison, st.binds);
        }
        ors << ands.join(QLatin1String(" AND "));
        st.sql = QStringLiteral("SELECT C.ID, C.Name FROM Drinks C WHERE ") + ors.join(QLatin1String(" OR "));
        return st;
    }

    // With Ingredient rows, a drink is found only when its ingredients meet
    // them, however the other rows are linked:
    // - The Ingredient rows form groups: an Or in front of an Ingredient row
    //   (after the first) starts an alternative group. A group holds when
    //   each of its rows is met by some ingredient of the drink and enough
    //   of the drink's lines meet one of its rows (one line per row; the
    //   first Ingredient row, when it is not row 1 and is joined by Or, is
    //   not counted).
    // - The other rows are read in row order, And before Or, as if the
    //   ingredient conditions stood in front of them: the run up to their
    //   first Or goes with the ingredient conditions and their line count;
    //   each later run only needs some group to hold. So an Or right after
    //   an Ingredient row leaves the run with the ingredients empty.
    // Each Ingredient row is tested once per ingredient (M.metJ). The lines
    // of matching ingredients are grouped by drink: G.g_metJ tells whether
    // some line meets Ingredient row J, G.g_linesK counts the lines that
    // meet any row of group K.
    st.ingredientForm = true;
    QStringList metColumns;    // M: one column per Ingredient row
    QVariantList metBinds;
    QStringList ingredientMet; // M's filter: the ingredient meets some row
    QVariantList anyBinds;
    QList<QStringList> groups; // the g_metJ tests of each group
    QList<QStringList> groupMets; // the M.metJ columns of each group
    QList<int> required;
    QList<QStringList> runs{QStringList()}; // runs[0] goes with the ingredient rows
    QList<QVariantList> runBinds{QVariantList()};
    int j = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const Condition &c = rows[i];
        const bool joinedByAnd = i == 0 || c.conjunction == kAnd;
        if (IsIngredient(c)) {
            ++j;
            if (groups.isEmpty() || !joinedByAnd) {
                groups.append(QStringList());
                groupMets.append(QStringList());
                required.append(0);
            }
            if (joinedByAnd || groups.size() > 1)
                ++required.last();
            metColumns << QStringLiteral("%1 AS met%2")
                              .arg(IngredientMatch(QStringLiteral("Ingredients.Ingredient"), c, metBinds))
                              .arg(j);
            ingredientMet << IngredientMatch(QStringLiteral("Ingredients.Ingredient"), c, anyBinds);
            groups.last() << QStringLiteral("g_met%1 = 1").arg(j);
            groupMets.last() << QStringLiteral("M.met%1").arg(j);
        } else {
            if (!joinedByAnd) {
                runs.append(QStringList());
                runBinds.append(QVariantList());
            }
            runs.last() << GetSQLForField(c.field, OperatorOf(c.comparison), c.value, c.comparison, runBinds.last());
        }
    }

    QStringList groupColumns; // G: g_metJ for every row, g_linesK for every group
    for (int k = 1; k <= j; ++k)
        groupColumns << QStringLiteral("MAX(CASE WHEN M.met%1 THEN 1 ELSE 0 END) AS g_met%1").arg(k);
    QStringList anyGroupMet;   // G's filter: every row of some group is met
    QStringList anyGroupHolds; // ... and that group has its lines
    for (int g = 0; g < groups.size(); ++g) {
        groupColumns << QStringLiteral("SUM(CASE WHEN %1 THEN 1 ELSE 0 END) AS g_lines%2")
                            .arg(groupMets[g].join(QLatin1String(" OR ")))
                            .arg(g + 1);
        anyGroupMet << QLatin1Char('(') + groups[g].join(QLatin1String(" AND ")) + QLatin1Char(')');
        QStringList holds;
        for (const QString &t : std::as_const(groups[g]))
            holds << QStringLiteral("G.") + t;
        holds << QStringLiteral("G.g_lines%1 >= %2").arg(g + 1).arg(required[g]);
        anyGroupHolds << QLatin1Char('(') + holds.join(QLatin1String(" AND ")) + QLatin1Char(')');
    }
    QStringList outer;
    QStringList first{QLatin1Char('(') + anyGroupHolds.join(QLatin1String(" OR ")) + QLatin1Char(')')};
    first << runs[0];
    outer << QLatin1Char('(') + first.join(QLatin1String(" AND ")) + QLatin1Char(')');
    for (int r = 1; r < runs.size(); ++r)
        outer << QLatin1Char('(') + runs[r].join(QLatin1String(" AND ")) + QLatin1Char(')');

    st.sql = QStringLiteral("WITH M AS MATERIALIZED (SELECT Ingredients.ID AS ID, %1 FROM Ingredients WHERE %2) "
                            "SELECT C.ID, C.Name FROM Drinks C JOIN ("
                            "SELECT B.DrinkID AS DrinkID, %3 FROM M JOIN DrinkRel B ON B.IngID = M.ID "
                            "GROUP BY B.DrinkID HAVING %4) G ON G.DrinkID = C.ID WHERE %5")
                 .arg(metColumns.join(QLatin1String(", ")), ingredientMet.join(QLatin1String(" OR ")),
                      groupColumns.join(QLatin1String(", ")), anyGroupMet.join(QLatin1String(" OR ")),
                      outer.join(QLatin1String(" OR ")));
    st.binds << metBinds << anyBinds;
    for (const QVariantList &b : std::as_const(runBinds))
        st.binds << b;
    return st;
}

int RunAdvancedSearch(const QList<Condition> &rows)
{
    const Statement st = BuildAdvancedQuery(rows);
    return ReplaceResults(st.sql, st.binds, !st.ingredientForm);
}

} // namespace SearchQueries
