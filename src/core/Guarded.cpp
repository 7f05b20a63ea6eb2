/*
 * Catches whatever the work throws, turns it into a reason and shows it, so nothing reaches the
 * event loop.
 */
#include "Guarded.h"
#include "ZError.h"

#include <exception>

bool runGuarded(const QString &lead, const std::function<void()> &f, QWidget *parent, zp::Icon icon)
{
    QString why;
    try {
        f();
        return true;
    } catch (const ZError &e) {
        why = e.description();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    } catch (...) {
        why = QStringLiteral("An unexpected error occurred.");
    }
    // With an empty lead only the reason is shown.
    zp::Dialogs::message(lead.isEmpty() ? why : lead + QStringLiteral("\n\n") + why, zp::Buttons::OK,
                         QString(), icon, parent);
    return false;
}
