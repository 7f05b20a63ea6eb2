#pragma once
#include "ZForm.h"
#include <memory>

namespace Ui { class frmProgressDLG; }

// A general progress dialog with an optional Cancel button that the working
// code polls through WasCanceled.
class frmProgressDLG : public ZForm {
    Q_OBJECT
public:
    explicit frmProgressDLG(QWidget *parent = nullptr);
    ~frmProgressDLG() override;

    // Label styles: 0 "<text> <value> of <max>", 1 "<text> <n> remaining",
    // 2 "<text> <value> completed"; any other leaves the label alone.
    void Setup(qint16 lowBound, qint16 highBound, qint32 labelStyle, qint16 value,
               bool allowCancel, const QString &caption, const QString &text);
    void SetValue(qint16 value);
    bool WasCanceled() const { return m_canceled; }

    Ui::frmProgressDLG *ui() const { return m_ui.get(); }

public slots:
    void cmdCancel_Click();

private:
    void updateDisplay();
    std::unique_ptr<Ui::frmProgressDLG> m_ui;
    bool m_canceled = false;
    qint16 m_value = 0;
    qint32 m_style = 0;
    QString m_text;
};
