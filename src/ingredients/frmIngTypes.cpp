/*
 * Edits the ingredient type and sub type names as a tree. LoadTree builds it from one joined
 * query. Add and Delete change only the tree and the list of pending deletions. A label delegate
 * sends each finished rename through the sibling-name check before the tree takes it. Save first
 * refuses empty names. It then asks storedAsShown whether anything differs from the database, and
 * only if so lets WriteTree add and rename rows and carry out the deletions. Node keys and tags,
 * held in two item data roles, link each node to its stored row.
 */
#include "frmIngTypes.h"
#include "ui_frmIngTypes.h"

#include "BusyPointer.h"
#include "Database.h"
#include "Dialogs.h"
#include "IngredientOps.h"
#include "IngredientTree.h"
#include "ReadThenWrite.h"
#include "TextUtil.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace {
// Passes every finished label edit through the form's check before the
// tree takes the new text.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    LabelEditDelegate(frmIngTypes *form, QTreeWidget *tree)
        : QStyledItemDelegate(tree), m_form(form), m_tree(tree) {}

    // The form is going away: an edit still open is dropped.
    void detach() { m_form = nullptr; }

    // Only a line editor goes through the check. Any other editor writes its value the default
    // way.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *le = qobject_cast<QLineEdit *>(editor);
        if (!le) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        const QString text = le->text();
        // Nothing is written when the form has detached or the text is unchanged. Either way the
        // node keeps its old text without a check or a message.
        if (!m_form || text == index.data(Qt::EditRole).toString())
            return;
        bool cancel = false;
        m_form->tvIngTypes_AfterLabelEdit(m_tree->itemFromIndex(index), cancel, text);
        // A refused name leaves the model untouched, so the node shows its previous text.
        if (!cancel)
            model->setData(index, text, Qt::EditRole);
    }

private:
    frmIngTypes *m_form;
    QTreeWidget *m_tree;
};

QString nodeKey(const QTreeWidgetItem *n) { return n->data(0, frmIngTypes::KeyRole).toString(); }
QString nodeTag(const QTreeWidgetItem *n) { return n->data(0, frmIngTypes::TagRole).toString(); }
bool isTypeNode(const QTreeWidgetItem *n) { return nodeKey(n).startsWith(QLatin1Char('C')); }

// Whether the tree shows what is stored, so that a save would write
// nothing: no deletion waits, and every node names a stored row by the
// text it shows. Found by reading alone.
bool storedAsShown(const QTreeWidget *tv, const QStringList &pendingDeletes)
{
    // A queued deletion of a stored row (id above zero) is itself a change.
    for (const QString &key : pendingDeletes)
        if (key.mid(1).toLongLong() > 0)
            return false;
    KeyedCursor types(QStringLiteral("IngTypes"), QStringLiteral("IngTypeID"));
    KeyedCursor subs(QStringLiteral("IngSubTypes"), QStringLiteral("IngSubTypeID"));
    const auto stored = [](KeyedCursor &c, const QTreeWidgetItem *node, const QString &column) {
        const qint64 tag = nodeTag(node).toLongLong();
        // An unsaved node (tag -1) fails the first test. A renamed node fails the text comparison.
        // A node whose row has gone fails the seek.
        return tag >= 0 && c.seek(tag) && dbText(c.value(column)) == node->text(0);
    };
    for (int i = 0; i < tv->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *typeNode = tv->topLevelItem(i);
        if (!stored(types, typeNode, QStringLiteral("IngType")))
            return false;
        for (int j = 0; j < typeNode->childCount(); ++j)
            if (!stored(subs, typeNode->child(j), QStringLiteral("Name")))
                return false;
    }
    return true;
}
} // namespace

frmIngTypes::frmIngTypes(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmIngTypes>())
{
    // The dialog keeps the colours of its design: no colour scheme here.
    m_ui->setupUi(this);
    // The delegate is parented to the tree, which owns it. The raw pointer is kept only so the
    // destructor can detach it.
    auto *delegate = new LabelEditDelegate(this, m_ui->tvIngTypes);
    m_delegate = delegate;
    m_ui->tvIngTypes->setItemDelegate(delegate);
    m_ui->tvIngTypes->installEventFilter(this);
    connect(m_ui->cmdAddType, &QPushButton::clicked, this, &frmIngTypes::cmdAddType_Click);
    connect(m_ui->cmdAddSubType, &QPushButton::clicked, this, &frmIngTypes::cmdAddSubType_Click);
    connect(m_ui->cmdDelete, &QPushButton::clicked, this, &frmIngTypes::cmdDelete_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmIngTypes::cmdSave_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmIngTypes::cmdCancel_Click);
}

