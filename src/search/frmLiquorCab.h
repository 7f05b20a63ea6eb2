#pragma once
// The liquor cabinet: every ingredient in its type and sub type, with check
// boxes. "Find Matches" stores the checked ingredients as the ones on hand
// (Ingredients.Selected) and flags the drinks that can be made from them
// (Drinks.LiqCab); "Print" prints the checked ingredients. The main window
// loads it, shows it modally, reads WasCanceled and unloads it.
#include "ZForm.h"

#include <QList>
#include <QStringList>
#include <memory>

class QTreeWidgetItem;
namespace Ui { class frmLiquorCab; }

class frmLiquorCab : public ZForm {
    Q_OBJECT
public:
    explicit frmLiquorCab(QWidget *parent = nullptr);
    ~frmLiquorCab() override;

    // True unless the last search ran to its end.
    bool WasCanceled() const { return m_WasCanceled; }
    // True when the ingredient was checked at the last search.
    bool IsIngredientSelected(qint32 id) const;

    // The rows of the printed listing, one per checked ingredient in tree
    // order: type, sub type and ingredient, with the type and sub type left
    // empty where they repeat the row above.
    QList<QStringList> ListingRows() const;

    Ui::frmLiquorCab *ui() const { return m_ui.get(); }

public slots:
    void OK_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdCancelSearch_Click();
    void tvIng_NodeCheck(QTreeWidgetItem *node);

protected:
    void showEvent(QShowEvent *e) override;
    void closeRequested() override;

private:
    void Form_Load();
    void Form_Activate();
    QList<QTreeWidgetItem *> CheckedIngredients() const;
    void SetBusy(bool busy);

    std::unique_ptr<Ui::frmLiquorCab> m_ui;
    bool m_WasCanceled = true;
    bool m_CancelSearch = false;
    bool m_FillingTree = false;
    bool m_Propagating = false;
    bool m_Searching = false;
    QList<qint32> m_SelectedIDs; // sorted ascending
};
