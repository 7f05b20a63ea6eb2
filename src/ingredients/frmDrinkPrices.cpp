/*
 * A worksheet for pricing rules: one of three methods (markup, increase or BCM) with its
 * percentage, a rounding step, an optional minimum price and a zero-only switch, stored through
 * PricingRules. Form_Activate reads the stored rules and the averages each time the form is shown
 * by the program. OK validates and saves; Update, hidden in settings mode, validates, recalculates
 * drink costs, saves the rules and reprices drinks through PriceUpdate, pumping events so that the
 * progress panel's Cancel can be clicked. m_running locks the rest of the window during a run, and
 * each failure is reported in a message box that names the step that failed.
 */
#include "frmDrinkPrices.h"
#include "ui_frmDrinkPrices.h"

#include "ColorScheme.h"
#include "Database.h"
#include "Dialogs.h"
#include "Documents.h"
#include "Money.h"
#include "Numbers.h"
#include "ZError.h"
#include "frmIngMaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>

using namespace PricingRules;

namespace {

// Minimum milliseconds between event pumps during a repricing; 0 pumps after every drink. The
// value is file-wide, so it applies to every instance of the form.
int s_pumpIntervalMs = 20;

const QString kMsgMarkupNaN = QStringLiteral("The markup precentage is not a valid number");
const QString kMsgMarkupNeg = QStringLiteral("The markup percentage must be greater than or equal to zero.");
const QString kMsgIncreaseNaN = QStringLiteral("The precent increase is not a valid number");
const QString kMsgBcmNaN = QStringLiteral("The cost precentage is not a valid number");
const QString kMsgBcmZero = QStringLiteral("The cost percentage must be greater than zero.");
const QString kMsgBcmHigh = QStringLiteral("The cost percentage must be less than or equal to 99%.");
const QString kMsgMinNaN = QStringLiteral(
    "The minimum price is not valid.  You do not need to put a currency symbol in the price field.");
const QString kMsgMinNeg = QStringLiteral("The minimum price must be greater than or equal to zero.");

const QString kBookTitle = QStringLiteral("The Bar and Beverage Book");
const QString kBookAuthors = QStringLiteral("Costas Katsigris and Chris Thomas");

// A ZError carries its own description; any other exception's what() is read as local 8-bit text.
QString errorText(const std::exception &e)
{
    if (const auto *z = dynamic_cast<const ZError *>(&e))
        return z->description();
    return QString::fromLocal8Bit(e.what());
}

// The busy pointer for as long as the guard lives, on every way out.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    // Override cursors stack, so each guard restores exactly the one it pushed, even when an
    // exception leaves the scope.
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// A text box's number by the one rule for typed numbers.
bool typedNumber(const QLineEdit *box, double *v)
{
    // Used only as the number and range check during validation; currentRule reads the values
    // through percentFromText and moneyFromText.
    return Numbers::parseWhole(box->text(), v);
}

// The book's cover: drawn, since no picture of it ships.
QPixmap bookCover()
{
    // The frame and both text rectangles are laid out for this fixed 93 by 140 pixel size; a new
    // size needs new rectangles.
    QPixmap pm(93, 140);
    pm.fill(QColor(0x7a, 0x1f, 0x1f));
    QPainter p(&pm);
    p.setPen(QColor(0xf2, 0xd4, 0x8a));
    p.drawRect(4, 4, 84, 131);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(8, 12, 77, 80), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kBookTitle);
    f.setBold(false);
    f.setPixelSize(9);
    p.setFont(f);
    p.drawText(QRect(8, 92, 77, 40), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, kBookAuthors);
    return pm;
}

} // namespace

