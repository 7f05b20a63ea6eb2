#pragma once
// "Merge Ingredients": the user picks, in the ingredient tree, the
// ingredient that the one being merged away is to become. The opener writes
// IngID and IngName, shows the dialog, reads WasCanceled and IngID (now the
// chosen ingredient), then unloads it; the merge itself is the opener's.
#include "ZForm.h"

#include <memory>

namespace Ui { class frmIngMerge; }

class frmIngMerge : public ZForm {
    Q_OBJECT
public:
    explicit frmIngMerge(QWidget *parent = nullptr);
    ~frmIngMerge() override;

    qint32 IngID() const { return m_ingId; }
    void setIngID(qint32 id) { m_ingId = id; }
    QString IngName() const { return m_ingName; }
    // Also writes the explanation above the tree.
    void setIngName(const QString &name);
    bool WasCanceled() const { return m_canceled; }

    Ui::frmIngMerge *ui() const { return m_ui.get(); }

public slots:
    void cmdSave_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeRequested() override { cmdCancel_Click(); }

private:
    void BuildTree();

    std::unique_ptr<Ui::frmIngMerge> m_ui;
    qint32 m_ingId = 0;
    QString m_ingName;
    bool m_canceled = true;
};
