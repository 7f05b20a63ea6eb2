/*
 * Registers the print and shopping-list dialogs under command numbers and dialog names, so each
 * can be opened either way.
 */
#include "PrintingDialogs.h"

#include "DialogRegistry.h"
#include "frmPrint.h"
#include "frmShopList.h"

namespace {

bool showPrint(const DialogRequest &r, bool marked)
{
    FormHandle<frmPrint> f(r.parent);
    // When Setup fails the dialog is not shown and the request reports false.
    if (!f->Setup(marked))
        return false;
    f->showModal();
    return true;
}

bool showShopList(const DialogRequest &r)
{
    FormHandle<frmShopList> f(r.parent);
    f->showModal();
    return true;
}

} // namespace

void registerPrintingDialogs()
{
    DialogRegistry::registerCommand(4, [](const DialogRequest &r) { return showPrint(r, false); });
    DialogRegistry::registerCommand(5, [](const DialogRequest &r) { return showPrint(r, true); });
    DialogRegistry::registerDialog(QStringLiteral("frmPrint"), [](const DialogRequest &r) {
        // A first argument that converts to true asks for marked drinks, as command 5 does; no
        // argument means command 4's behaviour.
        return showPrint(r, !r.args.isEmpty() && r.args.first().toBool());
    });
    DialogRegistry::registerCommand(502, showShopList);
    DialogRegistry::registerDialog(QStringLiteral("frmShopList"), showShopList);
}