frmDrinkPrices::frmDrinkPrices(QWidget *parent)
    : ZForm(parent), m_ui(std::make_unique<Ui::frmDrinkPrices>())
{
    m_ui->setupUi(this);
    // Only the button being turned on reacts, so one click runs one handler rather than also
    // running one for the button switched off.
    connect(m_ui->optMarkup, &QRadioButton::toggled, this, [this](bool on) { if (on) optMarkup_Click(); });
    connect(m_ui->optIncrease, &QRadioButton::toggled, this, [this](bool on) { if (on) optIncrease_Click(); });
    connect(m_ui->optBCM, &QRadioButton::toggled, this, [this](bool on) { if (on) optBCM_Click(); });
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmDrinkPrices::cmdOK_Click);
    connect(m_ui->cmdUpdate, &QPushButton::clicked, this, &frmDrinkPrices::cmdUpdate_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmDrinkPrices::cmdCancel_Click);
    connect(m_ui->cmdIng, &QPushButton::clicked, this, &frmDrinkPrices::cmdIng_Click);
    connect(m_ui->cmdCancelSearch, &QPushButton::clicked, this, &frmDrinkPrices::cmdCancelSearch_Click);
    // The label and the picture are not buttons; their clicks are caught in eventFilter.
    m_ui->lblSBM->installEventFilter(this);
    m_ui->Image2->installEventFilter(this);
    // Form_Load runs once per instance; the per-showing work is in Form_Activate.
    Form_Load();
}

frmDrinkPrices::~frmDrinkPrices() = default;

// Must be called before showModal, because Form_Activate reads m_OptionsOnly to choose between the
// OK and Update buttons.
void frmDrinkPrices::Setup(bool bSettingsMode) { m_OptionsOnly = bSettingsMode; }

void frmDrinkPrices::setEventPumpInterval(int ms) { s_pumpIntervalMs = ms < 0 ? 0 : ms; }

QString frmDrinkPrices::InfoPageUrl()
{
    return QStringLiteral("https://openlibrary.org/search?q=The+Bar+and+Beverage+Book");
}

void frmDrinkPrices::Form_Load()
{
    modZestora::ApplyColorScheme(this);
    // The book link stays blue and underlined whatever the scheme.
    QPalette pal = m_ui->lblSBM->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    m_ui->lblSBM->setPalette(pal);
    QFont f = m_ui->lblSBM->font();
    f.setUnderline(true);
    m_ui->lblSBM->setFont(f);
    m_ui->lblSBM->setText(QStringLiteral("%1\nby %2").arg(kBookTitle, kBookAuthors));
    m_ui->lblSBM->setCursor(Qt::PointingHandCursor);
    m_ui->Image2->setPixmap(bookCover());
    m_ui->Image2->setCursor(Qt::PointingHandCursor);

    // The combo index is the stored rounding index, so the steps are added in roundingStep order
    // and item i is step i.
    for (int i = 0; i < kRoundingSteps; ++i)
        m_ui->cmbRounding->addItem(roundingStep(i).toCurrencyString());

    // Defaults for when nothing is stored; LoadPricingRules overwrites any stored value when the
    // form is shown.
    m_ui->optMarkup->setChecked(true);
    applyOptionEnabling();
    m_ui->txtMarkupPct->setText(QStringLiteral("0"));
    m_ui->txtIncreasePct->setText(QStringLiteral("0"));
    m_ui->cmbRounding->setCurrentIndex(0);

    m_ui->pnlProgress->hide();
    // The size is fixed while the progress panel is hidden; centreProgress places the panel by
    // hand over the form.
    adjustSize();
    setFixedSize(size());
}

void frmDrinkPrices::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    // Only shows made by the program (showModal) refresh the form; a show from the window system,
    // such as restoring it, leaves the fields as they are.
    if (!e->spontaneous())
        Form_Activate();
}

void frmDrinkPrices::Form_Activate()
{
    // Returning to a window after a run is not a new opening: leave a run's
    // panel alone until it ends.
    if (m_running)
        return;
    centreProgress();
    // A panel left from an earlier opening is hidden, and only the button for the mode is shown:
    // OK in settings mode, Update otherwise.
    m_ui->pnlProgress->hide();
    m_ui->cmdUpdate->setVisible(!m_OptionsOnly);
    m_ui->cmdOK->setVisible(m_OptionsOnly);
    // If the read fails, the fields keep their previous values, the failure is reported, and the
    // form stays open.
    try {
        LoadPricingRules();
        ShowAverages();
    } catch (const std::exception &e) {
        fail(QStringLiteral("The pricing rules could not be read."), e);
    }
}

