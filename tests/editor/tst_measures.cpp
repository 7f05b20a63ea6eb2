// The editor's measures: the three texts of an ingredient line and the
// amount check that guards them.
#include "TestEnv.h"

#include "Measures.h"

#include <QTest>

using namespace Measures;

// Checks the unit list, the three texts built for an ingredient line (as written, metric, ounces),
// their locale handling, and the amount check that sorts an amount text into Ok, Empty, NotANumber
// or OutOfRange.
class tst_measures : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // The list has a fixed order, so tests can rely on its size, its ends and fixed positions such
    // as index 8 and index 10.
    void unitList()
    {
        const QStringList units = listTexts();
        QCOMPARE(units.size(), 22);
        QCOMPARE(units.first(), QString("Dash"));
        QCOMPARE(units.last(), QString("Top With"));
        QCOMPARE(units.at(10), QString::fromUtf8("\u00BD Gal. (1.75 L)"));
        QCOMPARE(indexOf("Fifth (750 ml)"), 8);
        QCOMPARE(indexOf("dash"), -1); // list texts are compared exactly
    }

    // Each row gives an amount as typed, a unit text from the list, and the expected written text,
    // metric text and ounce text. Dash shows plural forms: "2 dashes" and "1.01 dashes" are
    // plural, while "0 dash" and ".5 dash" stay singular.
    void lineTexts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("metric");
        QTest::addColumn<QString>("ounces");
        QTest::newRow("jigger") << "1" << "Jigger" << "1 jigger" << "4.5 cl jigger" << "1.5";
        QTest::newRow("dashes") << "2" << "Dash" << "2 dashes" << "2 ml dashes" << "0.0625";
        QTest::newRow("splashes") << "2" << "Splash" << "2 splashes" << "4 ml splashes" << "0.125";
        // The Ounce unit has no metric word, so the metric text ends in a blank after "cl".
        QTest::newRow("ounce, no metric word") << "1" << "Ounce (Shot)" << "1 oz" << "3.0 cl " << "1";
        QTest::newRow("as typed") << "1.50" << "Ounce (Shot)" << "1.50 oz" << "4.5 cl " << "1.5";
        // Blanks around the amount are dropped, so " 2 " gives the same texts as "2".
        QTest::newRow("blanks around") << " 2 " << "Splash" << "2 splashes" << "4 ml splashes" << "0.125";
        QTest::newRow("liter") << "1.5" << "Liter" << "1.5 lt" << "1.500 lt lt" << "50.7";
        QTest::newRow("ml") << "10" << "ml" << "10 ml" << "10 ml ml" << "0.338";
        // A large ml amount moves to cl with one decimal: 1000 ml shows as "100.0 cl", and the
        // unit word still follows.
        QTest::newRow("1000 ml is cl") << "1000" << "ml" << "1000 ml" << "100.0 cl ml" << "33.8";
        QTest::newRow("half cup") << "0.5" << "Cup" << "0.5 cup" << "11.8 cl " << "4";
        QTest::newRow("wedges") << "3" << "Wedge" << "3 wedges" << "3 ml wedges" << "3";
        QTest::newRow("part") << "1" << "Part" << "1 part" << "1 ml part" << "1";
        QTest::newRow("teaspoons") << "3" << "Teaspoon" << "3 tsp." << "1.5 cl " << "0.501";
        QTest::newRow("half gallon") << "1" << QString::fromUtf8("\u00BD Gal. (1.75 L)")
                                     << QString::fromUtf8("1 \u00BD Gallon") << "1.894 lt " << "64";
        // Large amounts have no group separators in either text: 10000 liters give "10000.000 lt
        // lt" and "338000".
        QTest::newRow("no digit grouping") << "10000" << "Liter" << "10000 lt" << "10000.000 lt lt" << "338000";
        QTest::newRow("gallons") << "2" << "Gallon" << "2 gallons" << "7.574 lt " << "256";
        // Row 36 gives 0.0625 oz for 2 dashes, so one dash is 0.03125 oz and 1.01 dashes give 1.01
        // × 0.03125 = 0.0315625. The metric text still shows a whole "1 ml".
        QTest::newRow("just over one") << "1.01" << "Dash" << "1.01 dashes" << "1 ml dashes" << "0.0315625";
        QTest::newRow("zero") << "0" << "Dash" << "0 dash" << "0 ml dash" << "0";
        QTest::newRow("leading point") << ".5" << "Dash" << ".5 dash" << "1 ml dash" << "0.015625";
        // Fill With and Top With ignore the amount, even an empty or non-numeric one: all three
        // texts are the unit itself, and the ounces are 0.
        QTest::newRow("fill, empty") << "" << "Fill With" << "Fill With" << "Fill With" << "0";
        QTest::newRow("top, any text") << "abc" << "Top With" << "Top With" << "Top With" << "0";
    }
    // The ounce column runs through two steps: OuncesOf turns the amount into a number, and
    // OuncesText formats that number.
    void lineTexts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, unit);
        QFETCH(QString, english);
        QFETCH(QString, metric);
        QFETCH(QString, ounces);
        QCOMPARE(AmountText(amount, unit), english);
        QCOMPARE(MetricAmountText(amount, unit), metric);
        QCOMPARE(OuncesText(OuncesOf(amount, unit)), ounces);
    }

    // The metric text takes its decimal comma from the locale it is given. The ounce text keeps a
    // period even when German is the default locale.
    void metricTextFollowsLocaleButOuncesDoNot()
    {
        const QLocale german(QLocale::German, QLocale::Germany);
        QCOMPARE(MetricAmountText("1", "Jigger", german), QString("4,5 cl jigger"));
        QCOMPARE(MetricAmountText("1.5", "Liter", german), QString("1,500 lt lt"));
        QCOMPARE(MetricAmountText("10000", "Liter", german), QString("10000,000 lt lt"));
        QLocale::setDefault(german);
        QCOMPARE(OuncesText(OuncesOf("1.5", "Liter")), QString("50.7"));
        // Restores a default locale with a period decimal, so later tests format as before.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void amountCheck_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("result");
        const int ok = int(AmountCheck::Ok), empty = int(AmountCheck::Empty), nan = int(AmountCheck::NotANumber),
                  range = int(AmountCheck::OutOfRange);
        QTest::newRow("decimal") << "0.5" << "Jigger" << ok;
        QTest::newRow("blanks around") << " 2 " << "Jigger" << ok;
        QTest::newRow("empty") << "" << "Jigger" << empty;
        // Only a plain decimal with a period is a number here: fractions, commas and trailing
        // words all give NotANumber.
        QTest::newRow("fraction") << "1/2" << "Jigger" << nan;
        QTest::newRow("comma decimal") << "1,5" << "Jigger" << nan;
        QTest::newRow("letters") << "abc" << "Jigger" << nan;
        QTest::newRow("number then text") << "2 oz" << "Jigger" << nan;
        // Negative values and values too large for the unit are OutOfRange, not NotANumber.
        QTest::newRow("negative") << "-1" << "Jigger" << range;
        QTest::newRow("huge") << "1e308" << "Jigger" << range;
        QTest::newRow("just too big") << "10000.5" << "Gallon" << range;
        // For Fill With and Top With the amount is not checked, so both letters and an empty text
        // are Ok.
        QTest::newRow("fill with ignores it") << "abc" << "Fill With" << ok;
        QTest::newRow("top with, empty") << "" << "Top With" << ok;
    }
    void amountCheck()
    {
        QFETCH(QString, amount);
        QFETCH(QString, unit);
        QFETCH(int, result);
        QCOMPARE(int(checkAmount(amount, unit)), result);
    }
};

QTEST_MAIN(tst_measures)
#include "tst_measures.moc"
