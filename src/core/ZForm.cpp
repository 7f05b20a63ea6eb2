#include "ZForm.h"
#include <QCloseEvent>

ZForm::ZForm(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

int ZForm::showModal()
{
    m_unloaded = false;
    return exec();
}

void ZForm::Unload()
{
    m_unloaded = true;
    if (isVisible())
        done(QDialog::Rejected);
    else
        hide();
}

void ZForm::closeRequested() { hide(); }

void ZForm::closeEvent(QCloseEvent *e)
{
    // Let the dialog decide what its close box means; it hides or unloads
    // itself, which ends the modal loop.
    e->ignore();
    closeRequested();
    if (!isVisible())
        e->accept();
}

void ZForm::reject()
{
    closeRequested();
}
