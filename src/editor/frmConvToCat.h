#pragma once
// "Convert to Category": adds one drink category to every marked drink.
#include "ZForm.h"
#include <memory>

namespace Ui { class frmConvToCat; }
class frmDrinkCats;

class frmConvToCat : public ZForm {
    Q_OBJECT
public:
    explicit frmConvToCat(QWidget *parent = nullptr);
    ~frmConvToCat() override;

    Ui::frmConvToCat *ui() const { return m_ui.get(); }
    // The category dialog, once "Edit Categories" has loaded it (tests).
    frmDrinkCats *drinkCatsForm() const { return m_drinkCats; }

    // Reloads the category list; runs when the dialog is shown and again on
    // returning from the category dialog.
    void Form_Activate();

public slots:
    void cmdEditCats_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeRequested() override { cmdCancel_Click(); }

private:
    void Form_Load();
    std::unique_ptr<Ui::frmConvToCat> m_ui;
    frmDrinkCats *m_drinkCats = nullptr; // loaded on first use, kept hidden
};
