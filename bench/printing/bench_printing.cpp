// Printing and the shopping list on a generated database of 100,000 drinks:
//  - the totals of a shopping list of 1,000 drinks, through the core routine
//    (working table written, stored query read and worded) and through the
//    dialog's Make List;
//  - 100 drink cards printed to PDF through the print dialog, four to a
//    page, ingredients and recipe included.
#include "BenchDb.h"
#include "CDrinkFacade.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "Printer.h"
#include "ShoppingList.h"
#include "frmPrint.h"
#include "frmShopList.h"
#include "modZestora.h"
#include "ui_frmPrint.h"
#include "ui_frmShopList.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The main window's list, as the dialogs read it.
class BenchList : public IDrinkList {
public:
    QList<std::pair<QString, QString>> rows;
    int Rows() const override { return static_cast<int>(rows.size()); }
    QString TextMatrix(int row, int col) const override
    {
        if (row < 0 || row >= Rows())
            return QString();
        return col == 0 ? rows.at(row).first : col == 1 ? rows.at(row).second : QString();
    }
};

QList<qint32> gShopIds;     // 1,000 drinks spread over the database
BenchList gShopList;        // the same drinks as the main window's list
BenchList gPrintList;       // 100 drinks for the cards
QString gPdf;

BenchList listOf(const QList<qint32> &ids)
{
    BenchList list;
    for (const qint32 id : ids)
        list.rows.append({QString::number(id), sqlScalar(QStringLiteral("SELECT Name FROM Drinks WHERE ID = ?"), {id}).toString()});
    return list;
}

void BM_ShoppingListTotals(benchmark::State &state)
{
    int rows = 0;
    for (auto _ : state) {
        ShoppingList::WriteDrinks(gShopIds);
        const QList<ShoppingList::Total> totals = ShoppingList::ReadTotals(2, ShoppingList::Bar);
        rows = totals.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["ingredients"] = rows;
}
BENCHMARK(BM_ShoppingListTotals)->Unit(benchmark::kMillisecond);

void BM_ShoppingListMakeList(benchmark::State &state)
{
    modZestora::gDrinkList = &gShopList;
    frmShopList f;
    f.ui()->AddAll->click();
    f.ui()->NumDrinks->setText(QStringLiteral("2"));
    for (auto _ : state) {
        f.MakeList_Click();
        benchmark::DoNotOptimize(f.ui()->gridShopList->Rows());
    }
    state.counters["rows"] = f.ui()->gridShopList->Rows() - 1;
    modZestora::gDrinkList = nullptr;
}
BENCHMARK(BM_ShoppingListMakeList)->Unit(benchmark::kMillisecond);

void BM_Print100Cards(benchmark::State &state)
{
    modZestora::gDrinkList = &gPrintList;
    frmPrint f;
    if (!f.Setup(false)) {
        state.SkipWithError("Setup refused");
        return;
    }
    f.ui()->txtRows->setText(QStringLiteral("2"));
    f.ui()->txtCols->setText(QStringLiteral("2"));
    f.ui()->chkPrint_3->setChecked(true); // the recipe too
    f.ui()->cmdSelectAll->click();
    qint64 bytes = 0;
    for (auto _ : state) {
        f.PrintDrinks();
        bytes = QFileInfo(gPdf).size();
    }
    state.counters["pdf_kB"] = static_cast<double>(bytes) / 1024.0;
    modZestora::gDrinkList = nullptr;
}
BENCHMARK(BM_Print100Cards)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    // A data and a settings folder of the benchmark's own, never the user's.
    qputenv("ZESTORA_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("ZESTORA_SHIPPED"))
        qputenv("ZESTORA_SHIPPED", ZESTORA_BENCH_SHARE_DIR);
    QApplication app(argc, argv);
    zp::Dialogs::setTestMode(true); // the test printer: a PDF file
    gPdf = dir.filePath(QStringLiteral("cards.pdf"));
    zp::Printer::setTestOutputFile(gPdf);

    // Make List writes its working table, so it works on a copy.
    QString error;
    const QString db = dir.filePath(QStringLiteral("drinks.db"));
    if (!DataFolder::prepare(&error) || !BenchDb::ensure(BenchDb::defaultPath(), BenchDb::kDefaultDrinks, &error)
        || !QFile::copy(BenchDb::defaultPath(), db) || !Database::open(db, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error.isEmpty() ? QStringLiteral("cannot copy the database") : error));
        return 1;
    }
    modZestora::gFacade = new CDrinkFacade();

    const qint32 maxId = sqlScalar(QStringLiteral("SELECT MAX(ID) FROM Drinks")).toInt();
    for (int i = 0; i < 1000; ++i)
        gShopIds << 1 + static_cast<qint32>(static_cast<qint64>(i) * (maxId - 1) / 999);
    gShopList = listOf(gShopIds);
    QList<qint32> printIds;
    for (int i = 0; i < 100; ++i)
        printIds << gShopIds.at(i * 10);
    gPrintList = listOf(printIds);
    std::printf("%s: %d drinks\n", qPrintable(BenchDb::defaultPath()),
                sqlScalar(QStringLiteral("SELECT COUNT(*) FROM Drinks")).toInt());

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete modZestora::gFacade;
    modZestora::gFacade = nullptr;
    Database::close();
    return 0;
}
