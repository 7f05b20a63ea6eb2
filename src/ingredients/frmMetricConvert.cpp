/*
 * Converts an amount between bar, kitchen and metric units by going through ounces. The unit enum,
 * the ounce table and UnitNames share one order, which is also the order of the combo boxes, so a
 * combo index is the unit itself. Convert checks the amount and both units, then shows the result.
 * Any edit to the amount or either unit clears the result, so a shown result always matches the
 * inputs.
 */
#include "frmMetricConvert.h"
#include "ui_frmMetricConvert.h"

#include "Dialogs.h"
#include "Numbers.h"
#include "modZestora.h"

#include <QKeyEvent>
#include <QLocale>
#include <cmath>

namespace {

// Must stay in the same order as UnitNames and kOuncesPer. Each index picks a row in both.
enum Unit {
    Dash, Splash, Teaspoon, Tablespoon, Ounce, Jigger, Cup, Pint, EnglishFifth,
    Fifth750, Quart, Gallon, Liter, Centiliter, Milliliter, UnitCount
};

// Ounces per unit for the larger units. The metric ones are rounded (a liter
// counts as 33.8 ounces), which the reference pages say in so many words.
constexpr double kOuncesPer[UnitCount] = {
    1.0 / 32.0, 1.0 / 16.0, 1.0 / 6.0, 0.5, 1.0, 1.5, 8.0, 16.0, 25.6,
    25.4, 32.0, 128.0, 33.8, 0.338, 0.0338};

double toOunces(double amount, int unit)
{
    // The small units form their fraction first, then multiply, so that
    // three teaspoons make exactly half an ounce.
    switch (unit) {
    case Dash: { const double f = 1.0 / 32.0; return amount * f; }
    case Splash: { const double f = 1.0 / 16.0; return amount * f; }
    case Teaspoon: { const double f = 1.0 / 6.0; return amount * f; }
    default: return amount * kOuncesPer[unit];
    }
}

// For the smaller units this multiplies instead of dividing by the table value. For example, half
// an ounce in teaspoons is 0.5 × 6 = 3.
double fromOunces(double ounces, int unit)
{
    switch (unit) {
    case Dash: return ounces * 32.0;
    case Splash: return ounces * 16.0;
    case Teaspoon: return ounces * 6.0;
    case Tablespoon: return ounces + ounces;
    case Ounce: return ounces;
    // For example, one ounce to milliliters is 1 / 0.0338, about 29.586.
    default: return ounces / kOuncesPer[unit];
    }
}

const QString kNotANumber = QStringLiteral("The amount you wish to convert is not a valid number.");
const QString kNoFrom = QStringLiteral("Please select the units to convert from.");
const QString kNoTo = QStringLiteral("Please select the units to convert to.");
const QString kTooLarge = QStringLiteral("The converted amount is too large to show.");

} // namespace

frmMetricConvert::frmMetricConvert(QWidget *parent)
    : ZForm(parent), m_ui(std::make_unique<Ui::frmMetricConvert>())
{
    m_ui->setupUi(this);
    connect(m_ui->tabConversion, &QTabWidget::currentChanged, this, &frmMetricConvert::tabConversion_Click);
    connect(m_ui->cmdConvert, &QPushButton::clicked, this, &frmMetricConvert::cmdConvert_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmMetricConvert::cmdOK_Click);
    connect(m_ui->txtSourceAmount, &QLineEdit::textChanged, this, &frmMetricConvert::txtSourceAmount_Change);
    // A unit chosen again, or moved to with the keys, both count as chosen.
    connect(m_ui->cmbFrom, &QComboBox::activated, this, &frmMetricConvert::cmbFrom_Click);
    connect(m_ui->cmbFrom, &QComboBox::currentIndexChanged, this, &frmMetricConvert::cmbFrom_Click);
    connect(m_ui->cmbTo, &QComboBox::activated, this, &frmMetricConvert::cmbTo_Click);
    connect(m_ui->cmbTo, &QComboBox::currentIndexChanged, this, &frmMetricConvert::cmbTo_Click);
    Form_Load();
}

