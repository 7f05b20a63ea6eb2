#pragma once
// The edge between an event handler and the work it starts: nothing may be
// thrown into the event loop, so a failure is shown to the user instead.
#include <QString>
#include <functional>

class QWidget;

// Runs f. When it throws, shows lead (if any), a blank line and the reason
// in a message box, and returns false.
bool runGuarded(const QString &lead, const std::function<void()> &f, QWidget *parent = nullptr);
