/*
 * Keeps the DrinkTypes table editable through a list and one text box. Each list item carries its
 * TypeID in Qt::UserRole, and selecting an item copies its text into the box, which Add and Update
 * then read. Add and Update refuse blank names and names already in the list. Remove refuses
 * category 0, asks first, and moves the category's drinks to category 0 in one transaction. Every
 * write goes through editor::guarded, and the list changes only when that call reports success.
 */
#include "frmDrinkCats.h"
#include "ui_frmDrinkCats.h"

#include "ColorScheme.h"
#include "Database.h"
#include "Dialogs.h"
#include "EditorGuard.h"
#include "TextUtil.h"

#include <QListWidgetItem>

namespace {
int itemId(const QListWidgetItem *item) { return item->data(Qt::UserRole).toInt(); }

// The identifier stored here is what itemId reads back and what Update and Remove use as the table
// key.
QListWidgetItem *newItem(const QString &text, int id)
{
    auto *item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, id);
    return item;
}

// A name of blanks alone would make a category nobody can tell apart.
bool blank(const QString &s) { return s.trimmed().isEmpty(); }
} // namespace

frmDrinkCats::frmDrinkCats(QWidget *parent)
    : ZForm(parent), m_ui(std::make_unique<Ui::frmDrinkCats>())
{
    m_ui->setupUi(this);
    connect(m_ui->lstTypes, &QListWidget::itemSelectionChanged, this, &frmDrinkCats::lstTypes_Click);
    connect(m_ui->cmdAdd, &QPushButton::clicked, this, &frmDrinkCats::cmdAdd_Click);
    connect(m_ui->cmdUpdate, &QPushButton::clicked, this, &frmDrinkCats::cmdUpdate_Click);
    connect(m_ui->cmdRemove, &QPushButton::clicked, this, &frmDrinkCats::cmdRemove_Click);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &frmDrinkCats::cmdClose_Click);
    Form_Load();
}

frmDrinkCats::~frmDrinkCats() = default;

void frmDrinkCats::Form_Load() { modZestora::ApplyColorScheme(this); }

void frmDrinkCats::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    Form_Activate();
}

void frmDrinkCats::Form_Activate()
{
    // No event processing here: it runs while the dialog is being shown, and
    // a queued close would then end the dialog before its modal loop starts.
    editor::guarded(QString(), [&] { loadList(); });
}

void frmDrinkCats::loadList()
{
    m_ui->lstTypes->clear();
    // TypeID is the table's key, so key order is the table's own order.
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT TypeID, Type FROM DrinkTypes ORDER BY TypeID"));
    while (q.next())
        m_ui->lstTypes->addItem(newItem(dbText(q.value(1)), q.value(0).toInt()));
    if (m_ui->lstTypes->count() > 0)
        m_ui->lstTypes->setCurrentRow(0);
}

// Letter case counts here; the way an accent is written does not.
bool frmDrinkCats::listHasText(const QString &text) const
{
    // A linear scan of the list items; this works because loadList and every successful edit keep
    // the list in step with the table.
    for (int i = 0; i < m_ui->lstTypes->count(); ++i)
        if (TextUtil::sameText(m_ui->lstTypes->item(i)->text(), text))
            return true;
    return false;
}

void frmDrinkCats::lstTypes_Click()
{
    // Only the first selected item is used; an empty selection leaves the box as it is.
    const auto sel = m_ui->lstTypes->selectedItems();
    if (!sel.isEmpty())
        m_ui->txtType->setText(sel.first()->text());
}

void frmDrinkCats::cmdAdd_Click()
{
    const QString name = m_ui->txtType->text();
    if (blank(name)) {
        zp::Dialogs::message(QStringLiteral("Please enter the description of the drink category you wish to add in "
                                            "the box below the list of categories."));
        return;
    }
    if (listHasText(name)) {
        zp::Dialogs::message(QStringLiteral("There is already a drink category named %1.  Please enter a different "
                                            "name in the text box below the list of categories.")
                                 .arg(name));
        return;
    }
    // The new key is one above the largest TypeID in the list. For example, ids 0, 1 and 4 give 5,
    // and an empty list gives 1.
    int newId = 0;
    for (int i = 0; i < m_ui->lstTypes->count(); ++i)
        newId = qMax(newId, itemId(m_ui->lstTypes->item(i)));
    ++newId;
    const bool ok = editor::guarded(QStringLiteral("The drink category could not be added."), [&] {
        sqlExec(QStringLiteral("INSERT INTO DrinkTypes (TypeID, Type) VALUES (?, ?)"), {newId, name});
    });
    if (!ok)
        return;
    // Adding an item leaves the selection and the text box alone.
    const QSignalBlocker block(m_ui->lstTypes);
    m_ui->lstTypes->addItem(newItem(name, newId));
}