frmMetricConvert::~frmMetricConvert() = default;

const QStringList &frmMetricConvert::UnitNames()
{
    static const QStringList names = {
        QStringLiteral("Dash"), QStringLiteral("Splash"), QStringLiteral("Teaspoon"),
        QStringLiteral("Tablespoon"), QStringLiteral("Ounce"), QStringLiteral("Jigger"),
        QStringLiteral("Cup"), QStringLiteral("Pint"), QStringLiteral("English Fifth"),
        QStringLiteral("Fifth (750 ml)"), QStringLiteral("Quart"), QStringLiteral("Gallon"),
        QStringLiteral("liter"), QStringLiteral("centiliter"), QStringLiteral("milliliter")};
    return names;
}

// Refuses indexes outside the unit list, and any result that is not finite. For example, 1e306
// gallons to dashes overflows to infinity at the final ×32. The result pointer may be null, which
// only checks the conversion.
bool frmMetricConvert::ConvertAmount(double amount, int fromIndex, int toIndex, double *result)
{
    if (fromIndex < 0 || fromIndex >= UnitCount || toIndex < 0 || toIndex >= UnitCount)
        return false;
    const double r = fromOunces(toOunces(amount, fromIndex), toIndex);
    if (!std::isfinite(r))
        return false;
    if (result)
        *result = r;
    return true;
}

void frmMetricConvert::Form_Load()
{
    m_CurrentTab = 1;
    {
        // Blocking signals keeps tabConversion_Click from running. The first tab is panel 1, which
        // matches m_CurrentTab.
        const QSignalBlocker block(m_ui->tabConversion);
        m_ui->tabConversion->setCurrentIndex(0);
    }
    m_ui->cmbFrom->addItems(UnitNames());
    // Starts as ounces to milliliters. The combos' change signals are already connected, so
    // filling them also clears the result box.
    m_ui->cmbFrom->setCurrentIndex(Ounce);
    m_ui->cmbTo->addItems(UnitNames());
    m_ui->cmbTo->setCurrentIndex(Milliliter);
    m_ui->txtResultAmount->clear();
    adjustSize();
}

void frmMetricConvert::tabConversion_Click(int index)
{
    // The tab widget shows the chosen panel itself; keep the number of the
    // panel on view.
    const int tab = index + 1;
    if (tab == m_CurrentTab)
        return;
    m_CurrentTab = tab;
}

void frmMetricConvert::cmdConvert_Click()
{
    double amount = 0.0;
    // Text that Numbers::parseWhole refuses stops the conversion before the units are checked.
    if (!Numbers::parseWhole(m_ui->txtSourceAmount->text(), &amount)) {
        zp::Dialogs::message(kNotANumber, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    const int from = m_ui->cmbFrom->currentIndex();
    if (from < 0) {
        zp::Dialogs::message(kNoFrom, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    const int to = m_ui->cmbTo->currentIndex();
    if (to < 0) {
        zp::Dialogs::message(kNoTo, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    double result = 0.0;
    if (!ConvertAmount(amount, from, to, &result)) {
        // The old result is cleared, so a failed conversion never leaves an earlier answer on
        // view.
        m_ui->txtResultAmount->clear();
        zp::Dialogs::message(kTooLarge, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    // Up to 15 significant digits, the user's decimal point, no grouping.
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    m_ui->txtResultAmount->setText(loc.toString(result, 'g', 15));
}

void frmMetricConvert::txtSourceAmount_Change() { m_ui->txtResultAmount->clear(); }
void frmMetricConvert::cmbFrom_Click() { m_ui->txtResultAmount->clear(); }
void frmMetricConvert::cmbTo_Click() { m_ui->txtResultAmount->clear(); }

void frmMetricConvert::cmdOK_Click() { Unload(); }

void frmMetricConvert::closeRequested() { Unload(); }

void frmMetricConvert::keyPressEvent(QKeyEvent *e)
{
    // Only a plain F1 opens the help search. Every other key, including F1 with a modifier, goes
    // to the base form.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        modZestora::ShowHelpSearch();
        e->accept();
        return;
    }
    ZForm::keyPressEvent(e);
}
