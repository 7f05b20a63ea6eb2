#pragma once
#include <QString>
#include <stdexcept>

// A numbered error, as the settings store and the database layer raise them.
// Handlers catch it at the edge of the event loop and show its text.
class ZError : public std::runtime_error {
public:
    ZError(qint32 number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number), m_description(description) {}
    qint32 number() const { return m_number; }
    const QString &description() const { return m_description; }

private:
    qint32 m_number;
    QString m_description;
};

// The base that numbered object errors are counted from.
inline constexpr qint32 kObjectErrorBase = static_cast<qint32>(0x80040000u);
