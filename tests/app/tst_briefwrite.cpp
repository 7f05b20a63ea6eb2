// Another program (a second copy, a database browser, a sync tool) writes to
// the recipe database for about a second just as the user changes
// something. Every kind of change the program makes, through its real
// dialogs and commands, must then wait for the other program and land, with
// no message: a drink saved, added, copied and deleted, marks, saved
// searches, ingredients added, edited, merged and removed, the type tree,
// categories, the import, the repricing, print layouts, colour schemes, the
// search results, the liquor cabinet and the shopping list. A write held
// longer than the wait still fails with the dialog's own message and
// nothing half-written.
#include "AppFixture.h"
#include "FileHelpers.h"
#include "GuiTestHelpers.h"
#include "OtherWriter.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "CoolFlexGrid.h"
#include "Database.h"
#include "Dialogs.h"
#include "DrinkListModel.h"
#include "IngredientTree.h"
#include "RegisterDialogs.h"
#include "frmAddEdit.h"
#include "frmAdvSearch.h"
#include "frmColorScheme.h"
#include "frmConvToCat.h"
#include "frmDXImport.h"
#include "frmDrinkCats.h"
#include "frmDrinkPrices.h"
#include "frmIngAdd.h"
#include "frmIngMaint.h"
#include "frmIngMerge.h"
#include "frmIngTypes.h"
#include "frmLiquorCab.h"
#include "frmMain.h"
#include "frmPrint.h"
#include "frmSearch.h"
#include "frmShopList.h"
#include "ui_frmAddEdit.h"
#include "ui_frmAdvSearch.h"
#include "ui_frmColorScheme.h"
#include "ui_frmConvToCat.h"
#include "ui_frmDXImport.h"
#include "ui_frmDrinkCats.h"
#include "ui_frmDrinkPrices.h"
#include "ui_frmIngAdd.h"
#include "ui_frmIngMaint.h"
#include "ui_frmIngMerge.h"
#include "ui_frmIngTypes.h"
#include "ui_frmLiquorCab.h"
#include "ui_frmPrint.h"
#include "ui_frmSearch.h"
#include "ui_frmShopList.h"

#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

using zp::Dialogs;

namespace {

// Joins a result column with commas, so a whole result can be compared with one string; no rows
// give an empty string.
QString one(const QString &sql, const QVariantList &params = {}) { return column(sql, params).join(QLatin1Char(',')); }

// Takes over the dialog, shows it and waits for it on screen; a failed wait only warns and the
// test goes on.
template <class F> std::unique_ptr<F> shown(std::unique_ptr<F> f)
{
    f->show();
    if (!QTest::qWaitForWindowExposed(f.get()))
        qWarning("dialog not exposed");
    return f;
}

} // namespace

// After each change made while the other program wrote: it met the lock,
// waited, and landed with no message; the connection holds no lock after.
#define LANDED_AFTER_THE_WAIT(writer)                                                                                  \
    do {                                                                                                               \
        (writer).letGo();                                                                                              \
        QVERIFY((writer).heldAndLetGo());                                                                              \
        QVERIFY2((writer).metTheProgram(), "the change did not write while the other program held its lock");         \
        QCOMPARE(messages(), QStringList());                                                                           \
        QCOMPARE(autocommit(), 1);                                                                                     \
    } while (false)

// init starts every test from the shipped files on an empty data folder and cleanup closes the
// database, so no test sees another's writes.
class tst_briefwrite : public QObject {
    Q_OBJECT
    TestEnv env;

    static qint32 drinkNamed(const QString &name)
    {
        // No matching row gives 0, which the tests catch with their id > 0 checks.
        return sqlScalar("SELECT ID FROM Drinks WHERE Name = ?", {name}).toInt();
    }
    static qint32 ingredientNamed(const QString &name)
    {
        return sqlScalar("SELECT ID FROM Ingredients WHERE Ingredient = ?", {name}).toInt();
    }

private slots:
    void initTestCase() { zestora::registerDialogs(); }

    void init() { startFromShippedFiles(env); }
    void cleanup() { Database::close(); }

