#include "FuzzWorld.h"

#include "TestEnv.h"

#include "DataFolder.h"
#include "Database.h"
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

// The end of the run. libFuzzer ends a run that reached -runs or
// -max_total_time through exit(), which calls this before the sanitizer's
// leak check: the database is closed as the program closes it at shut-down,
// so that the idle statements it keeps prepared are finalized rather than
// left behind as leaks when the statics that hold them go. The temporary
// folders are removed without Qt, which may be gone by then.
std::string gTemporaryRoot;
void endRun()
{
    Database::close();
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
    QString error;
    if (!DataFolder::prepare(&error))
        qFatal("cannot prepare the data folder: %s", qPrintable(error));
    env.openShipped();
    QDir().mkpath(env.tempPath(QStringLiteral("scratch")));
    // Handlers run in the reverse order of their registration, and static
    // objects are destroyed among them: registered once the database is
    // open, endRun comes before the statement cache and Qt's connection list,
    // which the closing uses, are destroyed.
    std::atexit(endRun);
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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Qt's stream readers reserve room for as many elements as the stream claims
// before reading any: an @Variant setting that claims a list of 600 million
// values reserves 19 GB. The program never touches that memory, so it costs
// nothing there; the address sanitizer, though, marks all of it as freed when
// it is given back, writing an eighth of its size, which ends the run as out
// of memory. An allocation past the run's memory limit fails here instead, as
// it does on a machine without that much memory, where Qt reads the value as
// an empty list (which the settings store then refuses as not a string).
// Options given in ASAN_OPTIONS still take precedence.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=2048";
}
#endif
#endif
