/*
 * Reads and writes single string settings in a per-application INI file under the user's config
 * folder. Load and Save pass the fixed application name on to GetRegString and SetRegString. Both
 * of those first reject blank names, then find the file through filePath. Reading creates nothing
 * and gives the default for a missing file or key. Writing creates the folder and syncs at once,
 * so a failed write raises ZError from the call itself.
 */
#include "CLocalConfig.h"
#include "ZError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// System codes reported with the +2000 errors, kept in the numbering the
// rest of the program's messages use.
constexpr qint32 kCodeAccessDenied = 5;
constexpr qint32 kCodePathNotFound = 3;
constexpr qint32 kCodeInvalidData = 13;
// Added to kErrSystem to tell a list value (kTypeMultiString) from any other value that is not a
// string (kTypeBinary).
constexpr qint32 kTypeBinary = 3;
constexpr qint32 kTypeMultiString = 7;

// Names made only of blanks count as empty. The application is checked first, so when several
// names are blank its error is the one raised.
void checkNames(const QString &application, const QString &section, const QString &key)
{
    if (application.trimmed().isEmpty())
        throw ZError(CLocalConfig::kErrAppName, QStringLiteral("AppName may not be empty"));
    if (section.trimmed().isEmpty())
        throw ZError(CLocalConfig::kErrSection, QStringLiteral("Section may not be empty"));
    if (key.trimmed().isEmpty())
        throw ZError(CLocalConfig::kErrKey, QStringLiteral("Key may not be empty"));
}

// Only the section is trimmed, so " Settings " and "Width" give "Settings/Width". QSettings takes
// the part before "/" as the INI group.
QString settingsKey(const QString &section, const QString &key)
{
    return section.trimmed() + QLatin1Char('/') + key;
}
} // namespace

QString CLocalConfig::filePath(const QString &application)
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    const QString app = application.trimmed();
    // An application " Zestora " gives <base>/Zestora/Zestora.ini.
    return QDir(base).filePath(app + QLatin1Char('/') + app + QStringLiteral(".ini"));
}

QString CLocalConfig::Load(const QString &section, const QString &key, const QString &def) const
{
    return GetRegString(QString::fromLatin1(kApplication), section, key, def);
}

void CLocalConfig::Save(const QString &section, const QString &key, const QString &value)
{
    SetRegString(QString::fromLatin1(kApplication), section, key, value);
}

QString CLocalConfig::GetRegString(const QString &application, const QString &section,
                                   const QString &key, const QString &def) const
{
    checkNames(application, section, key);
    const QString path = filePath(application);
    const QFileInfo fi(path);
    if (!fi.exists())
        return def;
    // An existing file that cannot be read is an error, not a reason to return def.
    if (!fi.isReadable())
        throw ZError(kErrSystem + kCodeAccessDenied, QStringLiteral("Could not open registry section"));
    QSettings s(path, QSettings::IniFormat);
    if (s.status() == QSettings::FormatError)
        throw ZError(kErrSystem + kCodeInvalidData, QStringLiteral("Could not open registry section"));
    const QString k = settingsKey(section, key);
    if (!s.contains(k))
        return def;
    const QVariant v = s.value(k);
    // QSettings reads an INI value holding unquoted commas as a list, and that is refused here
    // rather than joined.
    if (v.typeId() == QMetaType::QStringList)
        throw ZError(kErrSystem + kTypeMultiString, QStringLiteral("Registry data not a string"));
    if (v.typeId() != QMetaType::QString)
        throw ZError(kErrSystem + kTypeBinary, QStringLiteral("Registry data not a string"));
    return v.toString();
}

void CLocalConfig::SetRegString(const QString &application, const QString &section,
                                const QString &key, const QString &value)
{
    checkNames(application, section, key);
    const QString path = filePath(application);
    const QString dir = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(dir))
        throw ZError(kErrSystem + kCodePathNotFound, QStringLiteral("Could not open/create registry section"));
    const QFileInfo fi(path);
    // A new file needs a writable folder; an existing file must itself be writable.
    if ((fi.exists() && !fi.isWritable()) || (!fi.exists() && !QFileInfo(dir).isWritable()))
        throw ZError(kErrSystem + kCodeAccessDenied, QStringLiteral("Could not open/create registry section"));
    QSettings s(path, QSettings::IniFormat);
    if (s.status() == QSettings::FormatError)
        throw ZError(kErrSystem + kCodeInvalidData, QStringLiteral("Could not open/create registry section"));
    s.setValue(settingsKey(section, key), value);
    // Writing now makes the status below report this write; otherwise a failure would only happen
    // when s is destroyed, with nobody told.
    s.sync();
    if (s.status() != QSettings::NoError)
        throw ZError(kErrSystem + kCodeAccessDenied, QStringLiteral("Could not set key value"));
}
