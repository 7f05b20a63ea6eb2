// The searches at scale, on a private copy of the generated database of
// 100,000 drinks (about 2,000 ingredients, 3 to 8 lines a drink): each run
// replaces SearchResults, or Selected and LiqCab, in one transaction.
#include "BenchDb.h"

#include "Database.h"
#include "Dialogs.h"
#include "LiquorCabinet.h"
#include "SearchQueries.h"
#include "frmLiquorCab.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using SearchQueries::Condition;

void BM_SimpleNameSearch(benchmark::State &state)
{
    int hits = 0;
    for (auto _ : state)
        hits = SearchQueries::RunSimpleSearch(SearchQueries::ByName, SearchQueries::SimplePattern("sun", false));
    state.counters["hits"] = hits;
}
BENCHMARK(BM_SimpleNameSearch)->Unit(benchmark::kMillisecond);

void BM_AdvancedSearchTwoIngredients(benchmark::State &state)
{
    const QList<Condition> rows{{QString(), "Ingredient", "Contains the word(s)", "lime"},
                                {"And", "Ingredient", "Contains the word(s)", "gin"}};
    int hits = 0;
    for (auto _ : state)
        hits = SearchQueries::RunAdvancedSearch(rows);
    state.counters["hits"] = hits;
}
BENCHMARK(BM_AdvancedSearchTwoIngredients)->Unit(benchmark::kMillisecond);

QList<qint32> onHand()
{
    QList<qint32> ids;
    QSqlQuery q = sqlQuery("SELECT ID FROM Ingredients WHERE Selected = 1");
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

void BM_LiquorCabinetFindMatches(benchmark::State &state)
{
    const QList<qint32> ids = onHand();
    for (auto _ : state)
        LiquorCabinet::FindMatches(ids, [](int, int) { return true; });
    state.counters["on hand"] = ids.size();
    state.counters["makeable"] = sqlScalar("SELECT count(*) FROM Drinks WHERE LiqCab = 1").toInt();
}
BENCHMARK(BM_LiquorCabinetFindMatches)->Unit(benchmark::kMillisecond);

// The whole dialog: the checked tree is built, Find Matches stores the
// checks and flags the drinks, with the progress shown as it goes.
void BM_LiquorCabinetDialog(benchmark::State &state)
{
    for (auto _ : state) {
        frmLiquorCab dlg;
        dlg.show();
        dlg.OK_Click();
        if (dlg.WasCanceled())
            state.SkipWithError("the search did not finish");
    }
}
BENCHMARK(BM_LiquorCabinetDialog)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zp::Dialogs::setTestMode(true);

    QString error;
    const QString shared = BenchDb::defaultPath();
    if (!BenchDb::ensure(shared, BenchDb::kDefaultDrinks, &error))
        qFatal("cannot build the benchmark database: %s", qPrintable(error));
    // The searches write: work on a copy so other benchmarks see the database as generated.
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("drinks.db");
    if (!QFile::copy(shared, path))
        qFatal("cannot copy the benchmark database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (!Database::open(path, &error))
        qFatal("cannot open a copy of the benchmark database: %s", qPrintable(error));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::close();
    return 0;
}
