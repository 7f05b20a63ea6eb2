#pragma once
// "Check for Updates Online": the maker's list of updates (drink exchange
// files and drink picture archives), kept in the table Updates so that it
// shows without a connection. Check For New Updates fetches the list and
// adds the updates the table does not know yet as "Available"; Import
// Selected Updates downloads the ticked ones into the data folder's
// Downloads folder, imports them and marks them "Complete".
//
// While a download or an import runs, the grid and both buttons are
// disabled and Close becomes Cancel: it stops the run after the file in
// hand, or aborts the download in progress.
#include "Http.h"
#include "ZForm.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <memory>

class frmDXImport;
namespace Ui { class frmWebImport; }

struct UpdateEntry {
    QDate Date;
    bool Recipes = false; // a drink exchange file; else a picture archive
    QString Name;
    QString URL;
    QString Description;
    QString Status;
};

class frmWebImport : public ZForm {
    Q_OBJECT
public:
    enum Column { colDate = 0, colSelect, colStatus, colType, colName, colDescription, colURL, kColumns };

    explicit frmWebImport(QWidget *parent = nullptr);
    ~frmWebImport() override;

    // Reads Updates into the entries and the grid (row i shows entry i).
    void LoadUpdateList();
    // Fetches the list, adds the new updates to Updates, reloads.
    void DownloadUpdateList();
    // Downloads and imports every ticked row, then sums up.
    void ImportSelectedUpdates();

    // Downloads one file into the Downloads folder; its file name, or an
    // empty text when there is no file (the failure has been reported).
    QString DownloadFile(const QString &address);
    // Import a downloaded file; false when it could not be taken in for a
    // reason of this computer (the update then stays to be done again).
    bool ImportExchangeUpdate(const QString &fileName);
    bool ImportImageArchive(const QString &fileName);
    void MarkUpdateComplete(const QString &address);
    static QString JpgEntryName(const QString &entry);

    const QList<UpdateEntry> &Updates() const { return m_Updates; }
    bool isBusy() const { return m_busy; }
    qint32 DrinksAdded() const { return m_DrinksAdded; }
    qint32 DrinksIgnored() const { return m_DrinksIgnored; }
    qint32 ImagesAdded() const { return m_ImagesAdded; }

    Ui::frmWebImport *ui() const { return m_ui.get(); }

public slots:
    void cmdDownload_Click();
    void cmdImport_Click();
    // Ticking a row does nothing until the import.
    void fgUpdates_CellCheckBoxClick(int Row, int Col);
    void cmdCancel_Click();

protected:
    void closeRequested() override { cmdCancel_Click(); }
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void Form_Load();
    void SizeColumns();
    void setBusy(bool busy);
    zp::Http::Options httpOptions(qint64 maxBytes) const;
    void reportDownloadFailure(const zp::Http::Result &r, const QString &host);

    std::unique_ptr<Ui::frmWebImport> m_ui;
    QList<UpdateEntry> m_Updates;
    qint32 m_DrinksAdded = 0;
    qint32 m_DrinksIgnored = 0;
    qint32 m_ImagesAdded = 0;
    bool m_busy = false;
    bool m_cancel = false;
    QPointer<frmDXImport> m_dxImport; // the import in hand, for Cancel
};
