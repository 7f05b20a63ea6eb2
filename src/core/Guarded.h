#pragma once
// The edge between an event handler and the work it starts: nothing may be
// thrown into the event loop, so a failure is shown to the user instead.
#include "Dialogs.h"

#include <QString>
#include <functional>

// Runs f. When it throws, shows lead (if any), a blank line and the reason
// in a message box with the given icon, and returns false.
bool runGuarded(const QString &lead, const std::function<void()> &f, QWidget *parent = nullptr,
                zp::Icon icon = zp::Icon::None);
