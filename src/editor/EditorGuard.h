#pragma once
// Handlers of the editor's dialogs run their work through guarded(): a
// failure of the database or of any other step is shown in a message box
// instead of leaving the handler through the event loop.
#include "Dialogs.h"
#include "ZError.h"

#include <QString>
#include <exception>
#include <utility>

namespace editor {

// Runs f; on failure shows lead (when given), a blank line and the reason.
// Returns false when f failed.
template <class F> bool guarded(const QString &lead, F &&f)
{
    QString why;
    try {
        std::forward<F>(f)();
        return true;
    } catch (const ZError &e) {
        why = e.description();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = QStringLiteral("An unexpected error occurred.");
    }
    zp::Dialogs::message(lead.isEmpty() ? why : lead + QStringLiteral("\n\n") + why);
    return false;
}

} // namespace editor
