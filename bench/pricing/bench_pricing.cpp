// Bulk cost and price update of a 100,000-drink database: the worksheet's
// "Update Prices" (through the dialog, and the core routine it runs) against
// set-based SQL doing the same work in two statements.
#include "BenchDb.h"
#include "Database.h"
#include "Dialogs.h"
#include "PricingRules.h"
#include "frmDrinkPrices.h"
#include "ui_frmDrinkPrices.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The shared generated database, copied, with the variety repricing cares
// about: one drink in ten has its price locked and one in ten is priced 0.
void generate(const QString &file)
{
    QString error;
    const QString shared = BenchDb::defaultPath();
    if (!BenchDb::ensure(shared, BenchDb::kDefaultDrinks, &error))
        throw std::runtime_error(error.toStdString());
    QFile::remove(file);
    if (!QFile::copy(shared, file))
        throw std::runtime_error("cannot copy the generated database");
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    check(sqlite3_open(file.toUtf8().constData(), &db), db, "open");
    check(sqlite3_exec(db,
                       "UPDATE Drinks SET LockPrice = 1 WHERE ID % 10 = 7;"
                       "UPDATE Drinks SET Price = 0 WHERE ID % 10 = 3;"
                       "UPDATE Drinks SET Cost = 0;",
                       nullptr, nullptr, nullptr),
          db, "prepare the drinks");
    sqlite3_close(db);
}

struct Fixture {
    QTemporaryDir dir;
    QString templ;
    QString work;
    Fixture()
    {
        templ = dir.filePath(QStringLiteral("template.db"));
        work = dir.filePath(QStringLiteral("drinks.db"));
        generate(templ);
    }
    // A fresh copy of the generated database, opened as the one connection.
    void fresh()
    {
        Database::close();
        QFile::remove(work);
        if (!QFile::copy(templ, work))
            throw std::runtime_error("copy");
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
        QString error;
        if (!Database::open(work, &error))
            throw std::runtime_error(error.toStdString());
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Markup of 30 % on cost, rounded up to 0.25, every unlocked drink.
PricingRules::Rule rule()
{
    PricingRules::Rule r;
    r.method = PricingRules::Method::Markup;
    PricingRules::percentFromText(QStringLiteral("30"), &r.p);
    r.roundIndex = 2;
    return r;
}

void BM_WorksheetUpdate(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fixture().fresh();
        frmDrinkPrices f;
        f.show();
        f.ui()->optMarkup->setChecked(true);
        f.ui()->txtMarkupPct->setText(QStringLiteral("30"));
        f.ui()->cmbRounding->setCurrentIndex(2);
        state.ResumeTiming();
        QTest::mouseClick(f.ui()->cmdUpdate, Qt::LeftButton);
        state.PauseTiming();
        if (!zp::Dialogs::shownTexts().isEmpty())
            state.SkipWithError("the update reported a failure");
        state.ResumeTiming();
    }
}

void BM_CoreUpdate(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fixture().fresh();
        state.ResumeTiming();
        PricingRules::recalcDrinkCosts();
        PricingRules::PriceUpdate u(rule(), false);
        QElapsedTimer since;
        since.start();
        u.run([&](qint64) {
            if (since.elapsed() >= 20) {
                QCoreApplication::processEvents();
                since.restart();
            }
            return true;
        });
        benchmark::DoNotOptimize(u.count());
    }
}

// Every unlocked price by the formula written in SQL (markup on cost,
// rounded up to the next quarter), in one statement.
void repriceSetBased(float markup)
{
    Transaction t;
    sqlExec(QStringLiteral(
                "UPDATE Drinks SET Price = (SELECT CASE WHEN r * 4 = CAST(r * 4 AS INTEGER) THEN r "
                "ELSE (CAST(r * 4 AS INTEGER) + 1) / 4.0 END FROM "
                "(SELECT MAX(0, ROUND(IFNULL(Cost, 0) + ROUND(IFNULL(Cost, 0) * ?, 4), 4)) AS r)) "
                "WHERE LockPrice = 0"),
            {static_cast<double>(markup)});
    t.commit();
}

// The same work as two statements: costs from the view, then every unlocked
// price by the formula written in SQL (double precision throughout, so close
// to, not exactly, the program's arithmetic).
void BM_SetBasedSql(benchmark::State &state)
{
    float p = 0.0f;
    PricingRules::percentFromText(QStringLiteral("30"), &p);
    for (auto _ : state) {
        state.PauseTiming();
        fixture().fresh();
        state.ResumeTiming();
        sqlExec(QStringLiteral("UPDATE Drinks SET Cost = dc.Cost FROM DrinkCost AS dc "
                               "WHERE Drinks.ID = dc.DrinkID AND Drinks.Cost IS NOT dc.Cost"));
        repriceSetBased(p);
    }
}

// The repricing step alone (costs already recalculated), both ways: the
// per-drink loop with its transaction against one UPDATE statement.
void BM_RepriceOnly(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fixture().fresh();
        PricingRules::recalcDrinkCosts();
        state.ResumeTiming();
        PricingRules::PriceUpdate u(rule(), false);
        u.run([](qint64) { return true; });
        benchmark::DoNotOptimize(u.count());
    }
}

void BM_SetBasedRepriceOnly(benchmark::State &state)
{
    float p = 0.0f;
    PricingRules::percentFromText(QStringLiteral("30"), &p);
    for (auto _ : state) {
        state.PauseTiming();
        fixture().fresh();
        PricingRules::recalcDrinkCosts();
        state.ResumeTiming();
        repriceSetBased(p);
    }
}

} // namespace

BENCHMARK(BM_SetBasedRepriceOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RepriceOnly)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SetBasedSql)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CoreUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WorksheetUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zp::Dialogs::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    fixture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Database::close();
    return 0;
}
