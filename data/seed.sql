-- Zestora starter data: lookup lists, pricing rules, ingredients and a
-- set of well-known drinks. Applied once, at build time, after schema.sql.
--
-- Amounts follow the drink editor's own conventions: amount is the number
-- as typed plus the unit word ("1.5 oz", "2 dashes", "1 tsp.", "Top With"),
-- measure is that amount in ounces (a dash is 0.03125, a teaspoon 0.167,
-- a splash 0.0625, a count unit such as a sprig or piece counts 1, and
-- "Fill With"/"Top With" count 0 and so cost nothing). Fruit, eggs and
-- herbs are priced by the piece: their OzPerUnit is pieces per purchase unit.
-- Drink costs equal what the DrinkCost view works out from these prices,
-- and prices follow the shipped pricing rules in Constants.

BEGIN;

-- Drink categories. 0 is the fallback category and cannot be removed.
INSERT INTO DrinkTypes (TypeID, Type) VALUES
    (0, 'Unknown / Other'),
    (1, 'Classic'),
    (2, 'Sours'),
    (3, 'Highballs'),
    (4, 'Tiki & Tropical'),
    (5, 'Shooters'),
    (6, 'Hot Drinks'),
    (7, 'Martinis'),
    (8, 'Punches'),
    (9, 'Frozen'),
    (10, 'Non-Alcoholic'),
    (11, 'Sparkling'),
    (12, 'Creamy & Dessert'),
    (13, 'Brunch'),
    (14, 'Coffee Drinks'),
    (15, 'Aperitifs');

-- Ingredient types. 0 is the fallback type. 1 to 3 are the liquor types
-- used by the pricing averages. IDs stay dense because a new type takes
-- the row count as its ID.
INSERT INTO IngTypes (IngTypeID, IngType) VALUES
    (0, 'Undefined'),
    (1, 'Spirits'),
    (2, 'Liqueurs'),
    (3, 'Wines & Fortified'),
    (4, 'Beer & Cider'),
    (5, 'Mixers'),
    (6, 'Juices'),
    (7, 'Syrups & Sweeteners'),
    (8, 'Bitters'),
    (9, 'Dairy & Eggs'),
    (10, 'Fruit & Herbs'),
    (11, 'Coffee & Tea'),
    (12, 'Pantry & Spices');

INSERT INTO IngSubTypes (IngSubTypeID, IngTypeID, Name) VALUES
    (1, 1, 'Gin'),
    (2, 1, 'Vodka'),
    (3, 1, 'Rum'),
    (4, 1, 'Tequila & Mezcal'),
    (5, 1, 'Whiskey'),
    (6, 1, 'Brandy'),
    (7, 1, 'Other Spirits'),
    (8, 2, 'Orange'),
    (9, 2, 'Herbal'),
    (10, 2, 'Coffee'),
    (11, 2, 'Cream'),
    (12, 2, 'Fruit'),
    (13, 2, 'Bitter Aperitifs'),
    (14, 2, 'Chocolate & Mint'),
    (15, 3, 'Vermouth'),
    (16, 3, 'Sparkling Wine'),
    (17, 3, 'Still Wine'),
    (18, 3, 'Port & Sherry'),
    (19, 4, 'Lager'),
    (20, 4, 'Ale & Stout'),
    (21, 4, 'Cider'),
    (22, 5, 'Soda & Tonic'),
    (23, 5, 'Ginger'),
    (24, 5, 'Soft Drinks'),
    (25, 6, 'Citrus'),
    (26, 6, 'Fruit'),
    (27, 6, 'Vegetable'),
    (28, 7, 'Syrups'),
    (29, 7, 'Sugar & Honey'),
    (30, 8, 'Aromatic'),
    (31, 8, 'Fruit & Other'),
    (32, 9, 'Cream & Milk'),
    (33, 9, 'Eggs'),
    (34, 10, 'Fruit'),
    (35, 10, 'Herbs'),
    (36, 11, 'Coffee'),
    (37, 11, 'Tea'),
    (38, 12, 'Sauces'),
    (39, 12, 'Spices & Salt');

-- Glassware. IDs 1 to 24 match the glass pictures. 24 is shown for a drink
-- without a glass, so it keeps a neutral name.
INSERT INTO Glassware (GlassID, Name, Notes) VALUES
    (1, 'Cocktail', 'A stemmed glass with a wide cone-shaped bowl for drinks served up, without ice.'),
    (2, 'Old Fashioned', 'A short, sturdy tumbler for spirits and stirred drinks over ice.'),
    (3, 'Highball', 'A tall, straight glass for a spirit lengthened with a mixer over ice.'),
    (4, 'Collins', 'Taller and narrower than a highball, made for fizzy long drinks.'),
    (5, 'Champagne Flute', 'A tall, slim stemmed glass that keeps sparkling drinks lively.'),
    (6, 'Coupe', 'A shallow, rounded stemmed glass for shaken or stirred drinks served up.'),
    (7, 'Margarita', 'A wide-rimmed stemmed glass with room for a salted or sugared rim.'),
    (8, 'Hurricane', 'A tall curvy glass shaped like a storm lantern, for tropical and frozen drinks.'),
    (9, 'Shot', 'A small glass holding one or two ounces, for shooters and neat pours.'),
    (10, 'Snifter', 'A short-stemmed balloon glass that gathers the aroma of brandy and whiskey.'),
    (11, 'Wine', 'A stemmed glass with a generous bowl, also good for spritzes and sangria.'),
    (12, 'Irish Coffee Glass', 'A heat-proof stemmed glass mug for hot coffee drinks topped with cream.'),
    (13, 'Pint', 'A large straight-sided glass for beer and beer cocktails.'),
    (14, 'Poco Grande', 'A short-stemmed glass with a tulip-shaped bowl, made for blended tropical drinks.'),
    (15, 'Pousse Café', 'A narrow stemmed glass that shows off layered drinks.'),
    (16, 'Sour', 'A small stemmed glass for sours served up.'),
    (17, 'Cordial', 'A tiny stemmed glass for sipping liqueurs after dinner.'),
    (18, 'Copper Mug', 'A metal mug that keeps mules and bucks icy cold.'),
    (19, 'Tiki Mug', 'A tall ceramic mug, often carved with a face, for rum-heavy tiki drinks.'),
    (20, 'Punch Cup', 'A small handled cup for serving from a punch bowl.'),
    (21, 'Beer Mug', 'A thick glass mug with a handle for beer.'),
    (22, 'Julep Cup', 'A metal cup packed with crushed ice that frosts on the outside.'),
    (23, 'Heatproof Mug', 'A handled mug for hot toddies, ciders and other warm drinks.'),
    (24, 'Any Glass', 'Use whatever glass suits the occasion.');

