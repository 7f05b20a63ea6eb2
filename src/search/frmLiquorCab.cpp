/*
 * Lets the user tick the ingredients on hand in a three-level tree (type, sub type, ingredient),
 * run the cabinet search over them, or print them. Each showing refills the tree from the stored
 * checks and rolls them up to the sub types and types, while a user's check is pushed down to the
 * children. OK collects the checked ingredient IDs, sorts them into m_SelectedIDs and hands them
 * to LiquorCabinet::FindMatches with a progress callback that keeps the window live and carries a
 * Stop click back. m_FillingTree, m_Propagating and m_Searching keep the tree's own signals and
 * re-entrant clicks from disturbing a fill, a push-down or a running search.
 */
#include "frmLiquorCab.h"
#include "ui_frmLiquorCab.h"

#include "ColorScheme.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "IngredientTree.h"
#include "LiquorCabinet.h"
#include "Printer.h"
#include "SearchUi.h"
#include "modZestora.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTreeWidgetItemIterator>
#include <algorithm>

namespace {

// Only a full check counts; a partially checked node counts as unchecked.
bool IsChecked(const QTreeWidgetItem *node) { return node->checkState(0) == Qt::Checked; }

} // namespace

frmLiquorCab::frmLiquorCab(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmLiquorCab>())
{
    m_ui->setupUi(this);
    connect(m_ui->OK, &QPushButton::clicked, this, &frmLiquorCab::OK_Click);
    connect(m_ui->cmdPrint, &QPushButton::clicked, this, &frmLiquorCab::cmdPrint_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmLiquorCab::cmdCancel_Click);
    connect(m_ui->cmdCancelSearch, &QPushButton::clicked, this, &frmLiquorCab::cmdCancelSearch_Click);
    // itemChanged fires for check changes made by code as well as by the user, and also for text
    // changes, so the slot filters out the calls it must ignore.
    connect(m_ui->tvIng, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *node, int) { tvIng_NodeCheck(node); });
    Form_Load();
}

frmLiquorCab::~frmLiquorCab() = default;

void frmLiquorCab::Form_Load() { modZestora::ApplyColorScheme(this); }

void frmLiquorCab::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    Form_Activate();
}

void frmLiquorCab::Form_Activate()
{
    // Every showing starts from what is stored: checks that no search
    // stored are gone.
    m_WasCanceled = true;
    m_ui->pnlProgress->hide();
    // While set, the itemChanged signals raised by Fill and by the roll-up below are ignored, so
    // the computed parent checks are never pushed back down over the stored ingredient checks.
    m_FillingTree = true;
    {
        search::BusyPointer busy;
        try {
            // If the fill fails, the message is shown and the roll-up still runs over whatever the
            // tree holds.
            IngredientTree::Fill(m_ui->tvIng, true);
        } catch (const std::exception &e) {
            zp::Dialogs::message(search::DescriptionOf(e), zp::Buttons::OK, QString(), zp::Icon::Critical, this);
        }
        // A sub type comes up checked when all of its ingredients are on
        // hand, a type when all of its sub types are.
        QTreeWidget *tv = m_ui->tvIng;
        // Example: a sub type with three ingredients, two of them checked, comes up unchecked, and
        // so does its type. A sub type with no ingredients keeps allIngs true and comes up
        // checked.
        for (int t = 0; t < tv->topLevelItemCount(); ++t) {
            QTreeWidgetItem *type = tv->topLevelItem(t);
            bool allSubs = true;
            for (int s = 0; s < type->childCount(); ++s) {
                QTreeWidgetItem *sub = type->child(s);
                bool allIngs = true;
                for (int i = 0; i < sub->childCount(); ++i)
                    allIngs = allIngs && IsChecked(sub->child(i));
                sub->setCheckState(0, allIngs ? Qt::Checked : Qt::Unchecked);
                allSubs = allSubs && allIngs;
            }
            type->setCheckState(0, allSubs ? Qt::Checked : Qt::Unchecked);
        }
    }
    m_FillingTree = false;
}

