/*
 * Reads and writes PrintLayout rows through the program's SQL helpers. Load and Save address the
 * font and print-switch columns through the two name tables, whose order follows the Fonts and
 * Print arrays of PrintLayoutRow; List gives the names and keys a caller needs to pick an id for
 * Load or Delete.
 */
#include "PrintLayouts.h"

#include "Database.h"

#include <QSqlQuery>

namespace PrintLayouts {

namespace {
// In CardElement order, so Fonts[i] is the text for element i.
const char *const kFontColumns[7] = {"NameFont", "GlassFont", "BuildFont", "IngFont",
                                     "RecipeFont", "MarkFont", "GarnishFont"};
// In CardSwitch order, so Print[i] matches CardLook::print[i].
const char *const kPrintColumns[6] = {"PrintGlass", "PrintBuild", "PrintIng",
                                      "PrintRecipe", "PrintMark", "PrintGarnish"};
} // namespace

QList<PrintLayoutName> List()
{
    QList<PrintLayoutName> out;
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT Name, PrintLayoutID FROM PrintLayout ORDER BY Name"));
    while (q.next())
        out.append({dbText(q.value(0)), q.value(1).toInt()});
    return out;
}

std::optional<PrintLayoutRow> Load(qint32 id)
{
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT * FROM PrintLayout WHERE PrintLayoutID = ?"), {id});
    // No row with that key gives nullopt rather than an empty layout.
    if (!q.next())
        return std::nullopt;
    // Columns are read by name, so their order in the table does not matter.
    const auto num = [&](const char *c) { return q.value(QLatin1String(c)).toDouble(); };
    PrintLayoutRow r;
    r.PrintLayoutID = q.value(QStringLiteral("PrintLayoutID")).toInt();
    r.Name = dbText(q.value(QStringLiteral("Name")));
    r.Orientation = q.value(QStringLiteral("Orientation")).toInt();
    r.Metric = fromDbBool(q.value(QStringLiteral("Metric")));
    r.MarTop = num("MarTop");
    r.MarBottom = num("MarBottom");
    r.MarLeft = num("MarLeft");
    r.MarRight = num("MarRight");
    r.Rows = num("Rows");
    r.RowSpacing = num("RowSpacing");
    r.Cols = num("Cols");
    r.ColSpacing = num("ColSpacing");
    r.GlassHeight = num("GlassHeight");
    for (int i = 0; i < 7; ++i)
        r.Fonts[i] = dbText(q.value(QLatin1String(kFontColumns[i])));
    for (int i = 0; i < 6; ++i)
        r.Print[i] = fromDbBool(q.value(QLatin1String(kPrintColumns[i])));
    r.Mark = dbText(q.value(QStringLiteral("Mark")));
    r.GlassOpt = q.value(QStringLiteral("GlassOpt")).toInt();
    return r;
}

qint32 Save(const PrintLayoutRow &row)
{
    KeyedCursor rs(QStringLiteral("PrintLayout"), QStringLiteral("Name"));
    // Rows are matched by Name, not by row.PrintLayoutID, which is never written: a found row
    // keeps its key.
    const bool found = rs.seek(row.Name);
    if (found)
        rs.edit();
    else
        rs.addNew();
    rs.setValue(QStringLiteral("Name"), row.Name);
    rs.setValue(QStringLiteral("Orientation"), row.Orientation);
    rs.setValue(QStringLiteral("Metric"), dbBool(row.Metric));
    rs.setValue(QStringLiteral("MarTop"), row.MarTop);
    rs.setValue(QStringLiteral("MarBottom"), row.MarBottom);
    rs.setValue(QStringLiteral("MarLeft"), row.MarLeft);
    rs.setValue(QStringLiteral("MarRight"), row.MarRight);
    rs.setValue(QStringLiteral("Rows"), row.Rows);
    rs.setValue(QStringLiteral("RowSpacing"), row.RowSpacing);
    rs.setValue(QStringLiteral("Cols"), row.Cols);
    rs.setValue(QStringLiteral("ColSpacing"), row.ColSpacing);
    rs.setValue(QStringLiteral("GlassHeight"), row.GlassHeight);
    for (int i = 0; i < 7; ++i)
        rs.setValue(QLatin1String(kFontColumns[i]), row.Fonts[i]);
    for (int i = 0; i < 6; ++i)
        rs.setValue(QLatin1String(kPrintColumns[i]), dbBool(row.Print[i]));
    rs.setValue(QStringLiteral("Mark"), row.Mark);
    rs.setValue(QStringLiteral("GlassOpt"), row.GlassOpt);
    // A found row's key is read from the cursor before update; a new row has no key until update
    // inserts it, and then it comes from lastInsertRowId.
    const qint32 key = found ? rs.value(QStringLiteral("PrintLayoutID")).toInt() : 0;
    rs.update();
    return found ? key : static_cast<qint32>(rs.lastInsertRowId());
}

void Delete(qint32 id)
{
    // A key with no row deletes nothing.
    sqlExec(QStringLiteral("DELETE FROM PrintLayout WHERE PrintLayoutID = ?"), {id});
}

} // namespace PrintLayouts
