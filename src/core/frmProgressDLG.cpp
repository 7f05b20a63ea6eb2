/*
 * A progress dialog the working code drives directly. Setup resets the Cancel flag and sets the
 * range, value, label style and text. SetValue moves the value, and both go through updateDisplay.
 * It clamps the bar, writes the label, then calls processEvents. That lets the label repaint and
 * Cancel clicks arrive while the caller's loop runs, which WasCanceled polling depends on.
 */
#include "frmProgressDLG.h"
#include "ui_frmProgressDLG.h"
#include "ColorScheme.h"
#include "modZestora.h"

#include <QCoreApplication>

frmProgressDLG::frmProgressDLG(QWidget *parent)
    : ZForm(parent), m_ui(std::make_unique<Ui::frmProgressDLG>())
{
    m_ui->setupUi(this);
    modZestora::ApplyColorScheme(this);
    // The inner panel carries the scheme's accent colour.
    QPalette p = m_ui->pnlInner->palette();
    p.setColor(QPalette::Window, modZestora::ResolveColor(modZestora::gAccentColor));
    m_ui->pnlInner->setPalette(p);
    adjustSize();
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmProgressDLG::cmdCancel_Click);
}

frmProgressDLG::~frmProgressDLG() = default;

void frmProgressDLG::Setup(qint16 lowBound, qint16 highBound, qint32 labelStyle, qint16 value,
                           bool allowCancel, const QString &caption, const QString &text)
{
    m_canceled = false;
    // The bounds are put in order, so Setup(10, 0, …) gives the range 0 to 10.
    m_ui->progBar->setRange(qMin(lowBound, highBound), qMax(lowBound, highBound));
    m_value = value;
    m_style = labelStyle;
    m_text = text;
    setWindowTitle(caption);
    m_ui->cmdCancel->setEnabled(allowCancel);
    updateDisplay();
}

void frmProgressDLG::SetValue(qint16 value)
{
    m_value = value;
    updateDisplay();
}

void frmProgressDLG::cmdCancel_Click() { m_canceled = true; }

void frmProgressDLG::updateDisplay()
{
    QProgressBar *bar = m_ui->progBar;
    // Only the bar is clamped; the label shows the raw value. With a range of 0 to 10 and a value
    // of 12 it reads "12 of 10".
    bar->setValue(qBound<int>(bar->minimum(), m_value, bar->maximum()));
    // The caller's text goes in as it is: a "%1" in it is part of the
    // text, not a place for a number.
    const QString text = m_text + QLatin1Char(' ');
    switch (m_style) {
    case 0:
        m_ui->lblProgress->setText(text + QString::number(m_value) + QStringLiteral(" of ")
                                   + QString::number(bar->maximum()));
        break;
    case 1:
        // Counts down from the maximum only. With a range of 5 to 10 and a value of 7 this gives
        // "3 remaining".
        m_ui->lblProgress->setText(text + QString::number(bar->maximum() - m_value) + QStringLiteral(" remaining"));
        break;
    case 2:
        m_ui->lblProgress->setText(text + QString::number(m_value) + QStringLiteral(" completed"));
        break;
    default:
        break;
    }
    QCoreApplication::processEvents();
}
