#pragma once
// "Add Ingredient": takes one new ingredient, checks it, refuses a name the
// table already holds and inserts it under the next free id. The ingredient
// maintenance window opens it, reads WasCanceled and IngName, then unloads it.
#include "ZForm.h"

#include <memory>

namespace Ui { class frmIngAdd; }

class frmIngAdd : public ZForm {
    Q_OBJECT
public:
    explicit frmIngAdd(QWidget *parent = nullptr);
    ~frmIngAdd() override;

    // False only after Save stored a new ingredient.
    bool WasCanceled() const { return m_canceled; }
    // The name as typed; after a successful save, the stored name.
    QString IngName() const;

    Ui::frmIngAdd *ui() const { return m_ui.get(); }

public slots:
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmbType_Click();

protected:
    void closeRequested() override { cmdCancel_Click(); }

private:
    bool CheckEntries();
    void InsertIngredient();

    std::unique_ptr<Ui::frmIngAdd> m_ui;
    bool m_canceled = true;
};