INSERT INTO Garnish (id, Name) VALUES
    (1, 'Lemon Twist'),
    (2, 'Lemon Wheel'),
    (3, 'Lime Wheel'),
    (4, 'Lime Wedge'),
    (5, 'Orange Twist'),
    (6, 'Orange Slice'),
    (7, 'Cocktail Cherry'),
    (8, 'Olive'),
    (9, 'Mint Sprig'),
    (10, 'Salt Rim'),
    (11, 'Sugar Rim'),
    (12, 'Celery Stalk'),
    (13, 'Pineapple Wedge'),
    (14, 'Grated Nutmeg'),
    (15, 'Coffee Beans'),
    (16, 'Cinnamon Stick'),
    (17, 'Cocktail Onion'),
    (18, 'Grapefruit Wedge'),
    (19, 'Strawberry');

INSERT INTO Build (id, Name) VALUES
    (1, 'Shaken'),
    (2, 'Stirred'),
    (3, 'Built'),
    (4, 'Blended'),
    (5, 'Layered'),
    (6, 'Muddled'),
    (7, 'Swizzled'),
    (8, 'Thrown');

-- Lists show ratings in RatingID order, so they go from worst to best.
INSERT INTO Ratings (RatingID, Name) VALUES
    (1, 'Not Rated'),
    (2, 'Poor'),
    (3, 'Fair'),
    (4, 'Good'),
    (5, 'Very Good'),
    (6, 'Excellent');

-- Colour schemes: red in the low byte, then green, then blue. Row 64 is the
-- default and uses system colours (0x80000000 + system colour index):
-- window text, highlight, button shadow and button face.
INSERT INTO ColorSchemes (ID, Name, TextColor, HighlightColor, AccentColor, BackgroundColor) VALUES
    (1, 'Ocean', 4401680, 11693855, 14005119, 16314856),
    (2, 'Midnight', 15132390, 16091980, 7365210, 2564382),
    (3, 'Citrus', 668224, 31456, 5161458, 14809343),
    (4, 'Sage', 3095343, 5934171, 9089443, 15529201),
    (64, 'Default', 2147483656, 2147483661, 2147483664, 2147483663);

-- Pricing rules: beverage cost method with the ingredients at 25 % of the
-- price, prices rounded up to the next 0.50 (rounding choice 1), no minimum
-- price, and repricing applies to all unlocked drinks. RoundTo is written
-- the way the pricing dialog writes it, with a leading blank.
INSERT INTO Constants (Var, Val) VALUES
    ('MarkupOpt', 'BCM'),
    ('MarkupPct', '25'),
    ('ApplyZero', 'False'),
    ('RoundTo', ' 1'),
    ('MinPrice', 'None');

