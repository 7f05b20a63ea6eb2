#pragma once
// The English / metric unit converter with its four reference pages. It
// works through ounces with its own table of ounces per unit (the drink
// editor and the shopping list keep their own), touches neither the database
// nor the settings, and keeps the colours of its design.
#include "ZForm.h"

#include <QStringList>
#include <memory>

namespace Ui { class frmMetricConvert; }

class frmMetricConvert : public ZForm {
    Q_OBJECT
public:
    explicit frmMetricConvert(QWidget *parent = nullptr);
    ~frmMetricConvert() override;

    // The fifteen units in list order.
    static const QStringList &UnitNames();
    // Converts an amount between two units by list index; false when an
    // index is outside the list or the result is not a finite number.
    static bool ConvertAmount(double amount, int fromIndex, int toIndex, double *result);

    Ui::frmMetricConvert *ui() const { return m_ui.get(); }
    int currentTab() const { return m_CurrentTab; }

public slots:
    void tabConversion_Click(int index);
    void cmdConvert_Click();
    void txtSourceAmount_Change();
    void cmbFrom_Click();
    void cmbTo_Click();
    void cmdOK_Click();

protected:
    void closeRequested() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void Form_Load();

    std::unique_ptr<Ui::frmMetricConvert> m_ui;
    int m_CurrentTab = 1; // the tab whose panel shows, from 1
};
