// The price formula the bulk update and the drink editor share, the readings
// of typed and stored rule values, and the Constants rows.
#include "TestEnv.h"

#include "Database.h"
#include "PricingRules.h"

#include <QTest>

using namespace PricingRules;

// Registers Method with Qt's meta-type system, so QTest::addColumn<Method> can carry it as a data
// column in price_data.
Q_DECLARE_METATYPE(PricingRules::Method)

namespace {
// Builds the Money arguments from plain doubles, so each table row can write its cost and current
// price as ordinary numbers.
Money m(double v) { return Money::fromDouble(v); }
} // namespace

// The one TestEnv lives as long as the object; only the slots that need tables call openWith, each
// with its own rows.
class tst_priceformula : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // The roundIndex column picks a step by position, as the row names show: 0 the whole unit, 1
    // 0.50, 2 0.25, 3 0.10, 4 0.05. Index 5 leaves the four places as they are (1.2345 and 3.3333
    // stay). Rounding goes up to the next step: markup 30 on 1.23 gives 1.599, and step 0.25 lifts
    // that to 1.75.
    void price_data()
    {
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("pct");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("current");
        QTest::addColumn<QString>("minimum"); // empty: no minimum
        QTest::addColumn<int>("roundIndex");
        QTest::addColumn<QString>("expected");

        // Markup on cost.
        QTest::newRow("markup 50, already whole") << Method::Markup << "50" << 2.00 << 0.0 << "" << 0 << "3.0000";
        // Markup multiplies the cost by 1 + pct/100: 1.00 × 1.10 = 1.10, and the whole-unit step
        // carries it up to 2.00, not down to 1.00.
        QTest::newRow("markup 10, up to the unit") << Method::Markup << "10" << 1.00 << 0.0 << "" << 0 << "2.0000";
        QTest::newRow("markup 30, step 0.25") << Method::Markup << "30" << 1.23 << 0.0 << "" << 2 << "1.7500";
        QTest::newRow("markup 50, step 0.25") << Method::Markup << "50" << 1.10 << 0.0 << "" << 2 << "1.7500";
        // 0.99 × 2 = 1.98, which is lifted to the next 0.10 step, 2.00.
        QTest::newRow("markup 100, step 0.10") << Method::Markup << "100" << 0.99 << 0.0 << "" << 3 << "2.0000";
        QTest::newRow("markup 0, step 0.01 keeps four places") << Method::Markup << "0" << 1.2345 << 0.0 << "" << 5 << "1.2345";
        // 1.2345 goes up to 1.30 on step 0.10, though it lies nearer 1.20.
        QTest::newRow("markup 0, step 0.10") << Method::Markup << "0" << 1.2345 << 0.0 << "" << 3 << "1.3000";
        // A price already on a step is not pushed to the next one: 2.50 stays on step 0.50.
        QTest::newRow("on the step stays") << Method::Markup << "0" << 2.50 << 0.0 << "" << 1 << "2.5000";
        // 15 % in single precision is 0.15000000596..., which shows on a
        // large cost.
        QTest::newRow("single-precision percentage") << Method::Markup << "15" << 1000000.0 << 0.0 << "" << 5 << "1150000.0060";
        // Markup reads only the cost, so the 9.00 current price has no effect on the result.
        QTest::newRow("current price ignored") << Method::Markup << "50" << 2.00 << 9.00 << "" << 5 << "3.0000";
        // Beverage cost method.
        QTest::newRow("bcm 20, float quotient lands on 5") << Method::BCM << "20" << 1.00 << 0.0 << "" << 0 << "5.0000";
        QTest::newRow("bcm 20, unrounded") << Method::BCM << "20" << 1.00 << 0.0 << "" << 5 << "5.0000";
        // 1.00 / 0.30 = 3.3333..., kept at four places; on step 0.05 in the next row it rises to
        // 3.35.
        QTest::newRow("bcm 30, step 0.01") << Method::BCM << "30" << 1.00 << 0.0 << "" << 5 << "3.3333";
        QTest::newRow("bcm 30, step 0.05") << Method::BCM << "30" << 1.00 << 0.0 << "" << 4 << "3.3500";
        QTest::newRow("bcm 25, step 0.01") << Method::BCM << "25" << 1.37 << 0.0 << "" << 5 << "5.4800";
        // 1.37 / 0.25 = 5.48, which step 0.50 lifts to 5.50.
        QTest::newRow("bcm 25, step 0.50") << Method::BCM << "25" << 1.37 << 0.0 << "" << 1 << "5.5000";
        // Increase or decrease of the current price.
        QTest::newRow("decrease 10, step 0.05") << Method::Increase << "-10" << 9.00 << 4.00 << "" << 4 << "3.6000";
        // 2.00 × (1 - 1.50) = -1.00, which comes out as 0 rather than as a negative price.
        QTest::newRow("decrease past zero") << Method::Increase << "-150" << 0.0 << 2.00 << "" << 5 << "0.0000";
        // The minimum applies before rounding: the clamped 0 rises to 0.50, and the whole-unit
        // step then lifts it to 1.00.
        QTest::newRow("decrease past zero, minimum before rounding")
            << Method::Increase << "-150" << 0.0 << 2.00 << "0.50" << 0 << "1.0000";
        // A zero current price stays zero after +10 %. The 0.30 minimum is itself rounded up, to
        // 0.50 on step 0.50.
        QTest::newRow("zero price, minimum rounded up") << Method::Increase << "10" << 3.0 << 0.0 << "0.30" << 1 << "0.5000";
        // The minimum.
        QTest::newRow("minimum raises") << Method::Markup << "0" << 1.20 << 0.0 << "2.00" << 2 << "2.0000";
        // The minimum only raises a price: 3.20 is above 2.00 and stays as it is.
        QTest::newRow("minimum below the price") << Method::Markup << "0" << 3.20 << 0.0 << "2.00" << 5 << "3.2000";
        // Markup on a zero cost gives 0, so the result is the 0.75 minimum.
        QTest::newRow("empty cost, minimum") << Method::Markup << "50" << 0.0 << 0.0 << "0.75" << 5 << "0.7500";
        // A rounding index outside the list leaves the price as it is.
        QTest::newRow("no step selected") << Method::BCM << "30" << 1.00 << 0.0 << "" << -1 << "3.3333";
        QTest::newRow("step index beyond the list") << Method::BCM << "30" << 1.00 << 0.0 << "" << 9 << "3.3333";
    }

    void price()
    {
        QFETCH(Method, method);
        QFETCH(QString, pct);
        QFETCH(double, cost);
        QFETCH(double, current);
        QFETCH(QString, minimum);
        QFETCH(int, roundIndex);
        QFETCH(QString, expected);

        // The percentage goes through percentFromText, and the minimum goes through moneyFromText
        // only when the row gives one. A text the parsers refuse therefore fails the row before
        // any price is compared.
        Rule r;
        r.method = method;
        QVERIFY(percentFromText(pct, &r.p));
        // An empty minimum column leaves forceMin false and minPrice unset.
        r.forceMin = !minimum.isEmpty();
        if (r.forceMin)
            QVERIFY(moneyFromText(minimum, &r.minPrice));
        r.roundIndex = roundIndex;
        // toPlainString writes four decimal places, which is the form every expected value uses.
        QCOMPARE(calculatePrice(r, m(cost), m(current)).toPlainString(), expected);
    }

    // percentFromText trims blanks, reads the whole text as one number and stores it divided by
    // 100 as a float: "15" becomes 0.15f. A decimal comma, trailing letters, a percent sign, empty
    // text and a value beyond float range are refused.
    void typedNumbersFollowOneRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("p");
        QTest::newRow("whole") << "15" << true << 0.15f;
        QTest::newRow("blanks around") << " 30 " << true << 0.30f;
        QTest::newRow("negative") << "-10" << true << -0.10f;
        QTest::newRow("decimal comma refused") << "12,5" << false << 0.0f;
        QTest::newRow("trailing text refused") << "12abc" << false << 0.0f;
        QTest::newRow("percent sign refused") << "12%" << false << 0.0f;
        QTest::newRow("empty") << "" << false << 0.0f;
        QTest::newRow("beyond single precision") << "1e300" << false << 0.0f;
    }
    void typedNumbersFollowOneRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(float, p);
        // The value is compared only on success, so whatever a refusal leaves in got does not
        // matter.
        float got = 0.0f;
        QCOMPARE(percentFromText(text, &got), ok);
        if (ok)
            QCOMPARE(got, p);
        Money money;
        // In these rows moneyFromText is expected to accept and refuse the same texts as
        // percentFromText.
        QCOMPARE(moneyFromText(text, &money), ok && text != QLatin1String("1e300"));
    }

    // roundIndexFromText reads the stored RoundTo text. Leading blanks are skipped, and a fraction
    // rounds half to even: 2.5 gives 2 and 3.5 gives 4. Text with no number gives 0. An index past
    // the step list is returned as it is, and calculatePrice then leaves the price unrounded.
    void storedRoundTo_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("as written") << " 4" << 4;
        QTest::newRow("none selected") << "-1" << -1;
        QTest::newRow("half to even down") << "2.5" << 2;
        QTest::newRow("half to even up") << "3.5" << 4;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("beyond the list") << "9" << 9;
    }
    void storedRoundTo()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QCOMPARE(roundIndexFromText(text), index);
    }

    void constantsRowsAddedAndUpdated()
    {
        // The table holds MarkupOpt and one unrelated row. readStoredRules returns a null string
        // for each key that has no row.
        env.openWith("INSERT INTO Constants (Var, Val) VALUES ('MarkupOpt', 'Cur'), ('Other', 'x');");
        StoredRules before = readStoredRules();
        QCOMPARE(before.markupOpt, QString("Cur"));
        QVERIFY(before.markupPct.isNull());
        QVERIFY(before.roundTo.isNull());

        // The index is written with a leading blank from 0 up.
        QCOMPARE(roundIndexText(0), QString(" 0"));
        // A negative index has no leading blank, so single-digit indexes are all two characters
        // wide: " 4" and "-1".
        QCOMPARE(roundIndexText(-1), QString("-1"));

        StoredRules r;
        r.markupOpt = "BCM";
        r.markupPct = "30";
        r.applyZero = "False";
        r.roundTo = roundIndexText(4);
        r.minPrice = "None";
        // writeStoredRules adds the four missing keys, changes MarkupOpt from Cur to BCM and
        // leaves the Other row untouched.
        writeStoredRules(r);
        QCOMPARE(column("SELECT Var || '=' || Val FROM Constants ORDER BY Var"),
                 QStringList({"ApplyZero=False", "MarkupOpt=BCM", "MarkupPct=30", "MinPrice=None", "Other=x",
                              "RoundTo= 4"}));
    }

    // The rules are written only when a row does not hold the text already:
    // a Null or a blob is not the text, even where it reads the same.
    void rulesWrittenUnlessStoredAlready_data()
    {
        QTest::addColumn<QString>("stored"); // MinPrice beforehand, as SQL
        QTest::addColumn<QString>("minPrice");
        QTest::addColumn<QString>("after"); // typeof(Val):Val
        QTest::addColumn<int>("updates");
        // Every row already holds its text, so nothing is updated and the trigger logs nothing.
        QTest::newRow("the same text") << "'None'" << "None" << "text:None" << 0;
        // Empty text against a Null counts as a difference. The row becomes empty text of type
        // text, and all five rows are updated, not only MinPrice.
        QTest::newRow("Null for empty text") << "NULL" << "" << "text:" << 5;
        // A blob whose bytes match the text still counts as different, and it is replaced by a
        // text value.
        QTest::newRow("the bytes of its text") << "X'322E35'" << "2.5" << "text:2.5" << 5;
        QTest::newRow("other text") << "'1.00'" << "1.5" << "text:1.5" << 5;
    }
    void rulesWrittenUnlessStoredAlready()
    {
        QFETCH(QString, stored);
        QFETCH(QString, minPrice);
        QFETCH(QString, after);
        QFETCH(int, updates);
        // The trigger copies the Var of each updated row into Log, so the count of Log rows is the
        // number of Constants rows the write touched, including rows set to the value they already
        // had.
        env.openWith("INSERT INTO Constants (Var, Val) VALUES ('MarkupOpt', 'BCM'), ('MarkupPct', '30'), "
                     "('ApplyZero', 'False'), ('RoundTo', ' 4'), ('MinPrice', " + stored + ");"
                     "CREATE TABLE Log (Var TEXT);"
                     "CREATE TRIGGER c_upd AFTER UPDATE ON Constants BEGIN INSERT INTO Log VALUES (NEW.Var); END;");
        StoredRules r;
        r.markupOpt = "BCM";
        r.markupPct = "30";
        r.applyZero = "False";
        r.roundTo = " 4";
        r.minPrice = minPrice;
        writeStoredRules(r);
        QCOMPARE(column("SELECT typeof(Val) || ':' || IFNULL(Val, 'NULL') FROM Constants WHERE Var = 'MinPrice'"),
                 QStringList{after});
        QCOMPARE(countRows("SELECT count(*) FROM Log"), updates);
    }

    void recalcCostsLeavesDrinksWithoutLines()
    {
        // Gin costs 12.80 for 25.6 ounces, which is 0.50 an ounce, so drink 1's two-ounce measure
        // costs 1.00. Lime's OzPerUnit of 0 makes its line cost 0.
        env.openWith(
            "INSERT INTO Ingredients (ID, Ingredient, OzPerUnit, unitprice) VALUES "
            "(1, 'Gin', 25.6, 12.80), (2, 'Lime', 0, 0.30);"
            "INSERT INTO Drinks (ID, Name, Cost, Price, LockPrice) VALUES "
            "(1, 'A', 9, 1, 1), (2, 'B', 3.33, 1, 0), (3, 'C', 5, 1, 0);"
            "INSERT INTO DrinkRel (DrinkID, IngID, seq, measure) VALUES (1, 1, 1, 2), (1, 2, 2, 1), (3, 2, 1, 1);");
        // Drink 1 is recalculated to 1.00 despite LockPrice 1. Drink 3 has only the Lime line and
        // drops from 5 to 0. Drink 2 has no DrinkRel rows and keeps 3.33.
        recalcDrinkCosts();
        // Locked or not, a drink with lines takes its cost; a line without
        // a price factor costs nothing; a drink without lines keeps its cost.
        QCOMPARE(column("SELECT printf('%.4f', Cost) FROM Drinks ORDER BY ID"),
                 QStringList({"1.0000", "3.3300", "0.0000"}));
    }
};

// Runs every slot of the class with the given arguments and returns QTest's result, which is
// non-zero when a test fails.
int runPriceFormulaTests(int argc, char **argv)
{
    tst_priceformula t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_priceformula.moc"
