// The shipped database, the database helpers and the wildcard translation.
#include "FileHelpers.h"
#include "TestEnv.h"

#include "Database.h"
#include "Money.h"
#include "Numbers.h"
#include "OtherWriter.h"
#include "PreparedStatements.h"
#include "ReadThenWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstring>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <linux/capability.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// The same statement through Qt's own SQLite driver, prepared afresh.
QSqlQuery throughQt(const QString &sql, const QVariantList &params = {})
{
    // Runs on the same connection the program uses, so it sees the same data; a failed prepare or
    // exec calls qFatal and stops the whole test program, not only the current test.
    QSqlQuery q(Database::db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        qFatal("%s", qPrintable(q.lastError().text()));
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        qFatal("%s", qPrintable(q.lastError().text()));
    return q;
}

// While alive, the calling thread reads files as their permissions say,
// even when it runs as root: the capabilities that read past them are
// lowered, and raised again at the end.
class NoReadOverride {
public:
    // Reads the thread's current capability sets first; if that fails nothing is lowered and the
    // destructor restores nothing.
    NoReadOverride()
    {
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Only the effective set is trimmed and the permitted set is kept, which is what lets the
        // destructor raise them again; both capabilities lie in the first 32-bit word.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Records whether lowering worked, so the destructor writes back only after an actual
        // change.
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~NoReadOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // Copying would restore the saved sets twice, so it is deleted.
    NoReadOverride(const NoReadOverride &) = delete;
    NoReadOverride &operator=(const NoReadOverride &) = delete;

private:
    // Version 3 uses two data structs to cover 64 capability bits; pid 0 names the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

// Combines the type name, null or set, and the value (bytes as hex), so two values compare equal
// only if type and nullness agree as well; the int -7 gives "int set -7".
QString describe(const QVariant &v)
{
    return QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(v.metaType().name()),
                                          v.isNull() ? QStringLiteral("null") : QStringLiteral("set"),
                                          v.typeId() == QMetaType::QByteArray ? QString::fromLatin1(v.toByteArray().toHex())
                                                                              : v.toString());
}
} // namespace

class tst_database : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // All tests share the shipped database; each test that writes rolls back or deletes what it
    // added.
    void initTestCase() { env.openShipped(); }

    void shippedFixedRows()
    {
        // Rows with these fixed keys must exist in the shipped file.
        QCOMPARE(sqlScalar("SELECT Type FROM DrinkTypes WHERE TypeID = 0").toString(), QString("Unknown / Other"));
        QCOMPARE(sqlScalar("SELECT IngType FROM IngTypes WHERE IngTypeID = 0").toString(), QString("Undefined"));
        QCOMPARE(countRows("SELECT count(*) FROM IngTypes WHERE IngTypeID IN (1, 2, 3)"), 3);
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes WHERE ID = 64"), 1);
        QCOMPARE(countRows("SELECT count(*) FROM Glassware WHERE GlassID BETWEEN 1 AND 24"), 24);
        QVERIFY(countRows("SELECT count(*) FROM Garnish") > 0);
        QVERIFY(countRows("SELECT count(*) FROM Build") > 0);
        QVERIFY(countRows("SELECT count(*) FROM Ratings") > 0);
        // The Constants table holds exactly these five names, no more.
        QCOMPARE(column("SELECT Var FROM Constants ORDER BY Var"),
                 QStringList({"ApplyZero", "MarkupOpt", "MarkupPct", "MinPrice", "RoundTo"}));
        QVERIFY(countRows("SELECT count(*) FROM Drinks") >= 40);
        // Every starter drink is complete: lines that point at real
        // ingredients, at least one category, a glass.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel r LEFT JOIN Ingredients i ON i.ID = r.IngID WHERE i.ID IS NULL"), 0);
        // Each drink must have at least one ingredient line and, in the next check, at least one
        // category.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks d WHERE NOT EXISTS (SELECT 1 FROM DrinkRel r WHERE r.DrinkID = d.ID)"), 0);
        QCOMPARE(countRows("SELECT count(*) FROM Drinks d WHERE NOT EXISTS (SELECT 1 FROM DrinkTypeRel r WHERE r.DrinkID = d.ID)"), 0);
        // Every glass must be one of the 24 rows in Glassware.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE GlassType IS NULL OR GlassType NOT BETWEEN 1 AND 24"), 0);
        // Booleans are 0/1 only.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Marked NOT IN (0,1) OR LockPrice NOT IN (0,1)"), 0);
    }

    // Other tools open the recipe database without the program's own SQL
    // functions: nothing stored in it may need them.
    void otherToolsReadTheDatabase()
    {
        // A name with letters beyond A to Z is stored so that the separate connection's own case
        // rules can be checked against it.
        sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (9100, ?, 0, 0, 0)",
                {QString::fromUtf8("Café Crème")});
        {
            // A second connection, named "raw", is opened on the same file through Qt's plain
            // SQLite driver, where none of the program's SQL functions are registered.
            QSqlDatabase raw = QSqlDatabase::addDatabase("QSQLITE", "raw");
            raw.setDatabaseName(Database::filePath());
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec("PRAGMA integrity_check") && q.next());
            QCOMPARE(q.value(0).toString(), QString("ok"));
            QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type = 'view'"));
            QStringList views;
            while (q.next())
                views << q.value(0).toString();
            // At least six views must exist, and each must run there without the program's
            // functions.
            QVERIFY(views.size() >= 6);
            for (const QString &v : views)
                QVERIFY2(QSqlQuery(raw).exec(QString("SELECT * FROM %1 LIMIT 1").arg(v)), qPrintable(v));
            QVERIFY(q.exec("SELECT count(*) FROM Drinks WHERE Name = 'CAFÉ CRÈME'") && q.next());
            QCOMPARE(q.value(0).toInt(), 0); // its own NOCASE folds A to Z only
            // casefold is unknown on this connection, which shows that the program's function
            // really is absent from it.
            QVERIFY(!q.exec("SELECT casefold('A')"));
        }
        // The connection is removed only after the block has ended, once no database or query
        // object from it remains.
        QSqlDatabase::removeDatabase("raw");
        sqlExec("DELETE FROM Drinks WHERE ID = 9100");
    }

    void viewsAnswerWithTheirColumns_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QStringList>("columns");
        // Each row names a view and columns that must appear among its results;
        // QSqlRecord::indexOf ignores case, so "amount" and "Amount" both pass.
        QTest::newRow("DrinkIngredients") << "DrinkIngredients"
            << QStringList{"DrinkID", "IngID", "Seq", "Ingredient", "amount", "MetricAmount", "measure", "unitprice", "ozperunit", "UnitType", "Selected"};
        QTest::newRow("DrinkCategories") << "DrinkCategories" << QStringList{"DrinkID", "Type"};
        QTest::newRow("IngMaintList") << "IngMaintList"
            << QStringList{"id", "Ingredient", "UnitType", "ozperunit", "unitprice", "Type", "SubType", "Notes", "TypeID", "SubTypeID", "Selected"};
        QTest::newRow("ShoppingListQuery") << "ShoppingListQuery" << QStringList{"Ingredient", "SumOfMeasure"};
        QTest::newRow("DrinkCost") << "DrinkCost" << QStringList{"DrinkID", "Cost"};
        QTest::newRow("GetZeroPriceDrinks") << "GetZeroPriceDrinks" << QStringList{"Cost", "Price", "id"};
    }
    void viewsAnswerWithTheirColumns()
    {
        QFETCH(QString, view);
        QFETCH(QStringList, columns);
        // The record carries the column names even if LIMIT 1 yields no row at all.
        QSqlQuery q = sqlQuery(QString("SELECT * FROM %1 LIMIT 1").arg(view));
        const QSqlRecord rec = q.record();
        for (const QString &c : columns)
            QVERIFY2(rec.indexOf(c) >= 0, qPrintable(view + " lacks " + c));
    }

    void viewsDeliverTheRightRows()
    {
        const int margarita = sqlScalar("SELECT ID FROM Drinks WHERE Name = 'Margarita'").toInt();
        QVERIFY(margarita > 0);
        // For one drink, each view must give as many rows as the table it reads from.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkIngredients WHERE DrinkID = ?", {margarita}),
                 countRows("SELECT count(*) FROM DrinkRel WHERE DrinkID = ?", {margarita}));
        QCOMPARE(countRows("SELECT count(*) FROM DrinkCategories WHERE DrinkID = ?", {margarita}),
                 countRows("SELECT count(*) FROM DrinkTypeRel WHERE DrinkID = ?", {margarita}));
        QCOMPARE(sqlScalar("SELECT * FROM GetMaxDrinkID").toInt(), sqlScalar("SELECT MAX(ID) FROM Drinks").toInt());
        QCOMPARE(countRows("SELECT count(*) FROM IngMaintList"), countRows("SELECT count(*) FROM Ingredients"));

        // Cost: measure * unit price / ounces per unit over the drink's lines.
        Transaction t;
        sqlExec("INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected, OzPerUnit, unitprice) VALUES (9001, 'Cost A', 0, 0, 0, 25, 20)");
        sqlExec("INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected, OzPerUnit, unitprice) VALUES (9002, 'Cost B', 0, 0, 0, 0, 5)");
        sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (9000, 'Cost Test', 0, 0, 0)");
        sqlExec("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES (9000, 9001, 1, '2 oz', '60 ml', 2)");
        sqlExec("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES (9000, 9002, 2, '1 oz', '30 ml', 1)");
        // Line A costs 2 * 20 / 25 = 1.6; line B, whose OzPerUnit is 0, must add nothing, so the
        // total stays 1.6.
        QCOMPARE(Money::fromVariant(sqlScalar("SELECT Cost FROM DrinkCost WHERE DrinkID = 9000")), Money::fromDouble(1.6));
        sqlExec("INSERT INTO tmp_ShopList (ID) VALUES (9000)");
        // Listing drink 9000 in tmp_ShopList makes its measures count: Cost A is used with measure
        // 2.
        QCOMPARE(sqlScalar("SELECT SumOfMeasure FROM ShoppingListQuery WHERE Ingredient = 'Cost A'").toDouble(), 2.0);
        // The rollback undoes every row added above, the shopping list row included.
        t.rollback();
    }

    void namesAreCaseBlind()
    {
        // Exactly one row must match an all-capitals name.
        QVERIFY(countRows("SELECT count(*) FROM Drinks WHERE Name = ?", {"MARGARITA"}) == 1);
        KeyedCursor rs("Drinks", "Name");
        QVERIFY(rs.seek(QString("mArGaRiTa")));
        QCOMPARE(rs.value("Name").toString(), QString("Margarita"));
        // A name containing a quote and SQL is only a value to match: it finds nothing, and the
        // next check shows the table still there.
        QVERIFY(!rs.seek(QString("Margarita'; DROP TABLE Drinks; --")));
        QVERIFY(countRows("SELECT count(*) FROM Drinks") >= 40);
    }

    // Names compare with letter case ignored for every letter, and the
    // lookup stays a search of the name index.
    void caseBlindNames_data()
    {
        // Ids are 9001 plus the name's place in the list inserted by caseBlindNames, so 9004 and
        // 9005 are the two sloe names and 9006 is the name with a sharp s; 32 is the shipped
        // Margarita.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("accents, lower") << QString::fromUtf8("crème brûlée martini") << QList<int>{9001};
        QTest::newRow("accents, upper") << QString::fromUtf8("CRÈME BRÛLÉE MARTINI") << QList<int>{9001};
        QTest::newRow("stored upper") << QString::fromUtf8("café royale") << QList<int>{9002};
        QTest::newRow("first letter accented") << QString::fromUtf8("éCLAIR shot") << QList<int>{9003};
        // The long s and a plain s count as the same letter either way, so both stored sloe names
        // match.
        QTest::newRow("long s and s") << QString("SLOE SLING") << QList<int>{9004, 9005};
        QTest::newRow("typed long s") << QString::fromUtf8("ſLOE sling") << QList<int>{9004, 9005};
        QTest::newRow("final sigma") << QString::fromUtf8("ΣΊΣΥΦΟΣ") << QList<int>{9007};
        QTest::newRow("sharp s is not ss") << QString("STRASSE") << QList<int>{};
        QTest::newRow("part of a name") << QString::fromUtf8("Crème") << QList<int>{};
        QTest::newRow("plain ascii") << QString("mArGaRiTa") << QList<int>{32};
        QTest::newRow("nul removed") << QString::fromUtf16(u"Marga\u0000rita", 10) << QList<int>{32};
        QTest::newRow("empty") << QString() << QList<int>{};
        // An accented letter written precomposed or as base letter and
        // combining accent is one letter, either way round.
        QTest::newRow("typed composed, stored decomposed") << QString::fromUtf8("CR\xc3\x88ME DE CASSIS") << QList<int>{9009};
        QTest::newRow("typed decomposed, stored composed")
            << QString::fromUtf8("Cre\xcc\x80me Bru\xcc\x82le\xcc\x81" "e MARTINI") << QList<int>{9001};
        QTest::newRow("first letter typed decomposed") << QString::fromUtf8("E\xcc\x81" "CLAIR SHOT") << QList<int>{9003};
        QTest::newRow("first letter stored decomposed") << QString::fromUtf8("b\xc3\xa9n\xc3\xa9" "dictine") << QList<int>{9008};
        QTest::newRow("both decomposed, other case") << QString::fromUtf8("BE\xcc\x81NE\xcc\x81" "DICTINE") << QList<int>{9008};
        QTest::newRow("part of a decomposed name") << QString::fromUtf8("Cre\xcc\x80me") << QList<int>{};
        QTest::newRow("accent-less stays apart") << QString("BENEDICTINE") << QList<int>{};
        // Greek question mark and varia are the semicolon and grave accent.
        QTest::newRow("greek question mark") << QString("GIN; TONIC") << QList<int>{9010};
        QTest::newRow("varia") << QString("mai`tai") << QList<int>{9011};
    }
    void caseBlindNames()
    {
        QFETCH(QString, name);
        QFETCH(QList<int>, found);
        Transaction t;
        const QStringList names{QString::fromUtf8("Crème Brûlée Martini"), QString::fromUtf8("CAFÉ ROYALE"),
                                QString::fromUtf8("Éclair Shot"), QString::fromUtf8("ſloe Sling"), "Sloe sling",
                                QString::fromUtf8("Straße"), QString::fromUtf8("σίσυφος"),
                                QString::fromUtf8("Be\xcc\x81ne\xcc\x81" "dictine"),
                                QString::fromUtf8("Cre\xcc\x80me de Cassis"), QString::fromUtf8("Gin\xcd\xbe Tonic"),
                                QString::fromUtf8("Mai\xe1\xbf\xaftai")};
        for (int i = 0; i < names.size(); ++i)
            sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (?, ?, 0, 0, 0)", {9001 + i, names[i]});

        QVariantList binds;
        // Builds the WHERE fragment for a case-blind match and appends its bind values to binds in
        // the order the fragment uses them.
        const QString where = caseBlindEquals("Name", name, binds);
        QList<int> ids;
        QSqlQuery q = sqlQuery("SELECT ID FROM Drinks WHERE " + where + " ORDER BY ID", binds);
        while (q.next())
            ids << q.value(0).toInt();
        QCOMPARE(ids, found);

        // Column 3 of the plan holds each step's detail; any step with "SCAN" means a full table
        // scan instead of an index search.
        QSqlQuery plan = sqlQuery("EXPLAIN QUERY PLAN SELECT ID FROM Drinks WHERE " + where, binds);
        QStringList steps;
        while (plan.next())
            steps << plan.value(3).toString();
        QVERIFY2(!steps.join('|').contains("SCAN"), qPrintable(steps.join('|')));

        KeyedCursor rs("Drinks", "Name");
        // seek must agree with the fragment: it succeeds exactly when a row matched, and it lands
        // on one of those rows.
        QCOMPARE(rs.seek(name), !found.isEmpty());
        if (!found.isEmpty())
            QVERIFY(found.contains(rs.value("ID").toInt()));
        t.rollback();
    }

    // What is stored is what reads back: no NUL to cut a value short, no
    // lone surrogate turned into some other character.
    void textIsCleanedOnTheWayIn()
    {
        Transaction t;
        // The lengths are passed explicitly so the embedded NUL and the lone surrogate reach the
        // statement intact.
        sqlExec("INSERT INTO Garnish (id, Name) VALUES (900, ?), (901, ?)",
                {QString::fromUtf16(u"Lime\u0000 Wheel", 11), QString::fromUtf16(u"Rose\xD83C Petal", 11)});
        QCOMPARE(sqlScalar("SELECT Name FROM Garnish WHERE id = 900").toString(), QString("Lime Wheel"));
        QCOMPARE(sqlScalar("SELECT Name FROM Garnish WHERE id = 901").toString(), QString::fromUtf8("Rose\uFFFD Petal"));
        // The surrogate is replaced one for one, so the length stays 11: "Rose" (4), the
        // replacement (1), " Petal" (6).
        QCOMPARE(sqlScalar("SELECT length(Name) FROM Garnish WHERE id = 901").toInt(), 11);
        t.rollback();
    }

    void keyedCursorAddEditUpdate()
    {
        Transaction t;
        KeyedCursor rs("Garnish", "id");
        // addNew, setValue and update insert a row, and lastInsertRowId gives the key it received.
        rs.addNew();
        rs.setValue("Name", "Star anise");
        rs.update();
        const qint64 id = rs.lastInsertRowId();
        QVERIFY(rs.seek(id));
        // Column names are looked up ignoring case, so "NAME" finds Name.
        QCOMPARE(rs.value("NAME").toString(), QString("Star anise"));
        rs.edit();
        rs.setValue("Name", "Star anise pod");
        rs.update();
        QCOMPARE(sqlScalar("SELECT Name FROM Garnish WHERE id = ?", {id}).toString(), QString("Star anise pod"));
        // A seek to a missing key answers false and sets noMatch; after that there is no current
        // row, so edit throws.
        QVERIFY(rs.seek(QVariant(qint64(999999))) == false && rs.noMatch());
        QVERIFY_THROWS_EXCEPTION(DbError, rs.edit());
        // An unknown table is refused when the cursor is constructed.
        QVERIFY_THROWS_EXCEPTION(DbError, KeyedCursor("NoSuchTable", "ID"));
        t.rollback();
        // After the rollback, the inserted row is gone.
        QCOMPARE(countRows("SELECT count(*) FROM Garnish WHERE id = ?", {id}), 0);
    }

    void failedMultiStatementWriteLeavesNoTrace()
    {
        const int drinks = countRows("SELECT count(*) FROM Drinks");
        const int lines = countRows("SELECT count(*) FROM DrinkRel");
        try {
            // The guard is destroyed without a commit while the exception unwinds, and the counts
            // below show that this undid both inserts.
            Transaction t;
            sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (8000, 'Half Done', 0, 0, 0)");
            sqlExec("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES (8000, 1, 1, '1 oz', '30 ml', 1)");
            // The key is taken: this statement fails, so nothing may land.
            sqlExec("INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (8000, 'Clash', 0, 0, 0)");
            t.commit();
            // QFAIL returns from the test rather than throwing, so the catch below runs only for
            // the DbError thrown by sqlExec.
            QFAIL("the clash was not reported");
        } catch (const DbError &e) {
            QVERIFY(!e.description().isEmpty());
        }
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), drinks);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel"), lines);

        // Nested guards: the inner rollback keeps the outer work.
        {
            Transaction outer;
            sqlExec("INSERT INTO Build (Name) VALUES ('Outer')");
            {
                // An inner guard that ends without a commit undoes only its own part, so only
                // 'Outer' remains: the count is 1.
                Transaction inner;
                sqlExec("INSERT INTO Build (Name) VALUES ('Inner')");
            }
            outer.commit();
        }
        QCOMPARE(countRows("SELECT count(*) FROM Build WHERE Name IN ('Outer', 'Inner')"), 1);
        sqlExec("DELETE FROM Build WHERE Name = 'Outer'");
    }

    // sqlQuery runs reused statements of its own; what callers read and what
    // lands in the database is what Qt's driver gives for the same values.
    void reusedStatementsBindAsQtsDriver_data()
    {
        // The rows cover the kinds of value Qt's driver binds in its own way: integers, bool,
        // double, 64-bit and unsigned numbers, empty versus null text, a typed null, an invalid
        // variant, bytes with a NUL inside, and dates and times.
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << QVariant(-7);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("double") << QVariant(2.675);
        QTest::newRow("qlonglong") << QVariant(qlonglong(1) << 40);
        QTest::newRow("uint") << QVariant(4000000000u);
        QTest::newRow("text") << QVariant(QString::fromUtf8("Crème \"brûlée\" 日本"));
        QTest::newRow("empty text") << QVariant(QString(""));
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("null of type text") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("bytes") << QVariant(QByteArray("a\0b", 3));
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29));
        QTest::newRow("date and time") << QVariant(QDateTime(QDate(2024, 2, 29), QTime(13, 5, 7, 250)));
        QTest::newRow("time") << QVariant(QTime(13, 5, 7, 250));
    }
    void reusedStatementsBindAsQtsDriver()
    {
        QFETCH(QVariant, value);
        // typeof and quote show the storage class and literal SQLite received, and the third
        // column is the value as read back.
        const QString sql = "SELECT typeof(?), quote(?), ?";
        QSqlQuery ours = sqlQuery(sql, {value, value, value});
        QSqlQuery qt = throughQt(sql, {value, value, value});
        QVERIFY(ours.next() && qt.next());
        for (int c = 0; c < 3; ++c)
            QCOMPARE(describe(ours.value(c)), describe(qt.value(c)));
        QVERIFY(!ours.next() && !qt.next());
    }

    void reusedStatementsReadAsQtsDriver()
    {
        Transaction t;
        // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so it catches any read
        // that passes through floating point; 3.0 is a whole number stored as REAL.
        sqlExec("CREATE TEMP TABLE kinds (i INTEGER, r REAL, t TEXT, b BLOB, n TEXT, big INTEGER, whole REAL)");
        sqlExec("INSERT INTO kinds VALUES (42, 1.25, 'Ça va', x'00ff', NULL, 9007199254740993, 3.0)");
        // The second row holds NULLs, empty text and an empty blob, so i + r is NULL there.
        sqlExec("INSERT INTO kinds VALUES (NULL, NULL, '', x'', 'x', -1, -0.5)");
        const QString sql = "SELECT i, r, t, b, n, big, whole, i + r AS sum FROM kinds ORDER BY rowid";
        QSqlQuery ours = sqlQuery(sql);
        QSqlQuery qt = throughQt(sql);
        QCOMPARE(ours.record().count(), 8);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(ours.record().fieldName(c), qt.record().fieldName(c));
        int rows = 0;
        while (qt.next()) {
            QVERIFY(ours.next());
            for (int c = 0; c < 8; ++c) {
                QCOMPARE(describe(ours.value(c)), describe(qt.value(c)));
                QCOMPARE(ours.isNull(c), qt.isNull(c));
            }
            // Lookup by column name ignores case in both readers.
            QCOMPARE(describe(ours.value("T")), describe(qt.value("t")));
            ++rows;
        }
        QVERIFY(!ours.next());
        QCOMPARE(rows, 2);
        // The value-by-value reader gives the same values.
        SqlRows direct(sql);
        QSqlQuery again = throughQt(sql);
        while (again.next()) {
            QVERIFY(direct.next());
            for (int c = 0; c < 8; ++c) {
                QCOMPARE(describe(direct.value(c)), describe(again.value(c)));
                QCOMPARE(direct.isNull(c), again.isNull(c));
                QCOMPARE(direct.text(c), dbText(again.value(c)));
                QCOMPARE(direct.int64(c), again.value(c).toLongLong());
            }
        }
        QVERIFY(!direct.next());
        // The temporary table is dropped before the rollback.
        sqlExec("DROP TABLE temp.kinds");
        t.rollback();
    }

    // A text is prepared once; a query still being read keeps its statement
    // to itself while the same text runs again inside its loop.
    void statementsArePreparedOnceAndNeverShared()
    {
        const QString sql = "SELECT GlassID, Name FROM Glassware WHERE GlassID <= ? ORDER BY GlassID";
        // preparedCount rises by one for each statement actually prepared, so differences from
        // this value count the new ones.
        const quint64 before = PreparedStatements::preparedCount();
        for (int i = 0; i < 50; ++i)
            QCOMPARE(sqlScalar(sql, {3}).toInt(), 1);
        QCOMPARE(PreparedStatements::preparedCount() - before, quint64(1));

        QStringList pairs;
        {
            // The inner query runs while the outer one is still reading the same text, so it needs
            // a statement of its own; the pairs show both cursors advance independently.
            QSqlQuery outer = sqlQuery(sql, {3});
            while (outer.next()) {
                QSqlQuery inner = sqlQuery(sql, {2});
                while (inner.next())
                    pairs << outer.value(0).toString() + "/" + inner.value(0).toString();
            }
        }
        QCOMPARE(pairs, QStringList({"1/1", "1/2", "2/1", "2/2", "3/1", "3/2"}));
        // Nested use needed a second statement, and no more than that.
        QCOMPARE(PreparedStatements::preparedCount() - before, quint64(2));
        // The value-by-value reader takes its statement from the same cache.
        {
            // SqlRows holds one statement while sqlScalar runs the same text inside the loop, and
            // the count stays at 2, so the second cached statement serves it.
            SqlRows rows(sql, {2});
            QStringList seen;
            while (rows.next())
                seen << rows.text(0) + "/" + sqlScalar(sql, {1}).toString();
            QCOMPARE(seen, QStringList({"1/1", "2/1"}));
        }
        QCOMPARE(PreparedStatements::preparedCount() - before, quint64(2));
        // A syntax error, and a statement run with too few binds, both throw when SqlRows is
        // constructed.
        QVERIFY_THROWS_EXCEPTION(DbError, SqlRows("SELEC 1"));
        QVERIFY_THROWS_EXCEPTION(DbError, SqlRows(sql, {}));

        // A query moved out of its scope keeps the statement in use.
        QSqlQuery copy;
        {
            QSqlQuery first = sqlQuery(sql, {24});
            QVERIFY(first.next());
            // The moved-to query keeps its statement, so the sqlScalar run of the same text in
            // between must not disturb it: copy goes on to row 2.
            copy = std::move(first);
        }
        QCOMPARE(sqlScalar(sql, {5}).toInt(), 1);
        QCOMPARE(copy.value(0).toInt(), 1);
        QVERIFY(copy.next());
        QCOMPARE(copy.value(0).toInt(), 2);

        // Finished early, the statement is whole again for the next run.
        copy = QSqlQuery();
        // Dropping copy before its last row hands the statement back reset, so the next run reads
        // all 24 rows from the start.
        int n = 0;
        QSqlQuery again = sqlQuery(sql, {24});
        while (again.next())
            ++n;
        QCOMPARE(n, 24);
    }

    void reusedStatementsReportFailures()
    {
        // Returns the error description, or an empty string when nothing was thrown.
        auto failure = [](const QString &sql, const QVariantList &params) {
            try {
                sqlExec(sql, params);
            } catch (const DbError &e) {
                return e.description();
            }
            return QString();
        };
        // The description is SQLite's message followed by the failing SQL in parentheses on a new
        // line.
        QVERIFY(failure("SELEC 1", {}).startsWith("near \"SELEC\": syntax error\n(SELEC 1)"));
        const QString insert = "INSERT INTO Drinks (ID, Name, LockPrice, Marked, LiqCab) VALUES (?, ?, 0, ?, 0)";
        // A Marked value of 5 breaks the table's CHECK constraint.
        QVERIFY(failure(insert, {7001, "Bad Mark", 5}).startsWith("CHECK constraint failed"));
        // One bind value for three placeholders is refused before the statement runs.
        QVERIFY(failure(insert, {7001}).startsWith("Parameter count mismatch"));
        QVERIFY(failure("SELECT 1; SELECT 2", {}).startsWith("Unable to execute multiple statements"));
        // The statement that failed runs again with good values.
        Transaction t;
        // sqlExec returns the number of rows changed: 1.
        QCOMPARE(sqlExec(insert, {7001, "Good Mark", 1}), 1);
        QCOMPARE(sqlScalar("SELECT Marked FROM Drinks WHERE ID = 7001").toInt(), 1);
        t.rollback();
        // NULs and lone surrogates are stored the way storable gives them.
        const QString typed = QString::fromUtf16(u"a\u0000b", 3) + QChar(0xD800);
        QCOMPARE(sqlScalar("SELECT ?", {typed}).toString(), QString("ab") + QChar(QChar::ReplacementCharacter));
    }

    // Closing the database finalizes the statements, those still held
    // included; such a query reads no more rows.
    void closingLetsGoOfHeldStatements()
    {
        // The query has read one row and still holds its statement when the database closes.
        QSqlQuery held = sqlQuery("SELECT GlassID FROM Glassware ORDER BY GlassID");
        QVERIFY(held.next());
        const QString path = Database::filePath();
        Database::close();
        // Closing leaves no idle statements, and the held query can read no further rows.
        QCOMPARE(PreparedStatements::idleCount(), 0);
        QVERIFY(!held.next());
        // While the database is closed, any statement throws.
        QVERIFY_THROWS_EXCEPTION(DbError, sqlScalar("SELECT 1"));
        QString error;
        QVERIFY2(Database::open(path, &error), qPrintable(error));
        // The held query is reset only after the reopen, so handing back an already finalized
        // statement must not disturb the new connection.
        held = QSqlQuery();
        QCOMPARE(sqlScalar("SELECT count(*) FROM Glassware").toInt(), 24);
    }

    // Another program reads the file while a change commits, past the
    // wait for its lock: the refused commit ends the whole transaction, so
    // the connection holds no lock and nothing written later joins it.
    void refusedCommitEndsTheTransaction()
    {
        // A raw SQLite connection with no busy timeout, so it fails at once instead of waiting for
        // a lock.
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open_v2(Database::filePath().toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
                 SQLITE_OK);
        // Counts Build rows with the given name on the other connection; -1 means the step did not
        // return a row.
        auto otherCount = [other](const char *name) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(other, "SELECT count(*) FROM Build WHERE Name = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
            const int n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
            sqlite3_finalize(st);
            return n;
        };
        // The other connection keeps a read transaction open, and the commit below is expected to
        // be refused with "database is locked".
        QCOMPARE(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM Build;", nullptr, nullptr, nullptr), SQLITE_OK);
        QString why;
        try {
            Transaction t;
            sqlExec("INSERT INTO Build (Name) VALUES ('Refused')");
            {
                Transaction inner;
                sqlExec("INSERT INTO Build (Name) VALUES ('Refused Inner')");
                inner.commit();
            }
            t.commit();
        } catch (const DbError &e) {
            why = e.description();
        }
        QCOMPARE(why, QString("database is locked\n(COMMIT)"));
        // An autocommit value of 1 means no transaction is open on the program's connection after
        // the refusal.
        QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
        // Neither the outer nor the inner insert survives the refused commit.
        QCOMPARE(countRows("SELECT count(*) FROM Build WHERE Name LIKE 'Refused%'"), 0);
        // This connection holds no lock at all: the other program, which
        // does not wait, can write and commit.
        QCOMPARE(sqlite3_exec(other, "INSERT INTO Build (Name) VALUES ('Other'); COMMIT;", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // A write after the failure is a change of its own.
        sqlExec("INSERT INTO Build (Name) VALUES ('Alone')");
        // The other connection already sees 'Alone', so the insert was committed at once and did
        // not join a leftover transaction.
        QCOMPARE(otherCount("Alone"), 1);
        {
            Transaction t;
            sqlExec("INSERT INTO Build (Name) VALUES ('Landed')");
            t.commit();
        }
        QCOMPARE(otherCount("Landed"), 1);
        QCOMPARE(otherCount("Refused"), 0);
        QCOMPARE(otherCount("Refused Inner"), 0);
        sqlite3_close(other);
        // Removes the rows that were committed, whether by this program or by the other
        // connection.
        sqlExec("DELETE FROM Build WHERE Name IN ('Other', 'Alone', 'Landed')");
    }

    // A statement of this connection still writing (rows of RETURNING not
    // yet read) keeps a savepoint from being released. At the outermost
    // commit that is a refused commit; in a nested part it means the part
    // cannot be undone on its own, and then none of the change may land.
    void guardsNeverCommitWhatCouldNotBeUndone()
    {
        // Counts only the rows this test adds, all named 'G ...'.
        const QString mine = "SELECT count(*) FROM Build WHERE Name LIKE 'G %'";
        {
            Transaction t;
            sqlExec("INSERT INTO Build (Name) VALUES ('G First')");
            // Reading one RETURNING row leaves the INSERT statement still running, which blocks
            // both commit and savepoint release.
            QSqlQuery writing = sqlQuery("INSERT INTO Build (Name) VALUES ('G Second'), ('G Third') RETURNING Name");
            QVERIFY(writing.next());
            try {
                t.commit();
                QFAIL("the commit was not refused");
            } catch (const DbError &e) {
                QCOMPARE(e.description(), QString("cannot commit transaction - SQL statements in progress\n"
                                                  "(COMMIT)"));
            }
            // The refused commit ended the whole transaction, and the count afterwards shows that
            // even 'G First' is gone.
            QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
        }
        QCOMPARE(countRows(mine), 0);

        QString innerWhy;
        {
            Transaction outer;
            sqlExec("INSERT INTO Build (Name) VALUES ('G Outer')");
            {
                Transaction inner;
                sqlExec("INSERT INTO Build (Name) VALUES ('G Inner')");
                QSqlQuery writing = sqlQuery("INSERT INTO Build (Name) VALUES ('G Held') RETURNING Name");
                QVERIFY(writing.next());
                try {
                    // Undoing the inner part needs its savepoint released, which the running
                    // statement blocks; the message names the inner savepoint.
                    inner.rollback();
                } catch (const DbError &e) {
                    innerWhy = e.description();
                }
            }
            QCOMPARE(innerWhy, QString("cannot release savepoint - SQL statements in progress\n"
                                       "(RELEASE SAVEPOINT zt2)"));
            // The transaction stays open, so what follows is undone with it.
            QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 0);
            sqlExec("INSERT INTO Build (Name) VALUES ('G After')");
            {
                // A nested guard of a spoiled change cannot commit either.
                Transaction late;
                sqlExec("INSERT INTO Build (Name) VALUES ('G Late')");
                // A guard opened inside a change that is already spoiled cannot commit either.
                QVERIFY_THROWS_EXCEPTION(DbError, late.commit());
            }
            try {
                // By now the RETURNING query has gone out of scope with the inner block, yet the
                // outer commit is still refused with the inner reason attached, and the
                // transaction ends.
                outer.commit();
                QFAIL("a spoiled change was committed");
            } catch (const DbError &e) {
                QCOMPARE(e.description(), "A part of the change could not be undone on its own, so none of it was "
                                          "saved.\n" + innerWhy);
            }
            QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
        }
        QCOMPARE(countRows(mine), 0);

        // The next change is whole again.
        {
            Transaction t;
            sqlExec("INSERT INTO Build (Name) VALUES ('G Fine')");
            // The next guarded change commits normally, so nothing of the spoiled state carries
            // over.
            t.commit();
        }
        QCOMPARE(countRows(mine), 1);
        sqlExec("DELETE FROM Build WHERE Name = 'G Fine'");

        // A guard that was undone, or whose transaction the database ended
        // after an error, never reports a commit.
        {
            Transaction t;
            sqlExec("INSERT INTO Build (Name) VALUES ('G Undone')");
            t.rollback();
            // Committing a guard that was already rolled back throws instead of reporting success.
            QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
        }
        {
            Transaction t;
            Transaction inner;
            sqlExec("INSERT INTO Build (Name) VALUES ('G Ended')");
            // A raw ROLLBACK ends the transaction underneath both guards; each of them then
            // refuses to commit.
            sqlExec("ROLLBACK"); // as the engine does after a full disk
            try {
                inner.commit();
                QFAIL("a part of an ended change was committed");
            } catch (const DbError &e) {
                QCOMPARE(e.description(), QString("The database undid the change after an earlier error."));
            }
            QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
        }
        QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
        QCOMPARE(countRows(mine), 0);
    }

    // More distinct statements than the cache keeps: every answer is right,
    // the cache keeps its limit, and what it lets go is finalized (the
    // connection holds no statement beyond those the cache keeps).
    void statementCacheStaysBounded()
    {
        // Counts every statement prepared on the connection, whether it is cached or in use.
        sqlite3 *h = Database::sqliteHandle();
        auto live = [h] {
            int n = 0;
            for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
                ++n;
            return n;
        };
        const int limit = PreparedStatements::idleLimit();
        QVERIFY(limit > 0);
        auto text = [](int i) { return QString("SELECT ? * %1 + %2").arg(i).arg(i % 7); };
        // 3 * limit + 5 distinct texts, far more than the cache keeps; text i with bind 3 gives
        // 3*i + i%7, so text 8 gives 24 + 1 = 25.
        const int texts = 3 * limit + 5;
        for (int i = 0; i < texts; ++i)
            QCOMPARE(sqlScalar(text(i), {3}).toLongLong(), 3LL * i + i % 7);
        // Only limit statements stay idle, and no others remain live, so those let go were
        // finalized.
        QCOMPARE(PreparedStatements::idleCount(), limit);
        QCOMPARE(live(), limit);

        // The most recently used stay; the oldest was let go.
        quint64 prepared = PreparedStatements::preparedCount();
        // The most recently used text is still cached, so no new statement is prepared.
        QCOMPARE(sqlScalar(text(texts - 1), {2}).toLongLong(), 2LL * (texts - 1) + (texts - 1) % 7);
        QCOMPARE(PreparedStatements::preparedCount(), prepared);
        // Text 0 was evicted long ago and must be prepared again; with bind 2 it gives 0 + 0 = 0.
        QCOMPARE(sqlScalar(text(0), {2}).toLongLong(), 0LL);
        QCOMPARE(PreparedStatements::preparedCount(), prepared + 1);
        // Preparing it pushed another statement out, so the live count stays at the limit.
        QCOMPARE(live(), limit);

        // One text read by many queries at once: each has a statement of
        // its own while it reads, and only four wait idle afterwards.
        const QString twice = "SELECT ? UNION ALL SELECT ? + 1";
        auto liveOf = [h](const QString &sql) {
            int n = 0;
            for (sqlite3_stmt *s = sqlite3_next_stmt(h, nullptr); s; s = sqlite3_next_stmt(h, s))
                n += QString::fromUtf8(sqlite3_sql(s)) == sql;
            return n;
        };
        {
            QList<QSqlQuery> held;
            // Twelve queries of the same text, each stopped after its first row, each holding its
            // own statement.
            for (int i = 0; i < 12; ++i) {
                held << sqlQuery(twice, {i * 10, i * 10});
                QVERIFY(held.last().next());
            }
            QCOMPARE(live(), PreparedStatements::idleCount() + 12);
            QCOMPARE(liveOf(twice), 12);
            for (int i = 0; i < 12; ++i) {
                // Each query reads back its own binds: i*10, then i*10 + 1.
                QCOMPARE(held[i].value(0).toInt(), i * 10);
                QVERIFY(held[i].next());
                QCOMPARE(held[i].value(0).toInt(), i * 10 + 1);
            }
        }
        QVERIFY(PreparedStatements::idleCount() <= limit);
        QCOMPARE(live(), PreparedStatements::idleCount());
        // Once the twelve are released, only four statements of that text stay idle.
        QCOMPARE(liveOf(twice), 4);
        const int idleNow = PreparedStatements::idleCount();
        prepared = PreparedStatements::preparedCount();
        // Twelve runs one after another reuse the idle ones and prepare nothing.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(sqlScalar(twice, {i, i}).toInt(), i);
        QCOMPARE(PreparedStatements::preparedCount(), prepared);
        // Twelve at once again: the four idle ones serve, eight are new.
        {
            QList<QSqlQuery> held;
            for (int i = 0; i < 12; ++i)
                held << sqlQuery(twice, {i, i});
        }
        QCOMPARE(PreparedStatements::preparedCount(), prepared + 8);
        QCOMPARE(liveOf(twice), 4);
        QCOMPARE(PreparedStatements::idleCount(), idleNow);
    }

    // Files that are not a recipe database are refused with a reason, and
    // left exactly as they were.
    void refusedFilesStayUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        // kind picks how refusedFilesStayUntouched builds the file, and why is the reason that
        // must close the error message.
        QTest::newRow("folder") << "folder" << "It is not a file.";
        QTest::newRow("unreadable") << "unreadable" << "The file cannot be read (Permission denied).";
        QTest::newRow("empty") << "empty" << "The file is empty; it is not a recipe database.";
        QTest::newRow("not SQLite") << "text" << "The file is not a database.";
        QTest::newRow("SQLite, not recipes") << "foreign"
                                             << "The file is a database, but not a recipe database: its drink tables "
                                                "are missing.";
        QTest::newRow("drink table damaged") << "damaged" << "database disk image is malformed";
    }
    void refusedFilesStayUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString ours = Database::filePath();
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath("drinks.db");
        if (kind == "folder") {
            // A folder, with a file inside it so that the contents check can show the folder was
            // left alone.
            QVERIFY(QDir().mkpath(path));
            QFile inside(path + "/keep.txt");
            QVERIFY(inside.open(QIODevice::WriteOnly));
            inside.write("kept");
        } else if (kind == "unreadable") {
            // A whole recipe database: only the permissions stand between
            // the program and it.
            QVERIFY(QFile::copy(ours, path));
            // Mode 0 removes every permission from the whole database.
            QCOMPARE(::chmod(path.toLocal8Bit().constData(), 0), 0);
        } else if (kind == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "damaged") {
            // A whole recipe database whose header and table list are
            // intact, but whose drink table and its indexes are
            // overwritten: the first read of a drink finds the damage.
            QVERIFY(QFile::copy(ours, path));
            // The copy is made writable so damageDrinkTable can overwrite it.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
            testfiles::damageDrinkTable(path);
            // A failed check inside the helper only returns from the helper, so the test stops
            // here itself.
            if (QTest::currentTestFailed())
                return;
        } else if (kind == "text") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("Drink list\r\nMargarita\r\nGimlet\r\n").repeated(40));
        } else {
            // A valid SQLite file that holds only a one-row Drinks table.
            TestEnv::runScript(path, "CREATE TABLE Drinks (ID INTEGER); INSERT INTO Drinks VALUES (1);");
        }
        auto contents = [&] {
            // The bytes of the file, or the names and bytes in the folder,
            // and whatever lies beside it (a journal, say).
            QByteArray all;
            for (const QFileInfo &fi : QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                all += fi.fileName().toUtf8() + '\n';
                QFile f(fi.isDir() ? fi.filePath() + "/keep.txt" : fi.filePath());
                const QByteArray name = f.fileName().toLocal8Bit();
                struct stat st {};
                ::stat(name.constData(), &st);
                // Records each entry's name, its mode in octal and its bytes; owner read is added
                // just long enough to read the file and the old permission bits are then put back,
                // so a change of mode, contents or an added journal all show.
                all += QByteArray::number(st.st_mode, 8) + '\n';
                ::chmod(name.constData(), st.st_mode | S_IRUSR);
                if (f.open(QIODevice::ReadOnly))
                    all += f.readAll();
                f.close();
                ::chmod(name.constData(), st.st_mode & 07777);
            }
            return all;
        };
        const QByteArray before = contents();

        QString error;
        bool opened = false;
        {
            // An administrator reads past permissions: the capabilities
            // that let it are lowered while the program opens the file.
            const NoReadOverride asOwner;
            // Probed while the capabilities are lowered; if the file can still be read, the case
            // cannot be tested here.
            if (kind == "unreadable") {
                QFile probe(path);
                if (probe.open(QIODevice::ReadOnly))
                    QSKIP("This process reads files whatever their permissions; no file is unreadable here.");
            }
            opened = Database::open(path, &error);
        }
        QVERIFY(!opened);
        QVERIFY(!Database::isOpen());
        // The message names the path, a blank line, then the reason from the row.
        QCOMPARE(error, QString("The recipe database %1 could not be opened.\n\n%2").arg(path, why));
        // The refused open must leave the file, its permissions and its folder exactly as before.
        QCOMPARE(contents(), before);
        // Reopens the shipped database for the tests that follow.
        QVERIFY2(Database::open(ours, &error), qPrintable(error));
    }

    // A change decided by reading first reads a second time, inside the
    // change, only when another program committed while it waited for the
    // write lock, and writes what that second read found: nothing, when
    // the other program left nothing to change.
    void readThenWriteReadsAgainOnlyAfterAnotherProgramsCommit_data()
    {
        QTest::addColumn<QByteArray>("theirs"); // empty: no other program
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QStringList>("written"); // empty: write not called
        QTest::addColumn<QStringList>("stored");
        const QStringList mine{"Zz mine"};
        const QStringList both{"Zz mine", "Zz theirs"};
        const QStringList none;
        const QByteArray add = "INSERT INTO Build (Name) VALUES ('Zz theirs');";
        // With no other program there is one read and the write gets mine; a commit meanwhile
        // makes it read twice and write both; an undone write means one read; a deletion means two
        // reads, no write and nothing stored.
        QTest::newRow("no other program") << QByteArray() << false << 1 << mine << mine;
        QTest::newRow("another program commits meanwhile") << add << true << 2 << both << both;
        QTest::newRow("another program undoes its write") << add << false << 1 << mine << mine;
        QTest::newRow("another program leaves nothing to change")
            << QByteArray("DELETE FROM Build WHERE Name = 'Zz mine';") << true << 2 << none << none;
    }
    void readThenWriteReadsAgainOnlyAfterAnotherProgramsCommit()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(bool, kept);
        QFETCH(int, reads);
        QFETCH(QStringList, written);
        QFETCH(QStringList, stored);
        const QString zz = "SELECT Name FROM Build WHERE Name LIKE 'Zz %' ORDER BY Name";
        sqlExec("DELETE FROM Build WHERE Name LIKE 'Zz %'");
        sqlExec("INSERT INTO Build (Name) VALUES ('Zz mine')");
        std::optional<OtherWriter> other;
        // An OtherWriter is made only for rows that give it SQL, and it is held before the change
        // starts.
        if (!theirs.isEmpty()) {
            other.emplace(OtherWriter::SecondAfterProgramWrites, theirs, kept ? OtherWriter::Keep : OtherWriter::Undo);
            other->hold();
        }
        int readCount = 0;
        std::optional<QStringList> wrote;
        // The first function reads and may run twice, and the second writes what the last read
        // found; the answer is the final list.
        const QStringList answer = Database::readThenWrite(
            [&] {
                ++readCount;
                return column(zz);
            },
            [&](const QStringList &names) {
                // Records what was written; when write is not called, wrote stays empty.
                wrote = names;
                // The write is inside the change, whose lock keeps every
                // other program out.
                QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 0);
            });
        if (other) {
            // After the change, the other program is let go, and the checks confirm it was held
            // and met the program.
            other->letGo();
            QVERIFY(other->heldAndLetGo());
            QVERIFY(other->metTheProgram());
        }
        QCOMPARE(readCount, reads);
        QCOMPARE(wrote.has_value(), !written.isEmpty());
        QCOMPARE(wrote.value_or(QStringList()), written);
        QCOMPARE(answer, stored);
        QCOMPARE(column(zz), stored);
        // No transaction is left open afterwards.
        QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
    }

    // Outside any change, a read that asks for nothing opens none. Inside a
    // change that is open already no one else can write: the read runs
    // once, and the change goes on with what it wrote so far.
    void readThenBeginWithoutAndInsideAChange()
    {
        const QString zz = "SELECT Name FROM Build WHERE Name LIKE 'Zz %' ORDER BY Name";
        sqlExec("DELETE FROM Build WHERE Name LIKE 'Zz %'");
        int readCount = 0;
        const auto read = [&] {
            ++readCount;
            return column(zz);
        };
        std::optional<Transaction> change;
        // With no change yet and a read that finds nothing, readThenBegin reads once and opens no
        // transaction.
        QCOMPARE(Database::readThenBegin(change, read), QStringList());
        QVERIFY(!change);
        QCOMPARE(readCount, 1);
        QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);

        // A change is opened by hand, so readThenBegin must keep it, read once and see the row it
        // wrote so far.
        change.emplace();
        sqlExec("INSERT INTO Build (Name) VALUES ('Zz inside')");
        QCOMPARE(Database::readThenBegin(change, read), QStringList{"Zz inside"});
        QCOMPARE(readCount, 2);
        QVERIFY(change);
        QCOMPARE(column(zz), QStringList{"Zz inside"});
        change->commit();
        change.reset();
        QCOMPARE(sqlite3_get_autocommit(Database::sqliteHandle()), 1);
        QCOMPARE(column(zz), QStringList{"Zz inside"});
        sqlExec("DELETE FROM Build WHERE Name LIKE 'Zz %'");
    }

    void nextKeyIsHighestPlusOne()
    {
        // The next key is the highest ID plus one; on SearchResults the answer is 1.
        QCOMPARE(nextKey("Drinks", "ID"), sqlScalar("SELECT MAX(ID) FROM Drinks").toLongLong() + 1);
        QCOMPARE(nextKey("SearchResults", "ID"), 1);
    }

    void wildcards_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("match");
        QTest::addColumn<QStringList>("noMatch");
        // Each row checks one rule: * is any run, ? is one letter, # is one digit, [..] a class
        // and [!..] a negated class; % and _ are literal; matching ignores case beyond A to Z and
        // accepts precomposed or combining accents alike.
        QTest::newRow("star") << "b*n" << QStringList{"Bourbon", "bn", "BACON"} << QStringList{"Bourbons", "ab n"};
        QTest::newRow("question") << "?in" << QStringList{"Gin", "gin", "Rin"} << QStringList{"in", "Ginn"};
        QTest::newRow("digit") << "#" << QStringList{"7"} << QStringList{"a", "12", ""};
        QTest::newRow("class") << "[a-c]*" << QStringList{"Amaretto", "bitters", "Cola"} << QStringList{"Dry vermouth"};
        QTest::newRow("negated class") << "[!a-c]*" << QStringList{"Dry vermouth"} << QStringList{"Amaretto"};
        QTest::newRow("quotes") << "*'n'*" << QStringList{"Dark 'n' Stormy"} << QStringList{"Dark n Stormy"};
        QTest::newRow("double quote") << "\"*" << QStringList{"\"Quoted\""} << QStringList{"Quoted"};
        QTest::newRow("percent literal") << "100%" << QStringList{"100%"} << QStringList{"1000", "100"};
        QTest::newRow("underscore literal") << "a_b" << QStringList{"a_b"} << QStringList{"axb"};
        QTest::newRow("bracketed star") << "[*]*" << QStringList{"*star"} << QStringList{"star"};
        // An unclosed bracket is taken as literal text.
        QTest::newRow("unclosed bracket") << "[ab" << QStringList{"[ab", "[AB"} << QStringList{"a"};
        // Only "!" negates a class; "^" is one of its characters.
        QTest::newRow("caret in a class") << "[^a]" << QStringList{"^", "a", "A"} << QStringList{"b"};
        QTest::newRow("negated caret") << "[!^]" << QStringList{"a"} << QStringList{"^"};
        QTest::newRow("class of a caret") << "x[^]" << QStringList{"x^"} << QStringList{"xa"};
        QTest::newRow("letters beyond a-z") << QString::fromUtf8("CRÈME*") << QStringList{QString::fromUtf8("Crème Brûlée Martini")}
                                            << QStringList{"Creme Brulee"};
        QTest::newRow("cedilla") << QString::fromUtf8("*CURAÇAO") << QStringList{QString::fromUtf8("Orange Curaçao")}
                                 << QStringList{"Orange Curacao"};
        QTest::newRow("class of capitals") << QString::fromUtf8("[ÉÈ]clair") << QStringList{QString::fromUtf8("éclair")}
                                           << QStringList{"eclair"};
        QTest::newRow("greek") << QString::fromUtf8("ΣΊΣΥΦΟΣ") << QStringList{QString::fromUtf8("σίσυφος")}
                               << QStringList{};
        // Accents written precomposed or combining, in the pattern or the text.
        QTest::newRow("decomposed pattern") << QString::fromUtf8("CRE\xcc\x80ME*")
                                            << QStringList{QString::fromUtf8("Cr\xc3\xa8me Br\xc3\xbbl\xc3\xa9" "e")}
                                            << QStringList{"Creme Brulee"};
        QTest::newRow("decomposed text") << QString::fromUtf8("cr\xc3\xa8me de*")
                                         << QStringList{QString::fromUtf8("Cre\xcc\x80me de Cassis")}
                                         << QStringList{"Creme de Cassis"};
        QTest::newRow("one letter either way") << "Cr?me"
                                               << QStringList{QString::fromUtf8("Cre\xcc\x80me"), QString::fromUtf8("Cr\xc3\xa8me")}
                                               << QStringList{QString::fromUtf8("Cre\xcc\x80\xcc\xa3me")};
        QTest::newRow("class, decomposed text") << QString::fromUtf8("[\xc3\x89\xc3\x88]clair")
                                                << QStringList{QString::fromUtf8("E\xcc\x81" "clair")}
                                                << QStringList{"Eclair"};
        QTest::newRow("decomposed class") << QString::fromUtf8("[E\xcc\x81]clair")
                                          << QStringList{QString::fromUtf8("\xc3\xa9" "clair")}
                                          << QStringList{"eclair"};
        // A NUL does not cut the pattern short.
        QTest::newRow("nul") << QString::fromUtf16(u"Mar\u0000xyz*", 8) << QStringList{"Marxyz"}
                             << QStringList{"Margarita", "Mar"};
    }
    void wildcards()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, match);
        QFETCH(QStringList, noMatch);
        // The first bound value is the text and the second the glob, in the order jetLikeSql's
        // expression uses them.
        const QString glob = jetLikeToGlob(pattern);
        const QString sql = QString("SELECT %1").arg(jetLikeSql("?"));
        for (const QString &s : match)
            QVERIFY2(sqlScalar(sql, {s, glob}).toInt() == 1, qPrintable(pattern + " should match " + s));
        for (const QString &s : noMatch)
            QVERIFY2(sqlScalar(sql, {s, glob}).toInt() == 0, qPrintable(pattern + " should not match " + s));
    }

    void moneyRoundsHalfToEven_data()
    {
        QTest::addColumn<double>("in");
        QTest::addColumn<qlonglong>("ticks");
        // Money keeps four decimal places as ticks: 12.5 is 125000; 0.00005 is half a tick, which
        // goes down to the even 0, while 0.00015 is 1.5 ticks and goes up to 2; -1.23456 gives
        // -12346; 0.1 + 0.2 gives 3000 despite binary noise.
        QTest::newRow("plain") << 12.5 << 125000LL;
        QTest::newRow("half down to even") << 0.00005 << 0LL;
        QTest::newRow("half up to even") << 0.00015 << 2LL;
        QTest::newRow("negative") << -1.23456 << -12346LL;
        QTest::newRow("binary noise") << 0.1 + 0.2 << 3000LL;
    }
    void moneyRoundsHalfToEven()
    {
        QFETCH(double, in);
        QFETCH(qlonglong, ticks);
        QCOMPARE(qlonglong(Money::fromDouble(in).ticks()), ticks);
    }

    void typedCurrency_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // parseCurrency accepts the shown form with symbol and grouping, a bare number,
        // parentheses or a minus for negatives, and a code or symbol before or after the number.
        QTest::newRow("shown form") << "$1,234.50" << true << 1234.5;
        QTest::newRow("plain") << "12.5" << true << 12.5;
        QTest::newRow("parenthesised negative") << "($2.00)" << true << -2.0;
        QTest::newRow("minus before symbol") << "-$5" << true << -5.0;
        QTest::newRow("iso code") << "USD 3" << true << 3.0;
        QTest::newRow("symbol after") << "4$" << true << 4.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("double sign") << "--5" << false << 0.0;
        // Values beyond a trillion are refused.
        QTest::newRow("beyond a trillion") << "1e13" << false << 0.0;
    }
    void typedCurrency()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // m starts at -1 tick and is checked only when the parse succeeds.
        Money m = Money::fromTicks(-1);
        QCOMPARE(Money::parseCurrency(text, &m), ok);
        if (ok)
            QCOMPARE(m, Money::fromDouble(value));
    }

    void numberRules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<double>("leading");
        // parseWhole accepts only a whole, trimmed decimal number; leading reads the number at the
        // start and stops at a comma, slash or unit, so "12,5" gives 12 and "1 1/2 oz" gives 1.
        QTest::newRow("int") << "12" << true << 12.0;
        QTest::newRow("decimal") << " 1.5 " << true << 1.5;
        QTest::newRow("comma decimal") << "12,5" << false << 12.0;
        QTest::newRow("grouping") << "1,000" << false << 1.0;
        QTest::newRow("fraction") << "1/2" << false << 1.0;
        QTest::newRow("with unit") << "1 1/2 oz" << false << 1.0;
        QTest::newRow("unit glued") << "2.5cl" << false << 2.5;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("negative") << "-1" << true << -1.0;
        QTest::newRow("huge") << "1e308" << true << 1e308;
        // 1e999 overflows, so it is refused and leading gives 0.
        QTest::newRow("overflow") << "1e999" << false << 0.0;
    }
    void numberRules()
    {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QFETCH(double, leading);
        double v = 0;
        QCOMPARE(Numbers::parseWhole(text, &v), whole);
        QCOMPARE(Numbers::leading(text), leading);
    }

    // Plain decimals are read without the locale's reader; every text reads
    // as the locale's reader (C, no grouping) reads it, to the last bit.
    void wholeNumbersReadAsTheLocaleReadsThem()
    {
        // The C locale with group separators rejected is the reference reader.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        const QStringList texts{"0", "2", "-1", "-0", "0.75", "2.675", "0.1", "007", "00.5", "0.10", "1.0000000000000002",
                                "9007199254740993", "123456789012345678901234567890", "0.000000000000000000000001",
                                "179769313486231570000000000000000000000000000000000000000000000000000000000000000000"
                                "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                                "0000000000000000000000000000000000000000000000000000000000000000000",
                                "1e999", "5.", ".5", "-.5", "1.2.3", "1-2", "--1", "-", ".", "1e3", " 3 ", "+4", "0x10"};
        for (const QString &t : texts) {
            bool qtOk = false;
            // The reference gets the trimmed text, so parseWhole must accept surrounding spaces as
            // well.
            const double qt = c.toDouble(t.trimmed(), &qtOk);
            double ours = -123;
            const bool ok = Numbers::parseWhole(t, &ours);
            // Acceptance must match, an infinite result counting as a refusal, and memcmp compares
            // every bit, so -0 and 0 differ.
            QVERIFY2(ok == (qtOk && std::isfinite(qt)), qPrintable(t));
            if (ok)
                QVERIFY2(std::memcmp(&ours, &qt, sizeof qt) == 0, qPrintable(t));
        }
    }

    void plainNumbersIgnoreTheLocale()
    {
        // A German default locale would write a decimal comma; the plain forms must still use a
        // point, and the money form keeps four decimals.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(Numbers::plain(1.5), QString("1.5"));
        QCOMPARE(Numbers::plain(0.25), QString("0.25"));
        QCOMPARE(Numbers::plain(3), QString("3"));
        QCOMPARE(Money::fromDouble(2.5).toPlainString(), QString("2.5000"));
        // The default is set to US English afterwards, not restored to whatever it was before.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
};

QTEST_GUILESS_MAIN(tst_database)
#include "tst_database.moc"
