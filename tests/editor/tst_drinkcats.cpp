// The drink category list (add, rename, remove) and putting the marked
// drinks into a category, driven through their dialogs.
#include "TestEnv.h"
#include "EditorFixture.h"

#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "EditorDialogs.h"
#include "OtherWriter.h"
#include "frmConvToCat.h"
#include "frmDrinkCats.h"
#include "ui_frmConvToCat.h"
#include "ui_frmDrinkCats.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace EditorFixture;
using zp::Dialogs;

// Each slot runs after init, so every test starts from the script's database with the dialog
// record cleared; Dialogs records the messages the forms show and hands out queued answers to
// their questions.
class tst_drinkcats : public QObject {
    Q_OBJECT
    TestEnv env;

    // QTest::mouseClick presses and releases the left button at the widget's centre, so the
    // button's clicked handler runs as it would for a user.
    static void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    // The returned unique_ptr owns the form, so the form is destroyed when the test's scope ends;
    // a form that never gets exposed only logs a warning and the test goes on.
    template <class F> std::unique_ptr<F> open()
    {
        auto f = std::make_unique<F>();
        f->show();
        if (!QTest::qWaitForWindowExposed(f.get()))
            qWarning("dialog not exposed");
        // Cleared after showing, so any message raised while the form loads is not counted against
        // what the test expects.
        Dialogs::clear();
        return f;
    }

    // Writes each row as "id:text", with the id taken from the item's Qt::UserRole data; an item
    // with data 7 and text Tiki becomes "7:Tiki", so one comparison checks order, ids and names
    // together.
    static QStringList items(QListWidget *l)
    {
        QStringList out;
        for (int i = 0; i < l->count(); ++i)
            out << QStringLiteral("%1:%2").arg(l->item(i)->data(Qt::UserRole).toInt()).arg(l->item(i)->text());
        return out;
    }

