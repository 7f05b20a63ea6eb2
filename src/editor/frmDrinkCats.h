#pragma once
// "Edit Drink Categories": add, rename and remove drink categories. Drinks of
// a removed category move to the fixed category 0, "Unknown / Other".
#include "ZForm.h"
#include <memory>

namespace Ui { class frmDrinkCats; }

class frmDrinkCats : public ZForm {
    Q_OBJECT
public:
    explicit frmDrinkCats(QWidget *parent = nullptr);
    ~frmDrinkCats() override;

    Ui::frmDrinkCats *ui() const { return m_ui.get(); }

    // Reloads the list from the table; runs each time the dialog is shown.
    void Form_Activate();

public slots:
    void lstTypes_Click();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdRemove_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void Form_Load();
    void loadList();
    bool listHasText(const QString &text) const;
    std::unique_ptr<Ui::frmDrinkCats> m_ui;
};
