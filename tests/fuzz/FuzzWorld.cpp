#include "FuzzWorld.h"

#include "TestEnv.h"

#include "DataFolder.h"
#include "Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {
int gArgc = 1;
char gName[] = "zestora_fuzz";
char *gArgv[] = {gName, nullptr};

TestEnv &environment()
{
    static TestEnv *env = new TestEnv; // kept to the end of the run
    return *env;
}
} // namespace

FuzzWorld::FuzzWorld()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZESTORA_SHIPPED"))
        qputenv("ZESTORA_SHIPPED", QByteArray(ZESTORA_TEST_SHARE_DIR));
    new QApplication(gArgc, gArgv); // kept to the end of the run
    TestEnv &env = environment();
    QString error;
    if (!DataFolder::prepare(&error))
        qFatal("cannot prepare the data folder: %s", qPrintable(error));
    env.openShipped();
    QDir().mkpath(env.tempPath(QStringLiteral("scratch")));
}

FuzzWorld &FuzzWorld::get()
{
    static FuzzWorld *world = new FuzzWorld;
    return *world;
}

QString FuzzWorld::scratchFile(const QString &name) const
{
    return environment().tempPath(QStringLiteral("scratch/") + name);
}

void FuzzWorld::place(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot place the input at %s", qPrintable(path));
}

void FuzzWorld::endInput() { zp::Dialogs::clear(); }
