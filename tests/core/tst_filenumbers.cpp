// Numbers that files carry in the system's number format: "." always reads,
// the locale's decimal separator reads as well, group separators never do.
// Exchange files built here as raw bytes, as older installations wrote them.
#include "Numbers.h"
#include "ZdxReader.h"

#include <QLocale>
#include <QTest>
#include <cstring>

namespace {

// kEnglish is also the locale DefaultLocale restores after each test.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kFrench(QLocale::French, QLocale::France);

// The locale the program runs under for one test, and en_US again after it,
// however the test ends.
class DefaultLocale {
public:
    // QLocale::setDefault is process-wide; the destructor restores en_US even when a failed
    // QCOMPARE returns early. Copying is deleted so no second restore can run.
    explicit DefaultLocale(const QLocale &l) { QLocale::setDefault(l); }
    ~DefaultLocale() { QLocale::setDefault(kEnglish); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;
};

QLocale localeNamed(const QString &name)
{
    // Any other name, such as "en_US", falls back to English.
    return name == QLatin1String("de_DE") ? kGerman : name == QLatin1String("fr_FR") ? kFrench : kEnglish;
}

// Bitwise, so the parsed value must be exactly the double the literal gives, for example "0,1" and
// 0.1; unlike ==, it also tells 0.0 from -0.0.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

class tst_filenumbers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The rows below rest on these separators.
        QCOMPARE(kEnglish.decimalPoint(), QString("."));
        QCOMPARE(kGerman.decimalPoint(), QString(","));
        QCOMPARE(kGerman.groupSeparator(), QString("."));
        QCOMPARE(kFrench.decimalPoint(), QString(","));
        QCOMPARE(kFrench.groupSeparator(), QString(QChar(0x202F)));
    }

    void readsTheSystemsDecimalSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        QTest::newRow("de comma") << "de_DE" << "0,5" << true << 0.5;
        QTest::newRow("de point") << "de_DE" << "0.75" << true << 0.75;
        QTest::newRow("de blanks around") << "de_DE" << " 1,25 " << true << 1.25;
        QTest::newRow("de negative") << "de_DE" << "-0,25" << true << -0.25;
        QTest::newRow("de no leading digit") << "de_DE" << ",5" << true << 0.5;
        QTest::newRow("de exponent") << "de_DE" << "1,5E-02" << true << 0.015;
        QTest::newRow("de tenth") << "de_DE" << "0,1" << true << 0.1;
        QTest::newRow("de whole") << "de_DE" << "2" << true << 2.0;
        QTest::newRow("de point groups") << "de_DE" << "1.250,5" << false << 0.0;
        QTest::newRow("de two commas") << "de_DE" << "1,250,5" << false << 0.0;
        QTest::newRow("de unit behind") << "de_DE" << "1,5 oz" << false << 0.0;
        QTest::newRow("de comma alone") << "de_DE" << "," << false << 0.0;
        QTest::newRow("de empty") << "de_DE" << "" << false << 0.0;
        QTest::newRow("de words") << "de_DE" << "eins" << false << 0.0;
        // Under English settings a comma is only ever a group separator.
        QTest::newRow("en point") << "en_US" << "0.75" << true << 0.75;
        QTest::newRow("en grouped") << "en_US" << "1,250" << false << 0.0;
        QTest::newRow("en comma") << "en_US" << "0,5" << false << 0.0;
        QTest::newRow("en grouped with point") << "en_US" << "1,250.5" << false << 0.0;
        QTest::newRow("fr comma") << "fr_FR" << "0,5" << true << 0.5;
        QTest::newRow("fr point") << "fr_FR" << "0.75" << true << 0.75;
        QTest::newRow("fr narrow no-break group") << "fr_FR" << QString::fromUtf8("1\u202F250") << false << 0.0;
        QTest::newRow("fr group and comma") << "fr_FR" << QString::fromUtf8("1\u202F250,5") << false << 0.0;
        QTest::newRow("fr no-break group") << "fr_FR" << QString::fromUtf8("1\u00A0250,5") << false << 0.0;
    }
    void readsTheSystemsDecimalSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, value);
        // -7 is a sentinel: a failed parse must leave the output untouched.
        double given = -7;
        QCOMPARE(Numbers::parseFileNumber(text, &given, localeNamed(locale)), ok);
        QVERIFY(ok ? sameBits(given, value) : given == -7);
        // The default locale is the system's.
        const DefaultLocale system(localeNamed(locale));
        double byDefault = -7;
        QCOMPARE(Numbers::parseFileNumber(text, &byDefault), ok);
        QVERIFY(ok ? sameBits(byDefault, value) : byDefault == -7);
    }

    // Typed numbers keep "." as their only point.
    void typedNumbersStayWithThePoint()
    {
        // Under German settings, too, a comma never serves as the point of typed numbers.
        const DefaultLocale system(kGerman);
        QVERIFY(!Numbers::parseWhole(QStringLiteral("0,5"), nullptr));
        // The leading number of "0,5" gives 0.0, not 0.5.
        QCOMPARE(Numbers::leading(QStringLiteral("0,5")), 0.0);
    }

    // Whole exchange files, one measure each, as bytes.
    void exchangeMeasures_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("measure");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("value");
        // Each measure lands in the Measure field of the second ingredient; the first keeps "2".
        QTest::newRow("de old file") << "de_DE" << QByteArray("0,5") << true << 0.5;
        QTest::newRow("de new file") << "de_DE" << QByteArray("0.75") << true << 0.75;
        QTest::newRow("de thirds") << "de_DE" << QByteArray("0,333333333333333") << true << 0.333333333333333;
        QTest::newRow("de grouped") << "de_DE" << QByteArray("1.250,5") << false << 0.0;
        QTest::newRow("en new file") << "en_US" << QByteArray("0.75") << true << 0.75;
        QTest::newRow("en grouped") << "en_US" << QByteArray("1,250") << false << 0.0;
        QTest::newRow("fr old file") << "fr_FR" << QByteArray("1,5") << true << 1.5;
        // The literal is split so the hex escape cannot swallow the following digits "250".
        QTest::newRow("fr grouped, utf-8") << "fr_FR" << QByteArray("1\xe2\x80\xaf" "250") << false << 0.0;
    }
    void exchangeMeasures()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, measure);
        QFETCH(bool, ok);
        QFETCH(double, value);
        const DefaultLocale system(localeNamed(locale));
        // Lines end in CRLF; the drink ends with an empty line, and the empty MAmount is left as
        // it stands.
        const QByteArray file = "Zestora Drink Exchange File\r\nVersion:  1.1\r\n"
                                "----------\r\nName:     Old Fashioned\r\nGlass:    3\r\nCategory: Classic\r\n"
                                "Ing:      Bourbon\r\nMAmount:  6 cl\r\nAmount:   2 oz\r\nMeasure:  2\r\n"
                                "Ing:      Bitters\r\nMAmount:  \r\nAmount:   2 dashes\r\nMeasure:  "
                                + measure + "\r\nRecipe:   Stir.\r\n\r\n";
        ZdxReader r(file);
        // The header must read Ok before next() is called; a measure that is not a number makes
        // next() return false and marks the reader broken, with a reason naming the raw measure
        // text and the ingredient.
        QCOMPARE(r.readHeader(), ZdxReader::Header::Ok);
        ZdxDrink d;
        QCOMPARE(r.next(&d), ok);
        if (!ok) {
            QVERIFY(r.broken());
            QCOMPARE(r.brokenReason(),
                     "The measure \"" + QString::fromUtf8(measure) + "\" of the ingredient \"Bitters\" is not a number.");
            return;
        }
        QCOMPARE(d.ingredients.size(), 2);
        QCOMPARE(d.ingredients[0].measure, 2.0);
        // The first measure still reads as 2 under every locale; the second must match the row's
        // value bit for bit.
        QVERIFY(sameBits(d.ingredients[1].measure, value));
    }
};

QTEST_GUILESS_MAIN(tst_filenumbers)
#include "tst_filenumbers.moc"
