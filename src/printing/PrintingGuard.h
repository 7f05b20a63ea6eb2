#pragma once
// What the printing dialogs share. First the edge between a handler and the
// event loop: a failure of the database or of any other step is shown in a
// message box instead of leaving the handler by an exception.
#include "Guarded.h"
#include "Numbers.h"

#include <QString>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace printing {

// Runs f; on failure shows the reason and returns false.
template <class F> bool guarded(QWidget *parent, F &&f)
{
    return runGuarded(QString(), std::function<void()>(std::forward<F>(f)), parent, zp::Icon::Critical);
}

// Sorted insertion of list items as the old list boxes kept them: by text,
// letter case aside; equal texts keep their order of arrival.
inline bool listTextLess(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The drink identifier at the start of a cell of the main window's list,
// as a 32-bit number; 0 when it is none.
inline qint32 listDrinkID(const QString &cell)
{
    const double v = std::nearbyint(Numbers::leading(cell));
    if (!std::isfinite(v) || v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(v);
}

} // namespace printing
