/*
 * Reads drinks for the facade: the current drink is kept only as an identifier in m_current, and
 * every question about it re-reads the Drinks row through seekDrink, which also moves or clears
 * that identifier. Single-drink reads run one query per question, while readDrinkRecords fetches a
 * whole batch in three ordered statements built by drinkRecordQueries and joins their rows
 * together by drink identifier. The shared readDrinkColumns fills the ten common columns from
 * either kind of result. Lookups of glass, build and garnish names give nothing for a Null
 * identifier or a missing row, and the template setters load the page template and normalise its
 * picture folder.
 */
#include "CDrinkFacade.h"
#include "CodePage.h"
#include "TextUtil.h"

#include "Database.h"
#include "PictureArchives.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace {

// Columns 0 to 9 are read by readDrinkColumns; ImageFilePath and Marked follow at 10 and 11, which
// seekDrink reads by position.
const char kDrinkColumns[] =
    "SELECT ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, "
    "RatingID, ImageFilePath, Marked FROM Drinks WHERE ID = ?";

// A drink's ingredient lines: the DrinkIngredients view, written out so that
// lines with the same position keep the order in which they were stored,
// for one drink and for many alike.
const char kLineColumns[] = "r.IngID, r.seq, i.Ingredient, r.amount, r.MetricAmount, r.measure";
// Callers order by r.seq and then r.rowid, so lines with the same position come out in the order
// they were stored.
const char kLinesFrom[] = " FROM DrinkRel r JOIN Ingredients i ON i.ID = r.IngID";

// The three passes of readDrinkRecords over a batch of drinks ("%1": the
// place holders of their identifiers), each ordered by drink.
const char kRecordDrinks[] =
    "SELECT d.ID, d.Name, d.GlassType, d.Description, d.Comments, d.Price, d.Cost, d.BuildID, d.GarnishID, "
    "d.RatingID, g.GlassID, g.Name, b.id, b.Name, n.id, n.Name FROM Drinks d "
    "LEFT JOIN Glassware g ON g.GlassID = d.GlassType LEFT JOIN Build b ON b.id = d.BuildID "
    "LEFT JOIN Garnish n ON n.id = d.GarnishID WHERE d.ID IN (%1) ORDER BY d.ID";
// Sorted by drink first so each drink's categories arrive together, and within a drink by name,
// then by type identifier.
const char kRecordCategories[] =
    "SELECT tr.DrinkID, t.Type FROM DrinkTypeRel tr JOIN DrinkTypes t ON t.TypeID = tr.DrinkTypeID "
    "WHERE tr.DrinkID IN (%1) ORDER BY tr.DrinkID, t.Type, tr.DrinkTypeID";

// The first ten columns, which kDrinkColumns and kRecordDrinks share, into
// a drink read on its own or in a batch.
template <class Rows>
void readDrinkColumns(DrinkColumns &r, const Rows &q)
{
    // Rows is either QSqlQuery or SqlRows, both read here by position, so every statement using
    // this must put these ten columns first and in this order.
    r.ID = q.value(0).toInt();
    r.Name = q.value(1);
    r.GlassType = q.value(2);
    r.Description = q.value(3);
    r.Comments = q.value(4);
    r.Price = q.value(5);
    r.Cost = q.value(6);
    r.BuildID = q.value(7);
    r.GarnishID = q.value(8);
    r.RatingID = q.value(9);
}

// Templates are small HTML files; anything this large is not one.
constexpr qint64 kMaxTemplateSize = 8 * 1024 * 1024;

using TextUtil::trimBlanks;

} // namespace

// MIN(ID) is Null on an empty Drinks table, which leaves m_current unset and so no current drink.
CDrinkFacade::CDrinkFacade()
{
    const QVariant first = sqlScalar(QStringLiteral("SELECT MIN(ID) FROM Drinks"));
    if (!first.isNull())
        m_current = first.toInt();
}

// ---------------------------------------------------------------- reading

