#pragma once
// Small databases for the price worksheet tests.
#include <QString>

namespace PricingFixture {

// Gin costs 0.50 an ounce and tonic 0.10; lime has no ounces per unit, so
// its lines cost nothing.
//   1 Gin and Tonic  2 oz gin, 4 oz tonic, a lime   cost 1.40  price 9.99
//   2 Gin Shot       1.5 oz gin                     cost 0.75  price 0
//   3 Locked         3 oz gin, price locked         cost 1.50  price 7.77
//   4 No Lines       no lines: keeps its cost 3.33             price 2.00
//   5 Null Price     2 oz tonic, no price           cost 0.20  price NULL
//   6 Locked Zero    1 oz gin, price locked         cost 0.50  price 0
// Stored costs start at 0 (or NULL) so the recalculation shows.
inline QString drinks()
{
    return QStringLiteral(
        "INSERT INTO Ingredients (ID, Ingredient, Type, OzPerUnit, unitprice) VALUES "
        "(1, 'Gin', 1, 25.6, 12.80), (2, 'Vodka', 2, 25, 20), (3, 'Tonic', 5, 10, 1.00), (4, 'Lime', 6, 0, 0.30);"
        "INSERT INTO Drinks (ID, Name, Cost, Price, LockPrice) VALUES "
        "(1, 'Gin and Tonic', 0, 9.99, 0), (2, 'Gin Shot', 0, 0, 0), (3, 'Locked', 0, 7.77, 1),"
        "(4, 'No Lines', 3.33, 2.00, 0), (5, 'Null Price', NULL, NULL, 0), (6, 'Locked Zero', NULL, 0, 1);"
        "INSERT INTO DrinkRel (DrinkID, IngID, seq, measure) VALUES "
        "(1, 1, 1, 2), (1, 3, 2, 4), (1, 4, 3, 1), (2, 1, 1, 1.5), (3, 1, 1, 3), (5, 3, 1, 2), (6, 1, 1, 1);");
}

// n drinks of one ounce of gin each (cost 0.50), all priced 1.11.
inline QString sameDrinks(int n)
{
    QString sql = QStringLiteral("INSERT INTO Ingredients (ID, Ingredient, Type, OzPerUnit, unitprice) "
                                 "VALUES (1, 'Gin', 1, 25.6, 12.80);");
    for (int i = 1; i <= n; ++i)
        sql += QStringLiteral("INSERT INTO Drinks (ID, Name, Cost, Price) VALUES (%1, 'Drink %1', 0, 1.11);"
                              "INSERT INTO DrinkRel (DrinkID, IngID, seq, measure) VALUES (%1, 1, 1, 1);")
                   .arg(i);
    return sql;
}

} // namespace PricingFixture
