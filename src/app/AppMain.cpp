#include "AppMain.h"

#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "RegisterDialogs.h"
#include "SingleInstance.h"
#include "frmMain.h"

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

QString commandLineOf(const QStringList &arguments)
{
    // The arguments, taken whole as one text, as they were typed.
    return arguments.join(QLatin1Char(' ')).trimmed();
}

int runApplication(QApplication &app, const QStringList &arguments)
{
    QApplication::setApplicationName(QStringLiteral("Zestora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Zestora"));
    const QString commandLine = commandLineOf(arguments);
    // A copy started with a command line while another runs hands the
    // command line over and ends, without a window or the database. When no
    // running copy takes it, this copy starts and runs it itself.
    if (!commandLine.isEmpty() && zp::SingleInstance::sendToRunning(frmMain::InstanceKey(), commandLine))
        return 0;
    if (const int rc = prepareStart())
        return rc;
    registerDialogs();
    int rc = 1;
    {
        frmMain main;
        main.StartCommandServer();
        if (main.Form_Load(commandLine))
            rc = app.exec();
    }
    Database::close();
    return rc;
}

} // namespace zestora