void frmDrinkPrices::centreProgress()
{
    QWidget *pnl = m_ui->pnlProgress;
    pnl->adjustSize();
    // At least 340 pixels wide, then centred over the form and raised above the other widgets.
    pnl->resize(qMax(pnl->width(), 340), pnl->height());
    pnl->move((width() - pnl->width()) / 2, (height() - pnl->height()) / 2);
    pnl->raise();
}

void frmDrinkPrices::applyOptionEnabling()
{
    // Each method's label, box and unit label are enabled only while that method is checked; the
    // other boxes keep their text, so switching back restores it.
    const bool markup = m_ui->optMarkup->isChecked();
    const bool increase = m_ui->optIncrease->isChecked();
    const bool bcm = m_ui->optBCM->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_ui->lblMark1), static_cast<QWidget *>(m_ui->txtMarkupPct),
                       static_cast<QWidget *>(m_ui->lblMark2)})
        w->setEnabled(markup);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->lblInc1), static_cast<QWidget *>(m_ui->txtIncreasePct),
                       static_cast<QWidget *>(m_ui->lblInc2)})
        w->setEnabled(increase);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->lblBCM1), static_cast<QWidget *>(m_ui->txtBCM),
                       static_cast<QWidget *>(m_ui->lblBCM2)})
        w->setEnabled(bcm);
}

void frmDrinkPrices::optMarkup_Click() { applyOptionEnabling(); }
void frmDrinkPrices::optIncrease_Click() { applyOptionEnabling(); }
void frmDrinkPrices::optBCM_Click() { applyOptionEnabling(); }

void frmDrinkPrices::LoadPricingRules()
{
    // Each stored value is applied only when it is not null, so a missing key leaves the value
    // already in the form.
    const StoredRules r = readStoredRules();
    if (!r.markupOpt.isNull()) {
        // The method is set before the percentage, because the percentage goes into the box of
        // whichever method is then checked.
        switch (methodFromText(r.markupOpt)) {
        case Method::Markup: m_ui->optMarkup->setChecked(true); break;
        case Method::BCM: m_ui->optBCM->setChecked(true); break;
        case Method::Increase: m_ui->optIncrease->setChecked(true); break;
        }
        // Called directly because setChecked on a button that is already checked emits no toggled
        // signal.
        applyOptionEnabling();
    }
    if (!r.markupPct.isNull()) {
        if (m_ui->optMarkup->isChecked())
            m_ui->txtMarkupPct->setText(r.markupPct);
        else if (m_ui->optBCM->isChecked())
            m_ui->txtBCM->setText(r.markupPct);
        else
            m_ui->txtIncreasePct->setText(r.markupPct);
    }
    if (!r.applyZero.isNull())
        m_ui->chkZeroOnly->setChecked(r.applyZero == QLatin1String("True"));
    if (!r.roundTo.isNull()) {
        // A step outside the list selects nothing, which means no rounding.
        const int idx = roundIndexFromText(r.roundTo);
        m_ui->cmbRounding->setCurrentIndex(idx >= 0 && idx < kRoundingSteps ? idx : -1);
    }
    if (!r.minPrice.isNull()) {
        // "None" is what SavePricingRules writes for an unticked minimum; any other text is the
        // price as it was typed.
        if (r.minPrice == QLatin1String("None")) {
            m_ui->chkForceMinPrice->setChecked(false);
            m_ui->txtMinPrice->clear();
        } else {
            m_ui->chkForceMinPrice->setChecked(true);
            m_ui->txtMinPrice->setText(r.minPrice);
        }
    }
}

