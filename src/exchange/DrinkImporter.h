#pragma once
// Puts drinks read from an exchange file into the recipe database. A drink
// whose name is already there (in any letter case) is known and is not
// added; a new one gets the next drink identifier, its categories and its
// ingredient lines, creating the categories and ingredients the database
// does not know yet. Each drink lands whole or not at all.
#include "ZdxReader.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class DrinkImporter {
public:
    // Adds the drink, which the caller has found unknown (isKnown) inside
    // the change it is added in, so that a drink another program added
    // meanwhile is not added twice. Throws DbError when a statement fails;
    // nothing of that drink is then in the database.
    void addDrink(const ZdxDrink &drink);
    // Whether a drink of that name is there already (in any letter case);
    // a read, which takes no write lock.
    bool isKnown(const ZdxDrink &drink) const;

    // The identifier the last added drink got.
    qint32 lastDrinkID() const { return m_lastDrinkID; }

private:
    qint32 categoryID(const QString &type);
    qint32 ingredientID(const QString &name);
    // The key a name is remembered under: letter case folded.
    QString keyOf(const QString &name);

    // Names seen in this import, keyed with letter case folded as the
    // lookups compare them, so that a file that names the same
    // ingredient a thousand times looks it up once.
    QHash<QString, qint32> m_categories;
    QHash<QString, qint32> m_ingredients;
    // The names remembered while the current drink is being written.
    QList<QPair<QHash<QString, qint32> *, QString>> m_newKeys;
    // The key of each name as written in the file (the same few names come
    // again and again).
    QHash<QString, QString> m_keys;
    qint32 m_lastDrinkID = 0;
};
