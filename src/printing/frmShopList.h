#pragma once
// "Make a Shopping List for Selected Drinks": the user moves drinks of the
// main window's list into the shopping list, says how many of each will be
// made and in which units to count, and Make List totals every ingredient.
// Lists can be saved to and opened from list files, and printed.
//
// The opener constructs it (which fills it from the main window's list),
// shows it modally and deletes it; Cancel hides it.
#include "ZForm.h"

#include <QList>
#include <QPointer>
#include <memory>

class QListWidget;
class QListWidgetItem;

namespace Ui { class frmShopList; }
namespace zp { class TwipsSurface; }

class frmShopList : public ZForm {
    Q_OBJECT
public:
    // Form_Load.
    explicit frmShopList(QWidget *parent = nullptr);
    ~frmShopList() override;

    // The amount text of an ingredient total (ShoppingList::FormatAmount).
    static QString FormatAmount(float amount, qint16 unit);

    // Prints the list as the dialog shows it now: its drinks, number, unit
    // and the totals of the last Make List.
    void PrintShoppingList(zp::TwipsSurface &s);

    Ui::frmShopList *ui() const { return m_ui.get(); }

public slots:
    void Add_Click();
    void AddAll_Click();
    void Remove_Click();
    void RemoveAll_Click();
    void SourceList_DblClick();
    void SelectedList_DblClick();
    void ClearList_Click();
    void MakeList_Click();
    void Done_Click();
    void Print_Click();
    void Command1_Click(); // Open
    void Command2_Click(); // Save

protected:
    // Not while Make List runs: the opener would delete the dialog under it.
    void closeRequested() override
    {
        if (!m_busy)
            Done_Click();
    }
    void resizeEvent(QResizeEvent *e) override;

private:
    // Moves the items, keeping both lists sorted and each drink's identifier.
    void MoveItems(QListWidget *from, QListWidget *to, const QList<QListWidgetItem *> &items);
    void ResetGrid();
    void LayoutGrid();
    qint16 UnitCode() const;
    void setBusy(bool busy);

    std::unique_ptr<Ui::frmShopList> m_ui;
    bool m_busy = false;
    QList<QPointer<QWidget>> m_disabled; // what Make List switched off
};