void frmLiquorCab::tvIng_NodeCheck(QTreeWidgetItem *node)
{
    // m_Propagating stops the setCheckState calls below from re-entering this slot once for every
    // child they change.
    if (m_FillingTree || m_Propagating || !node)
        return;
    // A check goes down to the children and their children; the nodes above
    // keep theirs.
    m_Propagating = true;
    const Qt::CheckState state = node->checkState(0);
    // Goes two levels down, from a type through its sub types to their ingredients; checking a sub
    // type reaches only its ingredients.
    for (int c = 0; c < node->childCount(); ++c) {
        QTreeWidgetItem *child = node->child(c);
        child->setCheckState(0, state);
        for (int g = 0; g < child->childCount(); ++g)
            child->child(g)->setCheckState(0, state);
    }
    m_Propagating = false;
}

QList<QTreeWidgetItem *> frmLiquorCab::CheckedIngredients() const
{
    QList<QTreeWidgetItem *> out;
    // Walks the whole tree in order and keeps only the nodes IngredientTree::IsIngredient accepts,
    // so checked types and sub types never appear here themselves.
    for (QTreeWidgetItemIterator it(m_ui->tvIng); *it; ++it)
        if (IngredientTree::IsIngredient(*it) && IsChecked(*it))
            out << *it;
    return out;
}

bool frmLiquorCab::IsIngredientSelected(qint32 id) const
{
    // binary_search needs m_SelectedIDs sorted ascending, which OK_Click does before storing it.
    // Before any search the list is empty and every ID gives false.
    return std::binary_search(m_SelectedIDs.cbegin(), m_SelectedIDs.cend(), id);
}

void frmLiquorCab::SetBusy(bool busy)
{
    // Locks every control except cmdCancelSearch and shows the progress panel; m_Searching is what
    // the click handlers test.
    m_Searching = busy;
    m_ui->OK->setEnabled(!busy);
    m_ui->cmdCancel->setEnabled(!busy);
    m_ui->cmdPrint->setEnabled(!busy);
    m_ui->tvIng->setEnabled(!busy);
    m_ui->pnlProgress->setVisible(busy);
}

