#include "SearchUi.h"

#include "Dialogs.h"
#include "ZError.h"

namespace search {

void ReportSearchProblem(const std::exception &e, QWidget *parent)
{
    const auto *z = dynamic_cast<const ZError *>(&e);
    const QString why = z ? z->description() : QString::fromUtf8(e.what());
    zp::Dialogs::message(QStringLiteral("There was a problem with the search: ") + why, zp::Buttons::OK, QString(),
                         zp::Icon::None, parent);
}

} // namespace search