void frmDrinkCats::cmdUpdate_Click()
{
    const auto sel = m_ui->lstTypes->selectedItems();
    // item may be null here. The blank and duplicate checks still run and show their messages
    // first; with nothing selected, the first message names an empty category.
    QListWidgetItem *item = sel.isEmpty() ? nullptr : sel.first();
    const QString newName = m_ui->txtType->text();
    if (blank(newName)) {
        zp::Dialogs::message(QStringLiteral("Please enter the new description for the '%1' drink category in the box "
                                            "below the list of categories.")
                                 .arg(item ? item->text() : QString()));
        return;
    }
    // Renaming a category to its own current text counts as a duplicate, because that text is
    // already in the list.
    if (listHasText(newName)) {
        zp::Dialogs::message(QStringLiteral("There is already an drink category named '%1'.  Please enter a different "
                                            "name in the text box below the list of categories.")
                                 .arg(newName));
        return;
    }
    // With nothing selected, nothing is written.
    if (!item)
        return;
    const int id = itemId(item);
    bool found = false;
    const bool ok = editor::guarded(QStringLiteral("The drink category could not be renamed."), [&] {
        // The row is found by key. If it has gone from the table, found stays false and the list
        // is left unchanged.
        KeyedCursor types(QStringLiteral("DrinkTypes"), QStringLiteral("TypeID"));
        if (!types.seek(id))
            return;
        found = true;
        types.edit();
        types.setValue(QStringLiteral("Type"), newName);
        types.update();
    });
    if (!ok || !found)
        return;
    // Drinks refer to the identifier, which stays: they keep the category.
    delete m_ui->lstTypes->takeItem(m_ui->lstTypes->row(item));
    QListWidgetItem *renamed = newItem(newName, id);
    m_ui->lstTypes->addItem(renamed);
    // Signals are not blocked here, so making the item current and selected runs lstTypes_Click,
    // which copies the new name into the box.
    m_ui->lstTypes->setCurrentItem(renamed);
    renamed->setSelected(true);
}

void frmDrinkCats::cmdRemove_Click()
{
    const auto sel = m_ui->lstTypes->selectedItems();
    if (sel.isEmpty())
        return;
    QListWidgetItem *item = sel.first();
    const int id = itemId(item);
    // Category 0 is where Remove moves drinks, so it has to stay.
    if (id == 0) {
        zp::Dialogs::message(QStringLiteral("You cannot remove the 'Unknown / Other' drink category."));
        return;
    }
    const QString name = item->text();
    const zp::Answer a = zp::Dialogs::message(
        QStringLiteral("Are you sure that you want to remove the '%1' drink category from the list.\n"
                       "All drinks with this category will be changed to 'Unknown / Other'")
            .arg(name),
        zp::Buttons::OKCancel, QString(), zp::Icon::None, this);
    // Any answer but OK ends here with nothing changed.
    if (a != zp::Answer::OK)
        return;
    const bool ok = editor::guarded(QStringLiteral("The drink category could not be removed.  Nothing was changed."), [&] {
        // The three statements commit together; a failure in any of them is reported as nothing
        // changed.
        Transaction t;
        // A drink that already is in "Unknown / Other" must not get it a
        // second time; every other drink of the category gets it once.
        sqlExec(QStringLiteral("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) "
                               "SELECT DISTINCT DrinkID, 0 FROM DrinkTypeRel WHERE DrinkTypeID = ? "
                               "AND DrinkID NOT IN (SELECT DrinkID FROM DrinkTypeRel WHERE DrinkTypeID = 0)"),
                {id});
        // Once the drinks have been copied to category 0, every link to the old category is
        // dropped, then its DrinkTypes row.
        sqlExec(QStringLiteral("DELETE FROM DrinkTypeRel WHERE DrinkTypeID = ?"), {id});
        sqlExec(QStringLiteral("DELETE FROM DrinkTypes WHERE TypeID = ?"), {id});
        t.commit();
    });
    if (!ok)
        return;
    // The text box keeps the removed name; nothing is selected afterwards.
    const QSignalBlocker block(m_ui->lstTypes);
    delete m_ui->lstTypes->takeItem(m_ui->lstTypes->row(item));
    m_ui->lstTypes->clearSelection();
    m_ui->lstTypes->setCurrentRow(-1);
}

// Hides instead of closing, so the dialog stays loaded and its next showing reloads the list.
void frmDrinkCats::cmdClose_Click() { hide(); }
