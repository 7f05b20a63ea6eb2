// The settings store and the option globals it feeds.
#include "TestEnv.h"

#include "CLocalConfig.h"
#include "ZError.h"
#include "modZestora.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// Each test function works on the settings store cleared by init(). Most tests use fresh
// CLocalConfig objects, so a value can only pass from Save to Load through the stored file. The
// last test uses modZestora's option globals.
class tst_settings : public QObject {
    Q_OBJECT
    TestEnv env;
    const QString S = QStringLiteral("Settings");

    // Runs f and returns the number of the ZError it throws, or 0 if it returns normally. The
    // description goes to text only on an error, so a stale text survives a call that succeeds.
    // Exceptions of other types are not caught.
    static qint32 errorOf(const std::function<void()> &f, QString *text = nullptr)
    {
        try {
            f();
        } catch (const ZError &e) {
            if (text)
                *text = e.description();
            return e.number();
        }
        return 0;
    }

private slots:
    // Runs before every test function, so no case reads values that an earlier one saved.
    void init() { env.clearSettings(); }

    void defaultsWithoutAFileCreateNothing()
    {
        CLocalConfig c;
        // With no file, Load hands back the given default unchanged.
        QCOMPARE(c.Load(S, "ColorScheme", "64"), QString("64"));
        QCOMPARE(c.Load(S, "TemplatePath", ""), QString());
        // Reading alone must not create the settings file.
        QVERIFY(!QFileInfo::exists(CLocalConfig::filePath()));
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("number") << "64";
        QTest::newRow("empty reads as empty, not the default") << "";
        QTest::newRow("path with comma") << "/home/a, b/Templates/Standard.zst";
        QTest::newRow("quotes and equals") << "say \"hi\" = 'x'; #not a comment";
        QTest::newRow("unicode") << "Piña Colada – ★";
        // Text that starts with @ must come back exactly as it was written.
        QTest::newRow("at sign") << "@Variant(junk)";
        QTest::newRow("spaces kept") << "  padded  ";
    }
    void roundTrips()
    {
        QFETCH(QString, value);
        // Two separate objects are used, so a value held in memory by one instance can't satisfy
        // the comparison.
        CLocalConfig().Save(S, "Key", value);
        QCOMPARE(CLocalConfig().Load(S, "Key", "default"), value);
        QVERIFY(QFileInfo::exists(CLocalConfig::filePath()));
    }

    void emptyNamesRaiseNumberedErrors_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QString>("text");
        // Whitespace-only names count as empty. The numbers run kErrAppName (0x800403E8), then
        // section (+1), then key (+2).
        QTest::newRow("section") << "   " << "k" << qint32(0x800403E9u) << "Section may not be empty";
        QTest::newRow("key") << "Settings" << "" << qint32(0x800403EAu) << "Key may not be empty";
        // With both names empty, the section is checked first, so its error wins.
        QTest::newRow("both: section first") << "" << " " << qint32(0x800403E9u) << "Section may not be empty";
    }
    void emptyNamesRaiseNumberedErrors()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(qint32, number);
        QFETCH(QString, text);
        QString got;
        // Load and Save must reject the same names with the same number and text.
        QCOMPARE(errorOf([&] { CLocalConfig().Load(section, key, "d"); }, &got), number);
        QCOMPARE(got, text);
        QCOMPARE(errorOf([&] { CLocalConfig().Save(section, key, "v"); }, &got), number);
        QCOMPARE(got, text);
        QCOMPARE(CLocalConfig::kErrAppName, qint32(0x800403E8u));
    }

    void unwritableStoreRaisesSystemError()
    {
        // The settings folder's place is taken by a file: nothing can be created.
        const QString dir = QFileInfo(CLocalConfig::filePath()).absolutePath();
        QFile f(dir);
        // Creating a file where the folder should be blocks every write below it.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QString text;
        const qint32 n = errorOf([&] { CLocalConfig().Save(S, "UseMetric", "Y"); }, &text);
        // Any system error within kErrSystem+1 to kErrSystem+99 is accepted, but the text is
        // fixed.
        QVERIFY(n > CLocalConfig::kErrSystem && n < CLocalConfig::kErrSystem + 100);
        QCOMPARE(text, QString("Could not open/create registry section"));
        // Removes the blocking file so later tests can write settings again.
        QFile::remove(dir);
    }

    void nonStringValueIsRefused()
    {
        // Starts from a fresh file, so the hand-written line follows exactly one saved key.
        QFile::remove(CLocalConfig::filePath());
        CLocalConfig().Save(S, "Other", "x");
        QFile f(CLocalConfig::filePath());
        QVERIFY(f.open(QIODevice::Append));
        // Written raw, bypassing Save, so the unquoted comma reaches the reader. The "path with
        // comma" row shows that Save itself stores commas readably.
        f.write("List=a, b\n");
        f.close();
        QString text;
        // The expected code is kErrSystem + 7.
        QCOMPARE(errorOf([&] { CLocalConfig().Load(S, "List", "d"); }, &text), CLocalConfig::kErrSystem + 7);
        QCOMPARE(text, QString("Registry data not a string"));
    }

    void optionsRoundTrip()
    {
        using namespace modZestora;
        // From an empty store the defaults are colour on, metric off and view "D".
        LoadOptions();
        QCOMPARE(gUseMissingIngColor, true);
        QCOMPARE(gUseMetric, false);
        QCOMPARE(gDefaultView, QString("D"));

        gUseMissingIngColor = false;
        gUseMetric = true;
        gDefaultView = "G";
        SaveOptions();
        // Booleans are stored as the letters "Y" and "N".
        QCOMPARE(CLocalConfig().Load(S, "UseMissingIngColor", ""), QString("N"));
        QCOMPARE(CLocalConfig().Load(S, "UseMetric", ""), QString("Y"));
        // Each global is set opposite to what was just saved, so only a real reload can pass the
        // checks below.
        gUseMissingIngColor = true;
        gUseMetric = false;
        gDefaultView.clear();
        LoadOptions();
        QCOMPARE(gUseMissingIngColor, false);
        QCOMPARE(gUseMetric, true);
        QCOMPARE(gDefaultView, QString("G"));

        // Only an exact "Y" counts as yes.
        CLocalConfig().Save(S, "UseMetric", "y");
        LoadOptions();
        QCOMPARE(gUseMetric, false);
    }
};

QTEST_GUILESS_MAIN(tst_settings)
#include "tst_settings.moc"
