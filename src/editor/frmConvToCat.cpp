/*
 * Lets the user pick one drink category and give it to every drink whose Marked flag is 1. Each
 * showing fills the list from DrinkTypes, with every item holding its TypeID. "Edit Categories"
 * opens the category dialog modally and refills the list when it returns. OK passes
 * Database::readThenWrite a read-only test and the write that the test guards. The dialog hides
 * after a successful write, after OK with nothing selected, and on Cancel; it stays open when the
 * write fails.
 */
#include "frmConvToCat.h"
#include "ui_frmConvToCat.h"

#include "ColorScheme.h"
#include "Database.h"
#include "EditorGuard.h"
#include "ReadThenWrite.h"
#include "frmDrinkCats.h"

#include <QListWidgetItem>

frmConvToCat::frmConvToCat(QWidget *parent)
    : ZForm(parent), m_ui(std::make_unique<Ui::frmConvToCat>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdEditCats, &QPushButton::clicked, this, &frmConvToCat::cmdEditCats_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmConvToCat::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmConvToCat::cmdCancel_Click);
    Form_Load();
}

frmConvToCat::~frmConvToCat() = default;

void frmConvToCat::Form_Load() { modZestora::ApplyColorScheme(this); }

void frmConvToCat::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    Form_Activate();
}

void frmConvToCat::Form_Activate()
{
    editor::guarded(QString(), [&] {
        m_ui->lstCats->clear();
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT TypeID, Type FROM DrinkTypes ORDER BY TypeID"));
        while (q.next()) {
            auto *item = new QListWidgetItem(dbText(q.value(1)));
            item->setData(Qt::UserRole, q.value(0).toInt());
            m_ui->lstCats->addItem(item);
        }
        // No row is left current or selected, so OK pressed without a click writes nothing and
        // just hides the dialog.
        m_ui->lstCats->setCurrentRow(-1);
        m_ui->lstCats->clearSelection();
    });
}

void frmConvToCat::cmdEditCats_Click()
{
    // The category dialog hides itself on Close and stays loaded with this
    // dialog; each showing reloads its list.
    if (!m_drinkCats)
        m_drinkCats = new frmDrinkCats(this);
    m_drinkCats->showModal();
    // Refills the list, because categories may have been added, renamed or removed in the category
    // dialog.
    Form_Activate();
}

void frmConvToCat::cmdOK_Click()
{
    // Only the first selected item counts; an empty selection skips the write entirely.
    const auto sel = m_ui->lstCats->selectedItems();
    if (!sel.isEmpty()) {
        const int id = sel.first()->data(Qt::UserRole).toInt();
        const bool ok = editor::guarded(QStringLiteral("The marked drinks could not be put into the category.  "
                                                       "Nothing was changed."),
                                        [&] {
            // With no drink marked, or every marked drink holding the
            // category once already, there is nothing to change: reading
            // tells, and no write lock is taken.
            const auto someMarkedDrinkLacksIt = [id] {
                // The query looks for a marked drink whose count of links to the category is
                // anything but one, that is zero or two and more; a returned row comes back as a
                // valid value.
                return sqlScalar(QStringLiteral("SELECT 1 FROM Drinks d WHERE d.Marked = 1 AND (SELECT count(*) FROM "
                                                "DrinkTypeRel r WHERE r.DrinkID = d.ID AND r.DrinkTypeID = ?) <> 1 "
                                                "LIMIT 1"),
                                 {id})
                    .isValid();
            };
            Database::readThenWrite(someMarkedDrinkLacksIt, [id] {
                // Drop the category from the marked drinks first, so that
                // none ends up holding it twice.
                sqlExec(QStringLiteral("DELETE FROM DrinkTypeRel WHERE DrinkTypeID = ? "
                                       "AND DrinkID IN (SELECT ID FROM Drinks WHERE Marked = 1)"),
                        {id});
                // Each marked drink now holds exactly one link: a drink that held the category
                // twice loses both rows and gets one back.
                sqlExec(QStringLiteral("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) "
                                       "SELECT ID, ? FROM Drinks WHERE Marked = 1"),
                        {id});
            });
        });
        // On a failed write the dialog stays open with the selection as it was.
        if (!ok)
            return;
    }
    hide();
}

void frmConvToCat::cmdCancel_Click() { hide(); }