-- Ingredients: ID, name, type, sub type, on hand, purchase unit, ounces
-- (or pieces) per unit, price per unit, notes.
INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected, UnitType, OzPerUnit, unitprice, Notes) VALUES
    (1, 'Absinthe', 1, 7, 0, 'Bottle 750ml', 25.36, 59.99, NULL),
    (2, 'Aged Rum', 1, 3, 0, 'Bottle 750ml', 25.36, 29.99, NULL),
    (3, 'Aperol', 2, 13, 0, 'Bottle 750ml', 25.36, 24.99, NULL),
    (4, 'Aromatic Bitters', 8, 30, 0, 'Bottle 4oz', 4, 9.99, NULL),
    (5, 'Black Pepper', 12, 39, 0, 'Tin 4oz', 4, 4.99, NULL),
    (6, 'Blanco Tequila', 1, 4, 0, 'Bottle 750ml', 25.36, 26.99, NULL),
    (7, 'Blended Scotch', 1, 5, 0, 'Bottle 1.75L', 59.17, 44.99, NULL),
    (8, 'Bourbon', 1, 5, 0, 'Bottle 750ml', 25.36, 29.99, NULL),
    (9, 'Brandy', 1, 6, 0, 'Bottle 750ml', 25.36, 15.99, NULL),
    (10, 'Bénédictine', 2, 9, 0, 'Bottle 750ml', 25.36, 39.99, NULL),
    (11, 'Cachaça', 1, 7, 0, 'Bottle 1L', 33.81, 24.99, NULL),
    (12, 'Campari', 2, 13, 0, 'Bottle 750ml', 25.36, 27.99, NULL),
    (13, 'Celery Salt', 12, 39, 0, 'Jar 3oz', 3, 3.99, NULL),
    (14, 'Champagne', 3, 16, 0, 'Bottle 750ml', 25.36, 24.99, NULL),
    (15, 'Cherry Liqueur', 2, 12, 0, 'Bottle 750ml', 25.36, 29.99, NULL),
    (16, 'Citrus Vodka', 1, 2, 0, 'Bottle 750ml', 25.36, 19.99, NULL),
    (17, 'Club Soda', 5, 22, 0, 'Bottle 1L', 33.81, 1.49, NULL),
    (18, 'Coffee Liqueur', 2, 10, 0, 'Bottle 750ml', 25.36, 21.99, NULL),
    (19, 'Cognac', 1, 6, 0, 'Bottle 750ml', 25.36, 39.99, NULL),
    (20, 'Cognac Orange Liqueur', 2, 8, 0, 'Bottle 750ml', 25.36, 36.99, NULL),
    (21, 'Cola', 5, 24, 0, 'Bottle 2L', 67.63, 2.29, NULL),
    (22, 'Cranberry Juice', 6, 26, 0, 'Bottle 64oz', 64, 3.99, NULL),
    (23, 'Cream of Coconut', 7, 28, 0, 'Can 15oz', 15, 3.99, NULL),
    (24, 'Crème de Cacao', 2, 14, 0, 'Bottle 750ml', 25.36, 13.99, NULL),
    (25, 'Crème de Cassis', 2, 12, 0, 'Bottle 750ml', 25.36, 19.99, NULL),
    (26, 'Crème de Menthe', 2, 14, 0, 'Bottle 750ml', 25.36, 13.99, NULL),
    (27, 'Crème de Violette', 2, 12, 0, 'Bottle 750ml', 25.36, 29.99, NULL),
    (28, 'Dark Rum', 1, 3, 0, 'Bottle 750ml', 25.36, 21.99, NULL),
    (29, 'Demerara Syrup', 7, 28, 0, 'Bottle 375ml', 12.68, 8.99, NULL),
    (30, 'Dry Vermouth', 3, 15, 0, 'Bottle 750ml', 25.36, 13.99, NULL),
    (31, 'Egg White', 9, 33, 0, 'Dozen eggs', 12, 3.99, NULL),
    (32, 'Espresso', 11, 36, 0, 'Bag 12oz beans (50 shots)', 50, 12.99, NULL),
    (33, 'Falernum', 2, 9, 0, 'Bottle 750ml', 25.36, 22.99, NULL),
    (34, 'Gin', 1, 1, 0, 'Bottle 750ml', 25.36, 24.99, NULL),
    (35, 'Ginger Ale', 5, 23, 0, 'Bottle 2L', 67.63, 2.29, NULL),
    (36, 'Ginger Beer', 5, 23, 0, 'Bottle 1L', 33.81, 3.49, NULL),
    (37, 'Grapefruit Juice', 6, 25, 0, 'Quart', 32, 3.99, NULL),
    (38, 'Grapefruit Soda', 5, 24, 0, 'Bottle 1L', 33.81, 2.49, NULL),
    (39, 'Green Chartreuse', 2, 9, 0, 'Bottle 750ml', 25.36, 64.99, NULL),
    (40, 'Grenadine', 7, 28, 0, 'Bottle 375ml', 12.68, 5.99, NULL),
    (41, 'Heavy Cream', 9, 32, 0, 'Pint', 16, 3.99, NULL),
    (42, 'Honey', 7, 29, 0, 'Jar 12oz', 12, 5.49, NULL),
    (43, 'Honey Syrup', 7, 28, 0, 'Bottle 16oz', 16, 5.99, NULL),
    (44, 'Hot Coffee', 11, 36, 0, 'Bag 12oz beans (160 oz brewed)', 160, 10.99, NULL),
    (45, 'Hot Sauce', 12, 38, 0, 'Bottle 5oz', 5, 2.99, NULL),
    (46, 'Hot Water', 5, 0, 0, NULL, 0, 0, NULL),
    (47, 'Iced Tea', 11, 37, 0, 'Half Gallon', 64, 2.99, NULL),
    (48, 'Irish Cream Liqueur', 2, 11, 0, 'Bottle 750ml', 25.36, 24.99, NULL),
    (49, 'Irish Whiskey', 1, 5, 0, 'Bottle 750ml', 25.36, 26.99, NULL),
    (50, 'Lemon Juice', 6, 25, 0, 'Quart', 32, 6.99, NULL),
    (51, 'Lemonade', 5, 24, 0, 'Half Gallon', 64, 3.49, NULL),
    (52, 'Lime', 10, 34, 0, 'Each (8 wedges)', 8, 0.35, NULL),
    (53, 'Lime Juice', 6, 25, 0, 'Quart', 32, 6.99, NULL),
    (54, 'Maraschino Liqueur', 2, 12, 0, 'Bottle 750ml', 25.36, 33.99, NULL),
    (55, 'Mexican Lager', 4, 19, 0, 'Six-pack 12oz', 72, 9.99, NULL),
    (56, 'Mint', 10, 35, 0, 'Bunch (about 12 sprigs)', 12, 1.99, NULL),
    (57, 'Orange Bitters', 8, 31, 0, 'Bottle 5oz', 5, 8.99, NULL),
    (58, 'Orange Curaçao', 2, 8, 0, 'Bottle 750ml', 25.36, 22.99, NULL),
    (59, 'Orange Juice', 6, 25, 0, 'Half Gallon', 64, 4.99, NULL),
    (60, 'Orgeat', 7, 28, 0, 'Bottle 750ml', 25.36, 12.99, NULL),
    (61, 'Peach Purée', 6, 26, 0, 'Jar 16oz', 16, 7.99, NULL),
    (62, 'Peychaud''s Bitters', 8, 30, 0, 'Bottle 5oz', 5, 8.49, NULL),
    (63, 'Pineapple Juice', 6, 26, 0, 'Can 46oz', 46, 3.29, NULL),
    (64, 'Pisco', 1, 6, 0, 'Bottle 750ml', 25.36, 28.99, NULL),
    (65, 'Prosecco', 3, 16, 0, 'Bottle 750ml', 25.36, 13.99, NULL),
    (66, 'Red Wine', 3, 17, 0, 'Bottle 750ml', 25.36, 10.99, NULL),
    (67, 'Rye Whiskey', 1, 5, 0, 'Bottle 750ml', 25.36, 31.99, NULL),
    (68, 'Simple Syrup', 7, 28, 0, 'Bottle 1L', 33.81, 6.99, NULL),
    (69, 'Strawberries', 10, 34, 0, 'Basket (about 16)', 16, 3.99, NULL),
    (70, 'Sugar', 7, 29, 0, 'Bag 2lb', 36, 2.49, NULL),
    (71, 'Sugar Cube', 7, 29, 0, 'Box of 126', 126, 3.49, NULL),
    (72, 'Sweet Vermouth', 3, 15, 0, 'Bottle 750ml', 25.36, 15.99, NULL),
    (73, 'Tomato Juice', 6, 27, 0, 'Can 46oz', 46, 3.49, NULL),
    (74, 'Tonic Water', 5, 22, 0, 'Bottle 1L', 33.81, 2.49, NULL),
    (75, 'Triple Sec', 2, 8, 0, 'Bottle 750ml', 25.36, 12.99, NULL),
    (76, 'Vodka', 1, 2, 0, 'Bottle 1L', 33.81, 22.99, NULL),
    (77, 'White Rum', 1, 3, 0, 'Bottle 1L', 33.81, 17.99, NULL),
    (78, 'Worcestershire Sauce', 12, 38, 0, 'Bottle 10oz', 10, 3.49, NULL);

-- Drinks, each with its ingredient lines and categories.

