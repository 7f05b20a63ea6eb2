/*
 * Builds the shared benchmark database of generated drinks and hands out its path. `ensure`
 * returns at once when a non-empty file already sits at the path. Otherwise `build` runs the
 * shipped schema and seed scripts, then adds generated ingredients, drinks, ingredient lines and
 * categories in one transaction. All of this is written to "<path>.tmp", which is renamed onto the
 * path only after the commit, so a failed build never leaves a half-filled file where `ensure`
 * would accept it.
 */
#include "BenchDb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <random>
#include <vector>

#ifndef ZESTORA_BENCH_DATA_DIR
// Default folder of the generated database when the build defines none; it is relative, so it
// resolves against the current working directory.
#define ZESTORA_BENCH_DATA_DIR "bench-data"
#endif
#ifndef ZESTORA_BENCH_SOURCE_DATA_DIR
// Folder holding schema.sql and seed.sql, the shipped scripts every build starts from.
#define ZESTORA_BENCH_SOURCE_DATA_DIR "data"
#endif

namespace BenchDb {

namespace {

// Drink names are "<adjective> <noun> <id>"; the id suffix keeps every name distinct even though
// only 400 word pairs exist.
const char *const kAdjectives[] = {"Smoky", "Golden", "Velvet", "Midnight", "Crimson", "Tropical", "Frozen",
                                   "Spiced", "Bitter", "Silver", "Wild", "Royal", "Electric", "Hazy",
                                   "Copper", "Sunny", "Stormy", "Jade", "Ruby", "Lazy"};
const char *const kNouns[] = {"Sunset", "Mule", "Sour", "Fizz", "Punch", "Smash", "Flip", "Cobbler",
                              "Julep", "Highball", "Daisy", "Sling", "Toddy", "Cooler", "Rickey",
                              "Collins", "Swizzle", "Spritz", "Crusta", "Buck"};
// Generated ingredient names are "<flavour> <base> <id>", drawn from this list and the next.
const char *const kBases[] = {"Gin", "Vodka", "Rum", "Tequila", "Whiskey", "Brandy", "Liqueur", "Syrup",
                              "Juice", "Bitters", "Soda", "Cordial", "Vermouth", "Wine", "Cream", "Tea"};
const char *const kFlavours[] = {"Lemon", "Lime", "Orange", "Cherry", "Peach", "Apple", "Ginger", "Mint",
                                 "Vanilla", "Coffee", "Coconut", "Pineapple", "Honey", "Almond", "Berry",
                                 "Plum", "Pear", "Rose", "Smoked", "Aged", "Spiced", "Dry", "Sweet",
                                 "Blood Orange", "Grapefruit"};
// A recipe joins one to four of these steps.
const char *const kSteps[] = {"Shake hard with ice and strain into a chilled glass.",
                              "Stir with ice until very cold, then strain.",
                              "Build over ice in the glass and stir once.",
                              "Muddle the fruit first, add the rest and shake.",
                              "Top with soda and give it a gentle stir.",
                              "Blend with a cup of crushed ice until smooth.",
                              "Float the last ingredient over the back of a spoon.",
                              "Garnish and serve at once."};
// Each row gives the text for DrinkRel.amount, the text for MetricAmount and the number parsed
// into measure; "Top With" parses to 0.
const char *const kAmounts[][3] = {{"1 oz", "3 cl", "1"},        {"1.5 oz", "4.5 cl", "1.5"},
                                   {"2 oz", "6 cl", "2"},        {"0.5 oz", "1.5 cl", "0.5"},
                                   {"0.75 oz", "2.25 cl", "0.75"}, {"2 dashes", "2 dashes", "0.0625"},
                                   {"1 tsp.", "0.5 cl", "0.167"}, {"Top With", "Top With", "0"},
                                   {"3 oz", "9 cl", "3"},        {"1 splash", "1 splash", "0.0625"}};

// Array length as an int, used for pick bounds: count(kAdjectives) is 20, so pick(0, 19).
template <class T, size_t N> constexpr int count(const T (&)[N]) { return static_cast<int>(N); }

// On failure sets *error and returns an empty array; build treats any empty result as failure.
QByteArray readFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    return f.readAll();
}

// Closes the connection when build leaves its block, including every early return through fail;
// closing a null handle does nothing.
struct Db {
    sqlite3 *db = nullptr;
    ~Db() { sqlite3_close(db); }
};

// Finalizes its statement on scope exit, so each early return from build also releases the
// prepared inserts.
struct Stmt {
    sqlite3_stmt *s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

} // namespace

QString defaultPath()
{
    return QDir(QStringLiteral(ZESTORA_BENCH_DATA_DIR)).filePath(QStringLiteral("drinks-100k.db"));
}

// Only existence and a non-zero size are checked; an existing file is reused whatever drink count
// it was built with.
bool ensure(const QString &path, int drinks, QString *error)
{
    if (QFileInfo(path).isFile() && QFileInfo(path).size() > 0)
        return true;
    return build(path, drinks, error);
}

bool build(const QString &path, int drinks, QString *error)
{
    QString why;
    const QByteArray schema = readFile(QStringLiteral(ZESTORA_BENCH_SOURCE_DATA_DIR "/schema.sql"), &why);
    // seed.sql is read only once schema.sql was read, so `why` holds the first read failure.
    const QByteArray seed = schema.isEmpty() ? QByteArray()
                                             : readFile(QStringLiteral(ZESTORA_BENCH_SOURCE_DATA_DIR "/seed.sql"), &why);
    if (schema.isEmpty() || seed.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Everything is written to this side file and renamed onto `path` only after the commit; a
    // stale one from an earlier attempt is removed first.
    const QString tmp = path + QStringLiteral(".tmp");
    QFile::remove(tmp);

    // ok turns true only after COMMIT. The inner block makes Db close the connection before the
    // file is renamed.
    bool ok = false;
    {
        Db d;
        // Reports SQLite's last message for the connection and makes build return false.
        auto fail = [&](const char *what) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(d.db)));
            return false;
        };
        auto exec = [&](const char *sql) { return sqlite3_exec(d.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; };
        if (sqlite3_open(QFile::encodeName(tmp).constData(), &d.db) != SQLITE_OK)
            return fail("open");
        // Journaling and syncing are off for speed; a crash can damage only the .tmp file, which
        // the next build deletes.
        exec("PRAGMA journal_mode = OFF");
        exec("PRAGMA synchronous = OFF");
        if (!exec(schema.constData()))
            return fail("schema.sql");
        if (!exec(seed.constData()))
            return fail("seed.sql");

        auto scalar = [&](const char *sql) {
            Stmt st;
            sqlite3_prepare_v2(d.db, sql, -1, &st.s, nullptr);
            return sqlite3_step(st.s) == SQLITE_ROW ? sqlite3_column_int(st.s, 0) : 0;
        };
        // Generated drinks continue after the seed's highest ID; with seed drinks up to 50, they
        // take 51 to 50 + drinks.
        const int firstDrink = scalar("SELECT IFNULL(MAX(ID), 0) + 1 FROM Drinks");
        const int seedIngredients = scalar("SELECT IFNULL(MAX(ID), 0) FROM Ingredients");
        // MAX of an empty table reads as 0, so the floor of 1 keeps later pick(1, n) ranges valid.
        const int builds = std::max(1, scalar("SELECT MAX(id) FROM Build"));
        const int garnishes = std::max(1, scalar("SELECT MAX(id) FROM Garnish"));
        const int ratings = std::max(1, scalar("SELECT MAX(RatingID) FROM Ratings"));
        const int types = std::max(1, scalar("SELECT MAX(TypeID) FROM DrinkTypes"));
        // Total ingredient count, seed included: generated ones fill the IDs above the seed's
        // highest up to 2000, and none are added if the seed already reaches it.
        constexpr int kIngredients = 2000;

        if (!exec("BEGIN"))
            return fail("begin");
        // Fixed seed, so each build produces the same rows.
        std::mt19937 rng(20240601u);
        // Inclusive on both ends; pick(0, 3) == 0 holds one time in four.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

        Stmt ing, drink, rel, cat;
        if (sqlite3_prepare_v2(d.db,
                               "INSERT INTO Ingredients (ID, Ingredient, Type, SubType, Selected, UnitType, "
                               "OzPerUnit, unitprice) VALUES (?, ?, ?, 0, ?, 'Bottle 750ml', 25.36, ?)",
                               -1, &ing.s, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(d.db,
                                  "INSERT INTO Drinks (ID, Name, GlassType, Description, Comments, Price, Cost, "
                                  "BuildID, GarnishID, RatingID, LockPrice, ImageFilePath, Marked, LiqCab) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0)",
                                  -1, &drink.s, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(d.db,
                                  "INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                                  "VALUES (?, ?, ?, ?, ?, ?)",
                                  -1, &rel.s, nullptr) != SQLITE_OK
            || sqlite3_prepare_v2(d.db, "INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (?, ?)", -1,
                                  &cat.s, nullptr) != SQLITE_OK)
            return fail("prepare");

        // SQLITE_TRANSIENT makes SQLite copy the bytes, since most QByteArrays bound here are
        // temporaries gone before the step.
        auto text = [](sqlite3_stmt *s, int i, const QByteArray &b) {
            sqlite3_bind_text(s, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        };
        // Resets after each step so the statement can be rebound; only SQLITE_DONE counts as
        // success.
        auto step = [&](sqlite3_stmt *s) {
            const bool done = sqlite3_step(s) == SQLITE_DONE;
            sqlite3_reset(s);
            return done;
        };

        for (int id = seedIngredients + 1; id <= kIngredients; ++id) {
            const QByteArray name = QByteArray(kFlavours[pick(0, count(kFlavours) - 1)]) + ' '
                                    + kBases[pick(0, count(kBases) - 1)] + ' ' + QByteArray::number(id);
            sqlite3_bind_int(ing.s, 1, id);
            text(ing.s, 2, name);
            sqlite3_bind_int(ing.s, 3, pick(1, 12));
            // About one ingredient in four starts as Selected, which gives the liquor cabinet
            // search something on hand.
            sqlite3_bind_int(ing.s, 4, pick(0, 3) == 0 ? 1 : 0);
            // Unit price from 5.00 to 45.00 in cent steps.
            sqlite3_bind_double(ing.s, 5, pick(500, 4500) / 100.0);
            if (!step(ing.s))
                return fail("ingredients");
        }

        for (int n = 0; n < drinks; ++n) {
            const int id = firstDrink + n;
            const QByteArray name = QByteArray(kAdjectives[pick(0, count(kAdjectives) - 1)]) + ' '
                                    + kNouns[pick(0, count(kNouns) - 1)] + ' ' + QByteArray::number(id);
            QByteArray recipe;
            // Steps are separated by CRLF one time in three, otherwise by a space, so recipes
            // include both multi-line and single-line text.
            const int steps = pick(1, 4);
            for (int s = 0; s < steps; ++s) {
                if (s)
                    recipe += pick(0, 2) == 0 ? "\r\n" : " ";
                recipe += kSteps[pick(0, count(kSteps) - 1)];
            }
            sqlite3_bind_int(drink.s, 1, id);
            text(drink.s, 2, name);
            // About one drink in 50 has no glass.
            if (pick(0, 49) == 0)
                sqlite3_bind_null(drink.s, 3);
            else
                sqlite3_bind_int(drink.s, 3, pick(1, 24));
            text(drink.s, 4, recipe);
            // About one drink in three gets a comment.
            if (pick(0, 2) == 0)
                text(drink.s, 5, QByteArray("A house favourite since ") + QByteArray::number(1950 + pick(0, 70)) + '.');
            else
                sqlite3_bind_null(drink.s, 5);
            // Price from 4.00 to 16.00 and cost from 0.50 to 4.00.
            sqlite3_bind_double(drink.s, 6, pick(400, 1600) / 100.0);
            sqlite3_bind_double(drink.s, 7, pick(50, 400) / 100.0);
            // Build, garnish and rating are each NULL about one time in ten, otherwise a valid
            // lookup ID.
            auto optional = [&](int col, int max) {
                if (pick(0, 9) == 0)
                    sqlite3_bind_null(drink.s, col);
                else
                    sqlite3_bind_int(drink.s, col, pick(1, max));
            };
            optional(8, builds);
            optional(9, garnishes);
            optional(10, ratings);
            // About one drink in a hundred gets an image path.
            if (pick(0, 99) == 0)
                text(drink.s, 11, QByteArray("00000") + QByteArray::number(pick(1, 5)));
            else
                sqlite3_bind_null(drink.s, 11);
            // About one drink in twenty is Marked.
            sqlite3_bind_int(drink.s, 12, pick(0, 19) == 0 ? 1 : 0);
            if (!step(drink.s))
                return fail("drinks");

            // Keeps the ingredients of a single drink distinct; with 3 to 8 lines drawn from 2000
            // IDs, the retry loop rarely repeats.
            std::vector<int> used;
            const int lines = pick(3, 8);
            for (int seq = 1; seq <= lines; ++seq) {
                int ingId;
                do
                    ingId = pick(1, kIngredients);
                while (std::find(used.begin(), used.end(), ingId) != used.end());
                used.push_back(ingId);
                const auto &a = kAmounts[pick(0, count(kAmounts) - 1)];
                sqlite3_bind_int(rel.s, 1, id);
                sqlite3_bind_int(rel.s, 2, ingId);
                sqlite3_bind_int(rel.s, 3, seq);
                text(rel.s, 4, a[0]);
                text(rel.s, 5, a[1]);
                sqlite3_bind_double(rel.s, 6, QByteArray(a[2]).toDouble());
                if (!step(rel.s))
                    return fail("ingredient lines");
            }
            // Reused for the drink's one to three categories, which are likewise kept distinct.
            used.clear();
            const int cats = pick(1, 3);
            for (int c = 0; c < cats; ++c) {
                int t;
                do
                    t = pick(1, types);
                while (std::find(used.begin(), used.end(), t) != used.end());
                used.push_back(t);
                sqlite3_bind_int(cat.s, 1, id);
                sqlite3_bind_int(cat.s, 2, t);
                if (!step(cat.s))
                    return fail("categories");
            }
        }
        if (!exec("COMMIT"))
            return fail("commit");
        ok = true;
    }
    if (!ok)
        return false;
    // The old file is removed first because QFile::rename does not overwrite an existing target.
    QFile::remove(path);
    if (!QFile::rename(tmp, path)) {
        if (error)
            *error = QStringLiteral("cannot rename %1 to %2").arg(tmp, path);
        return false;
    }
    return true;
}

} // namespace BenchDb