std::optional<CDrinkFacade::DrinkRow> CDrinkFacade::seekDrink(qint32 drinkID)
{
    // A miss clears m_current, so an unknown or deleted drink leaves no current drink; a caller
    // that needs the old position must save it first, as SetDrinkMark does.
    QSqlQuery q = sqlQuery(QString::fromLatin1(kDrinkColumns), {drinkID});
    if (!q.next()) {
        m_current.reset();
        return std::nullopt;
    }
    DrinkRow r;
    readDrinkColumns(r, q);
    r.ImageFilePath = q.value(10);
    r.Marked = q.value(11);
    m_current = r.ID;
    return r;
}

std::optional<CDrinkFacade::DrinkRow> CDrinkFacade::currentRow()
{
    if (!m_current)
        return std::nullopt;
    // The row is read again on every call, so edits are seen at once, and a drink deleted
    // meanwhile clears the current position through seekDrink.
    return seekDrink(*m_current);
}

CDrinkFacade::DrinkRow CDrinkFacade::requireCurrent()
{
    const auto row = currentRow();
    // Turns a missing current drink into DbError for the accessors that must answer about a drink.
    if (!row)
        throw DbError(QStringLiteral("No current record."));
    return *row;
}

QList<DrinkIngredientLine> CDrinkFacade::ingredientsOf(qint32 drinkID)
{
    QList<DrinkIngredientLine> lines;
    // %1 gives columns 0 to 5, shared with the batch lines statement; the ingredient's price, unit
    // and selection columns follow as 6 to 9.
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT %1, i.unitprice, i.OzPerUnit, i.UnitType, i.Selected%2 "
                                          "WHERE r.DrinkID = ? ORDER BY r.seq, r.rowid")
                               .arg(QLatin1String(kLineColumns), QLatin1String(kLinesFrom)),
                           {drinkID});
    while (q.next()) {
        DrinkIngredientLine l;
        l.IngID = q.value(0).toInt();
        l.Seq = q.value(1).toInt();
        l.Ingredient = dbText(q.value(2));
        l.amount = dbText(q.value(3));
        l.MetricAmount = dbText(q.value(4));
        l.measure = q.value(5);
        l.unitprice = Money::fromVariant(q.value(6));
        l.ozperunit = q.value(7).toDouble();
        l.UnitType = dbText(q.value(8));
        l.Selected = fromDbBool(q.value(9));
        lines << l;
    }
    return lines;
}

QStringList CDrinkFacade::categoriesOf(qint32 drinkID)
{
    QStringList types;
    // Ordered by name, then by type identifier, so equal names keep a stable order.
    QSqlQuery q = sqlQuery(
        QStringLiteral("SELECT Type FROM DrinkCategories WHERE DrinkID = ? ORDER BY Type, DrinkTypeID"),
        {drinkID});
    while (q.next())
        types << dbText(q.value(0));
    return types;
}

DrinkRecord CDrinkFacade::recordOf(const DrinkRow &row)
{
    DrinkRecord d;
    // Copies only the shared columns; ImageFilePath and Marked are dropped, and names, categories
    // and lines stay empty for the caller to fill.
    static_cast<DrinkColumns &>(d) = row;
    return d;
}