    void drinkEditedAndSaved()
    {
        const qint32 id = drinkNamed("Margarita");
        QVERIFY(id > 0);
        // Each line as seq:IngID:amount, so the check after the save covers order, ingredient and
        // amount.
        const QString lines = QString("SELECT seq || ':' || IngID || ':' || amount FROM DrinkRel WHERE DrinkID = %1 "
                                      "ORDER BY seq")
                                  .arg(id);
        const QStringList before = column(lines);
        QCOMPARE(before.size(), 3);
        auto f = editDrink(id, "Margarita Grande");

        // hold comes just before the click, so the save begins while the other program holds its
        // lock.
        OtherWriter other;
        other.hold();
        click(f->ui()->cmdSave);
        LANDED_AFTER_THE_WAIT(other);
        // The editor unloads only after a save it accepted.
        QVERIFY(f->isUnloaded());
        QCOMPARE(one(QString("SELECT Name FROM Drinks WHERE ID = %1").arg(id)), QString("Margarita Grande"));
        QCOMPARE(column(lines), before);
    }

    // Add, Copy and Delete through the main window's commands.
    void drinkAddedCopiedDeleted()
    {
        frmMain w;
        QVERIFY(w.Form_Load());
        const int shipped = countRows("SELECT count(*) FROM Drinks");
        const qint32 gin = ingredientNamed("Gin");
        Dialogs::clear();

        {
            OtherWriter other;
            // The handler runs when the command shows the editor; hold comes after the ingredient
            // line is added, so only the save meets the lock.
            whenShown<frmAddEdit>([&other](frmAddEdit *f) {
                Ui::frmAddEdit *ui = f->ui();
                ui->txtName->setText("Aaa Brief Write");
                ui->txtIngName->setText("Gin");
                ui->cmbIngUnits->setCurrentIndex(ui->cmbIngUnits->findText("Ounce (Shot)"));
                ui->txtAmount->setText("1");
                click(ui->cmdAddIng);
                other.hold();
                click(ui->cmdSave);
                // Unloading a refused editor lets DoCommand return, so the failure shows in the
                // checks below instead of stalling the test.
                if (!f->isUnloaded())
                    f->Unload(); // a refused save keeps the editor open
            });
            w.DoCommand(101);
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), shipped + 1);
        // The new drink holds exactly one line, seq 1, for Gin.
        QCOMPARE(one("SELECT r.seq || ':' || r.IngID FROM Drinks d JOIN DrinkRel r ON r.DrinkID = d.ID "
                     "WHERE d.Name = 'Aaa Brief Write'"),
                 QString("1:%1").arg(gin));

