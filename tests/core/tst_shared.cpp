// Shared routines of the standard module and the progress dialog.
#include "TestEnv.h"

#include "Database.h"
#include "Dialogs.h"
#include "Documents.h"
#include "frmProgressDLG.h"
#include "modZestora.h"
#include "ui_frmProgressDLG.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace modZestora;

// initTestCase opens the shipped database once, and every test function shares it.
class tst_shared : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    void initTestCase() { env.openShipped(); }

    void quickSort_data()
    {
        QTest::addColumn<QList<int>>("in");
        QTest::newRow("one") << QList<int>{5};
        QTest::newRow("two equal") << QList<int>{3, 3};
        QTest::newRow("sorted") << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("reversed") << QList<int>{9, 7, 5, 3, 1, 0, -2};
        QTest::newRow("duplicates") << QList<int>{4, 1, 4, 1, 4, 1, 2};
    }
    void quickSort()
    {
        QFETCH(QList<int>, in);
        QList<int> expected = in;
        std::sort(expected.begin(), expected.end());
        // The range is inclusive at both ends, so the last index is size - 1. For "one" that gives
        // 0..0.
        QuickSortVariants(in, 0, int(in.size()) - 1);
        QCOMPARE(in, expected);
    }

    void quickSortSubRangeOnly()
    {
        QList<int> a{9, 8, 3, 2, 1, 0};
        // Only indices 1..4, which hold {8,3,2,1}, are sorted into {1,2,3,8}. The 9 at the front
        // and the 0 at the end stay put.
        QuickSortVariants(a, 1, 4);
        QCOMPARE(a, (QList<int>{9, 1, 2, 3, 8, 0}));
    }

    void smallRoutines()
    {
        QCOMPARE(BoolText(true), QString("True"));
        QCOMPARE(BoolText(false), QString("False"));
        QCOMPARE(FormInnerHeightTwips(3000, 19, 1, 15.0), qint16(2595));
        // Exact halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        QCOMPARE(TwipsRound(2.5), qint16(2));
        QCOMPARE(TwipsRound(3.5), qint16(4));
        int *none = nullptr;
        int x = 0;
        QVERIFY(!IsObjectSet(none));
        QVERIFY(IsObjectSet(&x));
        // Each of the seven view letters must survive a conversion to a view number and back.
        for (const QString &l : QStringList{"N", "P", "G", "C", "M", "L", "A"})
            QCOMPARE(LetterFromView(ViewFromLetter(l)), l);
        // "D" and lowercase letters are not views and map to -1.
        QCOMPARE(ViewFromLetter("D"), -1);
        QCOMPARE(ViewFromLetter("n"), -1);
    }

    void clearSearchResultsEmptiesTheTable()
    {
        // Fills the shared database's SearchResults with rows that ClearSearchResults must remove.
        sqlExec("INSERT INTO SearchResults (ID, Name) VALUES (1, 'x'), (2, 'y')");
        ClearSearchResults();
        QCOMPARE(countRows("SELECT count(*) FROM SearchResults"), 0);
    }

    void helpOpensTheGuideOrSaysItIsMissing()
    {
        // Resets the recorded dialog texts, so the count below covers only this call.
        zp::Dialogs::clear();
        QFile::remove(HelpFilePath());
        ShowHelpSearch();
        QCOMPARE(zp::Dialogs::shownTexts().size(), 1);
        QVERIFY(zp::Dialogs::shownTexts().first().contains("missing"));

        // The folder is created first so the help file can be written. Once it exists, no dialog
        // appears and the guide's path is what gets opened.
        QDir().mkpath(QFileInfo(HelpFilePath()).absolutePath());
        QFile f(HelpFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        f.close();
        zp::Dialogs::clear();
        ShowHelpSearch();
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        QCOMPARE(zp::lastOpenedDocument(), HelpFilePath());
    }

    void progressDialog()
    {
        frmProgressDLG dlg;
        // Arguments are min, max, label style, value, cancel allowed, title and text. Style 0
        // shows "value of max"; with cancel not allowed the button is disabled.
        dlg.Setup(0, 10, 0, 3, false, "Working", "Drink");
        QCOMPARE(dlg.windowTitle(), QString("Working"));
        QCOMPARE(dlg.ui()->lblProgress->text(), QString("Drink 3 of 10"));
        QVERIFY(!dlg.ui()->cmdCancel->isEnabled());
        QVERIFY(!dlg.WasCanceled());

        // Style 2 counts up from the value: after SetValue(7) the label reads "7 completed".
        dlg.Setup(0, 10, 2, 0, true, "Working", "Drinks");
        dlg.SetValue(7);
        QCOMPARE(dlg.ui()->lblProgress->text(), QString("Drinks 7 completed"));
        // Style 1 shows max - value, here 10 - 4 = 6 remaining.
        dlg.Setup(0, 10, 1, 4, true, "Working", "Drinks");
        QCOMPARE(dlg.ui()->lblProgress->text(), QString("Drinks 6 remaining"));
        dlg.ui()->cmdCancel->click();
        QVERIFY(dlg.WasCanceled());
        // A new Setup clears the cancel flag. With style 9, which is not one of 0, 1 or 2, the
        // label keeps the previous "Drinks 6 remaining".
        dlg.Setup(0, 10, 9, 1, true, "Again", "Ignored");
        QVERIFY(!dlg.WasCanceled());
        QCOMPARE(dlg.ui()->lblProgress->text(), QString("Drinks 6 remaining"));
    }

    // The caller's text is shown as it is, whatever it holds: a "%1" in it
    // is no place for a number.
    void progressLabelKeepsTheText_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label"); // after Setup(0, 10, style, 0, ...) and SetValue(5)
        // The label is the text, then a space, then the count phrase. So "%1" stays literal and an
        // empty text leaves a leading space.
        QTest::newRow("of, %1") << 0 << "Done %1" << "Done %1 5 of 10";
        QTest::newRow("of, %2 and %3") << 0 << "%3 of %2" << "%3 of %2 5 of 10";
        QTest::newRow("remaining, %L1") << 1 << "%L1 left" << "%L1 left 5 remaining";
        QTest::newRow("completed, %1 and a lone %") << 2 << "%1% and %" << "%1% and % 5 completed";
        QTest::newRow("completed, empty") << 2 << "" << " 5 completed";
    }
    void progressLabelKeepsTheText()
    {
        QFETCH(int, style);
        QFETCH(QString, text);
        QFETCH(QString, label);
        frmProgressDLG dlg;
        dlg.Setup(0, 10, style, 0, true, "Working", text);
        dlg.SetValue(5);
        QCOMPARE(dlg.ui()->lblProgress->text(), label);
    }
};

QTEST_MAIN(tst_shared)
#include "tst_shared.moc"
