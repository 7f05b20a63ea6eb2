// Ingredient maintenance at scale: opening the window over 5,000
// ingredients, and a merge of an ingredient that 10,000 drinks use.
#include "TestEnv.h"

#include "Database.h"
#include "IngredientOps.h"
#include "frmIngMaint.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kIngredients = 5000;
constexpr int kDrinks = 10000;

// Types with sub types, 5,000 ingredients spread over them, and 10,000
// drinks of two lines each: every drink uses ingredient 1 on line 1.
QString generated()
{
    // The %1 and %2 placeholders become kIngredients and kDrinks. The second line of drink i uses
    // ingredient 2 + (i % 4999), which stays between 2 and 5000; drink 10000, for example, gets 2
    // + 2 = 4. So only the 10,000 first lines use ingredient 1.
    return QStringLiteral(R"SQL(
BEGIN;
INSERT INTO IngTypes VALUES (0, 'Undefined'), (1, 'Spirits'), (2, 'Liqueurs'), (3, 'Wines'), (4, 'Mixers'),
  (5, 'Juices'), (6, 'Syrups'), (7, 'Bitters');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 28)
INSERT INTO IngSubTypes (IngSubTypeID, IngTypeID, Name) SELECT i, 1 + (i % 7), 'Sub type ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected, UnitType, OzPerUnit, unitprice, Notes)
  SELECT i, 'Ingredient ' || printf('%05d', i), 1 + (i % 28) % 7, 1 + (i % 28), i % 2,
         CASE i % 3 WHEN 0 THEN 'Fifth' WHEN 1 THEN 'Liter' ELSE NULL END, 25.4, (i % 50) + 0.99,
         CASE WHEN i % 10 = 0 THEN 'note ' || i END FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
INSERT INTO Drinks (ID, Name) SELECT i, 'Drink ' || i FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure)
  SELECT i, 1, 1, '2 oz', '6 cl', 2 FROM n
  UNION ALL SELECT i, 2 + (i % (%1 - 1)), 2, '1 oz', '3 cl', 1 FROM n;
COMMIT;
)SQL")
        .arg(kIngredients)
        .arg(kDrinks);
}

void BM_OpenIngredientMaintenance(benchmark::State &state)
{
    for (auto _ : state) {
        // The window is built, shown and destroyed on every iteration, and processEvents lets work
        // posted by show run inside the timed part.
        frmIngMaint maint;
        maint.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(maint.isVisible());
    }
    state.counters["ingredients"] = kIngredients;
}
// Runs for at least 2 seconds and reports in milliseconds.
BENCHMARK(BM_OpenIngredientMaintenance)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_MergeIngredientUsedBy10000Drinks(benchmark::State &state)
{
    for (auto _ : state) {
        // Only the merge is timed. The restore below depends on every seq 1 line having used
        // ingredient 1, so the UPDATE by seq points exactly those lines back to it.
        IngredientOps::MergeIngredient(1, 3);
        state.PauseTiming();
        // Put ingredient 1 and its lines back for the next round.
        sqlExec(QStringLiteral("INSERT INTO Ingredients (ID, Ingredient, Type, SubType) VALUES (1, 'Ingredient 00001', 2, 1)"));
        sqlExec(QStringLiteral("UPDATE DrinkRel SET IngID = 1 WHERE seq = 1"));
        state.ResumeTiming();
    }
    state.counters["drinks"] = kDrinks;
}
BENCHMARK(BM_MergeIngredientUsedBy10000Drinks)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestEnv env;
    env.openWith(generated());
    // Checks that the generated data holds exactly 10,000 lines with ingredient 1 before timing,
    // and aborts through qFatal otherwise.
    if (countRows(QStringLiteral("SELECT count(*) FROM DrinkRel WHERE IngID = 1")) != kDrinks)
        qFatal("the generated database is not as expected");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