-- 1: Americano
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (1, 'Americano', 3,
    'Pour the Campari and sweet vermouth over ice in a highball glass. Top with club soda and give it one gentle stir.',
    'A light, bittersweet aperitif that is easy to drink before dinner.', 10.5, 2.6014, 3, 6, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (1, 12, 1, '1.5 oz', '4.5 cl', 1.5),
    (1, 72, 2, '1.5 oz', '4.5 cl', 1.5),
    (1, 17, 3, 'Top With', 'Top With', 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (1, 15), (1, 3), (1, 1);

-- 2: Aperol Spritz
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (2, 'Aperol Spritz', 11,
    'Fill a large wine glass with ice. Add the prosecco first, then the Aperol, and finish with a splash of club soda. Stir once from the bottom.',
    'Pour the sparkling wine first so the bitter liqueur does not settle.', 15, 3.6699, 3, 6, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (2, 65, 1, '3 oz', '9.0 cl', 3),
    (2, 3, 2, '2 oz', '6.0 cl', 2),
    (2, 17, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (2, 15), (2, 11);

-- 3: Arnold Palmer
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (3, 'Arnold Palmer', 3,
    'Fill a tall glass with ice. Pour in equal parts unsweetened iced tea and lemonade and stir.',
    'Add a shot of vodka and it is no longer alcohol free.', 2, 0.405, 3, 2, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (3, 47, 1, '4 oz', '12.0 cl', 4),
    (3, 51, 2, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (3, 10);

-- 4: Aviation
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (4, 'Aviation', 6,
    'Shake the gin, maraschino, crème de violette and lemon juice hard with ice. Strain into a chilled coupe.' || char(13) || char(10) || 'The violet liqueur gives the drink its pale sky colour, so go easy on it.',
    '', 12.5, 3.1003, 1, 7, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (4, 34, 1, '2 oz', '6.0 cl', 2),
    (4, 54, 2, '0.5 oz', '1.5 cl', 0.5),
    (4, 27, 3, '0.25 oz', '8 ml', 0.25),
    (4, 50, 4, '0.75 oz', '2.3 cl', 0.75);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (4, 1), (4, 2);

-- 5: B-52
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (5, 'B-52', 9,
    'Pour the coffee liqueur into a shot glass. Float the Irish cream on top by pouring it slowly over the back of a bar spoon, then float the orange liqueur the same way.',
    'Three clean layers make the show, so pour slowly.', 7, 1.6556, 5, NULL, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (5, 18, 1, '0.5 oz', '1.5 cl', 0.5),
    (5, 48, 2, '0.5 oz', '1.5 cl', 0.5),
    (5, 20, 3, '0.5 oz', '1.5 cl', 0.5);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (5, 5), (5, 12);

-- 6: Bee's Knees
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (6, 'Bee''s Knees', 6,
    'Shake the gin, honey syrup and lemon juice with ice until well chilled. Strain into a chilled coupe and express a lemon twist over the top.',
    'Honey syrup is equal parts honey and warm water, stirred until smooth.', 10, 2.4154, 1, 1, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (6, 34, 1, '2 oz', '6.0 cl', 2),
    (6, 43, 2, '0.75 oz', '2.3 cl', 0.75),
    (6, 50, 3, '0.75 oz', '2.3 cl', 0.75);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (6, 2), (6, 1);

-- 7: Bellini
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (7, 'Bellini', 5,
    'Spoon the chilled peach purée into a flute. Add the prosecco slowly, stirring gently as you pour so the two blend without foaming over.',
    'Ripe white peaches make the best purée.', 13, 3.2054, 3, NULL, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (7, 61, 1, '2 oz', '6.0 cl', 2),
    (7, 65, 2, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (7, 11), (7, 13);

-- 8: Black Russian
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (8, 'Black Russian', 2,
    'Pour the vodka and coffee liqueur over ice in an old fashioned glass and stir briefly.',
    'Add cream and it becomes a White Russian.', 9, 2.2271, 3, NULL, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (8, 76, 1, '2 oz', '6.0 cl', 2),
    (8, 18, 2, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (8, 1), (8, 14);

-- 9: Bloody Mary
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (9, 'Bloody Mary', 3,
    'Combine everything in a mixing tin with ice. Pour it back and forth between two tins a few times to chill and mix without thinning the tomato.' || char(13) || char(10) || 'Strain into an ice-filled highball glass and add a celery stalk.',
    'Season to taste: some like it much hotter.', 6.5, 1.5725, 8, 12, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (9, 76, 1, '1.5 oz', '4.5 cl', 1.5),
    (9, 73, 2, '4 oz', '12.0 cl', 4),
    (9, 50, 3, '0.5 oz', '1.5 cl', 0.5),
    (9, 78, 4, '2 dashes', '2 dashes', 0.0625),
    (9, 45, 5, '2 dashes', '2 dashes', 0.0625),
    (9, 13, 6, '1 dash', '1 dash', 0.03125),
    (9, 5, 7, '1 dash', '1 dash', 0.03125);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (9, 13), (9, 3);

-- 10: Boulevardier
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (10, 'Boulevardier', 2,
    'Stir the bourbon, Campari and sweet vermouth with ice until very cold. Strain over a large ice cube in an old fashioned glass and garnish with an orange twist.',
    'A warmer, rounder cousin of the Negroni.', 14.5, 3.5081, 2, 5, 6, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (10, 8, 1, '1.5 oz', '4.5 cl', 1.5),
    (10, 12, 2, '1 oz', '3.0 cl', 1),
    (10, 72, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (10, 1), (10, 15);

-- 11: Brandy Alexander
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (11, 'Brandy Alexander', 6,
    'Shake the cognac, crème de cacao and cream hard with ice. Strain into a chilled coupe and grate a little fresh nutmeg over the top.',
    'An after-dinner drink that doubles as dessert.', 13, 3.1664, 1, 14, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (11, 19, 1, '1.5 oz', '4.5 cl', 1.5),
    (11, 24, 2, '1 oz', '3.0 cl', 1),
    (11, 41, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (11, 12), (11, 1);

-- 12: Caipirinha
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (12, 'Caipirinha', 2,
    'Muddle the lime wedges with the sugar in an old fashioned glass until the sugar dissolves in the juice. Fill with crushed ice, pour in the cachaça and stir well.',
    'Press the limes firmly but do not grind the bitter pith.', 7, 1.6764, 6, 4, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (12, 52, 1, '4 wedges', '4 wedges', 4),
    (12, 70, 2, '2 tsp.', '10 ml', 0.334),
    (12, 11, 3, '2 oz', '6.0 cl', 2);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (12, 1), (12, 2);

-- 13: Champagne Cocktail
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (13, 'Champagne Cocktail', 5,
    'Drop a sugar cube into a flute and soak it with the bitters. Fill slowly with cold champagne and finish with a lemon twist.',
    'The cube keeps sending up a fine stream of bubbles.', 17, 4.2034, 3, 1, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (13, 71, 1, '1 piece', '1 piece', 1),
    (13, 4, 2, '3 dashes', '3 dashes', 0.09375),
    (13, 14, 3, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (13, 11), (13, 1);

-- 14: Cosmopolitan
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (14, 'Cosmopolitan', 1,
    'Shake the vodka, triple sec, cranberry and lime juice with ice. Strain into a chilled cocktail glass and flame an orange twist over the surface.',
    'It should be pale pink, not red: easy on the cranberry.', 6.5, 1.61, 1, 5, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (14, 16, 1, '1.5 oz', '4.5 cl', 1.5),
    (14, 75, 2, '0.5 oz', '1.5 cl', 0.5),
    (14, 22, 3, '1 oz', '3.0 cl', 1),
    (14, 53, 4, '0.5 oz', '1.5 cl', 0.5);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (14, 7);

-- 15: Cuba Libre
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (15, 'Cuba Libre', 3,
    'Squeeze the lime into an ice-filled highball glass and add the rum. Top with cola and stir gently.',
    'The lime is what separates it from a plain rum and cola.', 5.5, 1.3088, 3, 4, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (15, 77, 1, '2 oz', '6.0 cl', 2),
    (15, 53, 2, '0.5 oz', '1.5 cl', 0.5),
    (15, 21, 3, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (15, 3), (15, 1);

-- 16: Daiquiri
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (16, 'Daiquiri', 6,
    'Shake the rum, lime juice and syrup hard with plenty of ice. Double strain into a chilled coupe.',
    'Three ingredients and no place to hide: a good test of any bartender.', 6, 1.4377, 1, 3, 6, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (16, 77, 1, '2 oz', '6.0 cl', 2),
    (16, 53, 2, '1 oz', '3.0 cl', 1),
    (16, 68, 3, '0.75 oz', '2.3 cl', 0.75);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (16, 1), (16, 2);

-- 17: Dark 'n' Stormy
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (17, 'Dark ''n'' Stormy', 3,
    'Fill a highball glass with ice, add the ginger beer and lime juice, then pour the dark rum slowly over the top so it floats like a storm cloud.',
    '', 9.5, 2.2563, 3, 4, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (17, 36, 1, '4 oz', '12.0 cl', 4),
    (17, 53, 2, '0.5 oz', '1.5 cl', 0.5),
    (17, 28, 3, '2 oz', '6.0 cl', 2);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (17, 3);

-- 18: Espresso Martini
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (18, 'Espresso Martini', 1,
    'Pull a fresh shot of espresso and let it cool for a minute. Shake it very hard with the vodka, coffee liqueur and syrup until a thick foam forms.' || char(13) || char(10) || 'Strain into a chilled cocktail glass and float three coffee beans on top.',
    'Fresh espresso gives the best crema.', 7.5, 1.7651, 1, 15, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (18, 76, 1, '1.5 oz', '4.5 cl', 1.5),
    (18, 18, 2, '0.5 oz', '1.5 cl', 0.5),
    (18, 32, 3, '1 oz', '3.0 cl', 1),
    (18, 68, 4, '0.25 oz', '8 ml', 0.25);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (18, 7), (18, 14);

-- 19: French 75
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (19, 'French 75', 5,
    'Shake the gin, lemon juice and syrup with ice and strain into a flute. Top with cold champagne and add a lemon twist.',
    'Named for a piece of field artillery, and it hits about as hard.', 17, 4.1542, 1, 1, 6, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (19, 34, 1, '1 oz', '3.0 cl', 1),
    (19, 50, 2, '0.5 oz', '1.5 cl', 0.5),
    (19, 68, 3, '0.5 oz', '1.5 cl', 0.5),
    (19, 14, 4, '3 oz', '9.0 cl', 3);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (19, 11), (19, 1);

-- 20: Gimlet
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (20, 'Gimlet', 6,
    'Shake the gin, lime juice and syrup with ice until frosty. Strain into a chilled coupe and float a thin lime wheel.',
    '', 9.5, 2.2897, 1, 3, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (20, 34, 1, '2 oz', '6.0 cl', 2),
    (20, 53, 2, '0.75 oz', '2.3 cl', 0.75),
    (20, 68, 3, '0.75 oz', '2.3 cl', 0.75);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (20, 2), (20, 1);

-- 21: Gin and Tonic
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (21, 'Gin and Tonic', 3,
    'Fill a highball glass to the top with ice and pour in the gin. Add cold tonic water, squeeze in the lime wedge and stir once.',
    'Plenty of ice keeps it cold and stops it from going flat.', 9.5, 2.2654, 3, 4, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (21, 34, 1, '2 oz', '6.0 cl', 2),
    (21, 74, 2, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (21, 3);

-- 22: Grasshopper
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (22, 'Grasshopper', 1,
    'Shake the green crème de menthe, white crème de cacao and cream with ice. Strain into a chilled cocktail glass.',
    'Minty, chocolatey and bright green.', 5.5, 1.3528, 1, 9, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (22, 26, 1, '1 oz', '3.0 cl', 1),
    (22, 24, 2, '1 oz', '3.0 cl', 1),
    (22, 41, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (22, 12);

-- 23: Hot Toddy
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (23, 'Hot Toddy', 23,
    'Warm a mug with hot water and pour it out. Stir the honey and lemon juice together in the mug, add the bourbon and top with fresh hot water.' || char(13) || char(10) || 'Add a cinnamon stick and stir until the honey has melted.',
    'A cold-weather classic. Any whiskey works.', 8.5, 2.1119, 3, 16, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (23, 8, 1, '1.5 oz', '4.5 cl', 1.5),
    (23, 42, 2, '1 tbs.', '1.5 cl', 0.5),
    (23, 50, 3, '0.5 oz', '1.5 cl', 0.5),
    (23, 46, 4, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (23, 6);

-- 24: Irish Coffee
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (24, 'Irish Coffee', 12,
    'Rinse the glass with hot water. Add the whiskey and syrup, pour in the hot coffee and stir.' || char(13) || char(10) || 'Lightly whip the cream until it just thickens and float it on top over the back of a spoon. Do not stir again.',
    'Drink it through the cold cream.', 10, 2.4751, 3, NULL, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (24, 49, 1, '1.5 oz', '4.5 cl', 1.5),
    (24, 29, 2, '0.5 oz', '1.5 cl', 0.5),
    (24, 44, 3, '4 oz', '12.0 cl', 4),
    (24, 41, 4, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (24, 6), (24, 14);

-- 25: Kamikaze
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (25, 'Kamikaze', 9,
    'Shake the vodka, triple sec and lime juice with ice and strain into two shot glasses.',
    'Serve it up in a cocktail glass for a single sipping drink.', 6, 1.4106, 1, 4, 3, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (25, 76, 1, '1 oz', '3.0 cl', 1),
    (25, 75, 2, '1 oz', '3.0 cl', 1),
    (25, 53, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (25, 5);

-- 26: Kir Royale
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (26, 'Kir Royale', 5,
    'Pour the crème de cassis into a flute and fill slowly with cold champagne.',
    'Made with dry white wine instead, it is a plain Kir.', 17.5, 4.3357, 3, NULL, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (26, 25, 1, '0.5 oz', '1.5 cl', 0.5),
    (26, 14, 2, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (26, 11), (26, 15);

-- 27: Last Word
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (27, 'Last Word', 6,
    'Shake equal parts gin, green Chartreuse, maraschino and lime juice with ice. Strain into a chilled coupe.',
    'Equal parts, big flavour.', 15.5, 3.8301, 1, 7, 6, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (27, 34, 1, '0.75 oz', '2.3 cl', 0.75),
    (27, 39, 2, '0.75 oz', '2.3 cl', 0.75),
    (27, 54, 3, '0.75 oz', '2.3 cl', 0.75),
    (27, 53, 4, '0.75 oz', '2.3 cl', 0.75);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (27, 1), (27, 2);

-- 28: Lemon Drop
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (28, 'Lemon Drop', 1,
    'Rim a cocktail glass with sugar. Shake the vodka, triple sec, lemon juice and syrup with ice and strain into the glass.',
    '', 8.5, 2.0998, 1, 11, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (28, 16, 1, '2 oz', '6.0 cl', 2),
    (28, 75, 2, '0.5 oz', '1.5 cl', 0.5),
    (28, 50, 3, '0.75 oz', '2.3 cl', 0.75),
    (28, 68, 4, '0.5 oz', '1.5 cl', 0.5);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (28, 7), (28, 2);

-- 29: Long Island Iced Tea
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (29, 'Long Island Iced Tea', 4,
    'Pour the five spirits, lemon juice and syrup into an ice-filled collins glass and stir. Top with a little cola for colour and garnish with a lemon wheel.',
    'There is no tea in it, only a lot of spirits. Serve with care.', 9, 2.1541, 3, 2, 3, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (29, 76, 1, '0.5 oz', '1.5 cl', 0.5),
    (29, 34, 2, '0.5 oz', '1.5 cl', 0.5),
    (29, 77, 3, '0.5 oz', '1.5 cl', 0.5),
    (29, 6, 4, '0.5 oz', '1.5 cl', 0.5),
    (29, 75, 5, '0.5 oz', '1.5 cl', 0.5),
    (29, 50, 6, '0.75 oz', '2.3 cl', 0.75),
    (29, 68, 7, '0.5 oz', '1.5 cl', 0.5),
    (29, 21, 8, 'Top With', 'Top With', 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (29, 3);

-- 30: Mai Tai
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (30, 'Mai Tai', 2,
    'Shake the rum, curaçao, orgeat, lime juice and syrup with crushed ice. Pour everything into an old fashioned glass and top up with more crushed ice.' || char(13) || char(10) || 'Garnish with a big sprig of mint and the spent lime shell.',
    'The almond syrup is the heart of this drink.', 13.5, 3.3446, 1, 9, 6, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (30, 2, 1, '2 oz', '6.0 cl', 2),
    (30, 58, 2, '0.5 oz', '1.5 cl', 0.5),
    (30, 60, 3, '0.5 oz', '1.5 cl', 0.5),
    (30, 53, 4, '1 oz', '3.0 cl', 1),
    (30, 68, 5, '0.25 oz', '8 ml', 0.25);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (30, 4);

-- 31: Manhattan
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (31, 'Manhattan', 1,
    'Stir the rye, sweet vermouth and bitters with ice for about thirty seconds. Strain into a chilled cocktail glass and add a cherry.',
    'Bourbon makes a softer, sweeter version.', 13.5, 3.3095, 2, 7, 6, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (31, 67, 1, '2 oz', '6.0 cl', 2),
    (31, 72, 2, '1 oz', '3.0 cl', 1),
    (31, 4, 3, '2 dashes', '2 dashes', 0.0625);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (31, 1), (31, 7);

-- 32: Margarita
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (32, 'Margarita', 7,
    'Run a lime wedge around half the rim of the glass and dip it in coarse salt. Shake the tequila, triple sec and lime juice hard with ice.' || char(13) || char(10) || 'Strain into the glass, over fresh ice if you like it on the rocks.',
    'Salting only half the rim lets each sip be salty or not.', 11.5, 2.8591, 1, 10, 6, 0, '000001', 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (32, 6, 1, '2 oz', '6.0 cl', 2),
    (32, 75, 2, '1 oz', '3.0 cl', 1),
    (32, 53, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (32, 1), (32, 2);

-- 33: Martini
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (33, 'Martini', 1,
    'Stir the gin, dry vermouth and orange bitters with plenty of ice until very cold. Strain into a chilled cocktail glass and garnish with an olive or a lemon twist.',
    'Less vermouth makes it drier. Shaking clouds it.', 11.5, 2.7955, 2, 8, 6, 0, '000002', 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (33, 34, 1, '2.5 oz', '7.5 cl', 2.5),
    (33, 30, 2, '0.5 oz', '1.5 cl', 0.5),
    (33, 57, 3, '1 dash', '1 dash', 0.03125);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (33, 1), (33, 7);

-- 34: Michelada
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (34, 'Michelada', 13,
    'Salt the rim of a chilled pint glass and fill it with ice. Add the lime juice, hot sauce and Worcestershire, then pour in the cold lager and stir gently.',
    'A splash of tomato juice is a common and welcome addition.', 8, 1.888, 3, 10, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (34, 53, 1, '0.75 oz', '2.3 cl', 0.75),
    (34, 45, 2, '2 dashes', '2 dashes', 0.0625),
    (34, 78, 3, '2 dashes', '2 dashes', 0.0625),
    (34, 55, 4, '12 oz', '36.0 cl', 12);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (34, 13);

-- 35: Mimosa
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (35, 'Mimosa', 5,
    'Pour the chilled orange juice into a flute and top slowly with cold prosecco.',
    'Freshly squeezed juice makes all the difference.', 9.5, 2.3625, 3, NULL, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (35, 59, 1, '2 oz', '6.0 cl', 2),
    (35, 65, 2, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (35, 13), (35, 11);

-- 36: Mint Julep
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (36, 'Mint Julep', 22,
    'Gently press the mint leaves with the syrup in a julep cup. Add the bourbon, pack the cup with crushed ice and swizzle until the outside frosts.' || char(13) || char(10) || 'Mound more ice on top and tuck in a fresh mint sprig.',
    'Slap the garnish mint against your hand first to wake up its aroma.', 13, 3.2256, 7, 9, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (36, 56, 1, '1 sprig', '1 sprig', 1),
    (36, 68, 2, '0.5 oz', '1.5 cl', 0.5),
    (36, 8, 3, '2.5 oz', '7.5 cl', 2.5);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (36, 1);

-- 37: Mojito
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (37, 'Mojito', 3,
    'Gently muddle the mint leaves with the syrup and lime juice in a highball glass. Add the rum and fill with crushed ice.' || char(13) || char(10) || 'Top with club soda, stir from the bottom to lift the mint and garnish with a fresh sprig.',
    'Bruise the mint, do not shred it.', 6.5, 1.5489, 6, 9, 6, 0, '000003', 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (37, 56, 1, '1 sprig', '1 sprig', 1),
    (37, 68, 2, '0.75 oz', '2.3 cl', 0.75),
    (37, 53, 3, '0.75 oz', '2.3 cl', 0.75),
    (37, 77, 4, '2 oz', '6.0 cl', 2),
    (37, 17, 5, 'Top With', 'Top With', 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (37, 3), (37, 1);

-- 38: Moscow Mule
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (38, 'Moscow Mule', 18,
    'Fill a copper mug with ice. Add the vodka and lime juice, top with ginger beer and stir once.',
    'A spicy ginger beer works best.', 8, 1.8821, 3, 4, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (38, 76, 1, '2 oz', '6.0 cl', 2),
    (38, 53, 2, '0.5 oz', '1.5 cl', 0.5),
    (38, 36, 3, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (38, 3);

-- 39: Negroni
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (39, 'Negroni', 2,
    'Stir equal parts gin, Campari and sweet vermouth with ice. Strain over a large ice cube in an old fashioned glass and garnish with an orange twist or slice.',
    'Equal parts make it easy to scale up for a crowd.', 11, 2.7196, 2, 5, 6, 0, '000005', 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (39, 34, 1, '1 oz', '3.0 cl', 1),
    (39, 12, 2, '1 oz', '3.0 cl', 1),
    (39, 72, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (39, 1), (39, 15);

-- 40: Old Fashioned
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (40, 'Old Fashioned', 2,
    'Stir the bourbon, syrup and bitters with ice in a mixing glass. Strain over one large ice cube in an old fashioned glass.' || char(13) || char(10) || 'Express an orange twist over the drink and drop it in.',
    'Rye makes a spicier version. A sugar cube muddled with the bitters is the old way.', 11, 2.6984, 2, 5, 6, 0, '000004', 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (40, 8, 1, '2 oz', '6.0 cl', 2),
    (40, 29, 2, '0.25 oz', '8 ml', 0.25),
    (40, 4, 3, '2 dashes', '2 dashes', 0.0625);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (40, 1);

-- 41: Paloma
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (41, 'Paloma', 3,
    'Salt half the rim of a highball glass if you like and fill it with ice. Add the tequila and lime juice, top with grapefruit soda and stir gently.',
    '', 9, 2.2377, 3, 4, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (41, 6, 1, '2 oz', '6.0 cl', 2),
    (41, 53, 2, '0.5 oz', '1.5 cl', 0.5),
    (41, 38, 3, 'Top With', 'Top With', 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (41, 3);

-- 42: Pisco Sour
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (42, 'Pisco Sour', 16,
    'Shake the pisco, lime juice, syrup and egg white without ice first to build the foam, then shake again with ice. Strain into a sour glass.' || char(13) || char(10) || 'Dot the bitters on the foam.',
    'Use fresh eggs.', 13, 3.2264, 1, NULL, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (42, 64, 1, '2 oz', '6.0 cl', 2),
    (42, 53, 2, '1 oz', '3.0 cl', 1),
    (42, 68, 3, '0.75 oz', '2.3 cl', 0.75),
    (42, 31, 4, '1 piece', '1 piece', 1),
    (42, 4, 5, '3 dashes', '3 dashes', 0.09375);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (42, 2), (42, 1);

-- 43: Piña Colada
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (43, 'Piña Colada', 14,
    'Blend the rum, cream of coconut, pineapple juice and lime juice with a cup of ice until smooth. Pour into a poco grande glass and garnish with a pineapple wedge.',
    'Shake it over crushed ice instead for a lighter drink.', 7.5, 1.787, 4, 13, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (43, 77, 1, '2 oz', '6.0 cl', 2),
    (43, 23, 2, '1.5 oz', '4.5 cl', 1.5),
    (43, 63, 3, '3 oz', '9.0 cl', 3),
    (43, 53, 4, '0.5 oz', '1.5 cl', 0.5);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (43, 4), (43, 9);

-- 44: Planter's Punch
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (44, 'Planter''s Punch', 4,
    'Shake the rum, juices, grenadine and bitters with ice. Strain into an ice-filled collins glass and garnish with an orange slice.',
    'Every island has its own version.', 7.5, 1.7555, 1, 6, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (44, 28, 1, '1.5 oz', '4.5 cl', 1.5),
    (44, 59, 2, '1 oz', '3.0 cl', 1),
    (44, 63, 3, '1 oz', '3.0 cl', 1),
    (44, 53, 4, '0.5 oz', '1.5 cl', 0.5),
    (44, 40, 5, '0.25 oz', '8 ml', 0.25),
    (44, 4, 6, '1 dash', '1 dash', 0.03125);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (44, 8), (44, 4);

-- 45: Rob Roy
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (45, 'Rob Roy', 1,
    'Stir the Scotch, sweet vermouth and bitters with ice until well chilled. Strain into a chilled cocktail glass and add a cherry.',
    'A Manhattan made with Scotch.', 9.5, 2.3073, 2, 7, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (45, 7, 1, '2 oz', '6.0 cl', 2),
    (45, 72, 2, '1 oz', '3.0 cl', 1),
    (45, 4, 3, '2 dashes', '2 dashes', 0.0625);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (45, 1), (45, 7);

-- 46: Sangria
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (46, 'Sangria', 11,
    'Stir the wine, brandy, triple sec, orange juice and syrup together with sliced fruit and let it rest in the fridge for a few hours. Pour over ice in a wine glass and top with a little club soda.',
    'Multiply by eight for a pitcher.', 10, 2.4862, 3, 6, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (46, 66, 1, '4 oz', '12.0 cl', 4),
    (46, 9, 2, '0.5 oz', '1.5 cl', 0.5),
    (46, 75, 3, '0.5 oz', '1.5 cl', 0.5),
    (46, 59, 4, '1 oz', '3.0 cl', 1),
    (46, 68, 5, '0.5 oz', '1.5 cl', 0.5),
    (46, 17, 6, 'Top With', 'Top With', 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (46, 8);

-- 47: Sazerac
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (47, 'Sazerac', 2,
    'Rinse a chilled old fashioned glass with the absinthe and pour out the excess. Stir the rye, syrup and bitters with ice and strain into the glass, with no ice.' || char(13) || char(10) || 'Squeeze a lemon twist over the top and discard it.',
    'Traditionally the twist does not go into the glass.', 12.5, 3.0071, 2, 1, 6, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (47, 1, 1, '1 splash', '1 splash', 0.0625),
    (47, 67, 2, '2 oz', '6.0 cl', 2),
    (47, 29, 3, '0.25 oz', '8 ml', 0.25),
    (47, 62, 4, '3 dashes', '3 dashes', 0.09375);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (47, 1);

-- 48: Screwdriver
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (48, 'Screwdriver', 3,
    'Pour the vodka into an ice-filled highball glass, add the orange juice and stir.',
    '', 7, 1.6719, 3, 6, 3, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (48, 76, 1, '2 oz', '6.0 cl', 2),
    (48, 59, 2, '4 oz', '12.0 cl', 4);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (48, 3), (48, 13);

-- 49: Shirley Temple
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (49, 'Shirley Temple', 4,
    'Fill a collins glass with ice and pour in the ginger ale and lime juice. Let the grenadine sink through the drink and finish with a cherry or two.',
    'A favourite with children and designated drivers.', 2, 0.494, 3, 7, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (49, 35, 1, '6 oz', '18.0 cl', 6),
    (49, 40, 2, '0.5 oz', '1.5 cl', 0.5),
    (49, 53, 3, '0.25 oz', '8 ml', 0.25);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (49, 10);

-- 50: Sidecar
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (50, 'Sidecar', 6,
    'Rim a chilled coupe with sugar. Shake the cognac, triple sec and lemon juice with ice and strain into the glass.',
    '', 15, 3.7018, 1, 11, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (50, 19, 1, '2 oz', '6.0 cl', 2),
    (50, 75, 2, '0.75 oz', '2.3 cl', 0.75),
    (50, 50, 3, '0.75 oz', '2.3 cl', 0.75);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (50, 1), (50, 2);

-- 51: Singapore Sling
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (51, 'Singapore Sling', 8,
    'Shake all of the ingredients hard with ice so the pineapple turns frothy. Strain into an ice-filled hurricane glass and garnish with pineapple and a cherry.',
    'A long, fruity gin drink with a lot going on.', 13, 3.1439, 1, 13, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (51, 34, 1, '1.5 oz', '4.5 cl', 1.5),
    (51, 15, 2, '0.5 oz', '1.5 cl', 0.5),
    (51, 10, 3, '0.25 oz', '8 ml', 0.25),
    (51, 75, 4, '0.25 oz', '8 ml', 0.25),
    (51, 63, 5, '4 oz', '12.0 cl', 4),
    (51, 53, 6, '0.5 oz', '1.5 cl', 0.5),
    (51, 40, 7, '1 tsp.', '5 ml', 0.167),
    (51, 4, 8, '1 dash', '1 dash', 0.03125);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (51, 4), (51, 1);

-- 52: Strawberry Daiquiri
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (52, 'Strawberry Daiquiri', 8,
    'Hull the strawberries and blend them with the rum, lime juice, syrup and a cup of ice until smooth. Pour into a hurricane glass and top with a whole berry.',
    'Frozen berries make it even thicker.', 11, 2.6846, 4, 19, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (52, 77, 1, '2 oz', '6.0 cl', 2),
    (52, 69, 2, '5 pieces', '5 pieces', 5),
    (52, 53, 3, '1 oz', '3.0 cl', 1),
    (52, 68, 4, '0.75 oz', '2.3 cl', 0.75);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (52, 9), (52, 4);

-- 53: Tequila Sunrise
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (53, 'Tequila Sunrise', 3,
    'Pour the tequila and orange juice over ice in a highball glass and stir. Slowly pour the grenadine down the inside of the glass so it sinks and rises in a red glow.',
    'Do not stir after the grenadine goes in.', 9, 2.1445, 3, 6, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (53, 6, 1, '1.5 oz', '4.5 cl', 1.5),
    (53, 59, 2, '4 oz', '12.0 cl', 4),
    (53, 40, 3, '0.5 oz', '1.5 cl', 0.5);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (53, 3), (53, 13);

-- 54: Tom Collins
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (54, 'Tom Collins', 4,
    'Shake the gin, lemon juice and syrup with ice and strain into an ice-filled collins glass. Top with club soda and garnish with a lemon wheel and a cherry.',
    '', 9.5, 2.3443, 1, 2, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (54, 34, 1, '2 oz', '6.0 cl', 2),
    (54, 50, 2, '1 oz', '3.0 cl', 1),
    (54, 68, 3, '0.75 oz', '2.3 cl', 0.75),
    (54, 17, 4, 'Top With', 'Top With', 0);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (54, 3), (54, 2), (54, 1);

-- 55: Whiskey Sour
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (55, 'Whiskey Sour', 2,
    'Shake the bourbon, lemon juice, syrup and egg white hard without ice, then again with ice. Strain over fresh ice in an old fashioned glass and add a cherry.',
    'The egg white is optional but gives a silky texture.', 12.5, 3.0165, 1, 7, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (55, 8, 1, '2 oz', '6.0 cl', 2),
    (55, 50, 2, '0.75 oz', '2.3 cl', 0.75),
    (55, 68, 3, '0.75 oz', '2.3 cl', 0.75),
    (55, 31, 4, '1 piece', '1 piece', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (55, 2), (55, 1);

-- 56: White Russian
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (56, 'White Russian', 2,
    'Pour the vodka and coffee liqueur over ice in an old fashioned glass. Float the cream on top and let the guest stir it in.',
    '', 10, 2.4765, 3, NULL, 4, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (56, 76, 1, '2 oz', '6.0 cl', 2),
    (56, 18, 2, '1 oz', '3.0 cl', 1),
    (56, 41, 3, '1 oz', '3.0 cl', 1);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (56, 12), (56, 14);

-- 57: Zombie
INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab)
VALUES (57, 'Zombie', 19,
    'Shake everything with crushed ice for a few seconds and pour it all into a tiki mug. Top with more crushed ice and a big mint sprig.',
    'Strong enough that many bars limit guests to two.', 17.5, 4.3493, 1, 9, 5, 0, NULL, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) VALUES
    (57, 77, 1, '1.5 oz', '4.5 cl', 1.5),
    (57, 2, 2, '1.5 oz', '4.5 cl', 1.5),
    (57, 28, 3, '1 oz', '3.0 cl', 1),
    (57, 53, 4, '0.75 oz', '2.3 cl', 0.75),
    (57, 37, 5, '0.5 oz', '1.5 cl', 0.5),
    (57, 33, 6, '0.5 oz', '1.5 cl', 0.5),
    (57, 40, 7, '1 tsp.', '5 ml', 0.167),
    (57, 1, 8, '1 dash', '1 dash', 0.03125),
    (57, 4, 9, '1 dash', '1 dash', 0.03125);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (57, 4);

COMMIT;
