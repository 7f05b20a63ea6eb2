-- Zestora recipe database: tables, indexes and the stored queries (views).
--
-- This file is applied once, at build time, to an empty SQLite database that
-- then ships as drinks.db. The program never creates or alters tables.
--
-- Conventions used throughout:
--   * Text that SQL compares, groups or sorts is COLLATE NOCASE, so that
--     "margarita" finds "Margarita" as users expect.
--   * Yes/No columns hold 0 or 1 only (never -1).
--   * Money (Price, Cost, unitprice) is REAL rounded to four decimal places.
--   * Amounts of ingredients are kept in ounces (DrinkRel.measure), the base
--     of all cost and shopping-list arithmetic.
--   * Keys that the program allocates itself (highest + 1 and the like) are
--     plain INTEGER PRIMARY KEY. Keys the database hands out are
--     AUTOINCREMENT, so a deleted number is never given out again.
--   * There are no foreign keys: the program deletes child rows itself, in
--     one transaction with the parent.
--   * Index names are global in SQLite, so each is named Table_Column.
--   * No semicolons appear inside comments or literals, so that test code may
--     split this file on them.

------------------------------------------------------------------------------
-- Drinks and their ingredient lines
------------------------------------------------------------------------------

-- One row per drink. GlassType, BuildID, GarnishID and RatingID are NULL when
-- the drink has none. ImageFilePath holds either a six-digit number naming
-- an entry of the drink picture archive (000123 means 000123.jpg) or the path
-- of a picture file. LiqCab is 1 when the liquor cabinet found the drink
-- can be made from the ingredients on hand.
CREATE TABLE Drinks (
    ID            INTEGER PRIMARY KEY,
    Name          TEXT COLLATE NOCASE,
    GlassType     INTEGER,
    Description   TEXT,
    Comments      TEXT,
    Price         REAL,
    Cost          REAL,
    BuildID       INTEGER,
    GarnishID     INTEGER,
    RatingID      INTEGER,
    LockPrice     INTEGER NOT NULL DEFAULT 0 CHECK (LockPrice IN (0, 1)),
    ImageFilePath TEXT,
    Marked        INTEGER NOT NULL DEFAULT 0 CHECK (Marked IN (0, 1)),
    LiqCab        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX Drinks_Name      ON Drinks (Name);
CREATE INDEX Drinks_Marked    ON Drinks (Marked);
CREATE INDEX Drinks_LiqCab    ON Drinks (LiqCab);
CREATE INDEX Drinks_GlassType ON Drinks (GlassType);

-- One row per ingredient line of a drink. amount is the text as entered in
-- bar/US measures (for example "1.5 oz" or "2 dashes"), MetricAmount the
-- same in metric words, measure the amount in ounces (0 for "Fill With" and
-- "Top With", which cost nothing). seq orders the lines from 1.
CREATE TABLE DrinkRel (
    DrinkID      INTEGER NOT NULL,
    IngID        INTEGER NOT NULL,
    seq          INTEGER,
    amount       TEXT,
    MetricAmount TEXT,
    measure      REAL
);
-- Carries seq as well, so a drink's lines come back in entered order without
-- a sort.
CREATE INDEX DrinkRel_DrinkID ON DrinkRel (DrinkID, seq);
-- Ingredient usage, merging and removal look lines up by ingredient.
CREATE INDEX DrinkRel_IngID   ON DrinkRel (IngID);

------------------------------------------------------------------------------
-- Drink categories
------------------------------------------------------------------------------

-- Category 0 "Unknown / Other" is the fallback and is never removed.
CREATE TABLE DrinkTypes (
    TypeID INTEGER PRIMARY KEY,
    Type   TEXT COLLATE NOCASE
);
CREATE INDEX DrinkTypes_Type ON DrinkTypes (Type);

-- The categories of each drink, one row per pair.
CREATE TABLE DrinkTypeRel (
    DrinkID     INTEGER NOT NULL,
    DrinkTypeID INTEGER NOT NULL
);
CREATE INDEX DrinkTypeRel_DrinkID     ON DrinkTypeRel (DrinkID);
CREATE INDEX DrinkTypeRel_DrinkTypeID ON DrinkTypeRel (DrinkTypeID);

------------------------------------------------------------------------------
-- Ingredients and their type tree
------------------------------------------------------------------------------

-- One row per ingredient. Ingredient names are kept unique by the program
-- (the unique index below backs that up). Type 0 is "Undefined", SubType 0
-- means no sub type. OzPerUnit is ounces (or pieces, for fruit, eggs and
-- the like) per purchase unit, unitprice the price of one purchase unit.
-- UnitType and Notes are NULL when blank. Selected marks an ingredient on
-- hand in the liquor cabinet.
-- The primary key doubles as the lookup by ID, so no separate ID index.
CREATE TABLE Ingredients (
    ID         INTEGER PRIMARY KEY,
    Ingredient TEXT COLLATE NOCASE,
    Type       INTEGER DEFAULT 0,
    SubType    INTEGER DEFAULT 0,
    Selected   INTEGER NOT NULL DEFAULT 0 CHECK (Selected IN (0, 1)),
    UnitType   TEXT,
    OzPerUnit  REAL DEFAULT 0,
    unitprice  REAL DEFAULT 0,
    Notes      TEXT
);
CREATE UNIQUE INDEX Ingredients_Ingredient ON Ingredients (Ingredient);

-- Ingredient types. 0 is "Undefined" and cannot be deleted. Types 1 to 3
-- are the liquor types for the pricing averages. New types take the current
-- row count as their ID, so the IDs stay dense from 0.
CREATE TABLE IngTypes (
    IngTypeID INTEGER PRIMARY KEY,
    IngType   TEXT COLLATE NOCASE
);
CREATE INDEX IngTypes_IngType ON IngTypes (IngType);

-- Sub types under a type.
CREATE TABLE IngSubTypes (
    IngSubTypeID INTEGER PRIMARY KEY AUTOINCREMENT,
    IngTypeID    INTEGER,
    Name         TEXT COLLATE NOCASE
);
CREATE INDEX IngSubTypes_IngTypeID ON IngSubTypes (IngTypeID);

------------------------------------------------------------------------------
-- Lookup lists
------------------------------------------------------------------------------

-- Kinds of glass. GlassID 1 to 24 match the 24 glass pictures, and 24 is the
-- glass shown for a drink without one. The program only reads this table.
CREATE TABLE Glassware (
    GlassID INTEGER PRIMARY KEY,
    Name    TEXT COLLATE NOCASE,
    Notes   TEXT
);

-- Garnishes, build methods and ratings grow when the drink editor meets a
-- new name. Ratings are listed in RatingID order, so they ship worst to best.
CREATE TABLE Garnish (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE
);
CREATE INDEX Garnish_Name ON Garnish (Name);

CREATE TABLE Build (
    id   INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT COLLATE NOCASE
);
CREATE INDEX Build_Name ON Build (Name);

CREATE TABLE Ratings (
    RatingID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name     TEXT COLLATE NOCASE
);
CREATE INDEX Ratings_Name ON Ratings (Name);

------------------------------------------------------------------------------
-- Searches
------------------------------------------------------------------------------

-- The drinks of the current search, emptied before every search.
CREATE TABLE SearchResults (
    ID   INTEGER,
    Name TEXT COLLATE NOCASE
);
CREATE INDEX SearchResults_ID ON SearchResults (ID);

-- Named advanced searches and their tokens (field, comparison, value,
-- And/Or), one token per SavedSearchDef row, ordered by seq from 0.
CREATE TABLE SavedSearch (
    SearchID   INTEGER PRIMARY KEY,
    SearchName TEXT COLLATE NOCASE
);

CREATE TABLE SavedSearchDef (
    SearchID INTEGER NOT NULL,
    seq      INTEGER,
    def      TEXT
);
CREATE INDEX SavedSearchDef_SearchID ON SavedSearchDef (SearchID, seq);

------------------------------------------------------------------------------
-- Appearance, pricing rules, printing, updates
------------------------------------------------------------------------------

-- Colour schemes. Colours are 32-bit values with red in the low byte, then
-- green, then blue. A value of 0x80000000 or above names a system colour by
-- its low byte. Row 64 is the default scheme (system colours).
CREATE TABLE ColorSchemes (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    Name            TEXT COLLATE NOCASE,
    TextColor       INTEGER,
    HighlightColor  INTEGER,
    AccentColor     INTEGER,
    BackgroundColor INTEGER
);

-- Pricing rules as name/value text rows: MarkupOpt ("Cost", "BCM" or "Cur"),
-- MarkupPct, ApplyZero ("True"/"False"), RoundTo (index of the rounding
-- step) and MinPrice ("None" or an amount).
CREATE TABLE Constants (
    Var TEXT PRIMARY KEY COLLATE NOCASE,
    Val TEXT
);

-- Saved print layouts. Lengths are millimetres when Metric is 1, else
-- inches. Rows and Cols are REAL because the print dialog keeps whatever
-- number was typed. Fonts are stored as packed font text. Orientation is
-- 1 portrait, 2 landscape. GlassOpt is 1 picture, 2 text.
CREATE TABLE PrintLayout (
    PrintLayoutID INTEGER PRIMARY KEY AUTOINCREMENT,
    Name          TEXT COLLATE NOCASE,
    Orientation   INTEGER,
    Metric        INTEGER NOT NULL DEFAULT 0 CHECK (Metric IN (0, 1)),
    MarTop        REAL,
    MarBottom     REAL,
    MarLeft       REAL,
    MarRight      REAL,
    Rows          REAL,
    RowSpacing    REAL,
    Cols          REAL,
    ColSpacing    REAL,
    GlassHeight   REAL,
    NameFont      TEXT,
    IngFont       TEXT,
    GlassFont     TEXT,
    BuildFont     TEXT,
    GarnishFont   TEXT,
    MarkFont      TEXT,
    RecipeFont    TEXT,
    PrintIng      INTEGER NOT NULL DEFAULT 0 CHECK (PrintIng IN (0, 1)),
    PrintGlass    INTEGER NOT NULL DEFAULT 0 CHECK (PrintGlass IN (0, 1)),
    PrintBuild    INTEGER NOT NULL DEFAULT 0 CHECK (PrintBuild IN (0, 1)),
    PrintGarnish  INTEGER NOT NULL DEFAULT 0 CHECK (PrintGarnish IN (0, 1)),
    PrintMark     INTEGER NOT NULL DEFAULT 0 CHECK (PrintMark IN (0, 1)),
    PrintRecipe   INTEGER NOT NULL DEFAULT 0 CHECK (PrintRecipe IN (0, 1)),
    Mark          TEXT,
    GlassOpt      INTEGER
);
CREATE INDEX PrintLayout_Name ON PrintLayout (Name);

-- The online update list. Recipes is 1 for a drink exchange file, 0 for a
-- picture archive. Date is yyyy-mm-dd. Status is "Available" once listed and
-- "Complete" after import.
CREATE TABLE Updates (
    Name        TEXT COLLATE NOCASE,
    Description TEXT,
    Recipes     INTEGER NOT NULL DEFAULT 0 CHECK (Recipes IN (0, 1)),
    Date        TEXT,
    URL         TEXT,
    Status      TEXT
);
CREATE INDEX Updates_Name ON Updates (Name);

-- Working list of the shopping list: the drinks being totalled.
CREATE TABLE tmp_ShopList (
    ID INTEGER
);
CREATE INDEX tmp_ShopList_ID ON tmp_ShopList (ID);

------------------------------------------------------------------------------
-- Stored queries
------------------------------------------------------------------------------

-- The ingredient lines of a drink with the ingredient's name, price, unit and
-- on-hand flag. Callers filter by DrinkID and add ORDER BY Seq when they need
-- it (the DrinkID index already returns lines in seq order).
CREATE VIEW DrinkIngredients AS
SELECT r.DrinkID      AS DrinkID,
       r.IngID        AS IngID,
       r.seq          AS Seq,
       i.Ingredient   AS Ingredient,
       r.amount       AS amount,
       r.MetricAmount AS MetricAmount,
       r.measure      AS measure,
       i.unitprice    AS unitprice,
       i.OzPerUnit    AS ozperunit,
       i.UnitType     AS UnitType,
       i.Selected     AS Selected
  FROM DrinkRel AS r
  JOIN Ingredients AS i ON i.ID = r.IngID;

-- The categories of a drink by name, alphabetically.
CREATE VIEW DrinkCategories AS
SELECT tr.DrinkID     AS DrinkID,
       t.Type         AS Type,
       tr.DrinkTypeID AS DrinkTypeID
  FROM DrinkTypeRel AS tr
  JOIN DrinkTypes AS t ON t.TypeID = tr.DrinkTypeID
 ORDER BY t.Type;

-- Every ingredient with its type and sub type (names and IDs). Outer joins,
-- so ingredients without a type or sub type row still appear, with NULL
-- names there.
CREATE VIEW IngMaintList AS
SELECT i.ID             AS id,
       i.Ingredient     AS Ingredient,
       i.UnitType       AS UnitType,
       i.OzPerUnit      AS ozperunit,
       i.unitprice      AS unitprice,
       t.IngType        AS Type,
       s.Name           AS SubType,
       i.Notes          AS Notes,
       t.IngTypeID      AS TypeID,
       s.IngSubTypeID   AS SubTypeID,
       i.Selected       AS Selected
  FROM Ingredients AS i
  LEFT JOIN IngTypes AS t    ON t.IngTypeID = i.Type
  LEFT JOIN IngSubTypes AS s ON s.IngSubTypeID = i.SubType
 ORDER BY i.Ingredient;

-- Total ounces of each ingredient over the drinks listed in tmp_ShopList
-- (each listed drink counted once).
CREATE VIEW ShoppingListQuery AS
SELECT i.Ingredient     AS Ingredient,
       SUM(r.measure)   AS SumOfMeasure
  FROM DrinkRel AS r
  JOIN Ingredients AS i ON i.ID = r.IngID
 WHERE r.DrinkID IN (SELECT ID FROM tmp_ShopList)
 GROUP BY i.ID
 ORDER BY i.Ingredient;

-- Ingredient cost of every drink that has ingredient lines: per line
-- measure * unitprice / OzPerUnit, rounded to four places, summed. A line
-- whose price, ounces per unit or amount is missing, zero or negative costs
-- nothing (and never divides by zero), the same rule as the drink editor.
CREATE VIEW DrinkCost AS
SELECT r.DrinkID AS DrinkID,
       ROUND(SUM(CASE
                   WHEN i.OzPerUnit > 0 AND i.unitprice > 0 AND r.measure > 0
                   THEN ROUND(r.measure * i.unitprice / i.OzPerUnit, 4)
                   ELSE 0
                 END), 4) AS Cost
  FROM DrinkRel AS r
  LEFT JOIN Ingredients AS i ON i.ID = r.IngID
 GROUP BY r.DrinkID;

-- The highest drink ID, 0 when there are no drinks.
CREATE VIEW GetMaxDrinkID AS
SELECT IFNULL(MAX(ID), 0) AS MaxID
  FROM Drinks;

-- Drinks priced at exactly 0, for repricing only those. LockPrice comes
-- along so the caller can decide whether locked drinks are left alone.
CREATE VIEW GetZeroPriceDrinks AS
SELECT Cost      AS Cost,
       Price     AS Price,
       ID        AS id,
       LockPrice AS LockPrice
  FROM Drinks
 WHERE Price = 0;
