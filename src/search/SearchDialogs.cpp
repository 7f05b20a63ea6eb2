/*
 * Registers handlers for search commands 301 to 307, form "RunSearch" and the liquor cabinet with
 * DialogRegistry. Each handler receives the DialogRequest and returns the dialog's result.
 */
#include "SearchDialogs.h"

#include "CDrinkFacade.h"
#include "DialogRegistry.h"
#include "ZForm.h"
#include "frmLiquorCab.h"
#include "modZestora.h"
#include "modZestoraSearch.h"

namespace {

bool runSearch(qint32 cmd, const DialogRequest &r)
{
    // For command 307 only, with a positive drinkId and a set facade, that drink becomes current
    // before the search runs.
    if (cmd == 307 && r.drinkId > 0 && modZestora::IsObjectSet(modZestora::gFacade))
        modZestora::gFacade->currentDrinkID(r.drinkId);
    return modZestora::RunSearch(cmd, r.parent);
}

bool showLiquorCab(const DialogRequest &r)
{
    FormHandle<frmLiquorCab> f(r.parent);
    f->showModal();
    return !f->WasCanceled();
}

} // namespace

void registerSearchDialogs()
{
    for (qint32 cmd = 301; cmd <= 307; ++cmd)
        DialogRegistry::registerCommand(cmd, [cmd](const DialogRequest &r) { return runSearch(cmd, r); });
    DialogRegistry::registerDialog(QStringLiteral("RunSearch"), [](const DialogRequest &r) {
        return runSearch(r.args.value(0).toInt(), r);
    });
    DialogRegistry::registerCommand(501, showLiquorCab);
    DialogRegistry::registerDialog(QStringLiteral("frmLiquorCab"), showLiquorCab);
}
