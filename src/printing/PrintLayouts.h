#pragma once
// Saved print layouts: rows of PrintLayout. Lengths are stored in the unit
// the row's Metric names. Every function throws DbError when a statement
// fails.
#include <QList>
#include <QString>
#include <array>
#include <optional>

struct PrintLayoutRow {
    qint32 PrintLayoutID = 0;
    QString Name;
    qint32 Orientation = 1; // 1 portrait, 2 landscape
    bool Metric = false;
    double MarTop = 0, MarBottom = 0, MarLeft = 0, MarRight = 0;
    double Rows = 0, RowSpacing = 0, Cols = 0, ColSpacing = 0;
    double GlassHeight = 0;
    // Font texts of the card elements name, glass, build, ingredients,
    // recipe, mark, garnish.
    std::array<QString, 7> Fonts;
    // PrintGlass, PrintBuild, PrintIng, PrintRecipe, PrintMark, PrintGarnish.
    std::array<bool, 6> Print{};
    QString Mark;
    qint32 GlassOpt = 1; // 1 picture, 2 text
};

struct PrintLayoutName {
    QString Name;
    qint32 PrintLayoutID = 0;
};

namespace PrintLayouts {

// Every layout by name.
QList<PrintLayoutName> List();
std::optional<PrintLayoutRow> Load(qint32 id);
// Writes the layout over the one of the same name (names compare without
// regard to case), or adds it; one statement either way. Returns its key.
qint32 Save(const PrintLayoutRow &row);
void Delete(qint32 id);

} // namespace PrintLayouts
