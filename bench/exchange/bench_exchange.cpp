// Export and import at scale, each figure beside its floor ("floor/" and the
// same name), in the same run:
//   export/<kind>: 10,000 drinks of the generated 100,000-drink database
//     written as an exchange, point-of-sale or XML file (the OK click of the
//     export dialog, the drinks already selected in its list);
//   floor/export/<kind>: the same drinks read with the export's set-based
//     SELECTs straight through the SQLite library, every value read, nothing
//     formatted or written;
//   import: an exchange file of those 10,000 drinks under new names read
//     back through the import dialog (the OK click);
//   floor/import: the same drink, line and category rows inserted with
//     prepared statements in one transaction, straight through the library
//     (with SQLite's own page cache, and again with the larger one the
//     import sets up for itself).
// Other work on the machine shows in wall times: run with repetitions and
// read the medians, e.g.
//   bench_exchange --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchDb.h"
#include "CDrinkFacade.h"
#include "Database.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "TextUtil.h"
#include "ZdxReader.h"
#include "frmDXExport.h"
#include "frmDXImport.h"
#include "ui_frmDXExport.h"
#include "ui_frmDXImport.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

namespace {

constexpr int kDrinks = 10000;

class BenchList : public IDrinkList {
public:
    QList<DrinkListRow> rows;
    int Rows() const override { return static_cast<int>(rows.size()); }
    QString TextMatrix(int row, int col) const override
    {
        return col == 0 ? QString::number(rows[row].id) : rows[row].name;
    }
};

void check(int rc, sqlite3 *db, const char *what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// The rows the import puts into the database, worked out beforehand.
struct ImportRows {
    struct Line {
        qint32 ingredient;
        int seq;
        QByteArray amount, metric;
        double measure;
    };
    struct Drink {
        QByteArray name, recipe;
        int glass;
        QList<qint32> categories;
        QList<Line> lines;
    };
    QList<Drink> drinks;
};

struct Fixture {
    QTemporaryDir dir;
    QString templ;
    QString work;
    BenchList list;
    QList<qint32> ids;
    QString importFile;
    ImportRows rows;

    Fixture()
    {
        qputenv("ZESTORA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        QString error;
        templ = BenchDb::defaultPath();
        if (!BenchDb::ensure(templ, BenchDb::kDefaultDrinks, &error))
            throw std::runtime_error(error.toStdString());
        work = dir.filePath(QStringLiteral("drinks.db"));
        fresh();
        // The first 10,000 drinks by name, as the main window lists them.
        {
            QSqlQuery q = sqlQuery(QStringLiteral("SELECT ID, Name FROM Drinks ORDER BY Name LIMIT ?"), {kDrinks});
            while (q.next()) {
                list.rows.append({q.value(0).toInt(), q.value(1).toString()});
                ids << q.value(0).toInt();
            }
        }
        modZestora::gDrinkList = &list;

        // The file to import: the same drinks under new names.
        const QString out = dir.filePath(QStringLiteral("out.zdx"));
        auto dlg = openExport(1, out);
        click(*dlg);
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no export file");
        QByteArray bytes = f.readAll();
        bytes.replace("\r\nName:     ", "\r\nName:     Imported ");
        importFile = dir.filePath(QStringLiteral("in.zdx"));
        QFile in(importFile);
        if (!in.open(QIODevice::WriteOnly) || in.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the import file");
        planImport(bytes);
    }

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

    // The export dialog of the kind with every listed drink selected.
    std::unique_ptr<frmDXExport> openExport(int kind, const QString &file)
    {
        QFile::remove(file);
        auto f = std::make_unique<frmDXExport>();
        f->Setup(static_cast<qint16>(kind));
        f->show();
        f->ui()->optSel->setChecked(true);
        f->optSel_Click();
        f->btnSelectAll_Click();
        f->ui()->chk64K->setChecked(false);
        f->ui()->txtFileName->setText(file);
        return f;
    }

    static void click(frmDXExport &f)
    {
        QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton);
        if (f.isVisible() || !zp::Dialogs::shownTexts().isEmpty())
            throw std::runtime_error("the export failed");
    }

    // Every ingredient and category of the file is in the database already.
    void planImport(const QByteArray &bytes)
    {
        QHash<QString, qint32> ingredients, categories;
        {
            QSqlQuery q = sqlQuery(QStringLiteral("SELECT ID, Ingredient FROM Ingredients"));
            while (q.next())
                ingredients.insert(TextUtil::foldCase(q.value(1).toString()), q.value(0).toInt());
            QSqlQuery t = sqlQuery(QStringLiteral("SELECT TypeID, Type FROM DrinkTypes"));
            while (t.next())
                categories.insert(TextUtil::foldCase(t.value(1).toString()), t.value(0).toInt());
        }
        for (const ZdxDrink &d : ZdxReader::readAll(bytes)) {
            ImportRows::Drink r{d.name.toUtf8(), d.recipe.toUtf8(), d.glass, {}, {}};
            for (const QString &c : d.categories) {
                const qint32 id = categories.value(TextUtil::foldCase(c), -1);
                if (id < 0)
                    throw std::runtime_error("unknown category");
                if (id > 0 && !r.categories.contains(id))
                    r.categories << id;
            }
            int seq = 0;
            for (const ZdxIngredient &l : d.ingredients) {
                ++seq;
                if (l.name.isEmpty())
                    continue;
                const qint32 id = ingredients.value(TextUtil::foldCase(l.name), -1);
                if (id < 0)
                    throw std::runtime_error("unknown ingredient");
                r.lines << ImportRows::Line{id, seq, l.amount.toUtf8(), l.metricAmount.toUtf8(), l.measure};
            }
            rows.drinks << r;
        }
        if (rows.drinks.size() != kDrinks)
            throw std::runtime_error("the import file does not hold every drink");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// ---- export ----

void BM_Export(benchmark::State &state, int kind)
{
    const QString file = fixture().dir.filePath(QStringLiteral("bench.out"));
    for (auto _ : state) {
        state.PauseTiming();
        auto dlg = fixture().openExport(kind, file);
        state.ResumeTiming();
        Fixture::click(*dlg);
        state.PauseTiming();
        dlg.reset();
        state.ResumeTiming();
    }
    state.counters["drinks"] = kDrinks;
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}

// Every value of the row read as what it is.
void readRow(sqlite3_stmt *s)
{
    const int n = sqlite3_column_count(s);
    for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, c)); break;
        case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, c)); break;
        case SQLITE_NULL: break;
        default:
            benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            benchmark::DoNotOptimize(sqlite3_column_bytes(s, c));
            break;
        }
    }
}

