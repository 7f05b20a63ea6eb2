// The simple search dialog: every mode against the small bar, the blank-text
// rule, cancelling, and a failing search that must leave the old result.
#include "SearchFixture.h"

#include "Dialogs.h"
#include "OtherWriter.h"
#include "frmSearch.h"
#include "ui_frmSearch.h"

#include <QTest>

using zp::Dialogs;

// Each slot opens its own dialog through open(), and checks go through Dialogs, which records
// messages instead of showing them, and through the search result that fixture::resultIds() reads
// back.
class tst_simplesearch : public QObject {
    Q_OBJECT
    TestEnv env;
    // Owned here so that cleanup() and the next open() delete the previous dialog before another
    // is made.
    std::unique_ptr<frmSearch> dlg;

    // Makes a fresh dialog for the given mode and waits until its window is active, so that later
    // key clicks and focus checks reach it rather than another window.
    void open(qint32 mode)
    {
        dlg = std::make_unique<frmSearch>();
        dlg->Setup(mode);
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }

private slots:
    void init()
    {
        // Every test starts from the bar fixture, and recorded messages are emptied so that counts
        // of shown dialogs cover this test alone.
        env.openWith(QString::fromUtf8(fixture::kBar));
        Dialogs::clear();
    }
    void cleanup() { dlg.reset(); }

