/*
 * Builds the ingredient tree in one ordered pass over the view's rows and reads nodes back by the
 * key and tag kept in item data roles. Fill nests three loops over one query cursor: each runs
 * while its group's names still match, and only the innermost advances the cursor. Items are built
 * detached and reach the widget only after every row is read.
 */
#include "IngredientTree.h"

#include "Database.h"

#include <QApplication>
#include <QSet>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace IngredientTree {

QIcon GroupIcon()
{
    QStyle *st = QApplication::style();
    QIcon icon;
    const QIcon closed = st->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon open = st->standardIcon(QStyle::SP_DirOpenIcon);
    // Closed pixmaps serve the Normal mode and open ones the Selected mode; when neither icon
    // lists a size, the plain closed icon is returned.
    for (const QSize &s : closed.availableSizes())
        icon.addPixmap(closed.pixmap(s), QIcon::Normal);
    for (const QSize &s : open.availableSizes())
        icon.addPixmap(open.pixmap(s), QIcon::Selected);
    return icon.isNull() ? closed : icon;
}

QIcon IngredientIcon() { return QApplication::style()->standardIcon(QStyle::SP_FileIcon); }

namespace {
// keys holds every key handed out so far; count is the number of nodes made, where the running
// number starts.
struct Builder {
    QSet<QString> keys;
    int count = 0;
    bool checkBoxes = false;
    QIcon group = GroupIcon();
    QIcon ingredient = IngredientIcon();

    // An id key wins when free: 'I' and 12 give "I12"; if "I12" is taken and five nodes exist,
    // "I#6", "I#7" and on are tried.
    QString uniqueKey(QChar letter, const QVariant &id)
    {
        if (!id.isNull()) {
            const QString k = letter + QString::number(id.toLongLong());
            if (!keys.contains(k))
                return k;
        }
        // Letter, "#" and a running number never look like an id key.
        for (int n = count + 1;; ++n) {
            const QString k = letter + QStringLiteral("#") + QString::number(n);
            if (!keys.contains(k))
                return k;
        }
    }

    QTreeWidgetItem *make(QTreeWidgetItem *parent, const QString &key, const QString &text,
                          const QString &tag, const QIcon &icon)
    {
        auto *it = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem;
        it->setText(0, text);
        it->setIcon(0, icon);
        it->setData(0, KeyRole, key);
        // A null tag leaves TagRole unset, so Tag() reads it as empty.
        if (!tag.isNull())
            it->setData(0, TagRole, tag);
        if (checkBoxes)
            it->setCheckState(0, Qt::Unchecked);
        keys.insert(key);
        ++count;
        return it;
    }
};
} // namespace

int Fill(QTreeWidget *tv, bool checkBoxes)
{
    // Cleared first, so a failing query leaves the tree empty.
    tv->clear();
    Builder b;
    b.checkBoxes = checkBoxes;
    // Roots stay outside the widget until the query is done, so a thrown error can delete them
    // without touching the widget.
    QList<QTreeWidgetItem *> roots;
    int ingredients = 0;
    try {
        QSqlQuery q = sqlQuery(QStringLiteral(
            "SELECT Type, TypeID, SubType, SubTypeID, Ingredient, id, Selected FROM IngMaintList "
            "ORDER BY Type, SubType, Ingredient"));
        bool more = q.next();
        while (more) {
            const QString typeName = dbText(q.value(0));
            const QVariant typeId = q.value(1);
            QTreeWidgetItem *typeNode = b.make(nullptr, b.uniqueKey(QLatin1Char('C'), typeId), typeName,
                                               typeId.isNull() ? QString() : QString::number(typeId.toLongLong()),
                                               b.group);
            roots << typeNode;
            while (more && dbText(q.value(0)) == typeName) {
                const QString subName = dbText(q.value(2));
                // Made for every sub type group, even one whose rows carry no ingredient.
                QTreeWidgetItem *subNode = b.make(typeNode, b.uniqueKey(QLatin1Char('S'), q.value(3)), subName,
                                                  QString(), b.group);
                while (more && dbText(q.value(0)) == typeName && dbText(q.value(2)) == subName) {
                    // A row without an ingredient still advances the cursor, or the loops would
                    // never end.
                    if (!q.value(4).isNull()) {
                        const qint64 id = q.value(5).toLongLong();
                        QTreeWidgetItem *ing = b.make(subNode, b.uniqueKey(QLatin1Char('I'), id),
                                                      q.value(4).toString(), QString::number(id), b.ingredient);
                        // make() already set Unchecked, so only ticks remain to set.
                        if (checkBoxes && fromDbBool(q.value(6)))
                            ing->setCheckState(0, Qt::Checked);
                        ++ingredients;
                    }
                    more = q.next();
                }
            }
        }
    } catch (...) {
        // Deleting a root deletes its children with it.
        qDeleteAll(roots);
        throw;
    }
    tv->addTopLevelItems(roots);
    return ingredients;
}

QString Key(const QTreeWidgetItem *node) { return node ? node->data(0, KeyRole).toString() : QString(); }
QString Tag(const QTreeWidgetItem *node) { return node ? node->data(0, TagRole).toString() : QString(); }

// Fallback keys keep their letter too, so they count as ingredients.
bool IsIngredient(const QTreeWidgetItem *node) { return Key(node).startsWith(QLatin1Char('I')); }

qint32 IngredientID(const QTreeWidgetItem *node)
{
    return IsIngredient(node) ? Tag(node).toInt() : 0;
}

QTreeWidgetItem *FindKey(QTreeWidget *tv, const QString &key)
{
    // Walks every item depth first; keys are unique, so the first match is the only one.
    for (QTreeWidgetItemIterator it(tv); *it; ++it)
        if (Key(*it) == key)
            return *it;
    return nullptr;
}

} // namespace IngredientTree
