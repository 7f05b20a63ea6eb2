/*
 * Turns failures into message text, reads (identifier, name) lookup tables into lists sorted by
 * name, and shows search problems in a message box. ReadLookup reports its own read failures
 * through ReportSearchProblem, which takes its text from DescriptionOf.
 */
#include "SearchUi.h"

#include "Database.h"
#include "Dialogs.h"
#include "ZError.h"

#include <algorithm>

namespace search {

QString DescriptionOf(const std::exception &e)
{
    const auto *z = dynamic_cast<const ZError *>(&e);
    return z ? z->description() : QString::fromUtf8(e.what());
}

LookupList ReadLookup(const QString &sql, QWidget *parent)
{
    LookupList list;
    try {
        QSqlQuery q = sqlQuery(sql);
        // Column 0 of each row is taken as the identifier and column 1 as the shown text.
        while (q.next())
            list.append(LookupItem{dbText(q.value(1)), q.value(0).toInt()});
    } catch (const std::exception &e) {
        ReportSearchProblem(e, parent);
    }
    // The sort runs after the catch, so rows read before a failure are still in name order.
    std::stable_sort(list.begin(), list.end(), [](const LookupItem &a, const LookupItem &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return list;
}

void ReportSearchProblem(const std::exception &e, QWidget *parent)
{
    zp::Dialogs::message(QStringLiteral("There was a problem with the search: ") + DescriptionOf(e), zp::Buttons::OK,
                         QString(), zp::Icon::None, parent);
}

} // namespace search
