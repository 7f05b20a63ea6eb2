// The liquor cabinet: the checked tree, the flags it stores (Selected,
// LiqCab) and the drinks found makeable, stopping and failing without
// writing, and the printed listing.
#include "SearchFixture.h"

#include "Dialogs.h"
#include "IngredientTree.h"
#include "LiquorCabinet.h"
#include "OtherWriter.h"
#include "Printer.h"
#include "frmLiquorCab.h"
#include "ui_frmLiquorCab.h"

#include <QFile>
#include <QSignalBlocker>
#include <QTest>
#include <QTreeWidget>

using zp::Dialogs;

class tst_liquorcab : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmLiquorCab> dlg;

    QTreeWidget *tree() const { return dlg->ui()->tvIng; }
    QTreeWidgetItem *node(const QString &key) const { return IngredientTree::FindKey(tree(), key); }
    bool checked(const QString &key) const { return node(key)->checkState(0) == Qt::Checked; }
    void check(const QString &key, bool on) { node(key)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    // Ticks every type and then clears it again, as a user would.
    void uncheckAll()
    {
        for (int t = 0; t < tree()->topLevelItemCount(); ++t) {
            tree()->topLevelItem(t)->setCheckState(0, Qt::Checked);
            tree()->topLevelItem(t)->setCheckState(0, Qt::Unchecked);
        }
    }
    void open()
    {
        dlg = std::make_unique<frmLiquorCab>();
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }
    static QStringList selected() { return column("SELECT ID FROM Ingredients WHERE Selected = 1 ORDER BY ID"); }
    static QStringList makeable() { return column("SELECT ID FROM Drinks WHERE LiqCab = 1 ORDER BY ID"); }

private slots:
    void init()
    {
        env.openWith(QString::fromUtf8(fixture::kBar));
        Dialogs::clear();
        open();
    }
    void cleanup() { dlg.reset(); }

    void treeComesUpWithTheStoredChecks()
    {
        QCOMPARE(dlg->windowTitle(), QString("Liquor Cabinet"));
        QVERIFY(!dlg->ui()->pnlProgress->isVisible());
        QVERIFY(dlg->WasCanceled());
        // Ingredients on hand: Gin 1, Lime Juice 3, Tonic Water 4, Simple Syrup 6.
        for (const char *k : {"I1", "I3", "I4", "I6"})
            QVERIFY2(checked(k), k);
        for (const char *k : {"I2", "I5", "I8", "I11", "I12"})
            QVERIFY2(!checked(k), k);
        // Mixers' ingredients (no sub type) are all on hand; the others' are not.
        QTreeWidgetItem *tonic = node("I4");
        QVERIFY(tonic->parent()->text(0).isEmpty());
        QCOMPARE(tonic->parent()->checkState(0), Qt::Checked);
        QCOMPARE(tonic->parent()->parent()->checkState(0), Qt::Checked);
        QVERIFY(!checked("S1")); // Gin: Sloe Gin is missing
        QVERIFY(!checked("C1"));
        QVERIFY(!checked("S3")); // Citrus: Lemon Juice is missing
        QVERIFY(!checked("C0"));
    }

    void checksGoDownButNeverUp()
    {
        check("C1", true);
        for (const char *k : {"S1", "S2", "S4", "I1", "I2", "I5", "I11"})
            QVERIFY2(checked(k), k);
        check("I5", false);
        QVERIFY(checked("S2"));
        QVERIFY(checked("C1"));
        check("S3", true);
        QVERIFY(checked("I8"));
        check("S3", false);
        QVERIFY(!checked("I3"));
        QVERIFY(!checked("I8"));
        check("I8", true);
        check("I3", true);
        QVERIFY(!checked("S3"));
    }

    void findMatchesStoresChecksAndFlagsMakeableDrinks()
    {
        // Gin, Lime Juice, Tonic Water, Simple Syrup on hand, plus Lemon Juice.
        check("I8", true);
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(!dlg->WasCanceled());
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6", "8"}));
        // 1, 4, 5 every line on hand; 3 Tonic + Lemon; 8 Gin twice. Not 9
        // (no lines, flagged before), 6 or 10 (Sloe Gin), 2 (Bourbon), 7 (Vodka).
        QCOMPARE(makeable(), (QStringList{"1", "3", "4", "5", "8"}));
        QVERIFY(dlg->IsIngredientSelected(8));
        QVERIFY(!dlg->IsIngredientSelected(2));
        QVERIFY(Dialogs::shown().isEmpty());
    }

    void oneIngredientMakesOnlyDrinksOfThatIngredient()
    {
        uncheckAll();
        check("I1", true);
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QCOMPARE(selected(), QStringList{"1"});
        QCOMPARE(makeable(), QStringList{"8"});
    }

    void nothingCheckedStoresNothing()
    {
        uncheckAll();
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{"You must select at least one ingredient for the Liquor Cabinet feature to work."});
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6"}));
        QCOMPARE(makeable(), QStringList{"9"});
    }

    void onlyGroupNodesCheckedClearsEverything()
    {
        uncheckAll();
        {
            // A sub type ticked on its own, its ingredients left as they are.
            const QSignalBlocker quiet(tree());
            check("S3", true);
        }
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(!dlg->WasCanceled());
        QCOMPARE(selected(), QStringList());
        QCOMPARE(makeable(), QStringList());
    }

    void stoppingWritesNothingAndCanBeRunAgain()
    {
        check("I8", true);
        // The Stop button is pressed as soon as the search lets events in.
        QTimer::singleShot(0, dlg.get(), [this] {
            QVERIFY(dlg->ui()->pnlProgress->isVisible());
            QVERIFY(!dlg->ui()->OK->isEnabled());
            QVERIFY(!dlg->ui()->cmdCancel->isEnabled());
            QVERIFY(dlg->ui()->lblProgress->text().startsWith("Checking Drink 1 of 10."));
            QTest::mouseClick(dlg->ui()->cmdCancelSearch, Qt::LeftButton);
        });
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QVERIFY(dlg->ui()->OK->isEnabled());
        QVERIFY(dlg->ui()->cmdCancel->isEnabled());
        QVERIFY(!dlg->ui()->pnlProgress->isVisible());
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6"}));
        QCOMPARE(makeable(), QStringList{"9"});

        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(!dlg->WasCanceled());
        QCOMPARE(makeable(), (QStringList{"1", "3", "4", "5", "8"}));
    }

    void closeBoxDuringTheSearchStopsIt()
    {
        QTimer::singleShot(0, dlg.get(), [this] { dlg->close(); });
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QCOMPARE(makeable(), QStringList{"9"});
    }

    void failureWritesNothing()
    {
        sqlExec("CREATE TRIGGER liq_fail BEFORE UPDATE OF LiqCab ON Drinks WHEN NEW.ID = 8 AND NEW.LiqCab = 1 "
                "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
        check("I8", true);
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(Dialogs::shownTexts().first().contains("disk I/O error"));
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QVERIFY(dlg->ui()->OK->isEnabled());
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6"}));
        QCOMPARE(makeable(), QStringList{"9"});
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. OK on the choice stored already, whose drinks are flagged
    // as it makes them, writes nothing and closes with no message; a new choice
    // fails with the dialog's message, changes nothing, and is stored once
    // the other program has let go.
    void whileAnotherProgramWrites()
    {
        // The stored choice with flags that do not follow from it (9 has
        // no lines) is written: Gin, Lime Juice, Tonic Water and Simple
        // Syrup make 1, 4, 5 and 8.
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QCOMPARE(makeable(), (QStringList{"1", "4", "5", "8"}));
        open();
        const auto stored = OtherWriter::whileHolding([&] { QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton); });
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY2(!stored.programBeganToWrite, "the search began to write");
        QVERIFY(!dlg->isVisible());
        QVERIFY(!dlg->WasCanceled());
        QVERIFY(stored.heldAndLetGo);
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6"}));
        QCOMPARE(makeable(), (QStringList{"1", "4", "5", "8"}));

        open();
        check("I8", true);
        const auto changed = OtherWriter::whileHolding([&] { QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton); });
        QVERIFY(changed.programBeganToWrite);
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY2(Dialogs::shownTexts().first().contains("database is locked"),
                 qPrintable(Dialogs::shownTexts().first()));
        QVERIFY(dlg->isVisible());
        QVERIFY(changed.heldAndLetGo);
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6"}));
        QCOMPARE(makeable(), (QStringList{"1", "4", "5", "8"}));
        Dialogs::clear();
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6", "8"}));
        QCOMPARE(makeable(), (QStringList{"1", "3", "4", "5", "8"}));
    }

    // Another program gives Double Gin (8) a line of Sloe Gin while the
    // search waits for the write lock: the drinks are flagged as they are
    // once the lock is had, not as the search found them before.
    void aRecipeChangedMeanwhileCounts()
    {
        check("I8", true);
        OtherWriter other(OtherWriter::SecondAfterProgramWrites,
                          "INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES (8, 2, 3);", OtherWriter::Keep);
        other.hold();
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        other.letGo();
        QVERIFY(other.heldAndLetGo());
        QVERIFY(other.metTheProgram());
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(makeable(), (QStringList{"1", "3", "4", "5"}));
    }

    void cancelWritesNothing()
    {
        check("I2", true);
        QTest::mouseClick(dlg->ui()->cmdCancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6"}));
        // Shown again, the tree forgets checks that were not stored.
        dlg->show();
        QVERIFY(!checked("I2"));
    }

    void engineCountsEveryDrinkWithLines()
    {
        QList<int> seen;
        int total = 0;
        QVERIFY(LiquorCabinet::FindMatches({4, 1, 3, 3}, [&](int n, int t) {
            seen << n;
            total = t;
            return true;
        }));
        QCOMPARE(seen, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(total, 10);
        QCOMPARE(makeable(), (QStringList{"1", "4", "8"}));
        // A line whose ingredient row is gone still counts when it is on hand.
        sqlExec("INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES (9, 77, 1)");
        QVERIFY(LiquorCabinet::FindMatches({77}));
        QCOMPARE(makeable(), QStringList{"9"});
        QCOMPARE(selected(), QStringList());
    }

    void listingOfTheCheckedIngredients()
    {
        const QString pdf = env.tempPath("listing.pdf");
        zp::Printer::setTestOutputFile(pdf);
        check("I2", true);
        check("I11", true);
        QCOMPARE(dlg->ListingRows(), (QList<QStringList>{{"Juices", "Citrus", "Lime Juice"},
                                                           {"Mixers", "", "Simple Syrup"},
                                                           {"", "", "Tonic Water"},
                                                           {"Spirits", "Gin", "Gin"},
                                                           {"", "", "Sloe Gin"},
                                                           {"", "Whiskey", "Bourbon"}}));
        QTest::mouseClick(dlg->ui()->cmdPrint, Qt::LeftButton);
        QVERIFY(Dialogs::shown().isEmpty());
        QVERIFY(!dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.read(5) == "%PDF-");
        // Printing stores nothing.
        QCOMPARE(selected(), (QStringList{"1", "3", "4", "6"}));
    }

    void listingWithNothingChecked()
    {
        uncheckAll();
        QVERIFY(dlg->ListingRows().isEmpty());
        const QString pdf = env.tempPath("empty.pdf");
        zp::Printer::setTestOutputFile(pdf);
        QTest::mouseClick(dlg->ui()->cmdPrint, Qt::LeftButton);
        QVERIFY(QFile::exists(pdf)); // the heading and the date line
        QVERIFY(Dialogs::shown().isEmpty());
    }
};

QTEST_MAIN(tst_liquorcab)
#include "tst_liquorcab.moc"