bool frmDrinkPrices::ValidatePricingRules()
{
    // Shows the message, puts the caret in the failing box with its text selected, and returns
    // false so that each check can return it directly.
    auto refuse = [this](const QString &msg, QLineEdit *box) {
        zp::Dialogs::message(msg, zp::Buttons::OK, QString(), zp::Icon::None, this);
        box->setFocus();
        box->selectAll();
        return false;
    };
    double v = 0.0;
    // Only the checked method's box is validated, so a bad value left in a disabled box never
    // blocks saving.
    if (m_ui->optMarkup->isChecked()) {
        // The text must pass both the general number rule and percentFromText, the parser
        // currentRule uses later.
        if (!typedNumber(m_ui->txtMarkupPct, &v) || !percentFromText(m_ui->txtMarkupPct->text(), nullptr))
            return refuse(kMsgMarkupNaN, m_ui->txtMarkupPct);
        if (v < 0.0)
            return refuse(kMsgMarkupNeg, m_ui->txtMarkupPct);
    }
    if (m_ui->optIncrease->isChecked()) {
        if (!typedNumber(m_ui->txtIncreasePct, &v) || !percentFromText(m_ui->txtIncreasePct->text(), nullptr))
            return refuse(kMsgIncreaseNaN, m_ui->txtIncreasePct);
    }
    if (m_ui->optBCM->isChecked()) {
        if (!typedNumber(m_ui->txtBCM, &v))
            return refuse(kMsgBcmNaN, m_ui->txtBCM);
        // The BCM percentage must lie above 0 and at most 99: 0 fails, 99 passes, 99.5 fails.
        if (v <= 0.0)
            return refuse(kMsgBcmZero, m_ui->txtBCM);
        if (v > 99.0)
            return refuse(kMsgBcmHigh, m_ui->txtBCM);
    }
    if (m_ui->chkForceMinPrice->isChecked()) {
        if (!typedNumber(m_ui->txtMinPrice, &v) || !moneyFromText(m_ui->txtMinPrice->text(), nullptr))
            return refuse(kMsgMinNaN, m_ui->txtMinPrice);
        if (v < 0.0)
            return refuse(kMsgMinNeg, m_ui->txtMinPrice);
    }
    return true;
}

PricingRules::Rule frmDrinkPrices::currentRule() const
{
    // Increase is the fallback when neither markup nor BCM is checked, as in SavePricingRules.
    Rule r;
    const QLineEdit *box = m_ui->txtIncreasePct;
    r.method = Method::Increase;
    if (m_ui->optMarkup->isChecked()) {
        r.method = Method::Markup;
        box = m_ui->txtMarkupPct;
    } else if (m_ui->optBCM->isChecked()) {
        r.method = Method::BCM;
        box = m_ui->txtBCM;
    }
    // Called only after ValidatePricingRules has passed, so the parse result is not checked here.
    percentFromText(box->text(), &r.p);
    // The minimum box is read only when the minimum is asked for.
    r.forceMin = m_ui->chkForceMinPrice->isChecked();
    if (r.forceMin)
        moneyFromText(m_ui->txtMinPrice->text(), &r.minPrice);
    // -1 when nothing is selected, which is how LoadPricingRules shows a stored step outside the
    // list.
    r.roundIndex = m_ui->cmbRounding->currentIndex();
    return r;
}

void frmDrinkPrices::SavePricingRules()
{
    // Writes the same keys LoadPricingRules reads; the boxes are stored as typed text, not as
    // parsed numbers.
    StoredRules r;
    if (m_ui->optMarkup->isChecked()) {
        r.markupOpt = methodText(Method::Markup);
        r.markupPct = m_ui->txtMarkupPct->text();
    } else if (m_ui->optBCM->isChecked()) {
        r.markupOpt = methodText(Method::BCM);
        r.markupPct = m_ui->txtBCM->text();
    } else {
        r.markupOpt = methodText(Method::Increase);
        r.markupPct = m_ui->txtIncreasePct->text();
    }
    r.applyZero = m_ui->chkZeroOnly->isChecked() ? QStringLiteral("True") : QStringLiteral("False");
    r.roundTo = roundIndexText(m_ui->cmbRounding->currentIndex());
    r.minPrice = m_ui->chkForceMinPrice->isChecked() ? m_ui->txtMinPrice->text() : QStringLiteral("None");
    writeStoredRules(r);
}

