/*
 * Binds the editor's command numbers and form names to small launchers that open each form modally
 * on the request's parent. Only the drink editor takes arguments: edit mode, copy and drink id.
 */
#include "EditorDialogs.h"

#include "DialogRegistry.h"
#include "frmAddEdit.h"
#include "frmConvToCat.h"
#include "frmDrinkCats.h"

namespace {

bool showEditor(const DialogRequest &r, bool editMode, bool isCopy, qint32 id)
{
    // The editor unloads itself on Save and Cancel; the handle releases it.
    FormHandle<frmAddEdit> f(r.parent);
    // Setup runs before showModal, so the drink is loaded before the form appears.
    f->Setup(editMode, isCopy, id);
    f->showModal();
    return true;
}

template <class F> bool showAndUnload(const DialogRequest &r)
{
    FormHandle<F> f(r.parent);
    f->showModal();
    return true;
}

} // namespace

void registerEditorDialogs()
{
    DialogRegistry::registerCommand(101, [](const DialogRequest &r) { return showEditor(r, false, false, 0); });
    DialogRegistry::registerCommand(102, [](const DialogRequest &r) { return showEditor(r, true, false, r.drinkId); });
    DialogRegistry::registerCommand(103, [](const DialogRequest &r) { return showEditor(r, true, true, r.drinkId); });
    // The other forms need no setup, so one template serves both the command and the name routes.
    DialogRegistry::registerCommand(404, showAndUnload<frmConvToCat>);
    DialogRegistry::registerCommand(506, showAndUnload<frmDrinkCats>);
    DialogRegistry::registerDialog(QStringLiteral("frmAddEdit"), [](const DialogRequest &r) {
        const QVariantList &a = r.args;
        // Missing arguments read as false. Args {true} open the request's drinkId for editing, not
        // as a copy.
        return showEditor(r, a.value(0).toBool(), a.value(1).toBool(), a.size() > 2 ? a[2].toInt() : r.drinkId);
    });
    DialogRegistry::registerDialog(QStringLiteral("frmConvToCat"), showAndUnload<frmConvToCat>);
    DialogRegistry::registerDialog(QStringLiteral("frmDrinkCats"), showAndUnload<frmDrinkCats>);
}
