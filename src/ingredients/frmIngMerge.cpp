/*
 * Lets the user pick, in the ingredient tree, the ingredient that another one is to be merged
 * into. The opener passes in the name. Each showing rebuilds the tree. Save keeps the picked
 * ingredient's id and name in place of the ones passed in, clears the canceled flag and hides.
 * Cancel and the close box only hide.
 */
#include "frmIngMerge.h"
#include "ui_frmIngMerge.h"

#include "BusyPointer.h"
#include "ColorScheme.h"
#include "Dialogs.h"
#include "IngredientOps.h"
#include "IngredientTree.h"

#include <QApplication>
#include <QCoreApplication>

frmIngMerge::frmIngMerge(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmIngMerge>())
{
    m_ui->setupUi(this);
    modZestora::ApplyColorScheme(this);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmIngMerge::cmdSave_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmIngMerge::cmdCancel_Click);
    // Starts out canceled, so a dialog hidden any way other than a successful Save reads as
    // canceled.
    m_canceled = true;
}

frmIngMerge::~frmIngMerge() = default;

void frmIngMerge::setIngName(const QString &name)
{
    m_ingName = name;
    m_ui->lblNote->setText(QStringLiteral("All the places where  '") + name
                           + QStringLiteral("' is used will be combined with the ingredient ")
                           + QStringLiteral("you select below.  The '") + name
                           + QStringLiteral("' ingredient will then be deleted."));
}

void frmIngMerge::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    BuildTree();
}

void frmIngMerge::BuildTree()
{
    const BusyPointer busy;
    // Lets the busy pointer and the newly shown window paint before the tree fills, while keeping
    // clicks and keys out until it is done.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    IngredientOps::Guarded(this, QString(), [this] { IngredientTree::Fill(m_ui->tvIng); });
}

void frmIngMerge::cmdSave_Click()
{
    const QList<QTreeWidgetItem *> selected = m_ui->tvIng->selectedItems();
    QTreeWidgetItem *node = selected.isEmpty() ? nullptr : selected.first();
    // Only an ingredient node can be the target. A group node, or no selection at all, gets the
    // message and the dialog stays open.
    if (!node || !IngredientTree::IsIngredient(node)) {
        zp::Dialogs::message(QStringLiteral("Please select an ingredient."), zp::Buttons::OK, QString(),
                             zp::Icon::None, this);
        return;
    }
    m_ingId = IngredientTree::IngredientID(node);
    m_ingName = node->text(0);
    m_canceled = false;
    hide();
}

void frmIngMerge::cmdCancel_Click() { hide(); }
