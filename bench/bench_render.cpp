// Rendering drinks of the 100,000-drink database: the page, the exchange
// record, the XML element and the point-of-sale record of random drinks.
// Before timing, the query plans of one page are checked: every statement
// must find its rows by key or index, never by scanning a table.
#include "BenchDb.h"
#include "CDrinkFacade.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "Database.h"
#include "modZestora.h"

#include <QDir>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <vector>

#ifndef ZESTORA_BENCH_SHARE_DIR
#define ZESTORA_BENCH_SHARE_DIR ""
#endif

namespace {

// Holds 8,192 drink IDs drawn in main with a fixed seed before any benchmark runs; checkQueryPlans
// uses the first two, and the benchmarks walk the whole list.
std::vector<qint32> gIds;
qint32 gPictureDrink = 0;

// Advances the caller's counter and wraps it with the list size, so a benchmark that runs more
// than 8,192 iterations starts over at gIds[0] in the same order; gIds must not be empty.
qint32 nextId(size_t &i) { return gIds[i++ % gIds.size()]; }

void BM_drinkAsHTML(benchmark::State &state)
{
    // Each benchmark starts its own counter at 0, so all of them render the same drinks in the
    // same order: gIds[0], then gIds[1], and so on.
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(modZestora::gFacade->drinkAsHTML(nextId(i)));
}
BENCHMARK(BM_drinkAsHTML);

void BM_drinkAsHTML_archivePicture(benchmark::State &state)
{
    // The same drink on every iteration, so this figure holds the page of a drink with a picture
    // on its own instead of averaging it with random drinks.
    for (auto _ : state)
        benchmark::DoNotOptimize(modZestora::gFacade->drinkAsHTML(gPictureDrink));
}
BENCHMARK(BM_drinkAsHTML_archivePicture);

void BM_drinkAsZDX(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(modZestora::gFacade->drinkAsZDX(nextId(i)));
}
BENCHMARK(BM_drinkAsZDX);

void BM_drinkAsXML(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(modZestora::gFacade->drinkAsXML(nextId(i)));
}
BENCHMARK(BM_drinkAsXML);

void BM_drinkAsMaitreD(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(modZestora::gFacade->drinkAsMaitreD(nextId(i), 1, true));
}
BENCHMARK(BM_drinkAsMaitreD);

void BM_drinkAsPlainText(benchmark::State &state)
{
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(modZestora::gFacade->drinkAsPlainText(nextId(i)));
}
BENCHMARK(BM_drinkAsPlainText);

// Runs the renderings of a few drinks with statement tracing on, then asks
// SQLite how it runs each statement. Returns false when one scans a table.
bool checkQueryPlans()
{
    // The Qt driver hands out its connection as a QVariant; only when the type name reads
    // "sqlite3*" is the cast below valid, and any other driver fails the check so that main exits
    // with 1.
    const QVariant h = Database::db().driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *db = *static_cast<sqlite3 *const *>(h.constData());
    QStringList statements;
    // The callback runs as each statement starts, and sqlite3_expanded_sql puts the bound values
    // into the text, so EXPLAIN QUERY PLAN can later run that text without any bindings; the
    // string is released with sqlite3_free.
    sqlite3_trace_v2(
        db, SQLITE_TRACE_STMT,
        [](unsigned, void *ctx, void *p, void *) -> int {
            char *sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt *>(p));
            static_cast<QStringList *>(ctx)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
            return 0;
        },
        &statements);
    // Two random drinks and the picture drink, each through four of the renderings the benchmarks
    // time.
    for (qint32 id : {gIds[0], gIds[1], gPictureDrink}) {
        modZestora::gFacade->drinkAsHTML(id);
        modZestora::gFacade->drinkAsZDX(id);
        modZestora::gFacade->drinkAsXML(id);
        modZestora::gFacade->drinkAsMaitreD(id, 1, true);
    }
    // Tracing is switched off before the EXPLAIN queries run, so they are not appended to the list
    // while the loop below walks it.
    sqlite3_trace_v2(db, 0, nullptr, nullptr);

