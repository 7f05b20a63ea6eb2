/*
 * Lists the drinks that use one ingredient. Setup clears the list, count and note, then fills them
 * from IngredientOps::DrinksUsing. When no drink uses the ingredient, only the note is set. Close
 * unloads the dialog.
 */
#include "frmIngUsage.h"
#include "ui_frmIngUsage.h"

#include "ColorScheme.h"
#include "IngredientOps.h"

frmIngUsage::frmIngUsage(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmIngUsage>())
{
    m_ui->setupUi(this);
    modZestora::ApplyColorScheme(this);
    connect(m_ui->cmdClose, &QPushButton::clicked, this, &frmIngUsage::cmdClose_Click);
}

frmIngUsage::~frmIngUsage() = default;

void frmIngUsage::Setup(qint32 IngID, const QString &IngName)
{
    m_ui->lstDrinks->clear();
    m_ui->lblCount->clear();
    m_ui->lblNote->clear();
    IngredientOps::Guarded(this, QString(), [&] {
        const QStringList drinks = IngredientOps::DrinksUsing(IngID);
        if (drinks.isEmpty()) {
            m_ui->lblNote->setText(QStringLiteral("'") + IngName + QStringLiteral("' is not being used."));
            return;
        }
        m_ui->lblNote->setText(QStringLiteral("'") + IngName + QStringLiteral("' is used in the following drinks:"));
        m_ui->lstDrinks->addItems(drinks);
        // The count is taken from the list itself, so three drinks show "3 drinks."
        m_ui->lblCount->setText(QString::number(m_ui->lstDrinks->count()) + QStringLiteral(" drinks."));
    });
}

void frmIngUsage::cmdClose_Click() { Unload(); }