void frmDrinkPrices::ShowAverages()
{
    // Each average is SUM divided by COUNT over only the rows with positive values, so zero or
    // missing prices do not pull it down.
    auto average = [](const char *sql) {
        return Money::fromVariant(sqlScalar(QString::fromLatin1(sql))).toCurrencyString();
    };
    // Cost per ounce for ingredients of types 1, 2 and 3 against all other types, NULL included.
    // For example, 20.00 for 25.4 oz and 10.00 for 12.7 oz each give about 0.787, so the average
    // is 0.79.
    m_ui->lblAvgCPOLiq->setText(average(
        "SELECT SUM(unitprice / OzPerUnit) / COUNT(*) FROM Ingredients "
        "WHERE unitprice > 0 AND OzPerUnit > 0 AND Type IN (1, 2, 3)"));
    m_ui->lblAvgCPOOth->setText(average(
        "SELECT SUM(unitprice / OzPerUnit) / COUNT(*) FROM Ingredients "
        "WHERE unitprice > 0 AND OzPerUnit > 0 AND (Type IS NULL OR Type NOT IN (1, 2, 3))"));
    m_ui->lblAvgCost->setText(average("SELECT SUM(Cost) / COUNT(*) FROM Drinks WHERE Cost > 0"));
    m_ui->lblAvgPrice->setText(average("SELECT SUM(Price) / COUNT(*) FROM Drinks WHERE Price > 0"));
}

void frmDrinkPrices::OpenInfoPage()
{
    // A browser that will not start is not worth a message.
    zp::openDocument(InfoPageUrl());
}

void frmDrinkPrices::lblSBM_Click() { OpenInfoPage(); }
void frmDrinkPrices::Image2_Click() { OpenInfoPage(); }

bool frmDrinkPrices::eventFilter(QObject *watched, QEvent *e)
{
    // Left-button releases on the book label or picture open the info page, but not during a run;
    // the event is consumed so the widget does nothing more with it.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton
        && !m_running) {
        if (watched == m_ui->lblSBM) {
            lblSBM_Click();
            return true;
        }
        if (watched == m_ui->Image2) {
            Image2_Click();
            return true;
        }
    }
    return ZForm::eventFilter(watched, e);
}

void frmDrinkPrices::cmdOK_Click()
{
    // Does nothing during a run; for invalid rules, validation has already shown its message.
    if (m_running || !ValidatePricingRules())
        return;
    try {
        // The busy cursor ends with the try block, before any message box or the hide.
        BusyCursor busy;
        SavePricingRules();
    } catch (const std::exception &e) {
        fail(QStringLiteral("The pricing rules could not be saved.  Nothing was changed."), e);
        return;
    }
    // The rules are stored before the form hides, so the opener can read them once the modal call
    // returns.
    hide();
}

void frmDrinkPrices::cmdCancel_Click()
{
    if (m_running)
        return;
    hide();
}

void frmDrinkPrices::closeRequested()
{
    // Closing the window while prices are being written asks the run to
    // stop (and roll back); it never leaves a run half done.
    if (m_running)
        cmdCancelSearch_Click();
    else
        cmdCancel_Click();
}

void frmDrinkPrices::cmdIng_Click()
{
    if (m_running)
        return;
    try {
        // The window is kept, hidden, for as long as the worksheet: pressed
        // again, the grid comes back as it was left, edits that were not
        // saved included, and Save then writes them.
        if (!m_ingMaint)
            m_ingMaint = new frmIngMaint(this);
        m_ingMaint->showModal();
        // The averages are read again because edited prices change the per-ounce figures.
        ShowAverages();
    } catch (const std::exception &e) {
        fail(QStringLiteral("The ingredient list could not be edited."), e);
    }
}

// Only raises a flag; the repricing reads it in its progress callback, and the click itself is
// delivered during one of that loop's event pumps.
void frmDrinkPrices::cmdCancelSearch_Click() { m_CancelUpdate = true; }

void frmDrinkPrices::RecalcDrinkCosts() { recalcDrinkCosts(); }

