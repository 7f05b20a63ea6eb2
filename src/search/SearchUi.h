#pragma once
// Small pieces the search dialogs share.
#include <QApplication>
#include "BusyPointer.h"
#include <exception>

class QWidget;

namespace search {

using ::BusyPointer;

// "There was a problem with the search: " and the error's description, in a
// plain box with an OK button.
void ReportSearchProblem(const std::exception &e, QWidget *parent);

} // namespace search
