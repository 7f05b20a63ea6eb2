#pragma once
// The drink list of the main window as the dialogs of printing, the shopping
// list and export read it: rows 0 to Rows() - 1 are the listed drinks in list
// order (there is no header row), column 0 holds the drink's ID as text and
// column 1 its name. The main window fills it; the dialogs only read it.
#include <QList>
#include <QString>
#include <QtGlobal>

class IDrinkList {
public:
    virtual ~IDrinkList() = default;
    virtual int Rows() const = 0;
    // The cell text; an empty text outside the list.
    virtual QString TextMatrix(int row, int col) const = 0;

    // The dialogs that copy the list take at most this many drinks.
    static constexpr int kListLimit = 12000;
};

// One drink of the list as the dialogs copy it.
struct DrinkListRow {
    qint32 id = 0;
    QString name;
};

namespace modZestora {

// The main window's drink list; null until the main window exists.
inline IDrinkList *gDrinkList = nullptr;

// The first rows of the list, at most limit of them; *truncated tells
// whether the list held more (the callers then show their message).
inline QList<DrinkListRow> TakeDrinkListRows(const IDrinkList *list, int limit = IDrinkList::kListLimit,
                                             bool *truncated = nullptr)
{
    QList<DrinkListRow> out;
    const int rows = list ? list->Rows() : 0;
    const int n = qMin(rows, limit);
    out.reserve(n);
    for (int r = 0; r < n; ++r)
        out.append({list->TextMatrix(r, 0).toInt(), list->TextMatrix(r, 1)});
    if (truncated)
        *truncated = rows > limit;
    return out;
}

} // namespace modZestora
