#include "DialogCommands.h"

#include "DialogRegistry.h"
#include "Dialogs.h"
#include "ZError.h"
#include "ZForm.h"
#include "frmAboutBox.h"
#include "frmColorScheme.h"
#include "frmOptions.h"
#include "frmTemplates.h"

#include <QVariantList>
#include <optional>

namespace DialogCommands {

namespace {

// What the main window does once a dialog has closed.
enum After : unsigned {
    Nothing = 0,
    ListAgain = 1,        // new or changed drinks appear in the list
    ShowDrink = 2,        // the page follows what the dialog changed
    MainColors = 4,       // the main window takes the new scheme
};

struct CommandRow {
    qint16 command;
    const char *form;
    unsigned after;
};

// One row per command: the form it opens and what follows its closing.
// Import, the online updates, Add and Copy list the drinks again so that
// drinks they created are in the list at once.
constexpr CommandRow kCommands[] = {
    {1, "frmDXImport", ListAgain | ShowDrink},
    {2, "frmDXExport", Nothing},
    {3, "frmDXExport", Nothing},
    {8, "frmDXExport", Nothing},
    {4, "frmPrint", Nothing},
    {5, "frmPrint", Nothing},
    {7, "frmWebImport", ListAgain | ShowDrink},
    {101, "frmAddEdit", ListAgain},
    {102, "frmAddEdit", ShowDrink},
    {103, "frmAddEdit", ListAgain},
    {404, "frmConvToCat", ShowDrink},
    {501, "frmLiquorCab", Nothing},
    {502, "frmShopList", Nothing},
    {503, "frmIngMaint", Nothing},
    {504, "frmIngTypes", Nothing},
    {505, "frmDrinkPrices", Nothing},
    {506, "frmDrinkCats", ShowDrink},
    {507, "frmMetricConvert", Nothing},
    {508, "frmOptions", ShowDrink},
    {509, "frmColorScheme", MainColors | ShowDrink},
    {510, "frmTemplates", ShowDrink},
    {605, "frmAboutBox", Nothing},
};

bool IsSearchCommand(qint16 command) { return command >= 301 && command <= 307; }

const CommandRow *RowOf(qint16 command)
{
    for (const CommandRow &r : kCommands)
        if (r.command == command)
            return &r;
    return nullptr;
}

// The values each dialog's Setup is given, in order.
QVariantList SetupArgs(qint16 command, qint32 drinkId)
{
    switch (command) {
    case 2: return {1};
    case 3: return {2};
    case 8: return {3};
    case 4: return {false};
    case 5: return {true};
    case 101: return {false, false, 0};
    case 102: return {true, false, drinkId};
    case 103: return {true, true, drinkId};
    case 505: return {false};
    default: break;
    }
    if (IsSearchCommand(command))
        return {command};
    return {};
}

// A dialog of another subsystem: by its command number when the subsystem
// registered one, else by the form's name with the Setup values. Nothing
// when neither is registered.
std::optional<bool> RunRegistered(qint16 command, const QString &form, const DialogRequest &request)
{
    if (DialogRegistry::hasCommand(command))
        return DialogRegistry::runCommand(command, request);
    return DialogRegistry::runDialog(form, request);
}

// The main window's own dialogs: load, show modally, unload. Those that
// unload themselves are simply released.
template <class F> void ShowOwn(QWidget *parent)
{
    FormHandle<F> f(parent);
    f->showModal();
}

void RunCommand(qint16 command, const DialogCommandHost &host)
{
    QWidget *parent = host.parent;

    if (IsSearchCommand(command)) {
        // Finding similar drinks starts from the list's current drink.
        const qint32 drinkId = host.listRows() > 0 ? host.listCurrentDrinkID() : 0;
        const DialogRequest request{parent, drinkId, SetupArgs(command, drinkId)};
        const std::optional<bool> searched = RunRegistered(command, QStringLiteral("RunSearch"), request);
        // A cancelled search leaves the list, the view and the search state
        // as they were.
        if (searched.value_or(false)) {
            host.setSearchActive(true);
            host.listAgain(false);
            host.showCurrentDrink();
        }
        return;
    }

    const CommandRow *row = RowOf(command);
    if (!row)
        return;

    switch (command) {
    case 508: ShowOwn<frmOptions>(parent); break;
    case 509: ShowOwn<frmColorScheme>(parent); break;
    case 510: ShowOwn<frmTemplates>(parent); break;
    case 605: ShowOwn<frmAboutBox>(parent); break;
    default: {
        qint32 drinkId = 0;
        if (command == 102 || command == 103) {
            // Edit and Copy need the list's current drink.
            if (host.listRows() <= 0)
                return;
            drinkId = host.listCurrentDrinkID();
        }
        const DialogRequest request{parent, drinkId, SetupArgs(command, drinkId)};
        const std::optional<bool> result = RunRegistered(command, QString::fromLatin1(row->form), request);
        if (!result)
            return; // not built yet: the command does nothing
        if (command == 501) {
            // The liquor cabinet found the drinks that can be made: show them.
            if (*result)
                host.doCommand(206);
            return;
        }
        break;
    }
    }

    if (row->after & MainColors)
        host.applyMainColors();
    if (row->after & ListAgain)
        host.listAgain(true); // on the same drink, so that list and page agree
    if (row->after & ShowDrink)
        host.showCurrentDrink();
}

} // namespace

bool IsDialogCommand(qint16 command) { return IsSearchCommand(command) || RowOf(command) != nullptr; }

QString FormNameOf(qint16 command)
{
    if (IsSearchCommand(command))
        return QStringLiteral("RunSearch");
    const CommandRow *row = RowOf(command);
    return row ? QString::fromLatin1(row->form) : QString();
}

bool Run(qint16 command, const DialogCommandHost &host)
{
    if (!IsDialogCommand(command))
        return false;
    try {
        RunCommand(command, host);
    } catch (const std::exception &e) {
        ReportError(e, host.parent);
    }
    return true;
}

void ReportError(const std::exception &e, QWidget *parent)
{
    const auto *z = dynamic_cast<const ZError *>(&e);
    const QString text = z ? z->description() : QString::fromUtf8(e.what());
    zp::Dialogs::message(text, zp::Buttons::OK, QString(), zp::Icon::Critical, parent);
}

} // namespace DialogCommands
