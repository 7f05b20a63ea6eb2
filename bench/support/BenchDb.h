#pragma once
// The synthetic recipe database that benchmarks run on: the shipped schema
// and seed plus a large number of generated drinks (3 to 8 ingredient lines
// each, 1 to 3 categories, drawn from about 2,000 ingredients). Built once
// and reused; the same arguments always give the same drinks.
#include <QString>

namespace BenchDb {

inline constexpr int kDefaultDrinks = 100000;

// <build>/bench-data/drinks-100k.db
QString defaultPath();

// Builds the database at path unless a file is already there. Returns false
// with a reason when it cannot.
bool ensure(const QString &path, int drinks, QString *error);

// Builds it afresh (into a temporary file that replaces path at the end).
bool build(const QString &path, int drinks, QString *error);

} // namespace BenchDb
