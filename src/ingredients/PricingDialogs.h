#pragma once
// Registers the unit converter and the drink price worksheet with the dialog
// registry: command 505 (the worksheet with its bulk update), command 507
// (the converter), and the form names "frmDrinkPrices" (first argument: true
// for the rules only, as the drink editor's Price Settings button opens it)
// and "frmMetricConvert". Start-up calls it once.
void registerPricingDialogs();
