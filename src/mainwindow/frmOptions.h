#pragma once
// The options dialog: the start view, English or metric amounts on the drink
// page, and whether (and in which colour) ingredients that are not on hand
// are highlighted. OK writes the globals and the settings; OK and Cancel
// only hide the dialog, the opener unloads it.
#include "ZForm.h"

#include <memory>

namespace Ui { class frmOptions; }

class frmOptions : public ZForm {
    Q_OBJECT
public:
    explicit frmOptions(QWidget *parent = nullptr);
    ~frmOptions() override;

    Ui::frmOptions *ui() const { return m_ui.get(); }
    // The colour the highlight button shows.
    quint32 IngHLColor() const { return mIngHLColor; }

public slots:
    void cmdIngHL_Click();
    void OK_Click();
    void Cancel_Click();

protected:
    void closeRequested() override;

private:
    void Form_Load();
    void SetIngHLColor(quint32 value);

    std::unique_ptr<Ui::frmOptions> m_ui;
    quint32 mIngHLColor = 0;
};