QStringList CDrinkFacade::drinkRecordQueries(int n)
{
    QString marks;
    // Example: n = 3 gives "?,?,?", five characters within the six reserved; the same list goes
    // into all three statements.
    marks.reserve(2 * n);
    for (int i = 0; i < n; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    return {QString::fromLatin1(kRecordDrinks).arg(marks), QString::fromLatin1(kRecordCategories).arg(marks),
            QStringLiteral("SELECT r.DrinkID, %1%2 WHERE r.DrinkID IN (%3) ORDER BY r.DrinkID, r.seq, r.rowid")
                .arg(QLatin1String(kLineColumns), QLatin1String(kLinesFrom), marks)};
}

QList<std::optional<DrinkRecord>> CDrinkFacade::readDrinkRecords(const QList<qint32> &drinkIDs)
{
    // The limit is checked on the list as given, duplicates included, although only distinct
    // identifiers become bound values.
    if (drinkIDs.size() > kRecordBatch)
        throw DbError(QStringLiteral("Too many drinks for one batch."));
    // Each drink once, in the order the passes return them.
    QList<qint32> ids = drinkIDs;
    // Example: {7, 3, 7} becomes {3, 7} and is bound as two values, while the result below still
    // has three entries, for 7, 3 and 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QVariantList binds;
    binds.reserve(ids.size());
    for (const qint32 id : std::as_const(ids))
        binds << id;

    QHash<qint32, DrinkRecord> found;
    // An empty list runs no statement, and the loop below returns an empty list.
    if (!ids.isEmpty()) {
        const QStringList sql = drinkRecordQueries(static_cast<int>(ids.size()));
        found.reserve(ids.size());
        {
            SqlRows q(sql[0], binds);
            // Null or no row: no name, as the lookups by identifier answer.
            auto name = [&q](int idColumn) {
                return q.isNull(idColumn) ? std::nullopt : std::optional<QString>(q.text(idColumn + 1));
            };
            while (q.next()) {
                DrinkRecord d;
                readDrinkColumns(d, q);
                d.GlassName = name(10);
                d.BuildName = name(12);
                d.GarnishName = name(14);
                found.insert(d.ID, d);
            }
        }
        {
            // Rows arrive sorted per drink, so appending keeps the order categoriesOf gives; rows
            // for a drink absent from the first pass are ignored.
            SqlRows q(sql[1], binds);
            while (q.next()) {
                const auto it = found.find(static_cast<qint32>(q.int64(0)));
                if (it != found.end())
                    it->Categories << q.text(1);
            }
        }
        {
            // Lines come ordered by drink, position and rowid, as in ingredientsOf; only the six
            // shared columns are read, so price, unit and selection keep their defaults.
            SqlRows q(sql[2], binds);
            while (q.next()) {
                const auto it = found.find(static_cast<qint32>(q.int64(0)));
                if (it == found.end())
                    continue;
                DrinkIngredientLine l;
                l.IngID = static_cast<qint32>(q.int64(1));
                l.Seq = static_cast<qint32>(q.int64(2));
                l.Ingredient = q.text(3);
                l.amount = q.text(4);
                l.MetricAmount = q.text(5);
                l.measure = q.value(6);
                it->Lines << l;
            }
        }
    }
    QList<std::optional<DrinkRecord>> out;
    out.reserve(drinkIDs.size());
    // Walks the list as given, so order and duplicates are kept and each identifier that names no
    // drink yields an empty entry.
    for (const qint32 id : drinkIDs) {
        const auto it = found.constFind(id);
        out << (it == found.constEnd() ? std::nullopt : std::optional<DrinkRecord>(*it));
    }
    return out;
}

std::optional<QString> CDrinkFacade::lookupName(const char *sql, const QVariant &id)
{
    // A Null or invalid identifier answers nothing without running a query.
    if (id.isNull() || !id.isValid())
        return std::nullopt;
    QSqlQuery q = sqlQuery(QString::fromLatin1(sql), {id});
    if (!q.next())
        return std::nullopt;
    return dbText(q.value(0));
}

std::optional<QString> CDrinkFacade::GlassNameOf(const QVariant &glassID)
{
    return lookupName("SELECT Name FROM Glassware WHERE GlassID = ?", glassID);
}

std::optional<QString> CDrinkFacade::BuildNameOf(const QVariant &buildID)
{
    return lookupName("SELECT Name FROM Build WHERE id = ?", buildID);
}

std::optional<QString> CDrinkFacade::GarnishNameOf(const QVariant &garnishID)
{
    return lookupName("SELECT Name FROM Garnish WHERE id = ?", garnishID);
}

// ---------------------------------------------------------------- accessors

QList<DrinkIngredientLine> CDrinkFacade::currentDrinkIngredients()
{
    return ingredientsOf(requireCurrent().ID);
}

qint32 CDrinkFacade::currentDrinkID() { return requireCurrent().ID; }

void CDrinkFacade::currentDrinkID(qint32 drinkID)
{
    // On a miss seekDrink has already cleared m_current; the lowest identifier then becomes
    // current, or none when the table is empty.
    if (seekDrink(drinkID))
        return;
    const QVariant first = sqlScalar(QStringLiteral("SELECT MIN(ID) FROM Drinks"));
    if (!first.isNull())
        m_current = first.toInt();
}

bool CDrinkFacade::hasCurrentDrink() { return currentRow().has_value(); }

QString CDrinkFacade::currentDrinkName()
{
    const auto row = currentRow();
    return row ? trimBlanks(dbText(row->Name)) : QString();
}

bool CDrinkFacade::currentDrinkMark()
{
    // Any exception, including a failing read, is answered as unmarked.
    try {
        const auto row = currentRow();
        return row && fromDbBool(row->Marked);
    } catch (const std::exception &) {
        return false;
    }
}

void CDrinkFacade::currentHTMLTemplatePath(const QString &path)
{
    // Text is cleared first and the path on each early return, so every failure leaves no
    // template; the size is checked before anything is read.
    m_templatePath = path;
    m_templateText.clear();
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly) || f.size() > kMaxTemplateSize) {
        m_templatePath.clear();
        return;
    }
    const QByteArray bytes = f.readAll();
    // A read error after a successful open also discards the path, leaving path and text both
    // empty.
    if (f.error() != QFileDevice::NoError) {
        m_templatePath.clear();
        return;
    }
    // Templates are UTF-8 or, from older installations, Windows-1252.
    m_templateText = CodePage::decode(bytes);
}