frmIngTypes::~frmIngTypes()
{
    // Detaching the delegate and removing the filter come first, so that a label edit committed
    // while the child widgets are torn down cannot call back into a form that is already being
    // destroyed.
    static_cast<LabelEditDelegate *>(m_delegate)->detach();
    m_ui->tvIngTypes->removeEventFilter(this);
}

void frmIngTypes::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    Form_Activate();
}

void frmIngTypes::Form_Activate() { LoadTree(); }

void frmIngTypes::LoadTree()
{
    const BusyPointer busy;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QTreeWidget *tv = m_ui->tvIngTypes;
    // Each load throws away unsaved edits and the pending deletions along with the old nodes.
    tv->clear();
    m_PendingDeletes.clear();
    IngredientOps::Guarded(this, QString(), [tv] {
        // Ordered by id after the name too, so that two types whose names
        // differ only in case never interleave their sub types.
        QSqlQuery q = sqlQuery(QStringLiteral(
            "SELECT IngTypes.IngType, IngTypes.IngTypeID, IngSubTypes.IngSubTypeID, IngSubTypes.Name "
            "FROM IngTypes LEFT JOIN IngSubTypes ON IngTypes.IngTypeID = IngSubTypes.IngTypeID "
            "ORDER BY IngTypes.IngType, IngTypes.IngTypeID, IngSubTypes.Name"));
        const QIcon icon = IngredientTree::GroupIcon();
        auto make = [&](QTreeWidgetItem *parent, QChar letter, qint64 id, const QString &text) {
            auto *n = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tv);
            n->setText(0, text);
            n->setIcon(0, icon);
            n->setFlags(n->flags() | Qt::ItemIsEditable);
            n->setData(0, KeyRole, letter + QString::number(id));
            n->setData(0, TagRole, QString::number(id));
            return n;
        };
        QTreeWidgetItem *typeNode = nullptr;
        qint64 typeId = 0;
        // Rows come grouped by type id. A new type node starts whenever the id changes. For
        // example, (Fruit,3,7,Lime), (Fruit,3,8,Orange), (Spirit,5,null,null) give Fruit with two
        // sub types and Spirit with none. The null typeNode test makes the first row open a node
        // even when its id equals the starting 0.
        while (q.next()) {
            const qint64 id = q.value(1).toLongLong();
            if (!typeNode || id != typeId) {
                typeId = id;
                typeNode = make(nullptr, QLatin1Char('C'), id, dbText(q.value(0)));
            }
            // A type with no sub types comes from the LEFT JOIN with a null name and gets no
            // child.
            if (!q.value(3).isNull())
                make(typeNode, QLatin1Char('S'), q.value(2).toLongLong(), q.value(3).toString());
        }
    });
    tv->expandAll();
}

QString frmIngTypes::UnusedKey(QChar letter) const
{
    // Takes the highest number among keys of that letter and adds one. C1, C3 and C7 give "C8",
    // and an empty tree gives "C1". Only nodes still in the tree count.
    qint64 highest = 0;
    for (QTreeWidgetItemIterator it(m_ui->tvIngTypes); *it; ++it) {
        const QString key = nodeKey(*it);
        if (key.startsWith(letter))
            highest = qMax(highest, key.mid(1).toLongLong());
    }
    return letter + QString::number(highest + 1);
}

QTreeWidgetItem *frmIngTypes::AddNode(QTreeWidgetItem *parent, QChar letter)
{
    QTreeWidget *tv = m_ui->tvIngTypes;
    auto *n = new QTreeWidgetItem;
    n->setIcon(0, IngredientTree::GroupIcon());
    n->setFlags(n->flags() | Qt::ItemIsEditable);
    n->setData(0, KeyRole, UnusedKey(letter));
    // The tag -1 marks the node as unsaved. The save adds it as a new row, and deleting it queues
    // nothing.
    n->setData(0, TagRole, QStringLiteral("-1"));
    if (parent) {
        parent->addChild(n);
        parent->setExpanded(true);
    } else {
        tv->addTopLevelItem(n);
    }
    tv->setCurrentItem(n);
    tv->scrollToItem(n);
    // Editing starts at once with an empty name. If the user leaves it empty, the save refuses it.
    tv->editItem(n, 0);
    return n;
}

QTreeWidgetItem *frmIngTypes::SelectedNode() const
{
    const QList<QTreeWidgetItem *> sel = m_ui->tvIngTypes->selectedItems();
    return sel.isEmpty() ? nullptr : sel.first();
}

