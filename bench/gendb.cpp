// zestora_gendb <path> [drinks]: writes the synthetic benchmark database
// (default 100,000 generated drinks on top of the shipped ones).
#include "BenchDb.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: zestora_gendb <path> [drinks]\n");
        return 2;
    }
    const int drinks = argc > 2 ? std::atoi(argv[2]) : BenchDb::kDefaultDrinks;
    if (drinks < 0) {
        std::fprintf(stderr, "the number of drinks must not be negative\n");
        return 2;
    }
    QElapsedTimer t;
    t.start();
    QString error;
    if (!BenchDb::build(QString::fromLocal8Bit(argv[1]), drinks, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s: %d drinks generated in %.1f s\n", argv[1], drinks, t.elapsed() / 1000.0);
    return 0;
}