void CDrinkFacade::currentHTMLTemplateRoot(const QString &root)
{
    // Example: "pics" becomes "pics/", and an empty root becomes "/".
    m_templateRoot = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

void CDrinkFacade::SetDrinkMark(bool mark, qint32 drinkID)
{
    // seekDrink clears m_current on a miss, so the previous position is saved and put back when
    // the identifier names no drink.
    const std::optional<qint32> before = m_current;
    try {
        // A positive identifier moves the current drink there; zero or a negative value marks the
        // current drink, if there is one.
        std::optional<DrinkRow> row = drinkID > 0 ? seekDrink(drinkID) : currentRow();
        if (!row) {
            // No such drink: nothing is marked and the current drink stays.
            if (drinkID > 0)
                m_current = before;
            return;
        }
        // The identifier comes from the row just read, so only a drink that exists is updated.
        sqlExec(QStringLiteral("UPDATE Drinks SET Marked = ? WHERE ID = ?"), {dbBool(mark), row->ID});
    } catch (const std::exception &) {
        // The mark stays as it was; marking reports nothing.
    }
}

double CDrinkFacade::GetDrinkCost(qint32) { return 0; }
double CDrinkFacade::GetDrinkPrice(qint32) { return 0; }

qint32 CDrinkFacade::currentDrinkGlassID()
{
    const auto row = currentRow();
    // A Null GlassType or no current drink gives the picture code's fallback glass instead.
    if (!row || row->GlassType.isNull())
        return GlassPictures::kFallbackGlass;
    return row->GlassType.toInt();
}

QString CDrinkFacade::currentDrinkGlassName()
{
    // value_or covers both a Null GlassType and a glass identifier with no Glassware row.
    return GlassNameOf(requireCurrent().GlassType).value_or(QStringLiteral("Unknown Glass Type"));
}

QString CDrinkFacade::currentDrinkBuildName()
{
    return BuildNameOf(requireCurrent().BuildID).value_or(QString());
}

QString CDrinkFacade::currentDrinkGarnishName()
{
    return GarnishNameOf(requireCurrent().GarnishID).value_or(QString());
}

// The recipe is the Description column; raises DbError when there is no current drink.
QString CDrinkFacade::currentDrinkRecipe() { return dbText(requireCurrent().Description); }
