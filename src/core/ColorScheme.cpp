/*
 * Converts 32-bit colour values to Qt colours and hex text, and loads the colour scheme into the
 * globals. A value with its top bit set is resolved through the current application palette, using
 * the index in its low byte. Any other value holds red, green and blue in its low three bytes.
 * LoadColorScheme starts from system-colour defaults and replaces them with the ColorSchemes row
 * whose ID is the ColorScheme setting, when the database is open and has that row.
 */
#include "ColorScheme.h"
#include "CLocalConfig.h"
#include "Database.h"
#include "Numbers.h"
#include "modZestora.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace modZestora {

bool IsSystemColor(quint32 value) { return (value & 0x80000000u) != 0; }

namespace {
// An index outside 0 to 24 falls back to the window colour. For example, kSysHighlight
// (0x8000000D) is index 13, which gives the palette's Highlight.
QColor systemColor(int index)
{
    const QPalette p = QGuiApplication::palette();
    switch (index) {
    case 0: return p.color(QPalette::Window);          // scroll bar
    case 1: return p.color(QPalette::Dark);            // desktop
    case 2: return p.color(QPalette::Highlight);       // active caption
    case 3: return p.color(QPalette::Mid);             // inactive caption
    case 4: return p.color(QPalette::Window);          // menu
    case 5: return p.color(QPalette::Base);            // window
    case 6: return p.color(QPalette::Shadow);          // window frame
    case 7: return p.color(QPalette::WindowText);      // menu text
    case 8: return p.color(QPalette::Text);            // window text
    case 9: return p.color(QPalette::HighlightedText); // caption text
    case 10: return p.color(QPalette::Mid);            // active border
    case 11: return p.color(QPalette::Mid);            // inactive border
    case 12: return p.color(QPalette::Dark);           // app workspace
    case 13: return p.color(QPalette::Highlight);
    case 14: return p.color(QPalette::HighlightedText);
    case 15: return p.color(QPalette::Button);
    case 16: return p.color(QPalette::Dark);           // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);
    case 18: return p.color(QPalette::ButtonText);
    case 19: return p.color(QPalette::Disabled, QPalette::WindowText);
    case 20: return p.color(QPalette::Light);
    case 21: return p.color(QPalette::Shadow);
    case 22: return p.color(QPalette::Midlight);
    case 23: return p.color(QPalette::ToolTipText);
    case 24: return p.color(QPalette::ToolTipBase);
    default: return p.color(QPalette::Window);
    }
}

QString settingsSection() { return QString::fromLatin1(CLocalConfig::kSection); }

// Text that is a negative number wraps through the 32-bit cast: "-1" gives 0xFFFFFFFF, which has
// the system bit set. A NaN fails the range test and reads as 0.
quint32 roundedColorSetting(const QString &text)
{
    const double r = std::nearbyint(Numbers::leading(text)); // halves to even
    // A number past 64 bits (a damaged settings file) reads as none at all;
    // converting it would be undefined.
    if (!(std::fabs(r) < 9.0e18))
        return 0;
    return static_cast<quint32>(static_cast<qint64>(r));
}
} // namespace

// The alpha channel is dropped. For example, QColor(255, 128, 0) gives 0x0080FF.
quint32 ColorValueFromQColor(const QColor &c)
{
    return static_cast<quint32>(c.red()) | (static_cast<quint32>(c.green()) << 8)
           | (static_cast<quint32>(c.blue()) << 16);
}

QColor ResolveColor(quint32 value)
{
    // Only the low byte chooses the system colour; bits 8 to 30 are ignored here.
    if (IsSystemColor(value))
        return systemColor(static_cast<int>(value & 0xFFu));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

quint32 ResolveColorValue(quint32 value) { return ColorValueFromQColor(ResolveColor(value)); }

// For example, 0x0080FF gives "FF8000". A system colour gives the palette colour it resolves to
// now.
QString HtmlColor(quint32 value)
{
    const QColor c = ResolveColor(value);
    return QStringLiteral("%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void LoadColorScheme()
{
    // The setting defaults to "64" and is read as a rounded number.
    const QString scheme = CLocalConfig().Load(settingsSection(), QStringLiteral("ColorScheme"), QStringLiteral("64"));
    gColorSchemeID = static_cast<qint32>(roundedColorSetting(scheme));
    gTextColor = kSysWindowText;
    gHighlightColor = kSysHighlight;
    gAccentColor = kSysButtonShadow;
    gBackgroundColor = kSysButtonFace;
    if (Database::isOpen()) {
        KeyedCursor rs(QStringLiteral("ColorSchemes"), QStringLiteral("ID"));
        // When the database is closed or has no row with this ID, the four system-colour defaults
        // set above stay. Stored values wrap through the 32-bit cast, so -2147483633 becomes
        // 0x8000000F (button face), and a null column gives 0, which is black.
        if (rs.seek(gColorSchemeID)) {
            gTextColor = static_cast<quint32>(rs.value(QStringLiteral("TextColor")).toLongLong());
            gHighlightColor = static_cast<quint32>(rs.value(QStringLiteral("HighlightColor")).toLongLong());
            gAccentColor = static_cast<quint32>(rs.value(QStringLiteral("AccentColor")).toLongLong());
            gBackgroundColor = static_cast<quint32>(rs.value(QStringLiteral("BackgroundColor")).toLongLong());
        }
    }
    // This must follow the text colour being set. When the setting is "Y", the missing-ingredient
    // colour is left for LoadMissingIngColor to load.
    if (CLocalConfig().Load(settingsSection(), QStringLiteral("UseMissingIngColor"), QStringLiteral("Y")) != QLatin1String("Y"))
        gMissingIngColor = gTextColor;
}

void LoadMissingIngColor()
{
    if (CLocalConfig().Load(settingsSection(), QStringLiteral("UseMissingIngColor"), QStringLiteral("Y")) == QLatin1String("Y"))
        gMissingIngColor = roundedColorSetting(
            CLocalConfig().Load(settingsSection(), QStringLiteral("MissingIngColor"), QStringLiteral("0")));
    else
        gMissingIngColor = gTextColor;
}

void SaveMissingIngColor()
{
    // System colours are written as unsigned decimals, such as 2147483656, which
    // roundedColorSetting reads back unchanged.
    CLocalConfig().Save(settingsSection(), QStringLiteral("MissingIngColor"), QString::number(gMissingIngColor));
}

quint32 GridSelectedTextColor()
{
    if (gTextColor == kSysWindowText)
        return ResolveColorValue(kSysHighlightText);
    // Any other system colour is inverted as the colour it stands for now.
    return 0xFFFFFFu - ResolveColorValue(gTextColor);
}

} // namespace modZestora
