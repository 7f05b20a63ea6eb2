// Export and import at scale: 10,000 drinks of the generated 100,000-drink
// database written as an exchange, point-of-sale and XML file through the
// export dialog, and an exchange file of 10,000 new drinks read back through
// the import dialog (each drink in its own transaction).
#include "BenchDb.h"
#include "Database.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "frmDXExport.h"
#include "frmDXImport.h"
#include "ui_frmDXExport.h"
#include "ui_frmDXImport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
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

struct Fixture {
    QTemporaryDir dir;
    QString templ;
    QString work;
    BenchList list;
    QString importFile;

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
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT ID, Name FROM Drinks ORDER BY Name LIMIT ?"), {kDrinks});
        while (q.next())
            list.rows.append({q.value(0).toInt(), q.value(1).toString()});
        modZestora::gDrinkList = &list;

        // The file to import: the same drinks under new names.
        const QString out = dir.filePath(QStringLiteral("out.zdx"));
        exportTo(1, out);
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error("no export file");
        QByteArray bytes = f.readAll();
        bytes.replace("\r\nName:     ", "\r\nName:     Imported ");
        importFile = dir.filePath(QStringLiteral("in.zdx"));
        QFile in(importFile);
        if (!in.open(QIODevice::WriteOnly) || in.write(bytes) != bytes.size())
            throw std::runtime_error("cannot write the import file");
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

    void exportTo(int kind, const QString &file)
    {
        QFile::remove(file);
        frmDXExport f;
        f.Setup(static_cast<qint16>(kind));
        f.show();
        f.ui()->optSel->setChecked(true);
        f.optSel_Click();
        f.btnSelectAll_Click();
        f.ui()->chk64K->setChecked(false);
        f.ui()->txtFileName->setText(file);
        QTest::mouseClick(f.ui()->cmdOK, Qt::LeftButton);
        if (f.isVisible() || !zp::Dialogs::shownTexts().isEmpty())
            throw std::runtime_error("the export failed");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_Export10000(benchmark::State &state)
{
    const int kind = static_cast<int>(state.range(0));
    const QString file = fixture().dir.filePath(QStringLiteral("bench.out"));
    for (auto _ : state)
        fixture().exportTo(kind, file);
    state.counters["drinks"] = kDrinks;
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}

void BM_Import10000(benchmark::State &state)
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

} // namespace

BENCHMARK(BM_Export10000)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Import10000)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    modZestora::gDrinkList = nullptr;
    Database::close();
    return 0;
}
