// The settings file (Zestora.ini), which a user or another program may have
// edited by hand: every setting the program reads, through the readers that
// read them at start-up and in the dialogs, and one setting written back.
#include "FuzzWorld.h"

#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "ExchangeCommon.h"
#include "PictureArchives.h"
#include "ZError.h"
#include "modZestora.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Every key the program reads, and a few that it does not.
const char *const kKeys[] = {
    "ColorScheme", "UseMissingIngColor", "MissingIngColor", "UseMetric", "DefaultView", "LastView",
    "TemplatePath", "TemplateRoot", "ImageArchivePassword", "GlassArchivePassword", "UpdateListURL",
    "UpdateTimeoutSeconds", "Unknown", "settings/nested", "%General",
};

// Each reader on its own: a setting the program cannot read is reported by
// an error that its callers handle, never by a crash.
template <class F> void guarded(F f)
{
    try {
        f();
    } catch (const ZError &) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld::get();
    const QString file = CLocalConfig::filePath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    FuzzWorld::place(file, FuzzWorld::bytes(data, size));

    const QString section = QString::fromLatin1(CLocalConfig::kSection);
    for (const char *key : kKeys)
        guarded([&] { CLocalConfig().Load(section, QString::fromLatin1(key), QStringLiteral("default")); });
    guarded([] { modZestora::LoadOptions(); });
    guarded([] { modZestora::LoadColorScheme(); });
    guarded([] { modZestora::LoadMissingIngColor(); });
    guarded([] { ImageArchive::password(); });
    guarded([] { GlassPictures::password(); });
    Exchange::updateListUrl();
    Exchange::updateHost();
    const int timeout = Exchange::downloadTimeoutMs();
    FUZZ_CHECK(timeout >= 1000 && timeout <= 3600 * 1000);
    guarded([&] { CLocalConfig().Save(section, QStringLiteral("LastView"), QStringLiteral("N")); });
    FuzzWorld::endInput();
    return 0;
}