void frmIngTypes::cmdAddType_Click()
{
    m_ui->tvIngTypes->setFocus();
    AddNode(nullptr, QLatin1Char('C'));
}

void frmIngTypes::cmdAddSubType_Click()
{
    m_ui->tvIngTypes->setFocus();
    QTreeWidgetItem *sel = SelectedNode();
    if (!sel)
        return;
    // With a sub type selected, the new sub type goes under that sub type's type. With nothing
    // selected, nothing is added.
    QTreeWidgetItem *parent = isTypeNode(sel) ? sel : sel->parent();
    if (!parent)
        return;
    AddNode(parent, QLatin1Char('S'));
}

void frmIngTypes::tvIngTypes_AfterLabelEdit(QTreeWidgetItem *node, bool &cancel, const QString &newText)
{
    if (!node)
        return;
    QTreeWidgetItem *parent = node->parent();
    // Only siblings are compared: types with the top-level nodes, sub types within their own type.
    // The same sub type name under two different types is allowed.
    const int count = parent ? parent->childCount() : m_ui->tvIngTypes->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *other = parent ? parent->child(i) : m_ui->tvIngTypes->topLevelItem(i);
        // Letter case counts here; the way an accent is written does not.
        if (other != node && TextUtil::sameText(other->text(0), newText)) {
            zp::Dialogs::message(QStringLiteral("The Ingredient Type '") + newText
                                     + QStringLiteral("' already exists.  Please enter a new name."),
                                 zp::Buttons::OK, QString(), zp::Icon::None, this);
            cancel = true;
            return;
        }
    }
}

void frmIngTypes::cmdDelete_Click() { DeleteSelectedNode(); }

bool frmIngTypes::eventFilter(QObject *watched, QEvent *event)
{
    // Only the tree's own keys: a Delete that a label editor passes on is not
    // a request to delete the node.
    if (watched == m_ui->tvIngTypes && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete
        && QApplication::focusWidget() == m_ui->tvIngTypes) {
        // Consumes the key so the tree does not also act on it.
        DeleteSelectedNode();
        return true;
    }
    return ZForm::eventFilter(watched, event);
}

