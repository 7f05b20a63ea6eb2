#pragma once
#include <QString>

// The settings store: string values in sections of one INI file in the
// per-user config folder (<config>/Zestora/Zestora.ini; the config folder
// follows $XDG_CONFIG_HOME). Every setting of the program lives in the
// section "Settings". Failures raise ZError with the numbers below.
class CLocalConfig {
public:
    // The value of key in section, or def when the file, section or key does
    // not exist. Nothing is created by reading.
    QString Load(const QString &section, const QString &key, const QString &def) const;
    // Writes value under key in section, creating the file and section.
    void Save(const QString &section, const QString &key, const QString &value);

    static QString filePath(const QString &application = QString::fromLatin1(kApplication));

    static constexpr const char *kApplication = "Zestora";
    static constexpr const char *kSection = "Settings";

    // Error numbers (the object-error base plus an offset).
    static constexpr qint32 kErrAppName = static_cast<qint32>(0x800403E8u);
    static constexpr qint32 kErrSection = static_cast<qint32>(0x800403E9u);
    static constexpr qint32 kErrKey = static_cast<qint32>(0x800403EAu);
    static constexpr qint32 kErrSystem = static_cast<qint32>(0x80040000u) + 2000; // + system code

private:
    QString GetRegString(const QString &application, const QString &section, const QString &key,
                         const QString &def) const;
    void SetRegString(const QString &application, const QString &section, const QString &key,
                      const QString &value);
};
