#pragma once
// The about box: the program's picture, its version and, on request, the
// acknowledgements. It unloads itself when Done is pressed.
#include "ZForm.h"

#include <memory>

namespace Ui { class frmAboutBox; }

class frmAboutBox : public ZForm {
    Q_OBJECT
public:
    explicit frmAboutBox(QWidget *parent = nullptr);
    ~frmAboutBox() override;

    Ui::frmAboutBox *ui() const { return m_ui.get(); }

public slots:
    void Command1_Click();
    void Done_Click();

protected:
    void closeRequested() override;

private:
    void Form_Load();

    std::unique_ptr<Ui::frmAboutBox> m_ui;
};