void frmIngTypes::DeleteSelectedNode()
{
    QTreeWidgetItem *node = SelectedNode();
    if (!node)
        return;
    // An entry called "Undefined" stays, at either level; the fallback type
    // is also known by its id, whatever it is called now.
    if (node->text(0) == QLatin1String("Undefined") || (isTypeNode(node) && nodeTag(node) == QLatin1String("0"))) {
        zp::Dialogs::message(QStringLiteral("The '") + node->text(0) + QStringLiteral("' entry cannot be deleted."),
                             zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    QString text;
    QString title;
    if (!isTypeNode(node)) {
        text = QStringLiteral("Are you sure you want to delete this Ingredient Sub Type?  All Ingredients that use "
                              "this will have their types set to Undefined.");
        title = QStringLiteral("Delete Ingredient Sub Type");
    } else if (node->childCount() == 0) {
        text = QStringLiteral("Are you sure you want to delete this Ingredient Type?  All Ingredients that use this "
                              "will have their types set to Undefined.");
        title = QStringLiteral("Delete Ingredient Type");
    } else {
        text = QStringLiteral("Are you sure you want to delete this Ingredient Type and it's Sub Types?  All "
                              "Ingredients that use this will have their types set to Undefined.");
        title = QStringLiteral("Delete Ingredient Type");
    }
    if (zp::Dialogs::message(text, zp::Buttons::YesNo, title, zp::Icon::Question, this) != zp::Answer::Yes)
        return;
    // Only stored nodes are queued. A type's sub types need no keys of their own, because deleting
    // a type removes its sub types by IngTypeID. Deleting the item also deletes its child items.
    if (nodeTag(node) != QLatin1String("-1"))
        m_PendingDeletes << nodeKey(node);
    delete node;
}

void frmIngTypes::cmdSave_Click()
{
    // An open label edit counts.
    if (QWidget *w = QApplication::focusWidget(); w && qobject_cast<QLineEdit *>(w)
        && m_ui->tvIngTypes->isAncestorOf(w))
        m_ui->tvIngTypes->setFocus();
    // A type or sub type without a name could never be told apart or chosen.
    for (QTreeWidgetItemIterator it(m_ui->tvIngTypes); *it; ++it) {
        if ((*it)->text(0).trimmed().isEmpty()) {
            zp::Dialogs::message(QStringLiteral("Every ingredient type and sub type needs a name.  Please enter a "
                                                "name or delete the empty entry."),
                                 zp::Buttons::OK, QString(), zp::Icon::None, this);
            m_ui->tvIngTypes->setCurrentItem(*it);
            m_ui->tvIngTypes->scrollToItem(*it);
            m_ui->tvIngTypes->setFocus();
            m_ui->tvIngTypes->editItem(*it, 0);
            return;
        }
    }
    // When the save fails, the dialog stays open with the tree and the pending deletions as they
    // were, so the user can try again.
    if (!IngredientOps::Guarded(this, QStringLiteral("The ingredient types could not be saved."), [this] { SaveTree(); }))
        return;
    m_PendingDeletes.clear();
    hide();
}

void frmIngTypes::SaveTree()
{
    // A tree saved as it is stored takes no write lock.
    Database::readThenWrite([this] { return !storedAsShown(m_ui->tvIngTypes, m_PendingDeletes); },
                            [this] { WriteTree(); });
}

void frmIngTypes::WriteTree()
{
    KeyedCursor types(QStringLiteral("IngTypes"), QStringLiteral("IngTypeID"));
    KeyedCursor subs(QStringLiteral("IngSubTypes"), QStringLiteral("IngSubTypeID"));
    // New types take consecutive ids from this starting value. New sub types under a new type are
    // then written with the id their type was just given.
    qint64 nextTypeId = nextKey(QStringLiteral("IngTypes"), QStringLiteral("IngTypeID"));
    QTreeWidget *tv = m_ui->tvIngTypes;

    for (int i = 0; i < tv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *typeNode = tv->topLevelItem(i);
        const qint64 tag = nodeTag(typeNode).toLongLong();
        const QString typeText = typeNode->text(0);
        qint64 typeId = tag;
        // A node whose tag names no stored row, either unsaved (-1) or with a row that has gone,
        // is written as a new type with a fresh id.
        if (tag >= 0 && types.seek(tag)) {
            if (dbText(types.value(QStringLiteral("IngType"))) != typeText) {
                types.edit();
                types.setValue(QStringLiteral("IngType"), typeText);
                types.update();
            }
        } else {
            typeId = nextTypeId++;
            types.addNew();
            types.setValue(QStringLiteral("IngTypeID"), typeId);
            types.setValue(QStringLiteral("IngType"), typeText);
            types.update();
        }
        for (int j = 0; j < typeNode->childCount(); ++j) {
            QTreeWidgetItem *subNode = typeNode->child(j);
            const qint64 subTag = nodeTag(subNode).toLongLong();
            const QString subText = subNode->text(0);
            if (subTag >= 0 && subs.seek(subTag)) {
                if (dbText(subs.value(QStringLiteral("Name"))) != subText) {
                    subs.edit();
                    subs.setValue(QStringLiteral("Name"), subText);
                    subs.update();
                }
            } else {
                // The sub type id is not set here, so the row gets whatever id the table assigns.
                subs.addNew();
                subs.setValue(QStringLiteral("IngTypeID"), typeId);
                subs.setValue(QStringLiteral("Name"), subText);
                subs.update();
            }
        }
    }

    // Deletions come after all writes. Ids of zero or below are skipped, so the fallback type with
    // id 0 is never deleted here.
    for (const QString &key : std::as_const(m_PendingDeletes)) {
        const qint64 id = key.mid(1).toLongLong();
        if (id <= 0)
            continue;
        if (key.startsWith(QLatin1Char('C'))) {
            // Ingredients are moved off the type before its sub types and the type row are
            // deleted, so none is left pointing at a deleted row.
            sqlExec(QStringLiteral("UPDATE Ingredients SET Type = 0, SubType = 0 WHERE Type = ?"), {id});
            // Sub types of the type that stray ingredients of other types
            // point at go too.
            sqlExec(QStringLiteral("UPDATE Ingredients SET SubType = 0 WHERE SubType IN "
                                   "(SELECT IngSubTypeID FROM IngSubTypes WHERE IngTypeID = ?)"),
                    {id});
            sqlExec(QStringLiteral("DELETE FROM IngSubTypes WHERE IngTypeID = ?"), {id});
            sqlExec(QStringLiteral("DELETE FROM IngTypes WHERE IngTypeID = ?"), {id});
        } else {
            sqlExec(QStringLiteral("UPDATE Ingredients SET SubType = 0 WHERE SubType = ?"), {id});
            sqlExec(QStringLiteral("DELETE FROM IngSubTypes WHERE IngSubTypeID = ?"), {id});
        }
    }
}

// The tree is left as it is. The next showing reloads it, which throws away the edits.
void frmIngTypes::cmdCancel_Click() { hide(); }
