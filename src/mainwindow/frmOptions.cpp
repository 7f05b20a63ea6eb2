#include "frmOptions.h"
#include "ui_frmOptions.h"

#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "DialogCommands.h"
#include "Dialogs.h"
#include "Numbers.h"
#include "modZestora.h"

#include <cmath>

using namespace modZestora;

frmOptions::frmOptions(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmOptions>())
{
    m_ui->setupUi(this);
    // The button shows the highlight colour, not the scheme's.
    m_ui->cmdIngHL->setProperty("zestoraKeepColors", true);
    connect(m_ui->cmdIngHL, &QPushButton::clicked, this, &frmOptions::cmdIngHL_Click);
    connect(m_ui->OK, &QPushButton::clicked, this, &frmOptions::OK_Click);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &frmOptions::Cancel_Click);
    Form_Load();
}

frmOptions::~frmOptions() = default;

void frmOptions::Form_Load()
{
    ApplyColorScheme(this);

    quint32 hl = gMissingIngColor;
    if (!gUseMissingIngColor) {
        // With the highlight off, start-up sets the colour global to the text
        // colour; the user's own colour is still in the settings and is the
        // one to offer, or turning the highlight on again would lose it.
        const QString stored = CLocalConfig().Load(QString::fromLatin1(CLocalConfig::kSection),
                                                   QStringLiteral("MissingIngColor"), QString());
        if (!stored.isEmpty())
            hl = static_cast<quint32>(static_cast<qint64>(std::nearbyint(Numbers::leading(stored))));
    }
    SetIngHLColor(hl);

    m_ui->chkIngHL->setChecked(gUseMissingIngColor);
    if (gUseMetric)
        m_ui->optMetric->setChecked(true);
    else
        m_ui->optEnglish->setChecked(true);

    const QString &v = gDefaultView;
    if (v == QLatin1String("N"))
        m_ui->optViewName->setChecked(true);
    else if (v == QLatin1String("G"))
        m_ui->optViewGlass->setChecked(true);
    else if (v == QLatin1String("M"))
        m_ui->optViewMarked->setChecked(true);
    else if (v == QLatin1String("L"))
        m_ui->optViewCab->setChecked(true);
    else if (v == QLatin1String("P"))
        m_ui->optViewLiq->setChecked(true);
    else if (v == QLatin1String("C"))
        m_ui->optViewCat->setChecked(true);
    else
        m_ui->optViewDef->setChecked(true); // "D", "A" and anything else
}

void frmOptions::SetIngHLColor(quint32 value)
{
    mIngHLColor = value;
    const QColor c = ResolveColor(value);
    QPalette p = m_ui->cmdIngHL->palette();
    p.setColor(QPalette::Button, c);
    m_ui->cmdIngHL->setPalette(p);
    // Styles draw push buttons from their own pictures; a style sheet makes
    // the colour show whatever the style.
    m_ui->cmdIngHL->setStyleSheet(
        QStringLiteral("QPushButton#cmdIngHL { background-color: %1; border: 1px solid palette(dark); }")
            .arg(c.name()));
}

void frmOptions::cmdIngHL_Click()
{
    const QColor c = zp::Dialogs::color(QColor(), tr("Color"), this);
    if (!c.isValid())
        return; // cancelled: the button keeps its colour
    SetIngHLColor(ColorValueFromQColor(c));
}

void frmOptions::OK_Click()
{
    // The globals go back to what they were when the settings cannot be
    // written, so that the program and its settings keep agreeing.
    const bool oldUse = gUseMissingIngColor;
    const bool oldMetric = gUseMetric;
    const QString oldView = gDefaultView;
    const quint32 oldColor = gMissingIngColor;
    try {
        gUseMissingIngColor = m_ui->chkIngHL->isChecked();
        gUseMetric = m_ui->optMetric->isChecked();
        if (m_ui->optViewName->isChecked())
            gDefaultView = QStringLiteral("N");
        else if (m_ui->optViewGlass->isChecked())
            gDefaultView = QStringLiteral("G");
        else if (m_ui->optViewMarked->isChecked())
            gDefaultView = QStringLiteral("M");
        else if (m_ui->optViewCab->isChecked())
            gDefaultView = QStringLiteral("L");
        else if (m_ui->optViewLiq->isChecked())
            gDefaultView = QStringLiteral("P");
        else if (m_ui->optViewCat->isChecked())
            gDefaultView = QStringLiteral("C");
        else
            gDefaultView = QStringLiteral("D");
        SaveOptions();
        gMissingIngColor = mIngHLColor;
        SaveMissingIngColor();
        hide();
    } catch (const std::exception &e) {
        gUseMissingIngColor = oldUse;
        gUseMetric = oldMetric;
        gDefaultView = oldView;
        gMissingIngColor = oldColor;
        DialogCommands::ReportError(e, this);
    }
}

void frmOptions::Cancel_Click() { hide(); }

void frmOptions::closeRequested() { Cancel_Click(); }
