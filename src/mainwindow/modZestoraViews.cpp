/*
 * Turns a view number and its set or item into the SQL that fills the drink list, fills the
 * selector combo for the views that pick an item, and keeps the start view in the settings. Views
 * 0, 4 and 5 narrow the list by an alphabet set; 1, 2 and 3 narrow it by the ingredient, glass or
 * drink type ID chosen in the selector; 6 lists every drink. While a search is active, the same
 * views read from SearchResults instead of Drinks. LoadStartView and ViewCommand treat any view
 * outside 0 to 5 as view 6, command 207.
 */
#include "modZestoraViews.h"
#include "CLocalConfig.h"
#include "Database.h"
#include "modZestora.h"

#include <QComboBox>

namespace modZestora {

namespace {
// The name condition of an alphabet set, for the given name column.
// Set 0 holds the names before "A", set 26 those from "Z" on, and set s
// between those the names from its letter up to the next. Names compare as
// the column's collation does, so case does not matter.
QString setCondition(qint32 set, const QString &col)
{
    // Out-of-range sets are clamped: -3 behaves as set 0 and 30 as set 26.
    set = qBound(0, set, 26);
    if (set == 0)
        return QStringLiteral("%1 < 'A'").arg(col);
    // Set s starts at the letter with code 64 + s, so set 1 starts at 'A' and set 2 at 'B'.
    const QChar lower(QLatin1Char(char(64 + set)));
    if (set == 26)
        return QStringLiteral("%1 >= 'Z'").arg(col);
    // The upper bound is the following letter: set 3 yields Name >= 'C' AND Name < 'D'.
    const QChar upper(QLatin1Char(char(65 + set)));
    return QStringLiteral("%1 >= '%2' AND %1 < '%3'").arg(col, lower, upper);
}
} // namespace

QString BuildViewSQL(qint32 view, qint32 setOrItem, bool searchActive, bool marked)
{
    // n is used only by views 1 to 3, where setOrItem is the chosen item's ID rather than a set.
    const QString n = QString::number(setOrItem);
    // A drink with two lines of the same ingredient (or listed twice in a
    // category) must still be listed once: membership is tested, not joined.
    if (!searchActive) {
        switch (view) {
        case 0:
            return QStringLiteral("SELECT ID, Name FROM Drinks WHERE %1 ORDER BY Name").arg(setCondition(setOrItem, QStringLiteral("Name")));
        case 1:
            return QStringLiteral("SELECT D.ID, D.Name FROM Drinks D WHERE D.ID IN "
                                  "(SELECT R.DrinkID FROM DrinkRel R WHERE R.IngID = %1) ORDER BY D.Name").arg(n);
        case 2:
            return QStringLiteral("SELECT ID, Name FROM Drinks WHERE GlassType = %1 ORDER BY Name").arg(n);
        case 3:
            return QStringLiteral("SELECT D.ID, D.Name FROM Drinks D WHERE D.ID IN "
                                  "(SELECT R.DrinkID FROM DrinkTypeRel R WHERE R.DrinkTypeID = %1) ORDER BY D.Name").arg(n);
        case 4:
            // The marked flag goes through dbBool, so one view lists either the marked or the
            // unmarked drinks of the set, never both.
            return QStringLiteral("SELECT ID, Name FROM Drinks WHERE %1 AND Marked = %2 ORDER BY Name")
                .arg(setCondition(setOrItem, QStringLiteral("Name")), QString::number(dbBool(marked)));
        case 5:
            return QStringLiteral("SELECT ID, Name FROM Drinks WHERE %1 AND LiqCab = 1 ORDER BY Name")
                .arg(setCondition(setOrItem, QStringLiteral("Name")));
        case 6:
            return QStringLiteral("SELECT ID, Name FROM Drinks ORDER BY Name");
        default:
            // An unknown view yields an empty string.
            return QString();
        }
    }
    switch (view) {
    case 0:
        return QStringLiteral("SELECT ID, Name FROM SearchResults WHERE %1 ORDER BY Name").arg(setCondition(setOrItem, QStringLiteral("Name")));
    case 1:
        return QStringLiteral("SELECT D.ID, D.Name FROM SearchResults D WHERE D.ID IN "
                              "(SELECT R.DrinkID FROM DrinkRel R WHERE R.IngID = %1) ORDER BY D.Name").arg(n);
    case 2:
        // SearchResults is joined to Drinks here because the glass, mark and LiqCab columns are
        // read from Drinks. Views 0, 1, 3 and 6 need only the ID and Name of SearchResults.
        return QStringLiteral("SELECT D.ID, D.Name FROM SearchResults S, Drinks D WHERE S.ID = D.ID "
                              "AND D.GlassType = %1 ORDER BY D.Name").arg(n);
    case 3:
        return QStringLiteral("SELECT D.ID, D.Name FROM SearchResults D WHERE D.ID IN "
                              "(SELECT R.DrinkID FROM DrinkTypeRel R WHERE R.DrinkTypeID = %1) ORDER BY D.Name").arg(n);
    case 4:
        return QStringLiteral("SELECT D.ID, D.Name FROM SearchResults S, Drinks D WHERE S.ID = D.ID AND %1 "
                              "AND D.Marked = %2 ORDER BY D.Name")
            .arg(setCondition(setOrItem, QStringLiteral("D.Name")), QString::number(dbBool(marked)));
    case 5:
        return QStringLiteral("SELECT D.ID, D.Name FROM SearchResults S, Drinks D WHERE S.ID = D.ID AND %1 "
                              "AND D.LiqCab = 1 ORDER BY D.Name")
            .arg(setCondition(setOrItem, QStringLiteral("D.Name")));
    case 6:
        return QStringLiteral("SELECT ID, Name FROM SearchResults ORDER BY Name");
    default:
        return QString();
    }
}

void FillSelector(qint32 view, QComboBox *cmb)
{
    // Filling is quiet: the view command selects the first item itself,
    // and that lists its drinks.
    const QSignalBlocker block(cmb);
    cmb->clear();
    QString sql;
    switch (view) {
    case 1: sql = QStringLiteral("SELECT ID, Ingredient AS Name FROM Ingredients ORDER BY Ingredient"); break;
    case 2: sql = QStringLiteral("SELECT GlassID AS ID, Name FROM Glassware ORDER BY Name"); break;
    case 3: sql = QStringLiteral("SELECT TypeID AS ID, Type AS Name FROM DrinkTypes ORDER BY Type"); break;
    // Views without a selector leave the combo cleared.
    default: return;
    }
    QSqlQuery q = sqlQuery(sql);
    QStringList names;
    QList<qint32> ids;
    // IDs and names are collected first, so the names are added in one call and each ID is then
    // stored as the item data at the same index.
    while (q.next()) {
        ids.append(q.value(0).toInt());
        names.append(dbText(q.value(1)));
    }
    cmb->addItems(names);
    for (int i = 0; i < ids.size(); ++i)
        cmb->setItemData(i, ids[i]);
    // Left with no selection; because signals are blocked, filling lists no drinks.
    cmb->setCurrentIndex(-1);
}

void LoadStartView()
{
    // "D" stands for the last view used, kept under LastView, which falls back to "A" when nothing
    // was saved.
    QString letter = gDefaultView;
    if (letter == QLatin1String("D"))
        letter = CLocalConfig().Load(QString::fromLatin1(CLocalConfig::kSection), QStringLiteral("LastView"), QStringLiteral("A"));
    const qint32 v = ViewFromLetter(letter);
    // Any letter that ViewFromLetter does not map to 0 to 5 selects view 6, all drinks.
    gView = (v >= 0 && v <= 5) ? v : 6;
}

void SaveLastView()
{
    // Saved only when the start view is set to the last one used; a fixed start view leaves
    // LastView untouched.
    if (gDefaultView != QLatin1String("D"))
        return;
    QString letter = LetterFromView(gView);
    if (letter.isEmpty())
        letter = QStringLiteral("A");
    CLocalConfig().Save(QString::fromLatin1(CLocalConfig::kSection), QStringLiteral("LastView"), letter);
}

qint16 ViewCommand(qint32 view)
{
    // Views 0 to 5 map to commands 201 to 206, so view 2 gives 203; any other value gives 207.
    return (view >= 0 && view <= 5) ? static_cast<qint16>(201 + view) : qint16(207);
}

} // namespace modZestora
