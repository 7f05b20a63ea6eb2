// One executable for the pricing area; each test class runs in turn.
#include <QApplication>

int runPriceFormulaTests(int argc, char **argv);
int runMetricConvertTests(int argc, char **argv);
int runDrinkPricesTests(int argc, char **argv);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    failed += runPriceFormulaTests(argc, argv);
    failed += runMetricConvertTests(argc, argv);
    failed += runDrinkPricesTests(argc, argv);
    return failed;
}
