#pragma once
// "Ingredient Usage": the drinks that use one ingredient, by name. The
// opener calls Setup, then shows it; the dialog unloads itself on Close.
#include "ZForm.h"

#include <memory>

namespace Ui { class frmIngUsage; }

class frmIngUsage : public ZForm {
    Q_OBJECT
public:
    explicit frmIngUsage(QWidget *parent = nullptr);
    ~frmIngUsage() override;

    void Setup(qint32 IngID, const QString &IngName);

    Ui::frmIngUsage *ui() const { return m_ui.get(); }

public slots:
    void cmdClose_Click();

protected:
    void closeRequested() override { cmdClose_Click(); }

private:
    std::unique_ptr<Ui::frmIngUsage> m_ui;
};
