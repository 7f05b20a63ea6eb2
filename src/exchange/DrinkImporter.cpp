/*
 * Writes one imported drink at a time into Drinks, DrinkTypeRel and DrinkRel inside a transaction,
 * finding or creating the DrinkTypes and Ingredients rows that its names refer to. Each name is
 * matched through sqlScalarByName against the name column, and the identifier found is cached
 * under a case-folded key, so a repeated name is looked up once per import. Every cache entry made
 * while a drink is written is listed in m_newKeys. When the drink throws, those entries are
 * removed before the error is passed on, so the caches never point at rows the rollback took away.
 */
#include "DrinkImporter.h"

#include "Database.h"
#include "TextUtil.h"

QString DrinkImporter::keyOf(const QString &name)
{
    auto it = m_keys.constFind(name);
    if (it == m_keys.constEnd())
        it = m_keys.insert(name, TextUtil::foldCase(TextUtil::storable(name)));
    return *it;
}

qint32 DrinkImporter::categoryID(const QString &type)
{
    const QString key = keyOf(type);
    const auto it = m_categories.constFind(key);
    if (it != m_categories.constEnd())
        return *it;
    // Among several matching categories the lowest TypeID wins. A null value means no match, and a
    // new category is then made under the next key.
    QVariant id = sqlScalarByName(QStringLiteral("SELECT TypeID FROM DrinkTypes WHERE %1 ORDER BY TypeID LIMIT 1"),
                                  QStringLiteral("Type"), type);
    if (id.isNull()) {
        id = nextKey(QStringLiteral("DrinkTypes"), QStringLiteral("TypeID"));
        sqlExec(QStringLiteral("INSERT INTO DrinkTypes (TypeID, Type) VALUES (?, ?)"), {id, type});
    }
    m_categories.insert(key, id.toInt());
    // Recorded so that a failure of the current drink can forget this entry; cache hits return
    // earlier and are never recorded.
    m_newKeys << qMakePair(&m_categories, key);
    return id.toInt();
}

qint32 DrinkImporter::ingredientID(const QString &name)
{
    const QString key = keyOf(name);
    const auto it = m_ingredients.constFind(key);
    if (it != m_ingredients.constEnd())
        return *it;
    QVariant id =
        sqlScalarByName(QStringLiteral("SELECT ID FROM Ingredients WHERE %1 LIMIT 1"), QStringLiteral("Ingredient"), name);
    if (id.isNull()) {
        id = nextKey(QStringLiteral("Ingredients"), QStringLiteral("ID"));
        sqlExec(QStringLiteral("INSERT INTO Ingredients (ID, Ingredient) VALUES (?, ?)"), {id, name});
    }
    m_ingredients.insert(key, id.toInt());
    m_newKeys << qMakePair(&m_ingredients, key);
    return id.toInt();
}

bool DrinkImporter::isKnown(const ZdxDrink &d) const
{
    // Any returned row, whatever its value, means the name is known.
    return sqlScalarByName(QStringLiteral("SELECT 1 FROM Drinks WHERE %1 LIMIT 1"), QStringLiteral("Name"), d.name)
        .isValid();
}

void DrinkImporter::addDrink(const ZdxDrink &d)
{
    // Starts this drink's list of new cache entries afresh.
    m_newKeys.clear();
    try {
        Transaction t;
        // The next key is taken inside the transaction, so the key and its insert belong to the
        // same change.
        const qint64 id = nextKey(QStringLiteral("Drinks"), QStringLiteral("ID"));
        sqlExec(QStringLiteral("INSERT INTO Drinks (ID, Name, Description, GlassType) VALUES (?, ?, ?, ?)"),
                {id, d.name, d.recipe, static_cast<int>(d.glass)});

        QList<qint32> linked;
        for (const QString &type : d.categories) {
            // A blank category line names no category; the fallback
            // category (0) is never linked.
            if (type.isEmpty())
                continue;
            const qint32 typeID = categoryID(type);
            // Skips a category that resolves to 0 or less, such as a file name matching the
            // fallback category. It also skips one already linked: "Sour" and "sour" share a key,
            // get the same identifier and are linked once.
            if (typeID <= 0 || linked.contains(typeID))
                continue;
            sqlExec(QStringLiteral("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (?, ?)"), {id, typeID});
            linked << typeID;
        }

        int seq = 0;
        for (const ZdxIngredient &ing : d.ingredients) {
            ++seq; // a line without a name keeps its place in the order
            if (ing.name.isEmpty())
                continue;
            sqlExec(QStringLiteral("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {id, ingredientID(ing.name), seq, ing.amount, ing.metricAmount, ing.measure});
        }
        t.commit();
        // Set only after the commit, so a failed drink leaves the last successful identifier in
        // place.
        m_lastDrinkID = static_cast<qint32>(id);
    } catch (...) {
        // Names looked up or created inside a drink that failed must not be
        // remembered: its new rows were rolled back with it.
        for (const auto &k : std::as_const(m_newKeys))
            k.first->remove(k.second);
        m_newKeys.clear();
        throw;
    }
}
