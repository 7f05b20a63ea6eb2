// The main window on a generated database of 100,000 drinks: each view
// switched to and listed, a quick-search keystroke to the updated list, and a
// drink shown (page rendered, page file written and loaded). Beside each
// figure its floor, "floor/" and the same name: the same list SELECTs run
// straight through the SQLite library. Run with repetitions and read the
// medians, e.g.
//   bench_mainwindow --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "DrinkListModel.h"
#include "frmMain.h"
#include "modZestora.h"
#include "modZestoraViews.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int kDrinks = 100000;

QTemporaryDir *gDir = nullptr;
frmMain *gMain = nullptr;
QString gDbPath;

QByteArray readAll(const char *path)
{
    QFile f(QString::fromUtf8(path));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return f.readAll();
}

void exec(sqlite3 *db, const QByteArray &sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK)
        qFatal("generator: %s", err);
}

// The shipped schema and lookups, then kDrinks drinks with four or five
// ingredient lines and one or two categories each.
void generate(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot create %s", qPrintable(path));
    exec(db, readAll(ZESTORA_SCHEMA_FILE));
    exec(db, readAll(ZESTORA_SEED_FILE));
    exec(db, "DELETE FROM DrinkRel; DELETE FROM DrinkTypeRel; DELETE FROM Drinks;");
    const int ingredients = [&] {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Ingredients", -1, &s, nullptr);
        sqlite3_step(s);
        const int n = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return n;
    }();
    exec(db, "BEGIN");
    sqlite3_stmt *drink = nullptr, *line = nullptr, *cat = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Drinks (ID, Name, GlassType, Description, Price, Cost, Marked, LiqCab) "
                           "VALUES (?, ?, ?, ?, 6.5, 1.25, ?, ?)", -1, &drink, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                           "VALUES (?, (SELECT ID FROM Ingredients LIMIT 1 OFFSET ?), ?, '1 oz', '3 cl', 1)", -1, &line, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (?, ?)", -1, &cat, nullptr);
    static const char *const first[] = {"Amber", "Blue", "Cosmic", "Dusty", "Electric", "Frosty", "Golden", "Hazy",
                                        "Island", "Jade", "Kings", "Lunar", "Midnight", "Noble", "Orchard", "Pink",
                                        "Quiet", "Royal", "Smoky", "Tropic", "Urban", "Velvet", "Wild", "Xotic",
                                        "Yard", "Zesty", "7th", "mango", "apple", "zen"};
    static const char *const second[] = {"Sour", "Fizz", "Smash", "Mule", "Sling", "Punch", "Flip", "Cooler",
                                         "Julep", "Martini", "Collins", "Daisy", "Rickey", "Toddy", "Spritz"};
    QRandomGenerator rng(20240611);
    for (int id = 1; id <= kDrinks; ++id) {
        const QByteArray name = QByteArray(first[rng.bounded(30)]) + ' ' + second[rng.bounded(15)] + ' '
                                + QByteArray::number(id);
        sqlite3_bind_int(drink, 1, id);
        sqlite3_bind_text(drink, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(drink, 3, 1 + rng.bounded(24));
        sqlite3_bind_text(drink, 4, "Shake with ice and strain into a chilled glass.", -1, SQLITE_STATIC);
        sqlite3_bind_int(drink, 5, rng.bounded(10) == 0 ? 1 : 0);
        sqlite3_bind_int(drink, 6, rng.bounded(5) == 0 ? 1 : 0);
        sqlite3_step(drink);
        sqlite3_reset(drink);
        const int lines = 4 + rng.bounded(2);
        for (int k = 1; k <= lines; ++k) {
            sqlite3_bind_int(line, 1, id);
            sqlite3_bind_int(line, 2, rng.bounded(ingredients));
            sqlite3_bind_int(line, 3, k);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
        const int cats = 1 + rng.bounded(2);
        for (int k = 0; k < cats; ++k) {
            sqlite3_bind_int(cat, 1, id);
            sqlite3_bind_int(cat, 2, 1 + rng.bounded(15));
            sqlite3_step(cat);
            sqlite3_reset(cat);
        }
    }
    sqlite3_finalize(drink);
    sqlite3_finalize(line);
    sqlite3_finalize(cat);
    exec(db, "COMMIT; ANALYZE;");
    sqlite3_close(db);
}

// ---- the window, each figure beside its floor ----
//
// "view/X": the view command, as the View menu runs it: the chooser above
// the list, the list filled, the first drink's page shown.
// "list/X": the list alone filled with the rows of the view's statement.
// "quick search": one keystroke in the quick search box (the 250 ms wait
// itself left out): the list filled with the names that start with the
// text, and the first drink's page shown.
// "floor/<name>": the same statement with the same values run straight
// through the SQLite library on the window's own connection (same page
// cache, casefold() registered), every row stepped and both columns read.

struct ListStatement {
    QString sql;
    QVariantList params;
};

ListStatement shownList() { return {gMain->listSQL(), gMain->listParams()}; }

void BM_View(benchmark::State &state, qint16 command)
{
    for (auto _ : state) {
        gMain->DoCommand(command);
        benchmark::DoNotOptimize(gMain->listModel()->Rows());
    }
    state.counters["rows"] = gMain->listModel()->Rows();
}

void BM_List(benchmark::State &state, ListStatement list)
{
    for (auto _ : state) {
        gMain->listModel()->load(list.sql, list.params);
        benchmark::DoNotOptimize(gMain->listModel()->Rows());
    }
    state.counters["rows"] = gMain->listModel()->Rows();
}

const QStringList kTyped{QStringLiteral("m"), QStringLiteral("ma"), QStringLiteral("man"), QStringLiteral("mang")};

void typeQuickSearch(const QString &text)
{
    auto *box = gMain->findChild<QLineEdit *>(QStringLiteral("txtQuickSearch"));
    box->setText(text);
    QMetaObject::invokeMethod(gMain, "timerQS_Timer", Qt::DirectConnection);
}

void BM_QuickSearchKeystroke(benchmark::State &state)
{
    gMain->DoCommand(207);
    int i = 0;
    int rows = 0;
    for (auto _ : state) {
        typeQuickSearch(kTyped[i++ % kTyped.size()]);
        rows += gMain->listModel()->Rows();
    }
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}

// A drink chosen in the list: status line, page rendered, page file written
// and shown.
void BM_ShowDrink(benchmark::State &state)
{
    gMain->DoCommand(207);
    auto *grid = gMain->findChild<QTableView *>(QStringLiteral("gridDrinkNames"));
    const int rows = gMain->listModel()->Rows();
    int r = 0;
    for (auto _ : state) {
        r = (r + 7919) % rows;
        grid->setCurrentIndex(gMain->listModel()->index(r, 1));
        benchmark::DoNotOptimize(gMain->shownDrinkID());
    }
}

// ---- the floor: the same statements through the SQLite library ----

struct Prepared {
    QByteArray sql;
    QList<QVariant> params;
    QList<QByteArray> texts;
};

Prepared prepareFloor(const ListStatement &list)
{
    Prepared p{list.sql.toUtf8(), list.params, {}};
    for (const QVariant &v : list.params)
        p.texts << v.toString().toUtf8();
    return p;
}

int runFloor(sqlite3 *db, const Prepared &p)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, p.sql.constData(), static_cast<int>(p.sql.size()), &s, nullptr) != SQLITE_OK)
        qFatal("floor: %s", sqlite3_errmsg(db));
    for (int i = 0; i < p.params.size(); ++i) {
        if (p.params[i].typeId() == QMetaType::QString)
            sqlite3_bind_text(s, i + 1, p.texts[i].constData(), static_cast<int>(p.texts[i].size()), SQLITE_STATIC);
        else
            sqlite3_bind_int64(s, i + 1, p.params[i].toLongLong());
    }
    int n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
        ++n;
    }
    sqlite3_finalize(s);
    return n;
}