void BM_ExportFloor(benchmark::State &state, int)
{
    sqlite3 *db = Database::sqliteHandle();
    const QList<qint32> &ids = fixture().ids;
    qint64 rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (qsizetype from = 0; from < ids.size(); from += CDrinkFacade::kRecordBatch) {
            QList<qint32> batch = ids.mid(from, CDrinkFacade::kRecordBatch);
            std::sort(batch.begin(), batch.end());
            for (const QString &text : CDrinkFacade::drinkRecordQueries(static_cast<int>(batch.size()))) {
                const QByteArray sql = text.toUtf8();
                sqlite3_stmt *s = nullptr;
                check(sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &s, nullptr), db,
                      "prepare");
                for (int i = 0; i < batch.size(); ++i)
                    sqlite3_bind_int(s, i + 1, batch[i]);
                while (sqlite3_step(s) == SQLITE_ROW) {
                    readRow(s);
                    ++rows;
                }
                sqlite3_finalize(s);
            }
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// ---- import ----

void BM_Import(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fixture().fresh();
        frmDXImport f;
        f.show();
        f.ui()->txtFileName->setText(fixture().importFile);
        state.ResumeTiming();
        QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton);
        state.PauseTiming();
        if (f.Added() != kDrinks || !zp::Dialogs::shownTexts().isEmpty())
            state.SkipWithError("the import did not add every drink");
        state.ResumeTiming();
    }
    state.counters["drinks"] = kDrinks;
}