void frmDrinkPrices::setRunning(bool running)
{
    // Every click handler and the event filter test m_running, so a click queued before the
    // widgets were disabled is also ignored when an event pump delivers it.
    m_running = running;
    // Nothing but the progress panel's Cancel may be used during a run: a
    // second update, closing, or changing the rules would all cut into it.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->Frame1), static_cast<QWidget *>(m_ui->Frame2),
                       static_cast<QWidget *>(m_ui->cmdOK), static_cast<QWidget *>(m_ui->cmdUpdate),
                       static_cast<QWidget *>(m_ui->cmdCancel), static_cast<QWidget *>(m_ui->cmdIng),
                       static_cast<QWidget *>(m_ui->pnlBook)})
        w->setEnabled(!running);
    if (running) {
        centreProgress();
        m_ui->pnlProgress->show();
        m_ui->pnlProgress->raise();
        // Cancel sits on the progress panel, outside the disabled widgets, so it stays usable;
        // focus moves to it so that a key press reaches it.
        m_ui->cmdCancelSearch->setEnabled(true);
        m_ui->cmdCancelSearch->setFocus();
    }
}

void frmDrinkPrices::fail(const QString &what, const std::exception &e)
{
    zp::Dialogs::message(QStringLiteral("%1\n\n%2").arg(what, errorText(e)), zp::Buttons::OK, QString(),
                         zp::Icon::Critical, this);
}

void frmDrinkPrices::cmdUpdate_Click()
{
    // Settings mode hides the Update button, and this guard also keeps any other call from
    // repricing in that mode.
    if (m_running || m_OptionsOnly)
        return;
    if (!ValidatePricingRules())
        return;
    // The rule and the zero-only flag are captured before setRunning disables the controls.
    const Rule rule = currentRule();
    const bool zeroOnly = m_ui->chkZeroOnly->isChecked();

    // Records how far the run got, so that the catch block can say what was changed and what was
    // not.
    enum { Costs, Rules, Prices } phase = Costs;
    {
        BusyCursor busy;
        setRunning(true);
        m_ui->lblProgress->setText(QStringLiteral("Recalculating the drink costs..."));
        // Lets the panel and its text paint before the cost step starts.
        QCoreApplication::processEvents();
        try {
            RecalcDrinkCosts();
            QCoreApplication::processEvents();
            phase = Rules;
            // The rules are saved only after the costs succeed, so a cost failure leaves the
            // stored rules untouched.
            SavePricingRules();
            phase = Prices;
            PriceUpdate update(rule, zeroOnly);
            // With no drinks to update, no loop runs and the form hides after the costs and rules
            // are saved.
            const qint64 count = update.count();
            if (count > 0) {
                // A click during the cost step does not stop the repricing.
                m_CancelUpdate = false;
                // With 120 drinks the label reads "Updating drink 1 of 120." before the first
                // drink and "Updating drink 37 of 120." once 36 are done.
                const QString of = QStringLiteral(" of %1.").arg(count);
                m_ui->lblProgress->setText(QStringLiteral("Updating drink 1") + of);
                QElapsedTimer sincePump;
                sincePump.start();
                update.run([&](qint64 done) {
                    // The label and the event pump run at most once per interval, so repainting
                    // does not slow long runs; the last call, where done equals count, pumps
                    // without changing the label.
                    if (s_pumpIntervalMs == 0 || sincePump.elapsed() >= s_pumpIntervalMs) {
                        if (done < count)
                            m_ui->lblProgress->setText(QStringLiteral("Updating drink %1").arg(done + 1) + of);
                        QCoreApplication::processEvents();
                        sincePump.restart();
                    }
                    // Returning false asks the update to stop; closeRequested and the Cancel
                    // button both stop a run this way.
                    return !m_CancelUpdate;
                });
            }
        } catch (const std::exception &e) {
            // The run state is cleared before the message, so the window is usable again when it
            // is dismissed, and the form stays open for another try.
            setRunning(false);
            m_ui->pnlProgress->hide();
            switch (phase) {
            case Costs:
                fail(QStringLiteral("The drink costs could not be recalculated.  No cost or price was changed."), e);
                break;
            case Rules:
                fail(QStringLiteral("The pricing rules could not be saved.  The drink costs were recalculated, "
                                    "but no price was changed."),
                     e);
                break;
            case Prices:
                fail(QStringLiteral("The drink prices could not be updated.  Every price was left as it was "
                                    "before the update."),
                     e);
                break;
            }
            return;
        }
    }
    // Reached only when no exception was raised, whether or not there were drinks to reprice.
    setRunning(false);
    hide();
}