void BM_Floor(benchmark::State &state, QList<ListStatement> lists)
{
    sqlite3 *db = Database::sqliteHandle();
    QList<Prepared> prepared;
    for (const ListStatement &l : lists)
        prepared << prepareFloor(l);
    int i = 0;
    int rows = 0;
    for (auto _ : state)
        rows += runFloor(db, prepared[i++ % prepared.size()]);
    state.counters["rows"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}

void registerBenchmarks()
{
    const std::pair<const char *, qint16> views[] = {{"N", 201}, {"P", 202}, {"G", 203}, {"C", 204},
                                                     {"M", 205}, {"L", 206}, {"A", 207}};
    for (const auto &[letter, command] : views) {
        // The exact statement the window runs for the view (P, G and C on
        // their first item).
        gMain->DoCommand(command);
        const ListStatement list = shownList();
        const std::string view = std::string("view/") + letter + " (" + std::to_string(command) + ")";
        const std::string fill = std::string("list/") + letter;
        benchmark::RegisterBenchmark(view.c_str(), BM_View, command)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("floor/" + view).c_str(), BM_Floor, QList<ListStatement>{list})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(fill.c_str(), BM_List, list)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("floor/" + fill).c_str(), BM_Floor, QList<ListStatement>{list})
            ->Unit(benchmark::kMillisecond);
    }
    // The statements of the four keystrokes, as the quick search builds
    // them (the name index narrows them to the typed first letters).
    gMain->DoCommand(207);
    QList<ListStatement> typed;
    for (const QString &t : kTyped) {
        typeQuickSearch(t);
        typed << shownList();
    }
    gMain->DoCommand(207);
    benchmark::RegisterBenchmark("quick search", BM_QuickSearchKeystroke)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("floor/quick search", BM_Floor, typed)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("show drink", BM_ShowDrink)->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    qputenv("ZESTORA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("ZESTORA_SHIPPED"))
        qputenv("ZESTORA_SHIPPED", ZESTORA_BENCH_SHARE_DIR);
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    gDbPath = DataFolder::file(QStringLiteral("drinks.db"));
    std::fprintf(stderr, "generating %d drinks in %s\n", kDrinks, qPrintable(gDbPath));
    generate(gDbPath);
    zp::Dialogs::setTestMode(true);
    QString error;
    if (!DataFolder::prepare(&error) || !Database::open(gDbPath, &error))
        qFatal("%s", qPrintable(error));
    auto main = std::make_unique<frmMain>();
    gMain = main.get();
    if (!main->Form_Load())
        qFatal("the main window did not start");
    registerBenchmarks();
    // ZESTORA_BENCH_KEEP=<file>: keep a copy of the database, to run the same
    // SELECTs with the sqlite3 program.
    if (!qEnvironmentVariableIsEmpty("ZESTORA_BENCH_KEEP")) {
        QFile::remove(qEnvironmentVariable("ZESTORA_BENCH_KEEP"));
        QFile::copy(gDbPath, qEnvironmentVariable("ZESTORA_BENCH_KEEP"));
        std::fprintf(stderr, "%s\n%s\n%s\n", modZestora::BuildViewSQL(1, sqlScalar("SELECT ID FROM Ingredients ORDER BY Ingredient LIMIT 1").toInt(), false, false).toUtf8().constData(),
                     modZestora::BuildViewSQL(2, sqlScalar("SELECT GlassID FROM Glassware ORDER BY Name LIMIT 1").toInt(), false, false).toUtf8().constData(),
                     modZestora::BuildViewSQL(3, sqlScalar("SELECT TypeID FROM DrinkTypes ORDER BY Type LIMIT 1").toInt(), false, false).toUtf8().constData());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    main.reset();
    Database::close();
    return 0;
}