// The timed part of the import's floor (a function of its own, so that an
// instruction count can be taken of it alone).
[[gnu::noinline]] void insertImportRows(sqlite3 *db, qint64 first)
{
    sqlite3_stmt *drink = nullptr, *line = nullptr, *cat = nullptr;
    check(sqlite3_prepare_v2(db, "INSERT INTO Drinks (ID, Name, Description, GlassType) VALUES (?, ?, ?, ?)", -1,
                             &drink, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v2(db, "INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                                 "VALUES (?, ?, ?, ?, ?, ?)", -1, &line, nullptr),
          db, "prepare");
    check(sqlite3_prepare_v2(db, "INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (?, ?)", -1, &cat,
                             nullptr),
          db, "prepare");
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db, "begin");
    qint64 id = first;
    for (const ImportRows::Drink &d : std::as_const(fixture().rows.drinks)) {
        sqlite3_bind_int64(drink, 1, id);
        sqlite3_bind_text(drink, 2, d.name.constData(), static_cast<int>(d.name.size()), SQLITE_STATIC);
        sqlite3_bind_text(drink, 3, d.recipe.constData(), static_cast<int>(d.recipe.size()), SQLITE_STATIC);
        sqlite3_bind_int(drink, 4, d.glass);
        check(sqlite3_step(drink), db, "drink");
        sqlite3_reset(drink);
        for (const qint32 c : d.categories) {
            sqlite3_bind_int64(cat, 1, id);
            sqlite3_bind_int(cat, 2, c);
            check(sqlite3_step(cat), db, "category");
            sqlite3_reset(cat);
        }
        for (const ImportRows::Line &l : d.lines) {
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int(line, 2, l.ingredient);
            sqlite3_bind_int(line, 3, l.seq);
            sqlite3_bind_text(line, 4, l.amount.constData(), static_cast<int>(l.amount.size()), SQLITE_STATIC);
            sqlite3_bind_text(line, 5, l.metric.constData(), static_cast<int>(l.metric.size()), SQLITE_STATIC);
            sqlite3_bind_double(line, 6, l.measure);
            check(sqlite3_step(line), db, "line");
            sqlite3_reset(line);
        }
        ++id;
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
    sqlite3_finalize(drink);
    sqlite3_finalize(line);
    sqlite3_finalize(cat);
}

// cacheKiB: 0 for SQLite's own page cache, else the size the import gives it.
void BM_ImportFloor(benchmark::State &state, int cacheKiB)
{
    for (auto _ : state) {
        state.PauseTiming();
        fixture().fresh();
        sqlite3 *db = Database::sqliteHandle();
        if (cacheKiB > 0)
            sqlExec(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheKiB));
        const qint64 first = sqlScalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) + 1 FROM Drinks")).toLongLong();
        state.ResumeTiming();
        insertImportRows(db, first);
    }
    state.counters["drinks"] = kDrinks;
}

void registerBenchmarks()
{
    const std::pair<const char *, int> kinds[] = {{"1 exchange", 1}, {"2 point-of-sale", 2}, {"3 XML", 3}};
    for (const auto &[name, kind] : kinds) {
        const std::string figure = std::string("export/") + name;
        benchmark::RegisterBenchmark(figure.c_str(), BM_Export, kind)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("floor/" + figure).c_str(), BM_ExportFloor, kind)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RegisterBenchmark("import", BM_Import)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("floor/import", BM_ImportFloor, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
    // The same with the page cache the import works with, like with like.
    benchmark::RegisterBenchmark("floor/import (64 MiB page cache)", BM_ImportFloor, 64 * 1024)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zp::Dialogs::setTestMode(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    try {
        fixture();
    } catch (const std::exception &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modZestora::gDrinkList = nullptr;
    Database::close();
    return 0;
}