    // The two list modes, 304 and 305, fill the combo box in the order given here; the three text
    // modes leave it empty.
    void setupShowsTheModesInput_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("listMode");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("name") << 301 << "Search by Name" << false << QStringList();
        QTest::newRow("ingredient") << 302 << "Search by Ingredient" << false << QStringList();
        QTest::newRow("recipe") << 303 << "Search by Recipe" << false << QStringList();
        QTest::newRow("glass") << 304 << "Search by Glassware" << true
                               << QStringList{"cocktail glass", "Highball", "Old Fashioned"};
        QTest::newRow("category") << 305 << "Search by Category" << true
                                  << QStringList{"Classics", "highballs", "Sours", "Unknown / Other"};
    }
    void setupShowsTheModesInput()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(bool, listMode);
        QFETCH(QStringList, items);
        open(mode);
        QCOMPARE(dlg->windowTitle(), caption);
        QCOMPARE(dlg->ui()->cmbSearch->isVisible(), listMode);
        QCOMPARE(dlg->ui()->SearchText->isVisible(), !listMode);
        QCOMPARE(dlg->ui()->pnlMatch->isVisible(), !listMode);
        // Focus arrives through the event loop after the show, so QTRY_COMPARE polls instead of
        // comparing once.
        QWidget *focus = listMode ? static_cast<QWidget *>(dlg->ui()->cmbSearch) : dlg->ui()->SearchText;
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        QStringList shown;
        for (int i = 0; i < dlg->ui()->cmbSearch->count(); ++i)
            shown << dlg->ui()->cmbSearch->itemText(i);
        QCOMPARE(shown, items);
        // An empty combo box has no current item, so the text modes expect -1.
        QCOMPARE(dlg->ui()->cmbSearch->currentIndex(), items.isEmpty() ? -1 : 0);
        QVERIFY(dlg->ui()->optMatchAll->isChecked());
        // Before OK is pressed the dialog reports itself as cancelled; only a successful search
        // clears that.
        QVERIFY(dlg->WasCanceled());
    }

    void searchFindsEachDrinkOnce_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("input"); // typed text, or the list item to pick
        QTest::addColumn<bool>("firstLetters");
        QTest::addColumn<QList<int>>("expected");
        // The same text gives four drinks when it may match anywhere but only drink 3 when the
        // name must start with it.
        QTest::newRow("name anywhere") << 301 << "ton" << false << QList<int>{1, 2, 3, 7};
        QTest::newRow("name first letters") << 301 << "ton" << true << QList<int>{3};
        // The leading blank is not trimmed: " gin" as first letters finds only drink 4.
        QTest::newRow("leading blank kept") << 301 << " gin" << true << QList<int>{4};
        QTest::newRow("double quote") << 301 << "\"Quoted\"" << false << QList<int>{6};
        QTest::newRow("wildcard ?") << 301 << "G?mlet" << false << QList<int>{5};
        // "?" and "[DG]" act as patterns, while "%" matches only itself and finds nothing.
        QTest::newRow("character class") << 301 << "[DG]" << true << QList<int>{1, 5, 8};
        QTest::newRow("percent is literal") << 301 << "%" << false << QList<int>{};
        QTest::newRow("quote and semicolon") << 301 << "'; DELETE FROM Drinks; --" << false << QList<int>{};
        // A drink listing gin twice still appears once in the result.
        QTest::newRow("ingredient, two matches in a drink") << 302 << "gin" << false << QList<int>{1, 4, 5, 6, 8, 10};
        QTest::newRow("ingredient first letters") << 302 << "lime" << true << QList<int>{1, 4, 5, 10};
        QTest::newRow("recipe first letters") << 303 << "shake" << true << QList<int>{2, 5, 6, 10};
        QTest::newRow("recipe anywhere") << 303 << "GIN" << false << QList<int>{1, 4, 5, 8};
        QTest::newRow("glass") << 304 << "Highball" << false << QList<int>{1, 3, 4, 7};
        // A category row stored twice still yields each drink once.
        QTest::newRow("category with a doubled row") << 305 << "Classics" << false << QList<int>{1, 4, 5};
        QTest::newRow("nothing found") << 301 << "zzz" << false << QList<int>{};
    }
    void searchFindsEachDrinkOnce()
    {
        QFETCH(int, mode);
        QFETCH(QString, input);
        QFETCH(bool, firstLetters);
        QFETCH(QList<int>, expected);
        open(mode);
        // Modes 304 and 305 choose from the list; the others type into the text box.
        if (mode >= 304) {
            QComboBox *cmb = dlg->ui()->cmbSearch;
            cmb->setCurrentIndex(cmb->findText(input));
            // findText gives -1 for a missing item, so this confirms that the row's input is in
            // the list.
            QVERIFY(cmb->currentIndex() >= 0);
        } else {
            QTest::keyClicks(dlg->ui()->SearchText, input);
            if (firstLetters)
                QTest::mouseClick(dlg->ui()->optMatchFirst, Qt::LeftButton, {},
                                  QPoint(6, dlg->ui()->optMatchFirst->height() / 2));
            // Confirms the click took effect, and that match-all stays the default in rows that do
            // not click.
            QCOMPARE(dlg->ui()->optMatchFirst->isChecked(), firstLetters);
        }
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        // A search that succeeds, even one finding nothing, shows no message and closes the
        // dialog.
        QCOMPARE(Dialogs::shown().size(), 0);
        QVERIFY(!dlg->isVisible());
        QVERIFY(!dlg->WasCanceled());
        QCOMPARE(fixture::resultIds(), expected);
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), 10);
    }

    void searchesIgnoreTheCaseOfEveryLetter_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("name") << 301 << QString::fromUtf8("BRÛLÉE") << QList<int>{11};
        QTest::newRow("ingredient") << 302 << QString::fromUtf8("curaÇao") << QList<int>{11};
        QTest::newRow("recipe") << 303 << QString::fromUtf8("crème de") << QList<int>{11};
        QTest::newRow("accents still count") << 301 << QString("BRULEE") << QList<int>{};
    }
    void searchesIgnoreTheCaseOfEveryLetter()
    {
        QFETCH(int, mode);
        QFETCH(QString, input);
        // Adds the drink that the rows expect as 11.
        fixture::addAccentedDrink();
        open(mode);
        dlg->ui()->SearchText->setText(input);
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QCOMPARE(Dialogs::shown().size(), 0);
        // QTEST compares against the row's "expected" column without fetching it.
        QTEST(fixture::resultIds(), "expected");
    }

    // A name is found however the typed text and the stored name write
    // their accents: precomposed, or base letter and combining accent.
    void searchesFindEitherWayOfWritingAnAccent_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("firstLetters");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("name, typed composed") << 301 << QString::fromUtf8("\xc3\x89" "CLAIR F") << false << QList<int>{12};
        QTest::newRow("name first letters, typed composed") << 301 << QString::fromUtf8("\xc3\xa9" "clair") << true << QList<int>{12};
        QTest::newRow("name first letters, typed decomposed") << 301 << QString::fromUtf8("CRE\xcc\x80ME") << true << QList<int>{11};
        QTest::newRow("name first letter alone") << 301 << QString::fromUtf8("\xc3\x89") << true << QList<int>{12};
        QTest::newRow("ingredient, typed composed") << 302 << QString::fromUtf8("cr\xc3\xa8me de cassis") << false << QList<int>{12};
        QTest::newRow("ingredient first letters, typed composed") << 302 << QString::fromUtf8("B\xc3\x89N\xc3\x89") << true << QList<int>{12};
        QTest::newRow("ingredient, typed decomposed") << 302 << QString::fromUtf8("curac\xcc\xa7" "ao") << false << QList<int>{11};
        // Both accented drinks match here, since each recipe contains the text.
        QTest::newRow("recipe, typed composed") << 303 << QString::fromUtf8("CR\xc3\x88ME DE C") << false << QList<int>{11, 12};
        // Unaccented text finds nothing, so accents are not stripped when texts are compared.
        QTest::newRow("accents still count") << 302 << QString("creme de cassis") << false << QList<int>{};
    }
    void searchesFindEitherWayOfWritingAnAccent()
    {
        QFETCH(int, mode);
        QFETCH(QString, input);
        QFETCH(bool, firstLetters);
        // Adds drinks 11 and 12, so one name is stored composed and the other decomposed.
        fixture::addAccentedDrink();
        fixture::addDecomposedDrink();
        open(mode);
        dlg->ui()->SearchText->setText(input);
        if (firstLetters)
            QTest::mouseClick(dlg->ui()->optMatchFirst, Qt::LeftButton, {},
                              QPoint(6, dlg->ui()->optMatchFirst->height() / 2));
        QCOMPARE(dlg->ui()->optMatchFirst->isChecked(), firstLetters);
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QCOMPARE(Dialogs::shown().size(), 0);
        QTEST(fixture::resultIds(), "expected");
    }

    void blankTextKeepsTheDialogOpen()
    {
        open(301);
        // Three blanks count as no text at all.
        QTest::keyClicks(dlg->ui()->SearchText, "   ");
        dlg->ui()->Cancel->setFocus();
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        // The blanks are cleared from the box.
        QCOMPARE(dlg->ui()->SearchText->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), dlg->ui()->SearchText);
        QVERIFY(Dialogs::shown().isEmpty()); // no message, no beep
        // The result stays {99}, the one present before the dialog opened.
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }

    void cancelAndCloseBoxSearchNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    // Closing the window must act exactly like Cancel: the dialog hides, counts as cancelled and
    // writes no result.
    void cancelAndCloseBoxSearchNothing()
    {
        QFETCH(bool, closeBox);
        open(302);
        QTest::keyClicks(dlg->ui()->SearchText, "gin");
        if (closeBox)
            dlg->close();
        else
            QTest::mouseClick(dlg->ui()->Cancel, Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }

    void failingSearchKeepsTheEarlierResult()
    {
        // The insert fails half way: the rows already written and the
        // emptying must both be undone.
        sqlExec("CREATE TRIGGER sr_fail BEFORE INSERT ON SearchResults WHEN NEW.ID = 5 "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        open(302);
        QTest::keyClicks(dlg->ui()->SearchText, "gin");
        bool okEnabled = true;
        QTimer::singleShot(0, dlg.get(), [&] {
            okEnabled = dlg->ui()->OK->isEnabled() || dlg->ui()->Cancel->isEnabled();
            dlg->close(); // not taken while the search runs
        });
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(!okEnabled);
        // The close attempted during the search was refused, and the dialog still counts as
        // cancelled.
        QVERIFY(dlg->isVisible());
        QVERIFY(dlg->WasCanceled());
        QCOMPARE(Dialogs::shown().size(), 1);
        // The message is a fixed lead followed by the database's error text.
        QVERIFY(Dialogs::shownTexts().first().startsWith("There was a problem with the search: disk full"));
        QCOMPARE(fixture::resultIds(), QList<int>{99});
        // OK is enabled again once the search fails.
        QVERIFY(dlg->ui()->OK->isEnabled());
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. A search that finds nothing when there is no earlier result
    // to clear writes nothing and closes with no message; with an earlier
    // result to clear it fails with the dialog's message and keeps it.
    void findingNothingWhileAnotherProgramWrites()
    {
        // Emptying the result lets the first pass see a search with no earlier result to clear.
        sqlExec("DELETE FROM SearchResults");
        for (const bool earlier : {false, true}) {
            if (earlier)
                sqlExec("INSERT INTO SearchResults (ID, Name) VALUES (5, 'Gimlet')");
            Dialogs::clear();
            open(301);
            dlg->ui()->SearchText->setText("zzz");
            // The click runs while another connection holds the write lock longer than this
            // program waits.
            const auto held = OtherWriter::whileHolding([&] { QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton); });
            if (earlier) {
                QVERIFY(held.programBeganToWrite);
                verifyOneLockedMessage();
                // Stops here so that a missing message does not cascade into further failures.
                if (QTest::currentTestFailed())
                    return;
                QVERIFY(dlg->isVisible());
            } else {
                QCOMPARE(Dialogs::shownTexts(), QStringList());
                // With nothing to clear, the search must not even begin a write.
                QVERIFY2(!held.programBeganToWrite, "the search began to write");
                QVERIFY(!dlg->isVisible());
                QVERIFY(!dlg->WasCanceled());
            }
            QVERIFY(held.heldAndLetGo);
            // The first pass leaves the result empty; the second keeps the earlier row 5.
            QCOMPARE(fixture::resultIds(), earlier ? QList<int>{5} : QList<int>{});
        }
    }

    void emptyListModeDoesNothing()
    {
        // With no glassware rows, the list mode offers nothing to pick, so OK leaves the dialog
        // open and the result at {99}.
        sqlExec("DELETE FROM Glassware");
        open(304);
        QCOMPARE(dlg->ui()->cmbSearch->count(), 0);
        QTest::mouseClick(dlg->ui()->OK, Qt::LeftButton);
        QVERIFY(dlg->isVisible());
        QCOMPARE(fixture::resultIds(), QList<int>{99});
    }
};

// Builds the application the widgets need and runs every private slot, calling init() before each
// one and cleanup() after it.
QTEST_MAIN(tst_simplesearch)
#include "tst_simplesearch.moc"
