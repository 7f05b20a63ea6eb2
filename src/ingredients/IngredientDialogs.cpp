/*
 * Maps two command ids and two form names onto handlers that build the ingredient form under the
 * caller's parent and run it modally.
 */
#include "IngredientDialogs.h"

#include "DialogRegistry.h"
#include "frmIngMaint.h"
#include "frmIngTypes.h"

namespace {

bool showIngMaint(const DialogRequest &r)
{
    // Save and Cancel only hide the window; the handle unloads it.
    FormHandle<frmIngMaint> f(r.parent);
    f->showModal();
    return true;
}

bool showIngTypes(const DialogRequest &r)
{
    FormHandle<frmIngTypes> f(r.parent);
    f->showModal();
    return true;
}

} // namespace

// Each form is reachable by command id and by form name, and both routes share one handler.
void registerIngredientDialogs()
{
    DialogRegistry::registerCommand(503, showIngMaint);
    DialogRegistry::registerCommand(504, showIngTypes);
    DialogRegistry::registerDialog(QStringLiteral("frmIngMaint"), showIngMaint);
    DialogRegistry::registerDialog(QStringLiteral("frmIngTypes"), showIngTypes);
}
