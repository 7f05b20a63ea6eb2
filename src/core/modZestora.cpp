/*
 * Holds the state the program shares: the facade, current view, options and colours. It also has
 * small helpers for views, twips, options and help. LoadOptions and SaveOptions pass three options
 * through CLocalConfig, writing the flags as "Y" or "N".
 */
#include "modZestora.h"
#include "CLocalConfig.h"
#include "DataFolder.h"
#include "Database.h"

#include "Dialogs.h"
#include "Documents.h"

#include <QCoreApplication>
#include <cfenv>

namespace modZestora {

CDrinkFacade *gFacade = nullptr;
qint32 gView = 0;
QString gDefaultView;
bool gUseMetric = false;
bool gUseMissingIngColor = false;
quint32 gTextColor = 0;
quint32 gHighlightColor = 0;
quint32 gAccentColor = 0;
quint32 gBackgroundColor = 0;
quint32 gMissingIngColor = 0;
qint32 gColorSchemeID = 0;

QSqlDatabase gDB() { return Database::db(); }

// A view's number is its letter's index: "G" gives 2. A lowercase letter, any other letter or more
// than one character gives -1, and so does the default view "D".
static const char kViewLetters[] = "NPGCMLA";

qint32 ViewFromLetter(const QString &letter)
{
    if (letter.size() != 1)
        return -1;
    for (int i = 0; i < 7; ++i)
        if (letter[0] == QLatin1Char(kViewLetters[i]))
            return i;
    return -1;
}

QString LetterFromView(qint32 view)
{
    return (view >= 0 && view < 7) ? QString(QLatin1Char(kViewLetters[view])) : QString();
}

qint16 TwipsRound(double twips)
{
    // Rounding is forced to nearest for the one call, then the caller's mode is restored. Halves
    // go to even: 2.5 gives 2 and 3.5 gives 4.
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(twips);
    std::fesetround(old);
    return static_cast<qint16>(r);
}

qint16 FormInnerHeightTwips(double formHeightTwips, int captionPixels, int borderPixels,
                            double twipsPerPixel)
{
    // The border is counted twice, once per edge, and 90 twips more come off. Form 3000, caption
    // 23 px, border 4 px, 15 twips per pixel: 3000 − 345 − 120 − 90 = 2445.
    const qint16 caption = TwipsRound(captionPixels * twipsPerPixel);
    const qint16 border = TwipsRound(borderPixels * twipsPerPixel * 2.0);
    return TwipsRound(formHeightTwips - caption - border - 90);
}

void ClearSearchResults()
{
    sqlExec(QStringLiteral("DELETE FROM SearchResults"));
    // Lets the interface catch up after the delete.
    QCoreApplication::processEvents();
}

QString BoolText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

QString UnreadableNumberText(const QString &what, const QString &typed)
{
    return QStringLiteral("There was a problem saving the %1 \"%2\".  Please check that the %1 entered is a valid "
                          "number (no letters or other marks).")
        .arg(what, typed);
}

void LoadOptions()
{
    const QString section = QString::fromLatin1(CLocalConfig::kSection);
    // The missing-ingredient colour defaults to on and metric to off. Any stored text other than
    // exactly "Y" reads as off.
    gUseMissingIngColor = CLocalConfig().Load(section, QStringLiteral("UseMissingIngColor"), QStringLiteral("Y")) == QLatin1String("Y");
    gUseMetric = CLocalConfig().Load(section, QStringLiteral("UseMetric"), QStringLiteral("N")) == QLatin1String("Y");
    gDefaultView = CLocalConfig().Load(section, QStringLiteral("DefaultView"), QStringLiteral("D"));
}

void SaveOptions()
{
    const QString section = QString::fromLatin1(CLocalConfig::kSection);
    CLocalConfig().Save(section, QStringLiteral("UseMissingIngColor"), gUseMissingIngColor ? QStringLiteral("Y") : QStringLiteral("N"));
    CLocalConfig().Save(section, QStringLiteral("UseMetric"), gUseMetric ? QStringLiteral("Y") : QStringLiteral("N"));
    CLocalConfig().Save(section, QStringLiteral("DefaultView"), gDefaultView);
}

QString HelpFilePath() { return DataFolder::file(QStringLiteral("Help/index.html")); }

void ShowHelpSearch()
{
    const QString path = HelpFilePath();
    // A message names the path when the document does not open.
    if (!zp::openDocument(path))
        zp::Dialogs::message(QStringLiteral("The user guide could not be opened.  The file %1 is missing.").arg(path));
}

} // namespace modZestora
