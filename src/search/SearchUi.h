#pragma once
// Small pieces the search dialogs share.
#include "BusyPointer.h"

#include <QList>
#include <QString>
#include <exception>

class QWidget;

namespace search {

using ::BusyPointer;

// The text of a failure: a ZError's description, else what() as UTF-8.
QString DescriptionOf(const std::exception &e);

// One row of a lookup table (glassware, categories, ratings...).
struct LookupItem {
    QString text;
    qint32 id = 0;
};
using LookupList = QList<LookupItem>;

// The rows of a SELECT (identifier, name), in alphabetical order whatever
// the table's, letter case aside (equal names keep their order). A failure
// is reported as a problem with the search and leaves the rows read before
// it: the dialog stays usable, with nothing more to pick.
LookupList ReadLookup(const QString &sql, QWidget *parent);

// "There was a problem with the search: " and the error's description, in a
// plain box with an OK button.
void ReportSearchProblem(const std::exception &e, QWidget *parent);

} // namespace search
