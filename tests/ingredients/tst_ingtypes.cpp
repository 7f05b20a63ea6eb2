// The ingredient type tree editor: loading, adding, renaming with its
// duplicate check, deleting with its questions, and Save or Cancel.
#include "TestEnv.h"

#include "Database.h"
#include "Dialogs.h"
#include "IngTestSupport.h"
#include "OtherWriter.h"
#include "frmIngTypes.h"
#include "ui_frmIngTypes.h"

#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using zp::Dialogs;

namespace {
// Type 3 is a user's type that happens to be called Undefined. Every write
// to the type tables is logged.
const char *const kFixture = R"SQL(
INSERT INTO IngTypes VALUES (0, 'Undefined'), (1, 'Spirits'), (2, 'Juices'), (3, 'Undefined'), (5, 'Garnish');
INSERT INTO IngSubTypes (IngSubTypeID, IngTypeID, Name) VALUES (1, 1, 'Gin'), (2, 1, 'Vodka'), (3, 2, 'Citrus'), (4, 2, 'Gin');
INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (1, 'Gin', 1, 1), (2, 'Vodka', 1, 2), (3, 'Lime Juice', 2, 3),
  (4, 'Olive', 5, 0), (5, 'Stray', 5, 3);
CREATE TABLE TypeLog (What TEXT);
CREATE TRIGGER t_ins AFTER INSERT ON IngTypes BEGIN INSERT INTO TypeLog VALUES ('add type ' || NEW.IngTypeID); END;
CREATE TRIGGER t_upd AFTER UPDATE ON IngTypes BEGIN INSERT INTO TypeLog VALUES ('rename type ' || NEW.IngTypeID); END;
CREATE TRIGGER t_del AFTER DELETE ON IngTypes BEGIN INSERT INTO TypeLog VALUES ('delete type ' || OLD.IngTypeID); END;
CREATE TRIGGER s_ins AFTER INSERT ON IngSubTypes BEGIN INSERT INTO TypeLog VALUES ('add sub ' || NEW.IngTypeID); END;
CREATE TRIGGER s_upd AFTER UPDATE ON IngSubTypes BEGIN INSERT INTO TypeLog VALUES ('rename sub ' || NEW.IngSubTypeID); END;
CREATE TRIGGER s_del AFTER DELETE ON IngSubTypes BEGIN INSERT INTO TypeLog VALUES ('delete sub ' || OLD.IngSubTypeID); END;
)SQL";
} // namespace

// Each test runs against a fresh database loaded from kFixture and a newly built dialog, so edits,
// recorded messages and queued answers from one test cannot carry into the next.
class tst_ingtypes : public QObject {
    Q_OBJECT
    TestEnv env;
    // Created in init and destroyed in cleanup; helpers reach the tree and buttons through its
    // ui() accessor.
    std::unique_ptr<frmIngTypes> dlg;

    QTreeWidget *tree() const { return dlg->ui()->tvIngTypes; }
    // Walks the whole tree depth-first and returns the first item whose KeyRole matches, or
    // nullptr. Keys are "C" plus the type id for types and "S" plus the sub type id for sub types,
    // so "S4" is sub type 4 (Gin under Juices).
    QTreeWidgetItem *node(const QString &key) const
    {
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if ((*it)->data(0, frmIngTypes::KeyRole).toString() == key)
                return *it;
        return nullptr;
    }
    // A missing node fails the test; QVERIFY2 then returns from this helper only, so the calling
    // test keeps going until its own checks fail.
    void select(const QString &key)
    {
        QTreeWidgetItem *n = node(key);
        QVERIFY2(n, qPrintable(key));
        tree()->setCurrentItem(n);
    }
    // Edits a node's label in place as the user does, ending with Enter.
    void rename(const QString &key, const QString &text)
    {
        select(key);
        tree()->editItem(node(key), 0);
        QLineEdit *ed = openLineEditor(tree());
        QVERIFY(ed);
        typeInto(ed, text, Qt::Key_Return);
    }
    // Ordering by rowid gives the writes in the order the triggers logged them, which is the order
    // the save issued its statements.
    QStringList log() const { return column("SELECT What FROM TypeLog ORDER BY rowid"); }
    // Flattens the tree to one string per type, with its sub types after a colon. For example,
    // Juices with Citrus and Gin gives "Juices:Citrus,Gin", and Garnish, which has none, gives
    // just "Garnish".
    QStringList treeText() const
    {
        QStringList out;
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *t = tree()->topLevelItem(i);
            QStringList subs;
            for (int j = 0; j < t->childCount(); ++j)
                subs << t->child(j)->text(0);
            out << t->text(0) + (subs.isEmpty() ? QString() : ":" + subs.join(","));
        }
        return out;
    }

