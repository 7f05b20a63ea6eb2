#pragma once
// "Edit Ingredients": every ingredient in one editable grid, one row each.
// Save writes exactly the rows the user changed, all or none; Add, Remove,
// Merge and Types work on the database at once. Save and Cancel only hide
// the window: the opener unloads it, or keeps it and shows it again with the
// grid as it was left.
#include "ZForm.h"

#include <QList>
#include <QSqlQuery>
#include <QPointer>
#include <memory>

namespace Ui { class frmIngMaint; }
class frmIngTypes;

class frmIngMaint : public ZForm {
    Q_OBJECT
public:
    // The grid's columns.
    enum Column { colID = 0, colName, colUnitType, colOunces, colPrice, colType, colSubType, colNotes, colCount };

    explicit frmIngMaint(QWidget *parent = nullptr);
    ~frmIngMaint() override;

    Ui::frmIngMaint *ui() const { return m_ui.get(); }

public slots:
    void cmdAdd_Click();
    void cmdRemove_Click();
    void cmdMerge_Click();
    void cmdUsage_Click();
    void cmdCats_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cfIng_EnterCell(int Rowsel, int Colsel, const QString &Value);
    void cfIng_LeaveCell();

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // One row of IngMaintList as the last load read it: what the save
    // compares the grid with.
    struct Baseline {
        QString name, unitType, ounces, price, type, subType, notes;
        QVariant typeId, subTypeId;
    };

    // One row of IngMaintList, read with the columns the grid shows.
    static Baseline baselineOf(const QSqlQuery &q);

    void Form_Load();
    void LoadIngredientGrid();
    // Writes the changed rows in one transaction. False, with a message and
    // the offending cell made current, when a row cannot be written; then
    // nothing is written.
    bool SaveIngredientGrid();
    void SetColumnWidths();
    void FillTypeList();
    // After the type editor: type and sub type cells (and the baseline)
    // show the current names of the types they hold, and the types it
    // deleted show as the fallback type.
    void RefreshTypeNames();
    qint32 CurrentRowID() const;
    qint32 RowTypeID(int row) const;
    qint32 RowSubTypeID(int row, qint32 typeId) const;
    void ReloadKeepingRow(int row);

    std::unique_ptr<Ui::frmIngMaint> m_ui;
    QList<Baseline> m_rsIngList;
    bool m_Busy = false;
    QPointer<frmIngTypes> m_types; // kept loaded between uses, as a child
};
