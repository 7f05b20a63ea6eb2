#pragma once
// A small bar for the search tests: ten drinks whose names, recipes, glasses,
// categories and ingredient lines make every search mode tell right from
// wrong, and helpers to read SearchResults.
#include "Database.h"
#include "GuiTestHelpers.h"
#include "TestEnv.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace fixture {

// Drinks
//  1 Gin and Tonic     Highball       Gin, Tonic Water, Lime Juice      Classics   marked
//  2 Boston Sour       Old Fashioned  Bourbon, Lemon Juice, Syrup       Sours
//  3 Tonic Sour        Highball       Tonic Water, Lemon Juice          Sours
//  4 " Gin Rickey"     Highball       Gin, Lime Juice                   Classics   (leading blank)
//  5 Gimlet            cocktail glass Gin, Lime Juice, Syrup            Classics twice, marked
//  6 The "Quoted" Fizz cocktail glass Sloe Gin, Gin, Lemon Juice        Sours
//  7 Vodka Tonic       Highball       Vodka, Tonic Water                highballs
//  8 Double Gin        Old Fashioned  Gin, Gin
//  9 Empty Glass       (none)         no lines                          LiqCab 1 before any search
// 10 Sloe Sour         Old Fashioned  Sloe Gin, Lemon Juice, Lime Juice
inline const char *const kBar = R"SQL(
INSERT INTO Glassware (GlassID, Name) VALUES (1, 'Highball'), (2, 'cocktail glass'), (3, 'Old Fashioned');
INSERT INTO DrinkTypes (TypeID, Type) VALUES (0, 'Unknown / Other'), (1, 'Sours'), (2, 'Classics'), (3, 'highballs');
INSERT INTO Ratings (RatingID, Name) VALUES (1, 'Poor'), (2, 'Good'), (3, 'Excellent');
INSERT INTO Build (id, Name) VALUES (1, 'Shake'), (2, 'Stir');
INSERT INTO Garnish (id, Name) VALUES (1, 'Lime Wheel'), (2, 'Cherry');
INSERT INTO IngTypes (IngTypeID, IngType) VALUES (0, 'Undefined'), (1, 'Spirits'), (2, 'Juices'), (3, 'Mixers');
INSERT INTO IngSubTypes (IngSubTypeID, IngTypeID, Name) VALUES (1, 1, 'Gin'), (2, 1, 'Vodka'), (3, 2, 'Citrus'), (4, 1, 'Whiskey');
INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected) VALUES
  (1, 'Gin', 1, 1, 1), (2, 'Sloe Gin', 1, 1, 0), (3, 'Lime Juice', 2, 3, 1), (4, 'Tonic Water', 3, 0, 1),
  (5, 'Vodka', 1, 2, 0), (6, 'Simple Syrup', 3, 0, 1), (8, 'Lemon Juice', 2, 3, 0), (11, 'Bourbon', 1, 4, 0),
  (12, 'Bitters', 0, 0, 0);
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, Marked, LiqCab) VALUES
  (1, 'Gin and Tonic', 1, 'Pour gin over ice and top with tonic.', 'A summer classic', 6.5, 1.2, 2, 1, 2, 1, 0),
  (2, 'Boston Sour', 3, 'Shake bourbon, lemon and syrup.', NULL, 8, 2.5, 1, 2, 3, 0, 0),
  (3, 'Tonic Sour', 1, 'Stir tonic and lemon.', NULL, 4, 0.8, 2, NULL, 1, 0, 0),
  (4, ' Gin Rickey', 1, 'Build gin and lime over ice.', NULL, 5.25, 1, 2, 1, 2, 0, 0),
  (5, 'Gimlet', 2, 'Shake gin and lime juice.', 'Tart', 7, 1.5, 1, 1, 3, 1, 0),
  (6, 'The "Quoted" Fizz', 2, 'Shake with ice, top with soda.', NULL, 9, 2, 1, NULL, NULL, 0, 0),
  (7, 'Vodka Tonic', 1, 'pour vodka, add tonic', NULL, 5, 1, 2, 1, 1, 0, 0),
  (8, 'Double Gin', 3, 'Gin, then more gin.', NULL, 10, 3, 2, NULL, NULL, 0, 0),
  (9, 'Empty Glass', NULL, NULL, NULL, 0, 0, NULL, NULL, NULL, 0, 1),
  (10, 'Sloe Sour', 3, 'Shake and strain.', NULL, 6, 1.1, 1, 2, 2, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES
  (1, 1, 1), (1, 4, 2), (1, 3, 3),
  (2, 11, 1), (2, 8, 2), (2, 6, 3),
  (3, 4, 1), (3, 8, 2),
  (4, 1, 1), (4, 3, 2),
  (5, 1, 1), (5, 3, 2), (5, 6, 3),
  (6, 2, 1), (6, 1, 2), (6, 8, 3),
  (7, 5, 1), (7, 4, 2),
  (8, 1, 1), (8, 1, 2),
  (10, 2, 1), (10, 8, 2), (10, 3, 3);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES
  (2, 1), (3, 1), (6, 1), (1, 2), (4, 2), (5, 2), (5, 2), (7, 3);
INSERT INTO SearchResults (ID, Name) VALUES (99, 'Earlier Result');
)SQL";

// 11 Crème Brûlée Martini, with Orange Curaçao: letters beyond A to Z.
inline void addAccentedDrink()
{
    TestEnv::runScript(Database::filePath(), QString::fromUtf8(R"SQL(
INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected) VALUES (13, 'Orange Curaçao', 0, 0, 0);
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, Marked, LiqCab) VALUES
  (11, 'Crème Brûlée Martini', 2, 'Shake with CRÈME DE CACAO.', 'Très bon', 9, 2, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES (11, 13, 1), (11, 1, 2);
)SQL"));
}

// 12 Éclair Fizz, with Crème de Cassis and Bénédictine: every accent written
// as base letter and combining accent, as some imported data has it.
inline void addDecomposedDrink()
{
    TestEnv::runScript(Database::filePath(), QString::fromUtf8(
        "INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected) VALUES\n"
        "  (14, 'Cre\xcc\x80me de Cassis', 0, 0, 0), (15, 'Be\xcc\x81ne\xcc\x81" "dictine', 0, 0, 0);\n"
        "INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, Marked, LiqCab) VALUES\n"
        "  (12, 'E\xcc\x81" "clair Fizz', 1, 'Stir the cre\xcc\x80me de cassis.', 'Tre\xcc\x80s doux', 7, 2, 0, 0);\n"
        "INSERT INTO DrinkRel (DrinkID, IngID, seq) VALUES (12, 14, 1), (12, 15, 2);\n"));
}

// The IDs in SearchResults, every row (duplicates would show), ascending.
inline QList<int> resultIds()
{
    QList<int> ids;
    for (const QString &s : column(QStringLiteral("SELECT ID FROM SearchResults")))
        ids << s.toInt();
    std::sort(ids.begin(), ids.end());
    return ids;
}

using ::whenShown;

} // namespace fixture
