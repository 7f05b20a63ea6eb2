#include "FuzzWorld.h"

#include "TestEnv.h"

#include "DataFolder.h"
#include "Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
int gArgc = 1;
char gName[] = "zestora_fuzz";
char *gArgv[] = {gName, nullptr};

// Kept to the end of the run: the windows and dialogs the targets keep
// would outlive it if it were destroyed with the other statics.
TestEnv &environment()
{
    static TestEnv *env = new TestEnv;
    return *env;
}

// The temporary folders go when the run ends, without Qt, which may be
// gone by then.
std::string gTemporaryRoot;
void removeTemporaryRoot()
{
    std::error_code ignored;
    std::filesystem::remove_all(gTemporaryRoot, ignored);
}
} // namespace

FuzzWorld::FuzzWorld()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ZESTORA_SHIPPED"))
        qputenv("ZESTORA_SHIPPED", QByteArray(ZESTORA_TEST_SHARE_DIR));
    new QApplication(gArgc, gArgv); // kept to the end of the run
    TestEnv &env = environment();
    gTemporaryRoot = QFile::encodeName(QFileInfo(env.dataDir()).absolutePath()).toStdString();
    std::atexit(removeTemporaryRoot);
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
