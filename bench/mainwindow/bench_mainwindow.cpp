// The main window on a generated database of 100,000 drinks: each view
// switched to and listed, a quick-search keystroke to the updated list, and a
// drink shown (page rendered, page file written and loaded). Beside them the
// same list SELECTs run straight through the SQLite library, the floor that
// the window's figures are measured against.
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

// ---- the window ----

void BM_View(benchmark::State &state)
{
    const auto command = static_cast<qint16>(state.range(0));
    for (auto _ : state) {
        gMain->DoCommand(command);
        benchmark::DoNotOptimize(gMain->listModel()->Rows());
    }
    state.counters["rows"] = gMain->listModel()->Rows();
}
BENCHMARK(BM_View)->Name("view/N (201)")->Arg(201)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Name("view/P (202)")->Arg(202)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Name("view/G (203)")->Arg(203)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Name("view/C (204)")->Arg(204)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Name("view/M (205)")->Arg(205)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Name("view/L (206)")->Arg(206)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Name("view/A (207)")->Arg(207)->Unit(benchmark::kMillisecond);

// One keystroke: the box's text changes and the quick search runs (the
// 250 ms wait itself left out).
void BM_QuickSearchKeystroke(benchmark::State &state)
{
    gMain->DoCommand(207);
    auto *box = gMain->findChild<QLineEdit *>(QStringLiteral("txtQuickSearch"));
    const QStringList texts{QStringLiteral("m"), QStringLiteral("ma"), QStringLiteral("man"), QStringLiteral("mang")};
    int i = 0;
    for (auto _ : state) {
        box->setText(texts[i++ % texts.size()]);
        QMetaObject::invokeMethod(gMain, "timerQS_Timer", Qt::DirectConnection);
        benchmark::DoNotOptimize(gMain->listModel()->Rows());
    }
    state.counters["rows"] = gMain->listModel()->Rows();
}
BENCHMARK(BM_QuickSearchKeystroke)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_ShowDrink)->Unit(benchmark::kMillisecond);

// ---- the floor: the same SELECTs through the SQLite library ----

void BM_Sqlite(benchmark::State &state, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(gDbPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
            ++n;
        }
        sqlite3_finalize(s);
        state.counters["rows"] = n;
    }
    sqlite3_close(db);
}

void registerSqliteBenchmarks()
{
    // The exact texts the window runs, views P, G and C on their first item.
    const auto first = [](const char *sql) { return sqlScalar(QString::fromLatin1(sql)).toInt(); };
    const int ing = first("SELECT ID FROM Ingredients ORDER BY Ingredient LIMIT 1");
    const int glass = first("SELECT GlassID FROM Glassware ORDER BY Name LIMIT 1");
    const int type = first("SELECT TypeID FROM DrinkTypes ORDER BY Type LIMIT 1");
    static const QByteArray n = modZestora::BuildViewSQL(0, 0, false, false).toUtf8();
    static const QByteArray p = modZestora::BuildViewSQL(1, ing, false, false).toUtf8();
    static const QByteArray g = modZestora::BuildViewSQL(2, glass, false, false).toUtf8();
    static const QByteArray c = modZestora::BuildViewSQL(3, type, false, false).toUtf8();
    static const QByteArray m = modZestora::BuildViewSQL(4, 0, false, true).toUtf8();
    static const QByteArray l = modZestora::BuildViewSQL(5, 0, false, false).toUtf8();
    static const QByteArray a = modZestora::BuildViewSQL(6, 0, false, false).toUtf8();
    static const QByteArray q = "SELECT ID, Name FROM Drinks WHERE lower(Name) GLOB 'ma*' ORDER BY Name";
    const std::pair<const char *, const QByteArray *> all[] = {
        {"sqlite/N", &n}, {"sqlite/P", &p}, {"sqlite/G", &g}, {"sqlite/C", &c}, {"sqlite/M", &m},
        {"sqlite/L", &l}, {"sqlite/A", &a}, {"sqlite/quick 'ma'", &q}};
    for (const auto &[name, sql] : all)
        benchmark::RegisterBenchmark(name, BM_Sqlite, sql->constData())->Unit(benchmark::kMillisecond);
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
    registerSqliteBenchmarks();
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
