#pragma once
// A few drinks that between them hold every case the renderings treat
// apart: a full drink, a Null glass with nothing else, quotes and markup
// characters, non-ASCII text, glasses outside 1..24, a picture in the image
// archive and one given by file path.
#include <QString>

inline QString drinkFixtureSql()
{
    return QStringLiteral(R"SQL(
INSERT INTO Glassware (GlassID, Name, Notes) VALUES
  (1, 'Cocktail', ''), (2, 'Old Fashioned', ''), (3, 'Highball', ''), (7, 'Margarita', ''),
  (24, 'Any Glass', '');
INSERT INTO Build (id, Name) VALUES (1, 'Shaken'), (2, 'Stirred'), (3, 'Built');
INSERT INTO Garnish (id, Name) VALUES (1, 'Lime Wheel'), (2, 'Orange Twist');
INSERT INTO Ratings (RatingID, Name) VALUES (1, 'Good'), (2, 'Great');
INSERT INTO DrinkTypes (TypeID, Type) VALUES
  (0, 'Unknown / Other'), (1, 'Classic'), (2, 'Sours'), (3, 'Tiki & Tropical');
INSERT INTO Ingredients (ID, Ingredient, Selected) VALUES
  (1, 'Tequila', 1), (2, 'Triple Sec', 0), (3, 'Lime Juice', 1), (4, 'Rum & Cola "Mix"', 0),
  (5, '<Secret> Syrup', 0), (6, 'Crème de Cassis', 0), (7, 'Gin', 1);
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID,
                    RatingID, ImageFilePath, Marked) VALUES
  (1, 'Margarita', 7, 'Shake with ice.' || char(13, 10) || 'Strain into a salt-rimmed glass.',
      'Salt half the rim.', 11.5, 2.8591, 1, 1, 2, '000001', 1),
  (2, 'Null Glass', NULL, 'Pour.', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
  (3, 'Quote "&" <Tag>', 3, 'Mix <well> & serve "cold".', 'A/B', 5, 1.25, 3, NULL, 1, NULL, 0),
  (4, 'Café Crème', 25, 'Stir.', NULL, 7.25, NULL, 99, 2, NULL, '12345', 0),
  (5, 'Zero Glass', 0, NULL, NULL, 0, 0, NULL, NULL, NULL, '', 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
  (1, 2, 2, '1 oz', '3 cl', 1), (1, 1, 1, '2 oz', '6 cl', 2), (1, 3, 3, '0.5 oz', '1.5 cl', 0.5),
  (3, 4, 1, '4 oz', '12 cl', 4), (3, 5, 2, '1 dash', '1 dash', 0.03125),
  (4, 6, 1, '1 tsp.', '0.5 cl', 0.167);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (1, 2), (1, 1), (3, 3), (4, 1);
)SQL");
}
