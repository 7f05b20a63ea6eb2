#pragma once
// The edge between a handler of the printing dialogs and the event loop:
// a failure of the database or of any other step is shown in a message box
// instead of leaving the handler by an exception.
#include "Dialogs.h"
#include "ZError.h"

#include <QString>
#include <exception>
#include <utility>

namespace printing {

// Runs f; on failure shows the reason and returns false.
template <class F> bool guarded(QWidget *parent, F &&f)
{
    QString why;
    try {
        std::forward<F>(f)();
        return true;
    } catch (const ZError &e) {
        why = e.description();
    } catch (const std::exception &e) {
        why = QString::fromLocal8Bit(e.what());
    }
    zp::Dialogs::message(why, zp::Buttons::OK, QString(), zp::Icon::Critical, parent);
    return false;
}

// Sorted insertion of list items as the old list boxes kept them: by text,
// letter case aside; equal texts keep their order of arrival.
inline bool listTextLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace printing
