#pragma once
// Small pieces the search dialogs share.
#include <QApplication>
#include <exception>

class QWidget;

namespace search {

// The hourglass over the program while a search works; the ordinary pointer
// comes back however the work ends.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;
};

// "There was a problem with the search: " and the error's description, in a
// plain box with an OK button.
void ReportSearchProblem(const std::exception &e, QWidget *parent);

} // namespace search
