#pragma once
// The drink price worksheet: the pricing rules (kept in Constants), four
// averages over the ingredient and drink data, and, opened from the main
// window, the bulk recalculation of every drink's cost and price. Opened
// from the drink editor (Setup(true)) it only edits the rules.
#include "PricingRules.h"
#include "ZForm.h"

#include <QPointer>
#include <memory>

namespace Ui { class frmDrinkPrices; }
class frmIngMaint;

class frmDrinkPrices : public ZForm {
    Q_OBJECT
public:
    explicit frmDrinkPrices(QWidget *parent = nullptr);
    ~frmDrinkPrices() override;

    // True: options only (OK stores the rules); false: the bulk update.
    // Takes effect when the dialog is next shown.
    void Setup(bool bSettingsMode);
    bool optionsOnly() const { return m_OptionsOnly; }
    bool updateRunning() const { return m_running; }

    // While prices are written the window's events run at most this often
    // (milliseconds), so a large run is not slowed by redrawing; 0 runs them
    // after every drink.
    static void setEventPumpInterval(int ms);

    // The address the book label and picture open.
    static QString InfoPageUrl();

    Ui::frmDrinkPrices *ui() const { return m_ui.get(); }

public slots:
    void optMarkup_Click();
    void optIncrease_Click();
    void optBCM_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdIng_Click();
    void lblSBM_Click();
    void Image2_Click();
    void cmdUpdate_Click();
    void cmdCancelSearch_Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void closeRequested() override;

private:
    void Form_Load();
    void Form_Activate();
    void LoadPricingRules();
    bool ValidatePricingRules();
    void SavePricingRules();
    void ShowAverages();
    void OpenInfoPage();
    void RecalcDrinkCosts();

    void applyOptionEnabling();
    PricingRules::Rule currentRule() const;
    void setRunning(bool running);
    void centreProgress();
    void fail(const QString &what, const std::exception &e);

    std::unique_ptr<Ui::frmDrinkPrices> m_ui;
    bool m_OptionsOnly = false;  // options-only mode for this opening
    bool m_CancelUpdate = false; // stop request of the running update
    bool m_running = false;      // an update is under way
    QPointer<frmIngMaint> m_ingMaint; // the ingredient window, kept as a child once opened
};