    bool ok = true;
    QSet<QString> seen;
    std::printf("Query plans of the renderings:\n");
    for (const QString &s : statements) {
        QString shape = s;
        // Statements that differ only in a number compare equal: "ID = 42" and "ID = 97" both
        // become "ID = ?", so each shape is printed and explained once.
        shape.replace(QRegularExpression(QStringLiteral("= [0-9]+")), QStringLiteral("= ?"));
        if (!s.startsWith(QLatin1String("SELECT")) || seen.contains(shape))
            continue;
        seen.insert(shape);
        std::printf("  %s\n", qPrintable(shape.simplified()));
        // The plan is asked for the traced text s, whose values are filled in, and not for the
        // shape, whose "?" placeholders have nothing bound to them.
        QSqlQuery q = sqlQuery(QStringLiteral("EXPLAIN QUERY PLAN ") + s);
        while (q.next()) {
            const QString detail = q.value(3).toString();
            std::printf("      %s\n", qPrintable(detail));
            // Column 3 of a plan row is its detail text. A SEARCH row passes, and so does a SCAN
            // of a constant row; any other SCAN fails the whole check.
            if (detail.startsWith(QLatin1String("SCAN")) && !detail.contains(QLatin1String("CONSTANT ROW")))
                ok = false;
        }
    }
    std::printf("Query plans: %s\n\n", ok ? "every statement reads by key or index" : "A TABLE IS SCANNED");
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Uses Qt's offscreen platform unless the caller chose a platform, so the run needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString benchData = QFileInfo(BenchDb::defaultPath()).absolutePath();
    // A data and a settings folder of the benchmark's own, never the user's.
    qputenv("ZESTORA_HOME", QDir(benchData).filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(benchData).filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("ZESTORA_SHIPPED"))
        qputenv("ZESTORA_SHIPPED", ZESTORA_BENCH_SHARE_DIR);
    QGuiApplication app(argc, argv);

    QString error;
    // The steps run in order and stop at the first failure, whose message is printed: the data
    // folder is prepared, the database is built if needed, and then it is opened.
    if (!DataFolder::prepare(&error) || !BenchDb::ensure(BenchDb::defaultPath(), BenchDb::kDefaultDrinks, &error)
        || !Database::open(BenchDb::defaultPath(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    modZestora::LoadOptions();
    modZestora::LoadColorScheme();
    modZestora::LoadMissingIngColor();
    // Every benchmark and checkQueryPlans dereference gFacade, so it and its template paths must
    // be set before either of them runs.
    modZestora::gFacade = new CDrinkFacade();
    modZestora::gFacade->currentHTMLTemplatePath(DataFolder::file(QStringLiteral("Templates/Standard.zst")));
    modZestora::gFacade->currentHTMLTemplateRoot(DataFolder::file(QStringLiteral("Templates")));

    const qint32 maxId = sqlScalar(QStringLiteral("SELECT MAX(ID) FROM Drinks")).toInt();
    gPictureDrink = sqlScalar(QStringLiteral("SELECT ID FROM Drinks WHERE ImageFilePath = '000001' LIMIT 1")).toInt();
    std::printf("%s: %d drinks\n", qPrintable(BenchDb::defaultPath()),
                sqlScalar(QStringLiteral("SELECT COUNT(*) FROM Drinks")).toInt());
    // A fixed seed makes the same 8,192 IDs come up on every run, which keeps figures from
    // different runs comparable.
    std::mt19937 rng(7);
    std::uniform_int_distribution<qint32> dist(1, maxId);
    for (int i = 0; i < 8192; ++i)
        gIds.push_back(dist(rng));

    // A scanned table ends the program with 1 before anything is timed.
    if (!checkQueryPlans())
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete modZestora::gFacade;
    modZestora::gFacade = nullptr;
    return 0;
}
