#pragma once
// Handlers of the editor's dialogs run their work through guarded(): a
// failure of the database or of any other step is shown in a message box
// instead of leaving the handler through the event loop.
#include "Guarded.h"

#include <QString>
#include <functional>
#include <utility>

namespace editor {

// Runs f; on failure shows lead (when given), a blank line and the reason.
// Returns false when f failed.
template <class F> bool guarded(const QString &lead, F &&f)
{
    return runGuarded(lead, std::function<void()>(std::forward<F>(f)));
}

} // namespace editor
