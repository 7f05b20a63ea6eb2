#pragma once
// The simple search: drinks by name, ingredient or recipe text (typed, to be
// matched anywhere or at the start) or by glass or category (picked from a
// list). One dialog serves the five commands 301 to 305; the search launcher
// creates it, calls Setup with the command, shows it modally and reads
// WasCanceled. OK writes the hits into SearchResults and hides the dialog.
#include "IZSForm.h"
#include "ZForm.h"

#include <memory>

namespace Ui { class frmSearch; }

class frmSearch : public ZForm, public IZSForm {
    Q_OBJECT
public:
    explicit frmSearch(QWidget *parent = nullptr);
    ~frmSearch() override;

    // IZSForm: true until a search has run.
    bool WasCanceled() override { return m_Canceled; }
    // Captions, the input that fits the mode, and the glass or category list.
    // A mode outside 301 to 305 changes nothing but the stored mode.
    void Setup(qint32 &mode) override;

    qint32 searchMode() const { return m_SearchMode; }
    Ui::frmSearch *ui() const { return m_ui.get(); }

public slots:
    void OK_Click();
    void Cancel_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void closeRequested() override;

private:
    void Form_Load();
    void Form_Activate();
    void FillList(const QString &sql);

    std::unique_ptr<Ui::frmSearch> m_ui;
    qint32 m_SearchMode = 0;
    bool m_Canceled = true;
    bool m_Searching = false;
};
