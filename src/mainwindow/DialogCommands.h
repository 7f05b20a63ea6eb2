#pragma once
// The menu commands of the main window that open a dialog: each loads the
// dialog, prepares it (Setup or properties), shows it modally, reads what it
// returns, unloads it and then refreshes the list or the page as far as the
// dialog may have changed them. The dialogs of the other subsystems are
// reached through the DialogRegistry: until a subsystem has registered its
// dialog, its command does nothing.
#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>

class QWidget;

// What the dialog commands need of the main window, given by the
// dispatcher for the length of one command.
struct DialogCommandHost {
    // The window the dialogs are opened over.
    QWidget *parent = nullptr;
    // The number of drinks in the list.
    std::function<int()> listRows;
    // The identifier of the list's current drink (the list is not empty).
    std::function<qint32()> listCurrentDrinkID;
    // Shows the page of the list's current row again.
    std::function<void()> showCurrentDrink;
    // Rebuilds the current view's list with its current choice; with
    // keepCurrentDrink the list stays on the drink it was on, when that drink
    // is still listed, otherwise it starts at its first row.
    std::function<void(bool keepCurrentDrink)> listAgain;
    // The list shows SearchResults (true) or Drinks.
    std::function<void(bool)> setSearchActive;
    // Colours the main window with the current scheme.
    std::function<void()> applyMainColors;
    // Runs another menu command (the liquor cabinet runs its view).
    std::function<void(qint16)> doCommand;
};

namespace DialogCommands {

// True for the command numbers handled here.
bool IsDialogCommand(qint16 command);

// Runs one dialog command. Returns false (and does nothing) when the number
// is not a dialog command. Failures are reported in a message box and never
// leave this function.
bool Run(qint16 command, const DialogCommandHost &host);

// The form that a command opens (its name in the DialogRegistry).
QString FormNameOf(qint16 command);

// Shows a failure to the user: the text of a ZError or DbError, or of any
// other exception.
void ReportError(const std::exception &e, QWidget *parent);

} // namespace DialogCommands