    // Only the first exact match is used; if there is none, QVERIFY records the failure and
    // returns from this helper before the list is touched.
    static void select(QListWidget *l, const QString &text)
    {
        const auto found = l->findItems(text, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        l->setCurrentItem(found.first());
    }

private slots:
    // QtTest calls init before every test function, so changes one test makes to the database
    // never reach the next.
    void init()
    {
        env.openWith(script());
        Dialogs::clear();
    }

    // ---------------------------------------------------------------- frmDrinkCats

    void opensOnTheFirstCategory()
    {
        {
            // The inner scope destroys this form before the table is emptied, so the second form
            // below loads from an empty table.
            auto f = open<frmDrinkCats>();
            QCOMPARE(f->windowTitle(), QString("Edit Drink Categories"));
            QCOMPARE(items(f->ui()->lstTypes),
                     (QStringList{"0:Unknown / Other", "1:Classic", "2:Sours", "7:Tiki"}));
            QCOMPARE(f->ui()->lstTypes->currentRow(), 0);
            QCOMPARE(f->ui()->txtType->text(), QString("Unknown / Other"));
        }
        sqlExec("DELETE FROM DrinkTypes");
        // With no categories the form opens with an empty list and an empty text box, and no row
        // is current.
        auto f = open<frmDrinkCats>();
        QCOMPARE(f->ui()->lstTypes->count(), 0);
        QCOMPARE(f->ui()->txtType->text(), QString());
    }

    // Each row gives the typed name and the message expected; an empty message means the add must
    // succeed with no dialog, so empty and all-blank names share one refusal, and only an exact
    // same-case duplicate is refused.
    void add_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString empty = "Please enter the description of the drink category you wish to add in the box below "
                              "the list of categories.";
        QTest::newRow("empty") << "" << empty;
        QTest::newRow("blanks") << "   " << empty;
        QTest::newRow("exact duplicate")
            << "Sours" << "There is already a drink category named Sours.  Please enter a different name in the text "
                          "box below the list of categories.";
        QTest::newRow("other letter case") << "sours" << "";
        QTest::newRow("quotes and markup") << "Tom's \"<b>Best</b>\"" << "";
        QTest::newRow("long") << QString(10000, QChar('c')) << "";
    }
    void add()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        auto f = open<frmDrinkCats>();
        // Taken after opening, so a refused add can be checked to leave the whole database as it
        // was.
        const QStringList before = snapshot();
        // Classic is made current first, to check below that adding does not move the current
        // item.
        select(f->ui()->lstTypes, "Classic");
        f->ui()->txtType->setText(name);
        click(f->ui()->cmdAdd);
        if (!message.isEmpty()) {
            QCOMPARE(Dialogs::shownTexts(), QStringList{message});
            QCOMPARE(snapshot(), before);
            return;
        }
        QVERIFY(Dialogs::shownTexts().isEmpty());
        // Identifiers 0, 1, 2 and 7: the next is 8.
        QCOMPARE(rows("SELECT Type FROM DrinkTypes WHERE TypeID = 8"), QStringList{name});
        // The new category is appended to the end of the list with its new id rather than sorted
        // in, and the typed name stays in the box.
        QCOMPARE(items(f->ui()->lstTypes).last(), "8:" + name);
        QCOMPARE(f->ui()->lstTypes->currentItem()->text(), QString("Classic"));
        QCOMPARE(f->ui()->txtType->text(), name);
    }

    // The name of a category with its accents written otherwise is its own
    // name; another letter case is another name.
    void addRefusesTheSameNameWithOtherwiseWrittenAccents()
    {
        // Adding id 8 brings the table to five categories, so a refused add must leave the count
        // at 5 and an accepted add makes it 6.
        sqlExec("INSERT INTO DrinkTypes (TypeID, Type) VALUES (8, ?)", {QString::fromUtf8("Ape\xcc\x81ritifs")});
        auto f = open<frmDrinkCats>();
        f->ui()->txtType->setText(QString::fromUtf8("Ap\xc3\xa9ritifs"));
        click(f->ui()->cmdAdd);
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{QString::fromUtf8("There is already a drink category named Ap\xc3\xa9ritifs.  Please enter a "
                                               "different name in the text box below the list of categories.")});
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes"), 5);
        Dialogs::clear();
        // The same word in other letter case is taken as a new name.
        f->ui()->txtType->setText(QString::fromUtf8("AP\xc3\x89RITIFS"));
        click(f->ui()->cmdAdd);
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes"), 6);
    }

    void rename()
    {
        auto f = open<frmDrinkCats>();
        Ui::frmDrinkCats *ui = f->ui();
        // Saved before renaming, to show that the drinks keep their links to id 2 and only its
        // name changes.
        const QStringList links = rows("SELECT * FROM DrinkTypeRel ORDER BY rowid");
        select(ui->lstTypes, "Sours");
        QCOMPARE(ui->txtType->text(), QString("Sours"));
        // Both clicks are refused: the unchanged name with the duplicate message, then the empty
        // box with the prompt, in that order.
        click(ui->cmdUpdate); // its own name
        ui->txtType->clear();
        click(ui->cmdUpdate);
        QCOMPARE(Dialogs::shownTexts(),
                 (QStringList{"There is already an drink category named 'Sours'.  Please enter a different name in "
                              "the text box below the list of categories.",
                              "Please enter the new description for the 'Sours' drink category in the box below the "
                              "list of categories."}));
        ui->txtType->setText("Sour Drinks");
        click(ui->cmdUpdate);
        // Still two messages, since a valid rename shows none.
        QCOMPARE(Dialogs::shownTexts().size(), 2);
        QCOMPARE(rows("SELECT TypeID, Type FROM DrinkTypes ORDER BY TypeID"),
                 (QStringList{"0|Unknown / Other", "1|Classic", "2|Sour Drinks", "7|Tiki"}));
        QCOMPARE(rows("SELECT * FROM DrinkTypeRel ORDER BY rowid"), links);
        // The renamed item keeps id 2 and stays current.
        QCOMPARE(ui->lstTypes->currentItem()->text(), QString("Sour Drinks"));
        QCOMPARE(ui->lstTypes->currentItem()->data(Qt::UserRole).toInt(), 2);
        QCOMPARE(ui->txtType->text(), QString("Sour Drinks"));
    }

    void remove()
    {
        // Drink 9 is in Sours and already in "Unknown / Other".
        sqlExec("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (9, 2), (9, 0)");
        auto f = open<frmDrinkCats>();
        Ui::frmDrinkCats *ui = f->ui();
        const QStringList before = snapshot();
        // Row 0, "Unknown / Other", is current on opening and cannot be removed.
        click(ui->cmdRemove); // "Unknown / Other" is selected
        QCOMPARE(Dialogs::shownTexts(), QStringList{"You cannot remove the 'Unknown / Other' drink category."});
        select(ui->lstTypes, "Sours");
        Dialogs::clear();
        // The queued Cancel answers the confirmation, which must leave the database untouched.
        Dialogs::pushAnswer(zp::Answer::Cancel);
        click(ui->cmdRemove);
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().buttons, zp::Buttons::OKCancel);
        QCOMPARE(Dialogs::shown().first().title, QString());
        QCOMPARE(Dialogs::shown().first().text,
                 QString("Are you sure that you want to remove the 'Sours' drink category from the list.\n"
                         "All drinks with this category will be changed to 'Unknown / Other'"));
        QCOMPARE(snapshot(), before);
        Dialogs::pushAnswer(zp::Answer::OK);
        click(ui->cmdRemove);
        // Worked case: drink 5, in Classic and Sours, ends in Classic and "Unknown / Other"; drink
        // 9, already in "Unknown / Other", keeps a single such link rather than two.
        QCOMPARE(rows("SELECT DrinkID, DrinkTypeID FROM DrinkTypeRel ORDER BY DrinkID, DrinkTypeID"),
                 (QStringList{"5|0", "5|1", "9|0", "9|1"}));
        QCOMPARE(countRows("SELECT COUNT(*) FROM DrinkTypes WHERE TypeID = 2"), 0);
        QCOMPARE(items(ui->lstTypes), (QStringList{"0:Unknown / Other", "1:Classic", "7:Tiki"}));
        // After removal no item is selected, while the text box still holds the removed name.
        QVERIFY(ui->lstTypes->selectedItems().isEmpty());
        QCOMPARE(ui->txtType->text(), QString("Sours"));
        click(ui->cmdRemove); // nothing selected: nothing happens
        // The two messages are the cancelled and the accepted confirmation; the click with nothing
        // selected added none.
        QCOMPARE(Dialogs::shown().size(), 2);
    }

    void failedRemoveChangesNothing()
    {
        // The temporary trigger makes every delete from DrinkTypes abort with the error text
        // given.
        sqlExec("CREATE TEMP TRIGGER keep_types BEFORE DELETE ON DrinkTypes "
                "BEGIN SELECT RAISE(ABORT, 'the database is locked'); END");
        auto f = open<frmDrinkCats>();
        const QStringList before = snapshot();
        select(f->ui()->lstTypes, "Sours");
        Dialogs::pushAnswer(zp::Answer::OK);
        click(f->ui()->cmdRemove);
        // The first message is the confirmation answered OK, the second the failure, which begins
        // with a fixed sentence and carries the database's error text.
        QCOMPARE(Dialogs::shownTexts().size(), 2);
        QVERIFY(Dialogs::shownTexts().at(1).startsWith("The drink category could not be removed.  Nothing was changed."));
        QVERIFY(Dialogs::shownTexts().at(1).contains("the database is locked"));
        // The snapshot covers the links as well, so this also checks that no drink was moved to
        // "Unknown / Other".
        QCOMPARE(snapshot(), before);
        QCOMPARE(f->ui()->lstTypes->count(), 4);
    }

    void closeHides()
    {
        auto f = open<frmDrinkCats>();
        click(f->ui()->cmdClose);
        QVERIFY(!f->isVisible());
        // Close only hides the form; it is not unloaded.
        QVERIFY(!f->isUnloaded());
    }

    // ---------------------------------------------------------------- frmConvToCat

    void convertMarkedDrinks()
    {
        // Marked: 5 (Classic, Sours), 9 (Classic) and 12 (already Tiki).
        // Unmarked 11 is in Tiki too.
        sqlExec("UPDATE Drinks SET Marked = 1 WHERE ID = 9");
        sqlExec("INSERT INTO Drinks (ID, Name, Marked) VALUES (11, 'Mai Tai', 0), (12, 'Zombie', 1)");
        sqlExec("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (11, 7), (12, 7)");
        auto f = open<frmConvToCat>();
        Ui::frmConvToCat *ui = f->ui();
        QCOMPARE(f->windowTitle(), QString("Convert to Category"));
        // Worked case for Tiki: marked drinks 5 and 9 each gain a link to 7, marked 12 keeps its
        // single link, and unmarked 11 is untouched; links to other categories stay, so drinks
        // gain the category rather than move to it.
        QCOMPARE(items(ui->lstCats), (QStringList{"0:Unknown / Other", "1:Classic", "2:Sours", "7:Tiki"}));
        // No category is preselected in this list.
        QVERIFY(ui->lstCats->selectedItems().isEmpty());
        select(ui->lstCats, "Tiki");
        click(ui->cmdOK);
        QVERIFY(!f->isVisible());
        QVERIFY(Dialogs::shownTexts().isEmpty());
        QCOMPARE(rows("SELECT DrinkID, DrinkTypeID FROM DrinkTypeRel ORDER BY DrinkID, DrinkTypeID"),
                 (QStringList{"5|1", "5|2", "5|7", "9|1", "9|7", "11|7", "12|7"}));
        // Converting leaves the marks as they were: three drinks stay marked.
        QCOMPARE(countRows("SELECT COUNT(*) FROM Drinks WHERE Marked = 1"), 3);
    }

    // OK with no category chosen and Cancel after choosing one both close the form without
    // writing.
    void convertWritesNothingWithoutAChoice()
    {
        const QStringList before = snapshot();
        {
            auto f = open<frmConvToCat>();
            click(f->ui()->cmdOK); // nothing selected
            QVERIFY(!f->isVisible());
        }
        {
            auto f = open<frmConvToCat>();
            select(f->ui()->lstCats, "Tiki");
            click(f->ui()->cmdCancel);
            QVERIFY(!f->isVisible());
        }
        QCOMPARE(snapshot(), before);
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. With no drink marked, or each marked drink in the category
    // once already (Gimlet, 5, is marked), there is nothing to change: OK
    // closes with no message and writes nothing.
    void convertWithNothingToChangeWhileAnotherProgramWrites_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("no drink marked") << "UPDATE Drinks SET Marked = 0";
        QTest::newRow("each in it once") << "INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (5, 7)";
    }
    void convertWithNothingToChangeWhileAnotherProgramWrites()
    {
        QFETCH(QString, sql);
        sqlExec(sql);
        const QStringList before = snapshot();
        auto f = open<frmConvToCat>();
        select(f->ui()->lstCats, "Tiki");
        // The click runs while OtherWriter holds the write lock; with nothing to change, OK must
        // not begin a write, and the form closes with no message.
        const auto held = OtherWriter::whileHolding([&] { click(f->ui()->cmdOK); });
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY2(!held.programBeganToWrite, "OK began to write");
        QVERIFY(!f->isVisible());
        QVERIFY(held.heldAndLetGo);
        QCOMPARE(snapshot(), before);
    }

    // A marked drink in the category twice is still changed: while another
    // program holds the write lock past the wait, OK fails with the dialog's
    // message and changes nothing; afterwards the drink is in it once.
    void convertADrinkInTheCategoryTwice()
    {
        // Only drink 5 is marked here; the two inserts give it two Tiki links, which counts as
        // something to change.
        sqlExec("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (5, 7), (5, 7)");
        const QStringList before = snapshot();
        auto f = open<frmConvToCat>();
        select(f->ui()->lstCats, "Tiki");
        const auto held = OtherWriter::whileHolding([&] { click(f->ui()->cmdOK); });
        QVERIFY(held.programBeganToWrite);
        QCOMPARE(Dialogs::shownTexts().size(), 1);
        QVERIFY2(Dialogs::shownTexts().first().startsWith("The marked drinks could not be put into the category."),
                 qPrintable(Dialogs::shownTexts().first()));
        // On failure the form stays open, so OK can be pressed again.
        QVERIFY(f->isVisible());
        QVERIFY(held.heldAndLetGo);
        QCOMPARE(snapshot(), before);
        Dialogs::clear();
        // With the lock released, a second OK succeeds with no message and the two Tiki links of
        // drink 5 become one, while drink 9 keeps only Classic.
        click(f->ui()->cmdOK);
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(rows("SELECT DrinkID, DrinkTypeID FROM DrinkTypeRel ORDER BY DrinkID, DrinkTypeID"),
                 (QStringList{"5|1", "5|2", "5|7", "9|1"}));
    }

    void editCategoriesFromConvert()
    {
        auto f = open<frmConvToCat>();
        select(f->ui()->lstCats, "Classic");
        // The zero-delay timer fires inside the modal loop that cmdEditCats opens, so it can add
        // Frozen and close the category form, letting the click return.
        QTimer::singleShot(0, this, [&] {
            frmDrinkCats *cats = f->drinkCatsForm();
            QVERIFY(cats && cats->isVisible());
            cats->ui()->txtType->setText("Frozen");
            click(cats->ui()->cmdAdd);
            click(cats->ui()->cmdClose);
        });
        click(f->ui()->cmdEditCats);
        // On return the list is reloaded: Frozen appears last with id 8, and the earlier Classic
        // selection is gone.
        QCOMPARE(items(f->ui()->lstCats).last(), QString("8:Frozen"));
        QVERIFY(f->ui()->lstCats->selectedItems().isEmpty());
    }

    void registeredCommandsOpenTheDialogs()
    {
        // Clearing first means only what registerEditorDialogs adds is checked.
        DialogRegistry::clear();
        registerEditorDialogs();
        for (int c : {101, 102, 103, 404, 506})
            QVERIFY(DialogRegistry::hasCommand(c));
        for (const char *n : {"frmAddEdit", "frmConvToCat", "frmDrinkCats"})
            QVERIFY(DialogRegistry::hasDialog(QString::fromLatin1(n)));
        bool closed = false;
        // Runs inside the modal loop of command 506; the active modal widget must be the category
        // form with its four categories, and closing it ends the loop.
        QTimer::singleShot(0, this, [&] {
            auto *cats = qobject_cast<frmDrinkCats *>(QApplication::activeModalWidget());
            QVERIFY(cats);
            QCOMPARE(cats->ui()->lstTypes->count(), 4);
            click(cats->ui()->cmdClose);
            closed = true;
        });
        // runCommand returns true only after the form is closed; closed shows the timer's checks
        // really ran.
        QCOMPARE(DialogRegistry::runCommand(506, DialogRequest{}), std::optional<bool>(true));
        QVERIFY(closed);
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test; the moc include is
// needed because this Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_drinkcats)
#include "tst_drinkcats.moc"
