#pragma once
// Dialogs of one subsystem are opened from another (the main window's menus,
// the editor's "Edit Ingredients") without either library knowing the other:
// each subsystem registers its dialogs here at start-up, by command number
// and, where other dialogs open them too, by form name. Until a dialog is
// registered, asking for it does nothing.
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

class QWidget;

struct DialogRequest {
    QWidget *parent = nullptr; // the window that opens the dialog
    qint32 drinkId = 0;        // the list's current drink, where the command needs one
    QVariantList args;         // the values the dialog's Setup takes, in order
};

// Shows the dialog modally and returns when it has closed. The result is
// what the opener reads back: a search ran, the liquor cabinet was not
// cancelled, Setup agreed to show the dialog; true when there is nothing to
// read. Failures are thrown as ZError/DbError for the opener to report.
using DialogHandler = std::function<bool(const DialogRequest &)>;

namespace DialogRegistry {

// A later registration for the same number or name replaces the earlier one.
void registerCommand(int command, DialogHandler handler);
void registerDialog(const QString &formName, DialogHandler handler);

bool hasCommand(int command);
bool hasDialog(const QString &formName);

// The handler's result, or nothing when no dialog is registered.
std::optional<bool> runCommand(int command, const DialogRequest &request);
std::optional<bool> runDialog(const QString &formName, const DialogRequest &request);

// Forgets every registration (tests).
void clear();

} // namespace DialogRegistry