void frmLiquorCab::OK_Click()
{
    // processEvents in the progress callback can deliver a second click while a search runs; this
    // makes it do nothing.
    if (m_Searching)
        return;
    bool anyChecked = false;
    // Any checked node counts here, a type or sub type too, and the loop stops at the first one.
    for (QTreeWidgetItemIterator it(m_ui->tvIng); *it && !anyChecked; ++it)
        anyChecked = IsChecked(*it);
    if (!anyChecked) {
        zp::Dialogs::message(QStringLiteral("You must select at least one ingredient for the Liquor Cabinet feature to work."),
                             zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }

    QList<qint32> ids;
    for (QTreeWidgetItem *node : CheckedIngredients())
        ids << IngredientTree::IngredientID(node);
    // Sorted so that IsIngredientSelected can search the stored copy by halves.
    modZestora::QuickSortVariants(ids, 0, static_cast<int>(ids.size()) - 1);
    m_SelectedIDs = ids;

    // Cleared before each run; otherwise a Stop from an earlier run would end this one at its
    // first progress call.
    m_CancelSearch = false;
    SetBusy(true);
    QElapsedTimer sincePump;
    sincePump.start();
    // The window stays responsive: the count and the Stop button are
    // served a few dozen times a second, not after every drink.
    auto progress = [&](int n, int total) {
        // The first drink always updates the label so it appears at once; after that the label is
        // refreshed and events are pumped at most once every 40 ms. The return value is false once
        // Stop has been clicked.
        if (n == 1 || sincePump.elapsed() >= 40) {
            m_ui->lblProgress->setText(QStringLiteral("Checking Drink %1 of %2.").arg(n).arg(total));
            QCoreApplication::processEvents();
            sincePump.restart();
        }
        return !m_CancelSearch;
    };
    bool finished = false;
    try {
        // The busy pointer lives only inside the try, so it is gone before any error message is
        // shown.
        search::BusyPointer busy;
        finished = LiquorCabinet::FindMatches(ids, progress);
    } catch (const std::exception &e) {
        // The controls are unlocked before the message, so the dialog is usable again once it is
        // closed.
        SetBusy(false);
        zp::Dialogs::message(search::DescriptionOf(e), zp::Buttons::OK, QString(), zp::Icon::Critical, this);
        return;
    }
    SetBusy(false);
    if (!finished) {
        // Stopped: nothing was stored and the dialog stays for another try.
        m_WasCanceled = true;
        return;
    }
    // Hiding ends the modal showing; the launcher then reads WasCanceled as false.
    m_WasCanceled = false;
    hide();
}

// Sets only a flag; the running search sees it at its next progress call.
void frmLiquorCab::cmdCancelSearch_Click() { m_CancelSearch = true; }

void frmLiquorCab::cmdCancel_Click()
{
    if (m_Searching)
        return;
    hide();
}

void frmLiquorCab::closeRequested()
{
    // Closing the window while the search runs stops the search.
    if (m_Searching)
        cmdCancelSearch_Click();
    else
        cmdCancel_Click();
}

QList<QStringList> frmLiquorCab::ListingRows() const
{
    QList<QStringList> rows;
    QString lastType;
    QString lastSub;
    for (QTreeWidgetItem *node : CheckedIngredients()) {
        const QTreeWidgetItem *sub = node->parent();
        // A node without a parent or grandparent gets empty type or sub type names instead of a
        // null dereference.
        const QTreeWidgetItem *type = sub ? sub->parent() : nullptr;
        const QString typeName = type ? type->text(0) : QString();
        const QString subName = sub ? sub->text(0) : QString();
        QStringList row{QString(), QString(), node->text(0)};
        // Example: rows for Gin and Rum under one type and sub type give the second row empty type
        // and sub type columns, leaving only its ingredient.
        if (typeName != lastType) {
            lastType = typeName;
            row[0] = typeName;
            lastSub.clear(); // a new type names its sub type again
        }
        if (subName != lastSub) {
            lastSub = subName;
            row[1] = subName;
        }
        rows << row;
    }
    return rows;
}

void frmLiquorCab::cmdPrint_Click()
{
    if (m_Searching)
        return;
    QString failure;
    bool refused = false;
    {
        search::BusyPointer busy;
        // The printer scope ends with this block, so its results are read into failure and refused
        // before it is destroyed.
        zp::Printer p; // the default printer
        // A PDF of the listing never replaces one of the program's own files.
        p.setFileCheck(&DataFolder::outputRefusal);
        p.setAutoPageBreak(true);
        auto font = [&](int size, bool bold) {
            QFont f(QStringLiteral("Arial"));
            f.setPointSize(size);
            f.setBold(bold);
            p.setFont(f);
        };
        auto bold = [&](bool on) {
            QFont f = p.Font();
            f.setBold(on);
            p.setFont(f);
        };
        font(16, true);
        p.Print(QStringLiteral("Zestora Selected Ingredients Listing"));
        font(8, false);
        p.Print(QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm ap")));
        p.Print(QString());
        p.Print(QString());
        font(10, true);
        for (const QStringList &row : ListingRows()) {
            // The type and sub type columns are printed only where ListingRows left them
            // non-empty, in bold; the ingredient always goes to the third column in plain weight.
            if (!row[0].isEmpty()) {
                p.CurrentX = 720;
                bold(true);
                p.Print(row[0], false);
            }
            if (!row[1].isEmpty()) {
                p.CurrentX = 3600;
                bold(true);
                p.Print(row[1], false);
            }
            p.CurrentX = 6480;
            bold(false);
            p.Print(row[2]);
        }
        // A user's cancel of the print is not reported; only a failed EndDoc gives a message.
        if (!p.EndDoc() && !p.Cancelled())
            failure = p.ErrorText();
        refused = p.FileRefused();
    }
    // A listing that did not print is said, not passed over.
    if (!failure.isEmpty())
        zp::Dialogs::message(QStringLiteral("The listing could not be printed: ") + failure, zp::Buttons::OK, QString(),
                             zp::Icon::Warning, this);
    // Refused for its file, it may be printed again to another one.
    if (refused)
        return;
    // The dialog also hides after a failed print, once its message has been shown; only a refused
    // output file keeps it open.
    hide();
}
