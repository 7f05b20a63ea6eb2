#include "AppMain.h"

#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"

#include <QApplication>
#include <QDir>

namespace zestora {

int prepareStart()
{
    QString error;
    if (!DataFolder::prepare(&error)) {
        zp::Dialogs::message(error, zp::Buttons::OK, QStringLiteral("Zestora"), zp::Icon::Critical);
        return 2;
    }
    const QString dbPath = DataFolder::file(QLatin1String(DataFolder::kDatabaseFile));
    if (!Database::open(dbPath, &error)) {
        zp::Dialogs::message(error, zp::Buttons::OK, QStringLiteral("Zestora"), zp::Icon::Critical);
        return 3;
    }
    return 0;
}

int runApplication(QApplication &app, const QStringList &arguments)
{
    Q_UNUSED(arguments);
    QApplication::setApplicationName(QStringLiteral("Zestora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zestora"));
    if (const int rc = prepareStart())
        return rc;
    // The main window takes over from here once it exists.
    const int rc = 0;
    Database::close();
    Q_UNUSED(app);
    return rc;
}

} // namespace zestora
