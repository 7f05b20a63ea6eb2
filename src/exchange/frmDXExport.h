#pragma once
// Export of drinks to a drink exchange file (kind 1), a Maitre'D
// point-of-sale recipe file (kind 2) or an XML file (kind 3), and the
// rebuilding of the drink map file Zestora.map that ties point-of-sale keys
// to drinks. The opener loads the dialog, calls Setup with the kind, shows
// it modally and unloads it; OK and Cancel hide it.
//
// The drinks: all marked drinks, every drink of one category, or the drinks
// selected in a copy of the main window's list (at most 12000). A file is
// written beside its destination and takes its place only when complete,
// so a failed or cancelled export leaves an earlier file as it was.
#include "ExchangeCommon.h"
#include "ZForm.h"

#include <QElapsedTimer>

#include <memory>

class CDrinkFacade;
namespace Ui { class frmDXExport; }

class frmDXExport : public ZForm {
    Q_OBJECT
public:
    explicit frmDXExport(QWidget *parent = nullptr);
    ~frmDXExport() override;

    // The three selections and the one drink; they write to the file that
    // cmdOK_Click holds open and are public only for it.
    void DXExportMarked();
    void DXExportCat(qint32 categoryID);
    void DXExportSel();
    void ExportDrink(qint32 drinkID);

    // 1 exchange file, 2 point-of-sale recipe file, anything else XML.
    void Setup(qint16 kind);
    qint16 Kind() const { return m_Kind; }
    bool isExporting() const { return m_running; }

    // The map file, in the data folder.
    static QString MapFilePath();

    Ui::frmDXExport *ui() const { return m_ui.get(); }

public slots:
    void optMarked_Click();
    void optCat_Click();
    void optSel_Click();
    void lstDrinks_Click();
    void btnSelectAll_Click();
    void btnClearSelect_Click();
    void cmdBrowse_Click();
    void cmdOK_Click();
    // Hides the dialog; while an export runs it stops the export instead,
    // and nothing is written.
    void cmdCancel_Click();
    void cmdMapFile_Click();

protected:
    void closeRequested() override { cmdCancel_Click(); }

private:
    void Form_Load();
    void setRunning(bool running);
    void write(const QString &text);
    // One drink's record written in the current kind (nothing for a drink
    // that is gone), counted and shown; the 64K limit of kind 2 applies.
    void writeRecord(const QString &record);
    void showCount();
    CDrinkFacade *facade();
    bool stopRequested() const { return m_cancel || m_limitReached; }
    // Exports the drinks in this order until the end or a stop.
    void ExportDrinks(const QList<qint32> &ids);

    std::unique_ptr<Ui::frmDXExport> m_ui;
    std::unique_ptr<CDrinkFacade> m_ownFacade;

    qint16 m_Kind = 1;
    qint32 m_RecNo = 1;
    bool m_Limit64K = false;
    qint64 m_FileLength = 0;
    qint32 m_ExportCount = 0;
    bool m_BulkSelect = false;

    Exchange::EventPump m_pump;
    QElapsedTimer m_sinceShown;
    // The file's text, encoded when it is complete: whether it can stay in
    // the old 8-bit code page depends on every drink in it.
    QString m_text;
    bool m_running = false;
    bool m_cancel = false;
    bool m_limitReached = false;
    // The name the file dialog already asked about replacing.
    QString m_confirmedPath;
};
