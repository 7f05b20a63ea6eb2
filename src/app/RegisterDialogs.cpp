#include "RegisterDialogs.h"
#include "DialogRegistry.h"

#include "EditorDialogs.h"
#include "ExchangeDialogs.h"
#include "IngredientDialogs.h"
#include "PricingDialogs.h"
#include "PrintingDialogs.h"
#include "SearchDialogs.h"

namespace zestora {

void registerDialogs()
{
    // Each subsystem registers its dialogs by the menu command that opens
    // them and, where other dialogs open them too, by form name.
    registerIngredientDialogs();
    registerPricingDialogs();
    registerEditorDialogs();
    registerSearchDialogs();
    registerPrintingDialogs();
    registerExchangeDialogs();
}

} // namespace zestora
