#include "PricingDialogs.h"

#include "DialogRegistry.h"
#include "frmDrinkPrices.h"
#include "frmMetricConvert.h"

namespace {

bool showDrinkPrices(const DialogRequest &r, bool settingsOnly)
{
    // Load, set the mode, show, unload: the rules the dialog stored are in
    // Constants for the opener to read when this returns.
    FormHandle<frmDrinkPrices> f(r.parent);
    f->Setup(settingsOnly);
    f->showModal();
    return true;
}

bool showMetricConvert(const DialogRequest &r)
{
    // The converter unloads itself on OK; the handle deletes it either way.
    FormHandle<frmMetricConvert> f(r.parent);
    f->showModal();
    return true;
}

} // namespace

void registerPricingDialogs()
{
    DialogRegistry::registerCommand(505, [](const DialogRequest &r) { return showDrinkPrices(r, false); });
    DialogRegistry::registerCommand(507, showMetricConvert);
    DialogRegistry::registerDialog(QStringLiteral("frmDrinkPrices"), [](const DialogRequest &r) {
        return showDrinkPrices(r, !r.args.isEmpty() && r.args.first().toBool());
    });
    DialogRegistry::registerDialog(QStringLiteral("frmMetricConvert"), showMetricConvert);
}