        // Copy: the list's current drink under a new name, with its lines.
        auto *grid = w.findChild<QTableView *>("gridDrinkNames");
        QVERIFY(grid);
        // The copy command works on the list's current drink, so that drink is the source.
        const qint32 source = w.listModel()->drinkId(grid->currentIndex().row());
        QVERIFY(source > 0);
        const QString linesOf = "SELECT group_concat(x, ',') FROM (SELECT seq || ':' || IngID || ':' || amount AS x "
                                "FROM DrinkRel WHERE DrinkID = ? ORDER BY seq)";
        {
            OtherWriter other;
            whenShown<frmAddEdit>([&other](frmAddEdit *f) {
                f->ui()->txtName->setText("Zzz Brief Copy");
                other.hold();
                click(f->ui()->cmdSave);
                if (!f->isUnloaded())
                    f->Unload();
            });
            w.DoCommand(103);
            LANDED_AFTER_THE_WAIT(other);
        }
        const qint32 copy = drinkNamed("Zzz Brief Copy");
        QVERIFY(copy > 0 && copy != source);
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), shipped + 2);
        QVERIFY(!one(linesOf, {source}).isEmpty());
        QCOMPARE(one(linesOf, {copy}), one(linesOf, {source}));

        // Delete: the current drink goes, with its lines and categories.
        const qint32 gone = w.listModel()->drinkId(grid->currentIndex().row());
        QVERIFY(countRows("SELECT count(*) FROM DrinkRel WHERE DrinkID = ?", {gone}) > 0);
        {
            OtherWriter other;
            // The queued Yes answers the delete question, which the next line expects to be the
            // only dialog.
            Dialogs::pushAnswer(zp::Answer::Yes);
            other.hold();
            w.DoCommand(104);
            QCOMPARE(Dialogs::shown().size(), 1); // the question
            Dialogs::clear();
            LANDED_AFTER_THE_WAIT(other);
        }
        // The drink goes together with its ingredient lines and its category rows.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE ID = ?", {gone}), 0);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE DrinkID = ?", {gone}), 0);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypeRel WHERE DrinkID = ?", {gone}), 0);
        QCOMPARE(countRows("SELECT count(*) FROM Drinks"), shipped + 1);
    }

    void marks()
    {
        frmMain w;
        QVERIFY(w.Form_Load());
        // No shipped drink is marked, so any mark found afterwards comes from these commands.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Marked <> 0"), 0);
        const qint32 shownId = w.shownDrinkID();
        QVERIFY(shownId > 0);
        Dialogs::clear();
        {
            // Ctrl-M: the drink on the page. Its failure would say nothing,
            // so only the row tells.
            OtherWriter other;
            other.hold();
            w.DoCommand(401);
            LANDED_AFTER_THE_WAIT(other);
        }
        // Exactly one drink marked: the one on the page.
        QCOMPARE(column("SELECT ID FROM Drinks WHERE Marked <> 0"), QStringList{QString::number(shownId)});
        {
            OtherWriter other;
            other.hold();
            w.DoCommand(402); // every drink listed
            LANDED_AFTER_THE_WAIT(other);
        }
        // After the list command no drink is left unmarked, as the loaded list holds every drink.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks WHERE Marked = 0"), 0);
    }

    void savedSearchSavedAndDeleted()
    {
        // An old search with ID 5 and its three definition rows, so the new one must take ID 6 and
        // the delete must pick the right one.
        sqlExec("INSERT INTO SavedSearch (SearchID, SearchName) VALUES (5, 'Old Search')");
        sqlExec("INSERT INTO SavedSearchDef (SearchID, seq, def) VALUES (5, 0, 'Name'), (5, 1, 'Starts With'), "
                "(5, 2, 'M')");
        auto dlg = shown(std::make_unique<frmAdvSearch>());
        dlg->cmbField(1)->setCurrentIndex(dlg->cmbField(1)->findText("Name"));
        dlg->cmbComp(1)->setCurrentIndex(dlg->cmbComp(1)->findText("Contains the word(s)"));
        dlg->txtVal(1)->setText("sour");
        Dialogs::clear();
        {
            OtherWriter other;
            // The queued text answers the prompt for the search's name.
            Dialogs::pushText("Sours");
            other.hold();
            click(dlg->ui()->cmdSave);
            QCOMPARE(Dialogs::shown().size(), 1); // the name asked for
            Dialogs::clear();
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(one("SELECT SearchID || ':' || SearchName FROM SavedSearch ORDER BY SearchID"),
                 QString("5:Old Search,6:Sours"));
        // The row is stored as field, comparison and value in seq order.
        QCOMPARE(one("SELECT def FROM SavedSearchDef WHERE SearchID = 6 ORDER BY seq"),
                 QString("Name,Contains the word(s),sour"));

        QComboBox *saved = dlg->ui()->cmbSavedSearch;
        // Selecting the old search makes Delete act on it instead of on the new one.
        saved->setCurrentIndex(saved->findText("Old Search"));
        QCOMPARE(saved->currentText(), QString("Old Search"));
        Dialogs::clear();
        {
            OtherWriter other;
            Dialogs::pushAnswer(zp::Answer::Yes);
            other.hold();
            click(dlg->ui()->cmdDelete);
            QCOMPARE(Dialogs::shown().size(), 1); // the question
            Dialogs::clear();
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(one("SELECT SearchID FROM SavedSearch"), QString("6"));
        QCOMPARE(countRows("SELECT count(*) FROM SavedSearchDef WHERE SearchID = 5"), 0);
    }

    void ingredientAddedEditedMergedRemoved()
    {
        const int before = countRows("SELECT count(*) FROM Ingredients");
        {
            auto add = shown(std::make_unique<frmIngAdd>());
            Ui::frmIngAdd *ui = add->ui();
            ui->cmbType->setCurrentIndex(ui->cmbType->findText("Spirits"));
            // Choosing the type must have filled and selected a sub type for the save to have one.
            QVERIFY(ui->cmbSubType->currentIndex() >= 0);
            ui->txtName->setText("Brief Gin");
            Dialogs::clear();
            OtherWriter other;
            other.hold();
            click(ui->cmdSave);
            LANDED_AFTER_THE_WAIT(other);
            QVERIFY(!add->WasCanceled());
        }
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients"), before + 1);
        QCOMPARE(one("SELECT t.IngType FROM Ingredients i JOIN IngTypes t ON t.IngTypeID = i.Type "
                     "WHERE i.Ingredient = 'Brief Gin'"),
                 QString("Spirits"));

        const qint32 source = ingredientNamed(QString::fromUtf8("Orange Curaçao"));
        const qint32 target = ingredientNamed("Triple Sec");
        const qint32 lime = ingredientNamed("Lime Juice");
        QVERIFY(source > 0 && target > 0 && lime > 0);
        const int sourceLines = countRows("SELECT count(*) FROM DrinkRel WHERE IngID = ?", {source});
        const int targetLines = countRows("SELECT count(*) FROM DrinkRel WHERE IngID = ?", {target});
        // Both ingredients are used in drinks, so the merge has lines to move and lines to keep.
        QVERIFY(sourceLines > 0 && targetLines > 0);
        QVERIFY(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = ?", {lime}) > 0);

        auto maint = shown(std::make_unique<frmIngMaint>());
        CoolFlexGrid *grid = maint->ui()->cfIng;
        Dialogs::clear();
        {
            // An edited cell, saved.
            const int row = ingredientRow(grid, target);
            QVERIFY(row > 0);
            grid->setTextMatrix(row, frmIngMaint::colNotes, "orange liqueur");
            OtherWriter other;
            other.hold();
            click(maint->ui()->cmdSave);
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(one("SELECT Notes FROM Ingredients WHERE ID = ?", {target}), QString("orange liqueur"));

        maint = shown(std::make_unique<frmIngMaint>());
        grid = maint->ui()->cfIng;
        {
            grid->setCurrent(ingredientRow(grid, source), frmIngMaint::colName);
            whenShown<frmIngMerge>([target](frmIngMerge *m) {
                // The merge dialog's tree is keyed "I" and the ingredient ID; its Save merges the
                // source into that target.
                m->ui()->tvIng->setCurrentItem(IngredientTree::FindKey(m->ui()->tvIng, QString("I%1").arg(target)));
                m->ui()->cmdSave->click();
            });
            OtherWriter other;
            other.hold();
            maint->cmdMerge_Click();
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = ?", {source}), 0);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = ?", {source}), 0);
        // The target holds its own lines plus the moved ones, for example 2 + 3 = 5.
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = ?", {target}), sourceLines + targetLines);

        {
            const int row = ingredientRow(grid, lime);
            QVERIFY(row > 0);
            grid->setCurrent(row, frmIngMaint::colName);
            Dialogs::pushAnswer(zp::Answer::Yes);
            OtherWriter other;
            other.hold();
            maint->cmdRemove_Click();
            QCOMPARE(Dialogs::shown().size(), 1); // the question
            Dialogs::clear();
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(countRows("SELECT count(*) FROM Ingredients WHERE ID = ?", {lime}), 0);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkRel WHERE IngID = ?", {lime}), 0);
    }

    void typeTreeSaved()
    {
        auto dlg = shown(std::make_unique<frmIngTypes>());
        QTreeWidget *tree = dlg->ui()->tvIngTypes;
        QTreeWidgetItem *liqueurs = nullptr;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == "Liqueurs")
                liqueurs = tree->topLevelItem(i);
        QVERIFY(liqueurs);
        // Only the text changes; the saved row below is looked up by its ID.
        liqueurs->setText(0, "Cordials");
        Dialogs::clear();
        OtherWriter other;
        other.hold();
        click(dlg->ui()->cmdSave);
        LANDED_AFTER_THE_WAIT(other);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(one("SELECT IngType FROM IngTypes WHERE IngTypeID = 2"), QString("Cordials"));
    }

    void categoriesAddedRenamedRemovedAndFilled()
    {
        // Returns whether the text was found, so a missing entry fails the test instead of acting
        // on the wrong row.
        auto select = [](QListWidget *l, const QString &text) {
            const auto found = l->findItems(text, Qt::MatchExactly);
            if (!found.isEmpty())
                l->setCurrentItem(found.first());
            return !found.isEmpty();
        };
        const int types = countRows("SELECT count(*) FROM DrinkTypes");
        auto cats = shown(std::make_unique<frmDrinkCats>());
        Ui::frmDrinkCats *ui = cats->ui();
        Dialogs::clear();
        {
            ui->txtType->setText("Brief Category");
            OtherWriter other;
            other.hold();
            click(ui->cmdAdd);
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes"), types + 1);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes WHERE Type = 'Brief Category'"), 1);
        {
            QVERIFY(select(ui->lstTypes, "Sours"));
            ui->txtType->setText("Sour Drinks");
            OtherWriter other;
            other.hold();
            click(ui->cmdUpdate);
            LANDED_AFTER_THE_WAIT(other);
        }
        // The renamed category keeps its ID.
        QCOMPARE(one("SELECT Type FROM DrinkTypes WHERE TypeID = 2"), QString("Sour Drinks"));

        // Removing a category moves its drinks to "Unknown / Other".
        const QStringList tiki = column("SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 4 ORDER BY DrinkID");
        QVERIFY(!tiki.isEmpty());
        {
            QVERIFY(select(ui->lstTypes, "Tiki & Tropical"));
            Dialogs::pushAnswer(zp::Answer::OK);
            OtherWriter other;
            other.hold();
            click(ui->cmdRemove);
            QCOMPARE(Dialogs::shown().size(), 1); // the question
            Dialogs::clear();
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypes WHERE TypeID = 4"), 0);
        QCOMPARE(countRows("SELECT count(*) FROM DrinkTypeRel WHERE DrinkTypeID = 4"), 0);
        // Every one of those drinks now sits in category 0.
        QCOMPARE(countRows(QString("SELECT count(*) FROM DrinkTypeRel WHERE DrinkTypeID = 0 AND DrinkID IN (%1)")
                               .arg(tiki.join(','))),
                 tiki.size());
        // The categories dialog is closed before the conversion dialog opens.
        cats.reset();

        // The marked drinks into a category, each once: Americano is a
        // highball already, Margarita is not.
        sqlExec("UPDATE Drinks SET Marked = (Name IN ('Margarita', 'Americano'))");
        auto conv = shown(std::make_unique<frmConvToCat>());
        QVERIFY(select(conv->ui()->lstCats, "Highballs"));
        Dialogs::clear();
        {
            OtherWriter other;
            other.hold();
            click(conv->ui()->cmdOK);
            LANDED_AFTER_THE_WAIT(other);
        }
        // Each marked drink is in category 3 once: Americano keeps its single row instead of
        // gaining a second.
        QCOMPARE(one("SELECT d.Name || ':' || count(*) FROM DrinkTypeRel r JOIN Drinks d ON d.ID = r.DrinkID "
                     "WHERE r.DrinkTypeID = 3 AND d.Marked = 1 GROUP BY d.Name ORDER BY d.Name"),
                 QString("Americano:1,Margarita:1"));
    }

    void importedFile()
    {
        const QString path = env.tempPath("brief.zdx");
        testfiles::writeAll(path, ginDrinksFile({"Brief Import 1", "Brief Import 2", "Brief Import 3"}));
        // A file that could not be written makes the import pointless, so the test stops there.
        if (QTest::currentTestFailed())
            return;
        auto dlg = shown(std::make_unique<frmDXImport>());
        dlg->ui()->txtFileName->setText(path);
        Dialogs::clear();
        OtherWriter other;
        other.hold();
        click(dlg->ui()->cmdOK);
        LANDED_AFTER_THE_WAIT(other);
        QVERIFY(!dlg->lastImportFailed());
        QCOMPARE(dlg->Added(), 3);
        QCOMPARE(one("SELECT d.Name || ':' || i.Ingredient || ':' || t.Type FROM Drinks d "
                     "JOIN DrinkRel r ON r.DrinkID = d.ID JOIN Ingredients i ON i.ID = r.IngID "
                     "JOIN DrinkTypeRel c ON c.DrinkID = d.ID JOIN DrinkTypes t ON t.TypeID = c.DrinkTypeID "
                     "WHERE d.Name LIKE 'Brief Import %' ORDER BY d.Name"),
                 QString("Brief Import 1:Gin:Classic,Brief Import 2:Gin:Classic,Brief Import 3:Gin:Classic"));
    }

    void repricing()
    {
        // Every drink gets price 10, and the one in five whose ID divides by 5 is locked; the next
        // check makes sure both groups exist.
        sqlExec("UPDATE Drinks SET Cost = 0, Price = 10, LockPrice = (ID % 5 = 0)");
        const int drinks = countRows("SELECT count(*) FROM Drinks");
        const int locked = countRows("SELECT count(*) FROM Drinks WHERE LockPrice = 1");
        QVERIFY(locked > 0 && locked < drinks);
        frmDrinkPrices f;
        raiseTenPercent(f);
        if (QTest::currentTestFailed())
            return;
        auto *ui = f.ui();
        Dialogs::clear();
        OtherWriter other;
        other.hold();
        click(ui->cmdUpdate);
        LANDED_AFTER_THE_WAIT(other);
        QVERIFY(!f.isVisible());
        // Locked drinks stay at 10.00; the rest rise by ten per cent to 11.00.
        QCOMPARE(column("SELECT printf('%.2f', Price) || '|' || count(*) FROM Drinks GROUP BY printf('%.2f', Price) "
                        "ORDER BY 1"),
                 (QStringList{QString("10.00|%1").arg(locked), QString("11.00|%1").arg(drinks - locked)}));
        QCOMPARE(one("SELECT Val FROM Constants WHERE Var = 'MarkupPct'"), QString("10"));
        // The update also rewrites each drink's cost; IS NOT compares NULLs as values too.
        QCOMPARE(countRows("SELECT count(*) FROM Drinks d JOIN DrinkCost c ON c.DrinkID = d.ID "
                           "WHERE d.Cost IS NOT c.Cost"),
                 0);
    }

    void printLayoutSavedAndDeleted()
    {
        QCOMPARE(countRows("SELECT count(*) FROM PrintLayout"), 0);
        frmMain w; // its list names the drinks to print
        QVERIFY(w.Form_Load());
        frmPrint f;
        QVERIFY(f.Setup(false));
        // The row count is saved with the layout and read back as 3.
        f.ui()->txtRows->setText("3");
        Dialogs::clear();
        {
            OtherWriter other;
            Dialogs::pushText("Brief Cards");
            other.hold();
            click(f.ui()->cmdNewLayout);
            QCOMPARE(Dialogs::shown().size(), 1); // the name asked for
            Dialogs::clear();
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(one("SELECT Name || ':' || printf('%g', Rows) FROM PrintLayout"), QString("Brief Cards:3"));
        {
            OtherWriter other;
            Dialogs::pushAnswer(zp::Answer::Yes);
            other.hold();
            click(f.ui()->cmdDeleteLayout);
            QCOMPARE(Dialogs::shown().size(), 1); // the question
            Dialogs::clear();
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(countRows("SELECT count(*) FROM PrintLayout"), 0);
    }

    void colourSchemesAddedChangedDeleted()
    {
        const int schemes = countRows("SELECT count(*) FROM ColorSchemes");
        auto f = shown(std::make_unique<frmColorScheme>());
        Ui::frmColorScheme *ui = f->ui();
        auto select = [ui](const QString &name) {
            const auto found = ui->lstColor->findItems(name, Qt::MatchExactly);
            if (!found.isEmpty())
                ui->lstColor->setCurrentItem(found.first());
            // True only when the dialog has loaded the named scheme into its fields.
            return ui->txtName->text() == name;
        };
        Dialogs::clear();
        {
            click(ui->cmdNew);
            ui->txtName->setText("Brief Night");
            OtherWriter other;
            other.hold();
            click(ui->cmdSave);
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes"), schemes + 1);
        // The new scheme's text and background are both stored as 0xFFFFFF, printed in decimal.
        QCOMPARE(one("SELECT TextColor || ':' || BackgroundColor FROM ColorSchemes WHERE Name = 'Brief Night'"),
                 QString("%1:%1").arg(0xFFFFFF));
        {
            QVERIFY(select("Ocean"));
            ui->txtName->setText("Deep Ocean");
            OtherWriter other;
            other.hold();
            click(ui->cmdSave);
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(one("SELECT Name FROM ColorSchemes WHERE ID = 1"), QString("Deep Ocean"));
        {
            QVERIFY(select("Sage"));
            // The ID is read before the delete so the check afterwards names the right row.
            const qint32 sage = sqlScalar("SELECT ID FROM ColorSchemes WHERE Name = 'Sage'").toInt();
            OtherWriter other;
            other.hold();
            click(ui->cmdDelete);
            LANDED_AFTER_THE_WAIT(other);
            QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes WHERE ID = ?", {sage}), 0);
        }
        QCOMPARE(countRows("SELECT count(*) FROM ColorSchemes"), schemes);
    }

    // The search results, the liquor cabinet's flags and the shopping list's
    // drinks are written too.
    void searchCabinetAndShoppingList()
    {
        {
            auto dlg = std::make_unique<frmSearch>();
            qint32 byName = 301;
            // Setup runs before the dialog is shown, so the name box is the visible input when OK
            // is clicked.
            dlg->Setup(byName);
            dlg = shown(std::move(dlg));
            dlg->ui()->SearchText->setText("Margarita");
            Dialogs::clear();
            OtherWriter other;
            other.hold();
            click(dlg->ui()->OK);
            LANDED_AFTER_THE_WAIT(other);
        }
        QCOMPARE(one("SELECT Name FROM SearchResults ORDER BY Name"), QString("Margarita"));

        {
            auto dlg = shown(std::make_unique<frmLiquorCab>());
            for (const char *name : {"Gin", "Tonic Water"}) {
                QTreeWidgetItem *node =
                    IngredientTree::FindKey(dlg->ui()->tvIng, QString("I%1").arg(ingredientNamed(name)));
                QVERIFY(node);
                // The ingredients are checked directly; a leaf has no children, so the push-down
                // changes nothing else.
                node->setCheckState(0, Qt::Checked);
            }
            Dialogs::clear();
            OtherWriter other;
            other.hold();
            click(dlg->ui()->OK);
            LANDED_AFTER_THE_WAIT(other);
        }
        // The checked ingredients are stored as the ones on hand.
        QCOMPARE(one("SELECT Ingredient FROM Ingredients WHERE Selected = 1 ORDER BY Ingredient"),
                 QString("Gin,Tonic Water"));
        // Of the shipped drinks, only Gin and Tonic is made of nothing else.
        QCOMPARE(one("SELECT Name FROM Drinks WHERE LiqCab = 1"), QString("Gin and Tonic"));

        {
            frmMain w; // its list names the drinks to choose from
            QVERIFY(w.Form_Load());
            auto f = shown(std::make_unique<frmShopList>());
            Ui::frmShopList *ui = f->ui();
            QListWidgetItem *it = ui->SourceList->findItems("Margarita", Qt::MatchExactly).value(0);
            QVERIFY(it);
            ui->SourceList->setCurrentItem(it);
            click(ui->Add);
            QCOMPARE(ui->SelectedList->count(), 1);
            Dialogs::clear();
            OtherWriter other;
            other.hold();
            click(ui->MakeList);
            LANDED_AFTER_THE_WAIT(other);
        }
        // The shopping list holds exactly the one chosen drink.
        QCOMPARE(column("SELECT ID FROM tmp_ShopList"), QStringList{QString::number(drinkNamed("Margarita"))});
    }

    // A write held past the connection's wait: the save fails with the
    // editor's own message before anything is written, the editor stays
    // open, and the same save lands once the other program has let go.
    void longerWriteStillFailsWhole()
    {
        const qint32 id = drinkNamed("Margarita");
        const QString drink = QString("SELECT d.Name || '|' || (SELECT group_concat(x, ',') FROM (SELECT r.seq || ':' "
                                      "|| r.IngID || ':' || r.amount AS x FROM DrinkRel r WHERE r.DrinkID = d.ID "
                                      "ORDER BY r.seq)) || '|' || (SELECT count(*) FROM DrinkTypeRel c "
                                      "WHERE c.DrinkID = d.ID) FROM Drinks d WHERE d.ID = %1")
                                  .arg(id);
        const QString before = one(drink);
        QVERIFY(before.startsWith("Margarita|1:"));
        auto f = editDrink(id, "Margarita Grande");

        // The other program keeps its lock past the connection's wait while the save runs, then
        // lets go.
        const auto held = OtherWriter::whileHolding([&] { click(f->ui()->cmdSave); });
        QVERIFY(held.programBeganToWrite);
        QCOMPARE(messages(), QStringList{"The drink could not be saved.  The recipe database was left as it was.\n\n"
                                         "database is locked\n(BEGIN IMMEDIATE)"});
        // The failed save left no transaction open.
        QCOMPARE(autocommit(), 1);
        QVERIFY(!f->isUnloaded());
        QVERIFY(held.heldAndLetGo);
        QCOMPARE(one(drink), before);

        Dialogs::clear();
        // The same editor, saved again once the lock is gone, now lands.
        click(f->ui()->cmdSave);
        QCOMPARE(messages(), QStringList());
        QVERIFY(f->isUnloaded());
        // Only the name changed; the lines and category count are as before.
        QCOMPARE(one(drink), QString(before).replace("Margarita|", "Margarita Grande|"));
    }
};

// Creates the application object the dialogs need and runs every private slot as a test, with init
// and cleanup around each.
QTEST_MAIN(tst_briefwrite)
#include "tst_briefwrite.moc"
