#pragma once
// A small recipe database for the editor's tests and a few checks on it.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace EditorFixture {

// Categories 0, 1, 2 and 7; ingredients Gin (1), Lime Juice (2), Club Soda
// (3); glasses 1, 2 and 24; two garnishes, builds and ratings; markup on
// cost of 50 % rounded to 0.25 without minimum; drink 5 "Gimlet" (two lines,
// categories 1 and 2, marked, in the liquor cabinet and in SearchResults)
// and drink 9 "Gin Fizz" (archive picture 000009, Null price and cost).
QString script();

// Every row of every table, in key order: two snapshots are equal exactly
// when the database holds the same data.
QStringList snapshot();

// The rows of a query, one "a|b|c" text per row (Null as "NULL").
QStringList rows(const QString &sql, const QVariantList &params = {});

} // namespace EditorFixture
