#pragma once
// Import of a drink exchange file (.ZDX): every record whose drink name is
// new becomes a drink with its categories and ingredient lines; known names
// are counted as ignored. Each drink lands whole or not at all. A record
// that breaks the file's rules is reported and skipped, and the records
// after it are still read.
//
// The main window shows the dialog modally; the online update loads it
// without showing it and calls ImportZDXFile for each downloaded file.
// Cancel hides the dialog; while an import runs it stops the import after
// the drink in hand (the drinks imported so far stay).
#include "ZForm.h"

#include <memory>

class ZdxReader;
namespace Ui { class frmDXImport; }

class frmDXImport : public ZForm {
    Q_OBJECT
public:
    explicit frmDXImport(QWidget *parent = nullptr);
    ~frmDXImport() override;

    // Puts the path into the file name box and imports it as Import does.
    void ImportZDXFile(const QString &path);
    // Reads the records of a file whose header has been checked.
    void DXImport(ZdxReader &reader);

    // The counts the results show (an empty box counts 0).
    qint32 Added() const;
    qint32 Ignored() const;
    qint32 Rejected() const;
    bool isImporting() const { return m_running; }
    // The last import could not be done for a reason of this computer: the
    // file could not be read, or the database failed. (A file that is not
    // an exchange file, or holds rejected drinks, is not such a failure.)
    bool lastImportFailed() const { return m_failed; }

    // A larger file is not read (it cannot be an exchange file of drinks).
    static constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

    Ui::frmDXImport *ui() const { return m_ui.get(); }

public slots:
    void cmdBrowse_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void closeRequested() override { cmdCancel_Click(); }

private:
    void setRunning(bool running);

    std::unique_ptr<Ui::frmDXImport> m_ui;
    bool m_running = false;
    bool m_cancel = false;
    bool m_failed = false;
};