private slots:
    // The database is opened before the dialog is built because the tree is filled from the tables
    // when the dialog is constructed, as loadsTypesAndSubTypesByName checks straight after init.
    void init()
    {
        env.openWith(QString::fromUtf8(kFixture));
        Dialogs::clear();
        dlg = std::make_unique<frmIngTypes>();
        showActive(dlg.get());
    }
    void cleanup() { dlg.reset(); }

    // Types and sub types are sorted by name. Both types named Undefined (ids 0 and 3) appear, and
    // TagRole holds the stored id as text.
    void loadsTypesAndSubTypesByName()
    {
        QCOMPARE(dlg->windowTitle(), QString("Edit Ingredient Types"));
        QCOMPARE(treeText(), QStringList({"Garnish", "Juices:Citrus,Gin", "Spirits:Gin,Vodka", "Undefined", "Undefined"}));
        QCOMPARE(node("C1")->data(0, frmIngTypes::TagRole).toString(), QString("1"));
        QCOMPARE(node("S4")->parent(), node("C2"));
        QCOMPARE(node("S4")->text(0), QString("Gin"));
    }

    // A new type gets TagRole "-1", marking it as not yet stored. Its key C6 is one past the
    // highest type id 5, even though id 4 is free. The new sub type's key S5 likewise follows the
    // highest sub id 4. The log shows the type inserted before its sub type, so the sub type's
    // IngTypeID 6 already exists.
    void addTypeAndSubTypeTogether()
    {
        dlg->ui()->cmdAddType->click();
        QLineEdit *ed = openLineEditor(tree());
        QVERIFY(ed);
        typeInto(ed, "Bitters", Qt::Key_Return);
        QTreeWidgetItem *added = tree()->currentItem();
        QCOMPARE(added->text(0), QString("Bitters"));
        QCOMPARE(added->data(0, frmIngTypes::TagRole).toString(), QString("-1"));
        QCOMPARE(added->data(0, frmIngTypes::KeyRole).toString(), QString("C6"));
        dlg->ui()->cmdAddSubType->click();
        typeInto(openLineEditor(tree()), "Aromatic", Qt::Key_Return);
        QCOMPARE(tree()->currentItem()->parent(), added);
        QCOMPARE(tree()->currentItem()->data(0, frmIngTypes::KeyRole).toString(), QString("S5"));
        dlg->ui()->cmdSave->click();
        QVERIFY(!dlg->isVisible());
        // The next id after the highest, and the sub type under it.
        QCOMPARE(column("SELECT IngTypeID FROM IngTypes WHERE IngType = 'Bitters'"), QStringList({"6"}));
        QCOMPARE(column("SELECT IngTypeID FROM IngSubTypes WHERE Name = 'Aromatic'"), QStringList({"6"}));
        QCOMPARE(log(), QStringList({"add type 6", "add sub 6"}));
    }

    // With a sub type selected, the new entry goes under that sub type's parent, here C1
    // (Spirits), rather than under the sub type itself.
    void addSubTypeGoesUnderTheType()
    {
        tree()->clearSelection();
        dlg->ui()->cmdAddSubType->click(); // nothing selected: nothing happens
        QCOMPARE(treeText().size(), 5);
        QVERIFY(!openLineEditor(tree()));
        select("S2"); // a sub type: the new one goes beside it
        dlg->ui()->cmdAddSubType->click();
        typeInto(openLineEditor(tree()), "Rum", Qt::Key_Return);
        QCOMPARE(tree()->currentItem()->parent(), node("C1"));
        QVERIFY(Dialogs::shown().isEmpty());
    }

    // A name is refused only on an exact, case-sensitive match among siblings: types against
    // types, and sub types against sub types of the same type. Names under another type, or a
    // type's name, do not count. An empty name passes here and is caught only at save.
    void renameRefusesAnExactDuplicate_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("type to another type's name") << "C2" << "Spirits" << true;
        QTest::newRow("type, other letter case") << "C2" << "spirits" << false;
        QTest::newRow("sub type to a sibling's name") << "S2" << "Gin" << true;
        QTest::newRow("sub type, other letter case") << "S2" << "GIN" << false;
        QTest::newRow("sub type to another type's sub type") << "S3" << "Vodka" << false;
        QTest::newRow("sub type to a type's name") << "S3" << "Spirits" << false;
        QTest::newRow("empty is accepted") << "C5" << "" << false;
    }
    // A refused rename shows one message and puts the old label back. An accepted one shows
    // nothing and keeps the typed text.
    void renameRefusesAnExactDuplicate()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        const QString before = node(key)->text(0);
        rename(key, text);
        if (refused) {
            QCOMPARE(Dialogs::shownTexts(),
                     QStringList({"The Ingredient Type '" + text + "' already exists.  Please enter a new name."}));
            QCOMPARE(node(key)->text(0), before);
        } else {
            QVERIFY(Dialogs::shown().isEmpty());
            QCOMPARE(node(key)->text(0), text);
        }
    }

    // Letter case counts, but not the way an accent is written: a combining
    // accent after its letter is the same name as the precomposed letter.
    void renameRefusesTheSameNameWithOtherwiseWrittenAccents()
    {
        auto renameTo = [this](const QString &key, const QByteArray &utf8) {
            select(key);
            tree()->editItem(node(key), 0);
            QLineEdit *ed = openLineEditor(tree());
            QVERIFY(ed);
            ed->setText(QString::fromUtf8(utf8)); // test keys are ASCII only
            QTest::keyClick(ed, Qt::Key_Return);
            QCoreApplication::processEvents();
        };
        // No other type carries this name yet, so the rename is accepted and Juices now holds it.
        renameTo("C2", "Cr\xc3\xa8mes");
        QVERIFY(Dialogs::shown().isEmpty());
        // Garnish is given the same name written in the other form and is refused as a duplicate.
        // The message quotes the text as typed, and the label stays Garnish.
        renameTo("C5", "Cre\xcc\x80mes");
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList{QString::fromUtf8("The Ingredient Type 'Cre\xcc\x80mes' already exists.  Please enter a new name.")});
        QCOMPARE(node("C5")->text(0), QString("Garnish"));
        Dialogs::clear();
        // The upper-case spelling differs in letter case, which counts, so this rename goes
        // through.
        renameTo("C5", "CRE\xcc\x80MES");
        QVERIFY(Dialogs::shown().isEmpty());
        QCOMPARE(node("C5")->text(0), QString::fromUtf8("CRE\xcc\x80MES"));
    }

    // A rename is written only when the text differs from the stored name. Typing Citrus back as
    // it was writes nothing, while "gin" differs from "Gin" only in case and is still written.
    void renameIsSavedOnlyWhereTheNameChanged()
    {
        rename("C1", "Liquor");
        rename("S3", "Citrus"); // unchanged
        rename("S1", "gin");
        dlg->ui()->cmdSave->click();
        QCOMPARE(log(), QStringList({"rename type 1", "rename sub 1"}));
        QCOMPARE(sqlScalar("SELECT IngType FROM IngTypes WHERE IngTypeID = 1").toString(), QString("Liquor"));
        QCOMPARE(sqlScalar("SELECT Name FROM IngSubTypes WHERE IngSubTypeID = 1").toString(), QString("gin"));
        // Saving with no change writes nothing.
        dlg->show();
        // After a successful save, the saved names become the baseline, so a second save with no
        // edits adds nothing to the log.
        dlg->ui()->cmdSave->click();
        QCOMPARE(log().size(), 2);
    }

    // The question changes wording when a type has sub types, and the title differs between a type
    // and a sub type.
    void deleteAsksFirst_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("type without sub types")
            << "C5"
            << "Are you sure you want to delete this Ingredient Type?  All Ingredients that use this will have their "
               "types set to Undefined."
            << "Delete Ingredient Type";
        QTest::newRow("type with sub types")
            << "C2"
            << "Are you sure you want to delete this Ingredient Type and it's Sub Types?  All Ingredients that use "
               "this will have their types set to Undefined."
            << "Delete Ingredient Type";
        QTest::newRow("sub type")
            << "S1"
            << "Are you sure you want to delete this Ingredient Sub Type?  All Ingredients that use this will have "
               "their types set to Undefined."
            << "Delete Ingredient Sub Type";
    }
    // Answers are queued before the click and consumed by the question. No leaves the node in
    // place and nothing pending. Yes, through the Delete key, removes the node at once but only
    // records its key for the next save.
    void deleteAsksFirst()
    {
        QFETCH(QString, key);
        QFETCH(QString, question);
        QFETCH(QString, title);
        select(key);
        Dialogs::pushAnswer(zp::Answer::No);
        dlg->ui()->cmdDelete->click();
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text, question);
        QCOMPARE(Dialogs::shown().first().title, title);
        QCOMPARE(Dialogs::shown().first().buttons, zp::Buttons::YesNo);
        QVERIFY(node(key));
        QVERIFY(dlg->PendingDeletes().isEmpty());
        // The Delete key asks the same.
        Dialogs::pushAnswer(zp::Answer::Yes);
        select(key);
        QTest::keyClick(tree(), Qt::Key_Delete);
        QCOMPARE(Dialogs::shown().size(), 2);
        QVERIFY(!node(key));
        QCOMPARE(dlg->PendingDeletes(), QStringList({key}));
    }

    // Deleting Juices (type 2) removes its sub types 3 and 4 before the type itself, then sub type
    // 2 follows. In Ingredients, Vodka loses sub type 2 (2:1:0), Lime Juice falls to 0:0, and
    // Stray keeps type 5 but loses its sub type 3 (5:5:0). Gin and Olive are untouched.
    void savedDeletionsResetTheIngredients()
    {
        select("C2"); // Juices with Citrus and Gin
        Dialogs::pushAnswer(zp::Answer::Yes);
        dlg->ui()->cmdDelete->click();
        select("S2"); // Vodka
        Dialogs::pushAnswer(zp::Answer::Yes);
        dlg->ui()->cmdDelete->click();
        rename("C1", "Liquor");
        dlg->ui()->cmdSave->click();
        // Renames first, then the deletions in the order they were made.
        QCOMPARE(log(), QStringList({"rename type 1", "delete sub 3", "delete sub 4", "delete type 2", "delete sub 2"}));
        QCOMPARE(column("SELECT ID || ':' || Type || ':' || SubType FROM Ingredients ORDER BY ID"),
                 QStringList({"1:1:1", "2:1:0", "3:0:0", "4:5:0", "5:5:0"}));
        QVERIFY(dlg->PendingDeletes().isEmpty());
    }

    // Type id 0 is protected whatever its label, and the refusal quotes the current label "Misc".
    // Every other entry is protected by the name Undefined: stored type 3, renamed sub type 2, and
    // a new unsaved sub type. The queued Yes is never used, because each refusal is an OK-only
    // message.
    void theFallbackTypeIsKnownByItsId()
    {
        rename("C0", "Misc");
        select("C0");
        dlg->ui()->cmdDelete->click();
        QCOMPARE(Dialogs::shownTexts(), QStringList({"The 'Misc' entry cannot be deleted."}));
        QVERIFY(node("C0"));
        // The user's own type called Undefined may not go either, nor may a
        // sub type of that name, stored or new; Yes is queued in case a
        // question comes.
        rename("S2", "Undefined");
        select("C2");
        dlg->ui()->cmdAddSubType->click();
        typeInto(openLineEditor(tree()), "Undefined", Qt::Key_Return);
        QTreeWidgetItem *added = tree()->currentItem();
        QCOMPARE(added->text(0), QString("Undefined"));
        const QList<QTreeWidgetItem *> undefined{node("C3"), node("S2"), added};
        for (QTreeWidgetItem *n : undefined) {
            Dialogs::clear();
            Dialogs::pushAnswer(zp::Answer::Yes);
            tree()->setCurrentItem(n);
            dlg->ui()->cmdDelete->click();
            QCOMPARE(Dialogs::shownTexts(), QStringList({"The 'Undefined' entry cannot be deleted."}));
            QCOMPARE(Dialogs::shown().first().buttons, zp::Buttons::OK);
        }
        // The Delete key is refused the same way.
        Dialogs::clear();
        select("C3");
        QTest::keyClick(tree(), Qt::Key_Delete);
        QCOMPARE(Dialogs::shownTexts(), QStringList({"The 'Undefined' entry cannot be deleted."}));
        QVERIFY(dlg->PendingDeletes().isEmpty());
        // The save writes the renames and the new sub type, which becomes id 5 under Juices. None
        // of the refused deletions reach the tables.
        dlg->ui()->cmdSave->click();
        QCOMPARE(column("SELECT IngTypeID || ':' || IngType FROM IngTypes ORDER BY IngTypeID"),
                 QStringList({"0:Misc", "1:Spirits", "2:Juices", "3:Undefined", "5:Garnish"}));
        QCOMPARE(column("SELECT IngSubTypeID || ':' || IngTypeID || ':' || Name FROM IngSubTypes ORDER BY IngSubTypeID"),
                 QStringList({"1:1:Gin", "2:1:Undefined", "3:2:Citrus", "4:2:Gin", "5:2:Undefined"}));
    }

    // Cancel discards everything: the pending deletion, the rename and the added type all vanish.
    // Showing the dialog again reloads the tree from the database, so a save afterwards has
    // nothing to write.
    void cancelWritesNothingAndForgetsTheEdits()
    {
        select("C5");
        Dialogs::pushAnswer(zp::Answer::Yes);
        dlg->ui()->cmdDelete->click();
        rename("C1", "Liquor");
        dlg->ui()->cmdAddType->click();
        typeInto(openLineEditor(tree()), "Bitters", Qt::Key_Return);
        dlg->ui()->cmdCancel->click();
        QVERIFY(!dlg->isVisible());
        QVERIFY(log().isEmpty());
        // Shown again: the tree is the database's, nothing is pending, and a
        // save deletes nothing.
        dlg->show();
        QVERIFY(node("C5"));
        QCOMPARE(node("C1")->text(0), QString("Spirits"));
        QVERIFY(dlg->PendingDeletes().isEmpty());
        dlg->ui()->cmdSave->click();
        QVERIFY(log().isEmpty());
        // The close box is Cancel too.
        dlg->show();
        rename("C1", "Liquor");
        // Closing through the window behaves like Cancel, so the Liquor rename is never written.
        dlg->close();
        QVERIFY(log().isEmpty());
    }

    // An entry that was never stored is dropped outright when deleted. It never joins
    // PendingDeletes, so the save has nothing to write.
    void addedThenDeletedWritesNothing()
    {
        dlg->ui()->cmdAddType->click();
        typeInto(openLineEditor(tree()), "Bitters", Qt::Key_Return);
        Dialogs::pushAnswer(zp::Answer::Yes);
        dlg->ui()->cmdDelete->click();
        QVERIFY(dlg->PendingDeletes().isEmpty());
        dlg->ui()->cmdSave->click();
        QVERIFY(log().isEmpty());
    }

    // A change to the sub types alone is saved.
    void subTypeChangeAloneIsSaved_data()
    {
        QTest::addColumn<bool>("added"); // else renamed
        QTest::addColumn<QStringList>("written");
        QTest::newRow("renamed") << false << QStringList{"rename sub 3"};
        QTest::newRow("added") << true << QStringList{"add sub 1"};
    }
    void subTypeChangeAloneIsSaved()
    {
        QFETCH(bool, added);
        QFETCH(QStringList, written);
        if (added) {
            select("C1");
            dlg->ui()->cmdAddSubType->click();
            typeInto(openLineEditor(tree()), "Rum", Qt::Key_Return);
        } else {
            rename("S3", "Lemon & Lime");
        }
        dlg->ui()->cmdSave->click();
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(log(), written);
    }

    // Another program holds the write lock past the connection's wait of 3
    // seconds. A save with every name as stored (one typed back as it was,
    // an entry added and deleted again) writes nothing and closes with no
    // message; a deletion still needs the lock: the save fails with the
    // dialog's message, changes nothing, and lands once the other program
    // has let go.
    void saveWhileAnotherProgramWrites()
    {
        // A snapshot of both tables is used to prove that the blocked saves changed no stored row.
        const QString stored = "SELECT 'T' || IngTypeID || ':' || IngType FROM IngTypes UNION ALL "
                               "SELECT 'S' || IngSubTypeID || ':' || IngTypeID || ':' || Name FROM IngSubTypes";
        const QStringList before{"T0:Undefined", "T1:Spirits", "T2:Juices", "T3:Undefined", "T5:Garnish",
                                 "S1:1:Gin",     "S2:1:Vodka", "S3:2:Citrus", "S4:2:Gin"};
        rename("S3", "Citrus");
        dlg->ui()->cmdAddType->click();
        typeInto(openLineEditor(tree()), "Bitters", Qt::Key_Return);
        Dialogs::pushAnswer(zp::Answer::Yes);
        dlg->ui()->cmdDelete->click();
        Dialogs::clear();
        // whileHolding runs the click while the other program holds the write lock. Its result
        // reports whether this save began a write and whether the other program held the lock and
        // then released it.
        const auto asStored = OtherWriter::whileHolding([&] { dlg->ui()->cmdSave->click(); });
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QVERIFY2(!asStored.programBeganToWrite, "the save began to write");
        QVERIFY(!dlg->isVisible());
        QVERIFY(asStored.heldAndLetGo);
        QCOMPARE(column(stored), before);

        dlg->show();
        select("S2");
        Dialogs::pushAnswer(zp::Answer::Yes);
        dlg->ui()->cmdDelete->click();
        Dialogs::clear();
        // With a pending deletion, the save must write and so waits on the lock until the wait
        // runs out.
        const auto deletion = OtherWriter::whileHolding([&] { dlg->ui()->cmdSave->click(); });
        QVERIFY(deletion.programBeganToWrite);
        // If the message check failed, the test stops here, because the next line reads the first
        // message and needs at least one.
        verifyOneLockedMessage();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(Dialogs::shownTexts().first().startsWith("The ingredient types could not be saved."), qPrintable(Dialogs::shownTexts().first()));
        // The failed save keeps the dialog open with its pending deletion, so the user can try
        // again.
        QVERIFY(dlg->isVisible());
        QVERIFY(deletion.heldAndLetGo);
        QCOMPARE(column(stored), before);
        QVERIFY(log().isEmpty());
        Dialogs::clear();
        // Now that the lock is released, the retry writes only the deletion. The unchanged rename
        // and the added-then-deleted type from before leave no trace.
        dlg->ui()->cmdSave->click();
        QCOMPARE(Dialogs::shownTexts(), QStringList());
        QCOMPARE(log(), QStringList{"delete sub 2"});
    }

    // Enter with an empty editor gives a nameless type. Save refuses it with a message, keeps the
    // dialog open and reopens the editor on that entry.
    void anUnnamedEntryIsNotSaved()
    {
        dlg->ui()->cmdAddType->click();
        QTest::keyClick(openLineEditor(tree()), Qt::Key_Return);
        dlg->ui()->cmdSave->click();
        QCOMPARE(Dialogs::shownTexts(),
                 QStringList({"Every ingredient type and sub type needs a name.  Please enter a name or delete the "
                              "empty entry."}));
        QVERIFY(dlg->isVisible());
        QVERIFY(openLineEditor(tree())); // back to naming it
        QVERIFY(log().isEmpty());
    }

    void aFailedSaveLeavesTheTablesAsTheyWere()
    {
        // The trigger aborts any sub type insert with its own error text, which the save's message
        // must carry.
        sqlExec("CREATE TRIGGER boom BEFORE INSERT ON IngSubTypes BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        // This rename is issued before the failing insert. Finding Spirits still stored, and no
        // log rows, shows that the whole save was undone together.
        rename("C1", "Liquor"); // written before the failing insert
        select("C1");
        dlg->ui()->cmdAddSubType->click();
        typeInto(openLineEditor(tree()), "Rum", Qt::Key_Return);
        dlg->ui()->cmdSave->click();
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY(Dialogs::shownTexts().first().startsWith("The ingredient types could not be saved."));
        QVERIFY(Dialogs::shownTexts().first().contains("disk full"));
        QVERIFY(dlg->isVisible());
        QVERIFY(log().isEmpty());
        QCOMPARE(sqlScalar("SELECT IngType FROM IngTypes WHERE IngTypeID = 1").toString(), QString("Spirits"));
    }
};

// Builds the test runner's main function, which runs every private slot in turn with init before
// and cleanup after each.
QTEST_MAIN(tst_ingtypes)
#include "tst_ingtypes.moc"
