#pragma once
// The state the whole program shares and the small routines many forms call.
#include <QSqlDatabase>
#include <QString>
#include <QList>
#include <cmath>
#include <memory>
#include <utility>

class CDrinkFacade;

namespace modZestora {

// The one open recipe database (opened by start-up, held for the run).
QSqlDatabase gDB();

// The one current-drink object, created at start-up.
extern CDrinkFacade *gFacade;

// The current list view: 0 by name, 1 by liquor, 2 by glassware,
// 3 by category, 4 marked, 5 liquor cabinet, 6 all.
extern qint32 gView;
extern QString gDefaultView; // N, P, G, C, M, L, A or D (the last view)
extern bool gUseMetric;
extern bool gUseMissingIngColor;
extern quint32 gTextColor;
extern quint32 gHighlightColor;
extern quint32 gAccentColor;
extern quint32 gBackgroundColor;
extern quint32 gMissingIngColor;
extern qint32 gColorSchemeID;

// View letters and view numbers: N 0, P 1, G 2, C 3, M 4, L 5, A 6.
// Unknown letters give -1 and unknown numbers "".
qint32 ViewFromLetter(const QString &letter);
QString LetterFromView(qint32 view);

template <class T> bool IsObjectSet(const T *p) { return p != nullptr; }
template <class T> bool IsObjectSet(const std::shared_ptr<T> &p) { return static_cast<bool>(p); }
template <class T> bool IsObjectSet(const std::unique_ptr<T> &p) { return static_cast<bool>(p); }

// Screen metrics in twips (1440 a logical inch: 15 a pixel at 96 dpi),
// rounded to the nearest whole number, halves to even. The widget forms live
// in modZestoraUi.h; these take the numbers so they can be checked alone.
qint16 TwipsRound(double twips);
qint16 FormInnerHeightTwips(double formHeightTwips, int captionPixels, int borderPixels,
                            double twipsPerPixel);

// Empties SearchResults, then lets pending window events run once.
void ClearSearchResults();

// Sorts arr[lo..hi] in place, ascending (Hoare partition, middle pivot).
template <class T> void QuickSortVariants(QList<T> &arr, int lo, int hi)
{
    if (lo >= hi || lo < 0 || hi >= arr.size())
        return;
    const T pivot = arr[static_cast<int>(std::nearbyint((lo + hi) / 2.0))];
    int i = lo;
    int j = hi;
    while (i <= j) {
        while (arr[i] < pivot && i < hi)
            ++i;
        while (pivot < arr[j] && j > lo)
            --j;
        if (i <= j) {
            std::swap(arr[i], arr[j]);
            ++i;
            --j;
        }
    }
    if (lo < j)
        QuickSortVariants(arr, lo, j);
    if (i < hi)
        QuickSortVariants(arr, i, hi);
}

// "True" or "False".
QString BoolText(bool b);

// The message for a box whose text is no number where a save needs one: it
// names the box ("drink price") and quotes what was typed, so that nothing
// typed is stored as nothing without a word.
QString UnreadableNumberText(const QString &what, const QString &typed);

// Loads UseMissingIngColor, UseMetric and DefaultView into the globals;
// SaveOptions writes them back. Settings errors (ZError) reach the caller.
void LoadOptions();
void SaveOptions();

// The user guide, in the data folder.
QString HelpFilePath();
// Opens the user guide; says so in a message box when it is missing.
void ShowHelpSearch();

} // namespace modZestora
