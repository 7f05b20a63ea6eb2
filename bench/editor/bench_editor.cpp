// Saving a drink with 20 ingredient lines in the generated 100,000-drink
// database through the drink editor: an edit (old rows out, new rows in) and
// an add (new identifier, one typed-in ingredient). Opening the editor on
// the drink is measured too. Before the runs, the query plans of every
// statement the save issues are printed; a plan that scans a table fails.
#include "BenchDb.h"

#include "Database.h"
#include "Dialogs.h"
#include "frmAddEdit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kLines = 20;
qint32 gDrink = 0;      // the drink the edit benchmark saves again and again
// The IDs of the first kLines ingredients by ID. prepareDrink fills the list, and both save
// benchmarks use it.
QList<qint32> gIngredients;

// Gives the drink exactly kLines lines of different ingredients.
void prepareDrink()
{
    // The drink is the first one with an ID of 50,000 or more.
    gDrink = sqlScalar(QStringLiteral("SELECT ID FROM Drinks WHERE ID >= 50000 ORDER BY ID LIMIT 1")).toInt();
    // If the database holds fewer than kLines ingredients, the drink gets that many lines instead.
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT ID FROM Ingredients ORDER BY ID LIMIT ?"), {kLines});
    while (q.next())
        gIngredients << q.value(0).toInt();
    // The old lines are deleted and the new ones inserted in one transaction, all of them
    // committed at once.
    Transaction t;
    sqlExec(QStringLiteral("DELETE FROM DrinkRel WHERE DrinkID = ?"), {gDrink});
    // The lines get seq 1 to 20 in the order of gIngredients, each with the same amounts.
    for (int i = 0; i < gIngredients.size(); ++i)
        sqlExec(QStringLiteral("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                               "VALUES (?, ?, ?, '1 oz', '3.0 cl ', 1)"),
                {gDrink, gIngredients[i], i + 1});
    // Gives the drink a row in SearchResults, the table that the statements checked in checkPlans
    // count and delete from.
    sqlExec(QStringLiteral("INSERT INTO SearchResults (ID, Name) SELECT ID, Name FROM Drinks WHERE ID = ?"), {gDrink});
    t.commit();
}

void BM_OpenEditor20Lines(benchmark::State &state)
{
    for (auto _ : state) {
        // Building the form, calling Setup and destroying the form are all inside the timed loop.
        frmAddEdit f;
        f.Setup(true, false, gDrink);
        benchmark::DoNotOptimize(f.drinkID());
    }
}

void BM_SaveEdit20Lines(benchmark::State &state)
{
    for (auto _ : state) {
        // Building and setting up the form is paused, so only cmdSave_Click is timed.
        state.PauseTiming();
        auto *f = new frmAddEdit;
        f->Setup(true, false, gDrink);
        state.ResumeTiming();
        f->cmdSave_Click();
        state.PauseTiming();
        // A save counts as done only when the form unloaded and no dialog text was recorded.
        // Otherwise the benchmark is marked with the dialog texts, the form is freed and the loop
        // ends.
        if (!f->isUnloaded() || !zp::Dialogs::shownTexts().isEmpty()) {
            state.SkipWithError(qPrintable(zp::Dialogs::shownTexts().join(QLatin1Char(' '))));
            delete f;
            break;
        }
        delete f;
        state.ResumeTiming();
    }
}

void BM_SaveAdd20Lines(benchmark::State &state)
{
    // The counter outlives each call, so the names go "Bench Drink 1", "Bench Drink 2" and so on
    // across every run of the benchmark.
    static int n = 0; // google benchmark calls this more than once: names stay unique
    for (auto _ : state) {
        state.PauseTiming();
        auto *f = new frmAddEdit;
        f->Setup(false, false, 0);
        f->findChild<QLineEdit *>(QStringLiteral("txtName"))->setText(QStringLiteral("Bench Drink %1").arg(++n));
        auto *name = f->findChild<QLineEdit *>(QStringLiteral("txtIngName"));
        f->findChild<QComboBox *>(QStringLiteral("cmbIngUnits"))->setCurrentIndex(4);
        f->findChild<QLineEdit *>(QStringLiteral("txtAmount"))->setText(QStringLiteral("1.5"));
        // The first 19 lines name existing ingredients from gIngredients[0] to gIngredients[18].
        // The 20th names an ingredient that does not exist yet, so the save also has to add one.
        for (int i = 0; i < kLines - 1; ++i) {
            name->setText(sqlScalar(QStringLiteral("SELECT Ingredient FROM Ingredients WHERE ID = ?"),
                                    {gIngredients[i]}).toString());
            f->cmdAddIng_Click();
        }
        name->setText(QStringLiteral("Bench Bitters %1").arg(n)); // a new ingredient
        f->cmdAddIng_Click();
        state.ResumeTiming();
        f->cmdSave_Click();
        state.PauseTiming();
        if (!f->isUnloaded() || !zp::Dialogs::shownTexts().isEmpty()) {
            state.SkipWithError(qPrintable(zp::Dialogs::shownTexts().join(QLatin1Char(' '))));
            delete f;
            break;
        }
        delete f;
        state.ResumeTiming();
    }
}

BENCHMARK(BM_OpenEditor20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEdit20Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAdd20Lines)->Unit(benchmark::kMillisecond);

// Prints the plan of each statement of the save; false when one scans a
// table (a co-routine over a view's single row is not a table scan).
bool checkPlans()
{
    // The names of the real tables, so that a SCAN of anything else, such as a view's co-routine,
    // does not fail the check.
    const QStringList tables = [] {
        QStringList t;
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (q.next())
            t << q.value(0).toString();
        return t;
    }();
    // The bound values only fill the placeholders; the plan SQLite prints does not depend on them
    // matching existing rows.
    const QList<QPair<QString, QVariantList>> statements{
        {"SELECT COUNT(*) FROM Drinks WHERE Name = ? AND ID <> ?", {"Bench", 1}},
        {"SELECT Marked, LiqCab FROM Drinks WHERE ID = ?", {1}},
        {"DELETE FROM DrinkTypeRel WHERE DrinkID = ?", {1}},
        {"DELETE FROM DrinkRel WHERE DrinkID = ?", {1}},
        {"DELETE FROM Drinks WHERE ID = ?", {1}},
        {"SELECT COUNT(ID) FROM SearchResults WHERE ID = ?", {1}},
        {"DELETE FROM SearchResults WHERE ID = ?", {1}},
        {"SELECT MaxID FROM GetMaxDrinkID", {}},
        {"INSERT INTO Drinks (ID, Name) VALUES (?, ?)", {1, "x"}},
        {"INSERT INTO SearchResults (ID, Name) VALUES (?, ?)", {1, "x"}},
        {"SELECT 1 FROM Ingredients WHERE ID = ?", {1}},
        {"SELECT ID FROM Ingredients WHERE Ingredient = ?", {"x"}},
        {"SELECT IFNULL(MAX(ID), 0) + 1 FROM Ingredients", {}},
        {"INSERT INTO Ingredients (ID, Ingredient, unitprice, OzPerUnit, Selected, Type, SubType) "
         "VALUES (?, ?, 0, 0, 0, 0, 0)", {1, "x"}},
        {"INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES (?, ?, ?, ?, ?, ?)",
         {1, 1, 1, "a", "b", 1.0}},
        {"INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (?, ?)", {1, 1}},
        {"INSERT INTO Garnish (Name) VALUES (?)", {"x"}},
        {"SELECT * FROM Drinks WHERE ID = ? LIMIT 1", {1}}, // the keyed cursors' seek
    };
    bool clean = true;
    for (const auto &s : statements) {
        std::printf("%s\n", qPrintable(s.first));
        QSqlQuery q = sqlQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + s.first, s.second);
        while (q.next()) {
            const QString detail = q.value(3).toString();
            std::printf("    %s\n", qPrintable(detail));
            // Captures the word after SCAN: "SCAN Drinks" fails the check because Drinks is a
            // table, while a scanned name missing from tables passes.
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^SCAN (\\w+)")).match(detail);
            if (m.hasMatch() && tables.contains(m.captured(1))) {
                std::printf("    ^^ table scan\n");
                clean = false;
            }
        }
    }
    return clean;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The temporary folder holds the settings, the data folder and the copy of the database, and
    // it is removed when main returns.
    QTemporaryDir home;
    qputenv("ZESTORA_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QApplication app(argc, argv);
    // With test mode on, the save benchmarks read zp::Dialogs::shownTexts() to tell that a save
    // failed.
    zp::Dialogs::setTestMode(true);

    QString error;
    const QString source = BenchDb::defaultPath();
    if (!BenchDb::ensure(source, BenchDb::kDefaultDrinks, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The saves write: work on a copy.
    const QString db = home.filePath(QStringLiteral("drinks.db"));
    // QFile::copy does not overwrite, and the temporary folder starts empty, so the copy always
    // lands in a fresh file.
    if (!QFile::copy(source, db) || !Database::open(db, &error)) {
        std::fprintf(stderr, "cannot open a copy of %s: %s\n", qPrintable(source), qPrintable(error));
        return 1;
    }
    try {
        // Runs on the copy: the drink is prepared first, then the plans are checked, and an
        // exception from either ends the program with 1.
        prepareDrink();
        if (!checkPlans()) {
            std::fprintf(stderr, "a statement of the save scans a table\n");
            return 1;
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::close();
    return 0;
}
