/*
 * Seeds a small recipe database from one script of INSERT statements and reads data back as plain
 * text lines for comparison. rows() runs a query and turns each result row into one pipe-joined
 * line. snapshot() uses rows() twice: once to list the user tables, then to dump each table's
 * contents. Comparing two snapshots shows whether an editor action changed any stored data.
 */
#include "EditorFixture.h"

#include "Database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace EditorFixture {

QString script()
{
    // The script only inserts rows, so the tables must already exist. Values are kept exactly as
    // tests expect to meet them: the leading space in RoundTo ' 2', the trailing space in '6.0 cl
    // ', and NULLs such as drink 9's price and cost and Club Soda's unit type.
    return QStringLiteral(R"(
INSERT INTO DrinkTypes (TypeID, Type) VALUES (0, 'Unknown / Other'), (1, 'Classic'), (2, 'Sours'), (7, 'Tiki');
INSERT INTO IngTypes (IngTypeID, IngType) VALUES (0, 'Undefined'), (1, 'Spirits');
INSERT INTO IngSubTypes (IngSubTypeID, IngTypeID, Name) VALUES (1, 1, 'Gin');
INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected, UnitType, OzPerUnit, unitprice) VALUES
    (1, 'Gin', 1, 1, 0, 'Bottle', 25, 25.0),
    (2, 'Lime Juice', 0, 0, 0, 'Quart', 32, 3.2),
    (3, 'Club Soda', 0, 0, 0, NULL, 0, 0);
INSERT INTO Glassware (GlassID, Name, Notes) VALUES (1, 'Cocktail', 'Stemmed'), (2, 'Highball', NULL),
    (24, 'Any Glass', 'Whatever suits');
INSERT INTO Garnish (id, Name) VALUES (1, 'Lime Wheel'), (2, 'Olive');
INSERT INTO Build (id, Name) VALUES (1, 'Shaken'), (2, 'Stirred');
INSERT INTO Ratings (RatingID, Name) VALUES (1, 'Poor'), (2, 'Good');
INSERT INTO Constants (Var, Val) VALUES ('MarkupOpt', 'Cost'), ('MarkupPct', '50'), ('ApplyZero', 'False'),
    ('RoundTo', ' 2'), ('MinPrice', 'None');
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID,
                    LockPrice, ImageFilePath, Marked, LiqCab) VALUES
    (5, 'Gimlet', 1, 'Shake.', 'Old one', 4.0, 2.1, 1, 1, 2, 1, NULL, 1, 1),
    (9, 'Gin Fizz', 2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, '000009', 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (5, 1, 1, '2 oz', '6.0 cl ', 2), (5, 2, 2, '1 oz', '3.0 cl ', 1),
    (9, 1, 1, '2 oz', '6.0 cl ', 2), (9, 3, 2, 'Top With', 'Top With', 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (5, 1), (5, 2), (9, 1);
INSERT INTO SearchResults (ID, Name) VALUES (5, 'Gimlet');
)");
}

QStringList rows(const QString &sql, const QVariantList &params)
{
    QStringList out;
    QSqlQuery q = sqlQuery(sql, params);
    while (q.next()) {
        QStringList cells;
        // Every column of the record is read, so the line has as many cells as the query selects.
        for (int c = 0; c < q.record().count(); ++c)
            cells << (q.value(c).isNull() ? QStringLiteral("NULL") : q.value(c).toString());
        out << cells.join(QLatin1Char('|'));
    }
    // A query that returns no rows gives an empty list.
    return out;
}

QStringList snapshot()
{
    QStringList out;
    // Tables whose names start with sqlite_ are left out. Sorting by name lists the tables in the
    // same order in every snapshot.
    const QStringList tables =
        rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                            "ORDER BY name"));
    for (const QString &t : tables) {
        // A "[table]" header line comes before each table's rows, so an empty table still appears
        // and rows from neighbouring tables can't run together.
        out << QStringLiteral("[%1]").arg(t);
        // Rows are read in rowid order, so two snapshots of unchanged tables line up row for row.
        out << rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
    }
    return out;
}

} // namespace EditorFixture
