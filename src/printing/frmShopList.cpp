/*
 * Runs the shopping-list dialog. The constructor copies up to IDrinkList::kListLimit drinks from
 * gDrinkList into SourceList, and each item keeps its drink identifier in Qt::UserRole. MoveItems
 * moves items between SourceList and SelectedList through addSorted, so both lists stay sorted.
 * MakeList_Click sends the chosen identifiers to ShoppingList::WriteDrinks, reads the totals for
 * the number and unit into the grid, and uses setBusy to lock the controls in between.
 * Command1_Click opens a list file, reselects its drinks by name and reruns Make List;
 * Command2_Click saves the selection. PrintShoppingList prints whatever the dialog shows at that
 * moment.
 */
#include "frmShopList.h"
#include "ui_frmShopList.h"

#include "BusyPointer.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "Printer.h"
#include "PrintingGuard.h"
#include "ShoppingList.h"
#include "TextUtil.h"
#include "modZestora.h"
#include "modZestoraUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>

using namespace modZestora;

namespace {

// Caption of every message box that opens, saves or prints a list file.
const QString kTitle = QStringLiteral("Shopping List");
const QString kFilter = QStringLiteral("Shopping Lists (*.LST)");

using TextUtil::trimBlanks;

// The part of a list item that must survive deleting the item: its shown text and the drink
// identifier kept in Qt::UserRole.
struct Entry {
    QString text;
    qint32 id;
};

// The new item belongs to whichever list it is inserted into; MakeList_Click reads the identifier
// back from Qt::UserRole.
QListWidgetItem *makeItem(const Entry &e)
{
    auto *it = new QListWidgetItem(e.text);
    it->setData(Qt::UserRole, e.id);
    return it;
}

// Adds the entries to a sorted list. A few go in one by one at their
// places; many rebuild the list in one pass.
void addSorted(QListWidget *lst, QList<Entry> entries)
{
    if (entries.isEmpty())
        return;
    // Up to 32 entries are inserted one at a time; 33 or more rebuild the whole list.
    if (entries.size() <= 32) {
        for (const Entry &e : entries) {
            int lo = 0, hi = lst->count();
            while (lo < hi) {
                const int mid = (lo + hi) / 2;
                // This is an upper-bound search, so an equal text goes after the ones already
                // there. For example, inserting "B" into A,B,B,C gives lo=0,hi=4; mid=2 "B" is not
                // less, so lo=3; mid=3 "C" is less, so hi=3. The new item goes at index 3, after
                // both Bs.
                if (printing::listTextLess(e.text, lst->item(mid)->text()))
                    hi = mid;
                else
                    lo = mid + 1;
            }
            lst->insertItem(lo, makeItem(e));
        }
        return;
    }
    // The existing items go first and the new ones after them. With stable_sort, equal texts keep
    // that order, which is the same order the one-at-a-time path produces.
    QList<Entry> all;
    all.reserve(lst->count() + entries.size());
    for (int i = 0; i < lst->count(); ++i)
        all.append({lst->item(i)->text(), lst->item(i)->data(Qt::UserRole).toInt()});
    all.append(entries);
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry &a, const Entry &b) { return printing::listTextLess(a.text, b.text); });
    // Repaints are switched off while the list is cleared and refilled, and switched back on
    // after.
    lst->setUpdatesEnabled(false);
    lst->clear();
    for (const Entry &e : all)
        lst->addItem(makeItem(e));
    lst->setUpdatesEnabled(true);
}

} // namespace

frmShopList::frmShopList(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmShopList>())
{
    m_ui->setupUi(this);
    // 1. Colours; the hourglass over the dialog while it fills.
    ApplyColorScheme(this);
    // The wait cursor is removed by unsetCursor once the list is filled and Bar is checked.
    setCursor(Qt::WaitCursor);

    // 2. The grid: one caption row, no fixed column.
    CoolFlexGrid *grid = m_ui->gridShopList;
    grid->setFixedCols(0);
    grid->setFixedRows(1);
    grid->setCols(2);
    // There are two rows: row 0 holds the captions and row 1 is the blank data row. ResetGrid
    // restores this shape later.
    grid->setRows(2);
    grid->setTextMatrix(0, 0, QStringLiteral("Ingredient"));
    grid->setTextMatrix(0, 1, QStringLiteral("Amount Required"));
    LayoutGrid();

    // 3, 4. The drinks of the main window's list, at most 12000.
    const int rows = gDrinkList ? gDrinkList->Rows() : 0;
    if (rows > IDrinkList::kListLimit)
        zp::Dialogs::message(QStringLiteral("Not all of the drinks in the current list can be displayed.  "
                                            "Only the first 12000 will be shown."),
                             zp::Buttons::OK, QString(), zp::Icon::None, parent);
    {
        BusyPointer wait;
        QList<Entry> drinks;
        const int n = std::min(rows, IDrinkList::kListLimit);
        drinks.reserve(n);
        for (int r = 0; r < n; ++r)
            drinks.append({gDrinkList->TextMatrix(r, 1), printing::listDrinkID(gDrinkList->TextMatrix(r, 0))});
        m_ui->SourceList->clear();
        addSorted(m_ui->SourceList, drinks);
    }

    // 5. Bar units.
    m_ui->Bar->setChecked(true);
    unsetCursor();

    connect(m_ui->Add, &QPushButton::clicked, this, &frmShopList::Add_Click);
    connect(m_ui->AddAll, &QPushButton::clicked, this, &frmShopList::AddAll_Click);
    connect(m_ui->Remove, &QPushButton::clicked, this, &frmShopList::Remove_Click);
    connect(m_ui->RemoveAll, &QPushButton::clicked, this, &frmShopList::RemoveAll_Click);
    connect(m_ui->SourceList, &QListWidget::itemDoubleClicked, this, &frmShopList::SourceList_DblClick);
    connect(m_ui->SelectedList, &QListWidget::itemDoubleClicked, this, &frmShopList::SelectedList_DblClick);
    connect(m_ui->ClearList, &QPushButton::clicked, this, &frmShopList::ClearList_Click);
    connect(m_ui->MakeList, &QPushButton::clicked, this, &frmShopList::MakeList_Click);
    connect(m_ui->Done, &QPushButton::clicked, this, &frmShopList::Done_Click);
    connect(m_ui->Print, &QPushButton::clicked, this, &frmShopList::Print_Click);
    connect(m_ui->Command1, &QPushButton::clicked, this, &frmShopList::Command1_Click);
    connect(m_ui->Command2, &QPushButton::clicked, this, &frmShopList::Command2_Click);
}

frmShopList::~frmShopList() = default;

QString frmShopList::FormatAmount(float amount, qint16 unit) { return ShoppingList::FormatAmount(amount, unit); }

void frmShopList::LayoutGrid()
{
    CoolFlexGrid *grid = m_ui->gridShopList;
    // The usable width in twips is the grid width less a scroll bar. Column 0 gets 5/15 of it and
    // column 1 gets 10/15, each minus 15. For example, w = 4515 gives 1490 and 2995.
    const double w = grid->width() * TwipsPerPixel(grid) - ScrollBarWidthTwips(this);
    grid->setColWidth(0, static_cast<int>(std::nearbyint(w / 15 * 5 - 15)));
    grid->setColWidth(1, static_cast<int>(std::nearbyint(w / 15 * 10 - 15)));
}

void frmShopList::resizeEvent(QResizeEvent *e)
{
    ZForm::resizeEvent(e);
    // The base class handles the resize first; the columns are then refitted to the new width.
    LayoutGrid();
}

void frmShopList::ResetGrid()
{
    CoolFlexGrid *grid = m_ui->gridShopList;
    // Any total rows past row 1 are dropped and row 1 is blanked; the caption row is not touched.
    grid->setRows(2);
    grid->setTextMatrix(1, 0, QString());
    grid->setTextMatrix(1, 1, QString());
}

qint16 frmShopList::UnitCode() const
{
    // The checks run Metric, then English, then Bar, and a later match overrides an earlier one.
    // Bar is the result when none of the three is checked.
    qint16 unit = ShoppingList::Bar;
    if (m_ui->Metric->isChecked())
        unit = ShoppingList::Metric;
    if (m_ui->English->isChecked())
        unit = ShoppingList::English;
    if (m_ui->Bar->isChecked())
        unit = ShoppingList::Bar;
    return unit;
}

void frmShopList::setBusy(bool busy)
{
    // MakeList_Click checks m_busy so it does not start again. closeRequested checks it so the
    // dialog is not closed while busy.
    m_busy = busy;
    if (busy) {
        m_disabled.clear();
        for (QWidget *w : {static_cast<QWidget *>(m_ui->SourceList), static_cast<QWidget *>(m_ui->SelectedList),
                           static_cast<QWidget *>(m_ui->NumDrinks), static_cast<QWidget *>(m_ui->fraUnits)})
            m_disabled << w;
        // Every push button in the dialog is locked, including Done, Print and the file buttons.
        for (QPushButton *b : findChildren<QPushButton *>())
            m_disabled << b;
        for (const QPointer<QWidget> &w : std::as_const(m_disabled))
            w->setEnabled(false);
    } else {
        // QPointer becomes null if a widget was deleted while busy; such widgets are skipped.
        // Every recorded widget is re-enabled, whatever its state was before.
        for (const QPointer<QWidget> &w : std::as_const(m_disabled))
            if (w)
                w->setEnabled(true);
        m_disabled.clear();
    }
}

// ---------------------------------------------------------------------------
// Moving drinks

void frmShopList::MoveItems(QListWidget *from, QListWidget *to, const QList<QListWidgetItem *> &items)
{
    if (items.isEmpty())
        return;
    QList<int> rows;
    rows.reserve(items.size());
    for (QListWidgetItem *it : items)
        rows << from->row(it);
    // The rows are sorted ascending, so the moved entries are read in list order before anything
    // is removed.
    std::sort(rows.begin(), rows.end());
    QList<Entry> moved;
    moved.reserve(rows.size());
    for (const int r : rows)
        moved.append({from->item(r)->text(), from->item(r)->data(Qt::UserRole).toInt()});
    from->setUpdatesEnabled(false);
    // When every item moves, one clear() removes them all.
    if (rows.size() == from->count()) {
        from->clear();
    } else {
        // Items are taken from the highest row down, so the lower row numbers stay valid. For rows
        // 2 and 5, taking 2 first would shift row 5 to row 4.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it)
            delete from->takeItem(*it);
    }
    from->setUpdatesEnabled(true);
    // The target stays sorted whatever order the rows came in.
    addSorted(to, moved);
}

void frmShopList::Add_Click()
{
    BusyPointer wait;
    MoveItems(m_ui->SourceList, m_ui->SelectedList, m_ui->SourceList->selectedItems());
}

void frmShopList::AddAll_Click()
{
    BusyPointer wait;
    QList<QListWidgetItem *> all;
    for (int i = 0; i < m_ui->SourceList->count(); ++i)
        all << m_ui->SourceList->item(i);
    MoveItems(m_ui->SourceList, m_ui->SelectedList, all);
}

void frmShopList::Remove_Click()
{
    BusyPointer wait;
    MoveItems(m_ui->SelectedList, m_ui->SourceList, m_ui->SelectedList->selectedItems());
}

void frmShopList::RemoveAll_Click()
{
    BusyPointer wait;
    QList<QListWidgetItem *> all;
    for (int i = 0; i < m_ui->SelectedList->count(); ++i)
        all << m_ui->SelectedList->item(i);
    MoveItems(m_ui->SelectedList, m_ui->SourceList, all);
}

void frmShopList::SourceList_DblClick()
{
    // The double-click moves the list's current item rather than the clicked one. With no current
    // item, nothing moves.
    if (QListWidgetItem *it = m_ui->SourceList->currentItem())
        MoveItems(m_ui->SourceList, m_ui->SelectedList, {it});
}

void frmShopList::SelectedList_DblClick()
{
    if (QListWidgetItem *it = m_ui->SelectedList->currentItem())
        MoveItems(m_ui->SelectedList, m_ui->SourceList, {it});
}

void frmShopList::ClearList_Click()
{
    // The totals are blanked first, then every chosen drink goes back to SourceList.
    ResetGrid();
    RemoveAll_Click();
}

// ---------------------------------------------------------------------------
// Make List

void frmShopList::MakeList_Click()
{
    // processEvents below can deliver another Make List click while a run is under way; that click
    // is ignored.
    if (m_busy)
        return;
    if (m_ui->SelectedList->count() == 0) {
        zp::Dialogs::message(QStringLiteral("Please select the drinks you want the shopping list for."),
                             zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    CoolFlexGrid *grid = m_ui->gridShopList;
    BusyPointer wait;
    // The grid is reset before the number is checked, so a rejected number leaves the grid blank.
    ResetGrid();
    // ShoppingList::DrinkCount reads the number box. Any result below 1 stops here with a message.
    const qint64 n = ShoppingList::DrinkCount(m_ui->NumDrinks->text());
    if (n < 1) {
        zp::Dialogs::message(
            QStringLiteral("Please enter a number greater than or equal to 1 for the number of drinks to make."),
            zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }

    // The drinks are taken before any event can run, and nothing that
    // changes them can be clicked until the totals are in.
    QList<qint32> drinks;
    drinks.reserve(m_ui->SelectedList->count());
    for (int i = 0; i < m_ui->SelectedList->count(); ++i)
        drinks << m_ui->SelectedList->item(i)->data(Qt::UserRole).toInt();
    // The unit is read now, so a radio button changed during the run has no effect on this run.
    const qint16 unit = UnitCode();

    setBusy(true);
    // The progress text goes into the blank data row; processEvents then repaints it.
    grid->setTextMatrix(1, 0, QStringLiteral("Generating list of Drinks..."));
    QCoreApplication::processEvents();
    QList<ShoppingList::Total> totals;
    const bool ok = printing::guarded(this, [&] {
        ShoppingList::WriteDrinks(drinks);
        grid->setTextMatrix(1, 0, QStringLiteral("Generating shopping list..."));
        QCoreApplication::processEvents();
        totals = ShoppingList::ReadTotals(n, unit);
    });
    // The controls come back whether the guarded work succeeded or not.
    setBusy(false);

    // An empty result is the blank row, not the last progress text.
    ResetGrid();
    // When guarded reports failure, the grid is left reset and no totals are shown.
    if (!ok)
        return;
    grid->setRedraw(false);
    // There are always at least two rows, so an empty result still shows one blank row. Three
    // totals give four rows: the caption plus rows 1 to 3.
    grid->setRows(std::max<int>(2, totals.size() + 1));
    for (int r = 0; r < totals.size(); ++r) {
        grid->setTextMatrix(r + 1, 0, totals.at(r).ingredient);
        grid->setTextMatrix(r + 1, 1, totals.at(r).amount);
    }
    grid->setRedraw(true);
}

void frmShopList::Done_Click() { hide(); }

// ---------------------------------------------------------------------------
// List files and the print-out

void frmShopList::Command1_Click()
{
    // The dialog starts in the home folder, showing only *.LST files.
    const QString name = zp::Dialogs::openFile(QStringLiteral("Open Shopping List"),
                                               QDir::home().filePath(QStringLiteral("*.LST")), kFilter, this);
    // An empty name means the dialog was cancelled.
    if (name.isEmpty())
        return;
    ShoppingList::ListFile file;
    QString reason;
    const ShoppingList::ReadStatus status = ShoppingList::ReadListFile(name, &file, &reason);
    switch (status) {
    case ShoppingList::ReadStatus::NotFound:
        zp::Dialogs::message(QStringLiteral("The file '") + name + QStringLiteral("' Could not be found."),
                             zp::Buttons::OK, kTitle, zp::Icon::Critical, this);
        return;
    case ShoppingList::ReadStatus::NotAList:
        zp::Dialogs::message(QStringLiteral("This file is not in the correct format for a saved shopping list."),
                             zp::Buttons::OK, kTitle, zp::Icon::Critical, this);
        return;
    case ShoppingList::ReadStatus::Incomplete: // taken as far as it goes, below
    case ShoppingList::ReadStatus::Ok:
        break;
    case ShoppingList::ReadStatus::Unreadable:
        zp::Dialogs::message(QStringLiteral("The file '") + name + QStringLiteral("' could not be read.  ") + reason,
                             zp::Buttons::OK, kTitle, zp::Icon::Critical, this);
        return;
    }

    // The previous selection goes back to SourceList first, so every drink can be matched. The
    // grid is then blanked.
    RemoveAll_Click();
    ResetGrid();
    // Each name takes the first available drink of that name not yet taken.
    QHash<QString, QList<QListWidgetItem *>> byName;
    for (int i = 0; i < m_ui->SourceList->count(); ++i) {
        QListWidgetItem *it = m_ui->SourceList->item(i);
        // Keys are the trimmed texts. Each key's items are in SourceList order, so a repeated name
        // takes the next same-named drink. For example, a file naming "Martini" twice against
        // three Martinis selects the first two. Names with no drink left are skipped without a
        // message.
        byName[trimBlanks(it->text())].append(it);
    }
    QList<QListWidgetItem *> found;
    for (const QString &line : file.names) {
        auto it = byName.find(trimBlanks(line));
        if (it != byName.end() && !it->isEmpty())
            found << it->takeFirst();
    }
    MoveItems(m_ui->SourceList, m_ui->SelectedList, found);
    // A file that ends before its number line leaves the drinks found so
    // far chosen, the grid blank and the number box as it was, without a
    // message.
    if (status == ShoppingList::ReadStatus::Incomplete)
        return;
    // The number comes from the file; MakeList_Click then checks it and builds the totals.
    m_ui->NumDrinks->setText(file.number);
    MakeList_Click();
}

void frmShopList::Command2_Click()
{
    // Without a number in the box the number line cannot be formed: say so
    // before a file is chosen, rather than write nothing without a word.
    if (ShoppingList::NumberLine(m_ui->NumDrinks->text()).isEmpty()) {
        modZestora::RefuseUnreadableBox(m_ui->NumDrinks, QStringLiteral("number of drinks"), QString());
        return;
    }
    // The question below is the only one: the file dialog does not ask.
    const QString name = zp::Dialogs::saveFile(QStringLiteral("Save Shopping List as"),
                                               QDir::home().filePath(QStringLiteral("*.LST")), kFilter, this,
                                               false);
    if (name.isEmpty())
        return;
    const QString cannotSave = QStringLiteral("The file '") + name + QStringLiteral("' could not be saved.  ");
    // A list never replaces one of the program's own files, nor a pipe or
    // a device; there is no point asking whether to.
    if (const QString refused = DataFolder::outputRefusal(name); !refused.isEmpty()) {
        // The message starts with the shared "could not be saved" text, followed by the refusal
        // reason.
        zp::Dialogs::message(cannotSave + refused, zp::Buttons::OK, kTitle, zp::Icon::Critical, this);
        return;
    }
    if (QFileInfo::exists(name)) {
        const zp::Answer a = zp::Dialogs::message(
            QStringLiteral("The file '") + name + QStringLiteral("' already exists.  Do you want ot overwrite it?"),
            zp::Buttons::YesNo, kTitle, zp::Icon::Critical, this);
        // Anything but Yes leaves the existing file as it is.
        if (a != zp::Answer::Yes)
            return;
    }
    // The names are saved in SelectedList's sorted order. The number box text is saved as typed.
    QStringList names;
    for (int i = 0; i < m_ui->SelectedList->count(); ++i)
        names << m_ui->SelectedList->item(i)->text();
    QString error;
    if (!ShoppingList::WriteListFile(name, names, m_ui->NumDrinks->text(), &error))
        zp::Dialogs::message(cannotSave + error, zp::Buttons::OK, kTitle, zp::Icon::Critical, this);
}

void frmShopList::PrintShoppingList(zp::TwipsSurface &s)
{
    ShoppingList::PrintedList list;
    for (int i = 0; i < m_ui->SelectedList->count(); ++i)
        list.drinks << m_ui->SelectedList->item(i)->text();
    list.numberText = m_ui->NumDrinks->text();
    list.unit = UnitCode();
    const CoolFlexGrid *grid = m_ui->gridShopList;
    // Row 0 is the caption, so printing starts at row 1. A reset grid contributes a single blank
    // total.
    for (int r = 1; r < grid->Rows(); ++r)
        list.totals.append({grid->TextMatrix(r, 0), grid->TextMatrix(r, 1)});
    list.printedAt = QDateTime::currentDateTime();
    ShoppingList::Print(s, list);
}

void frmShopList::Print_Click()
{
    zp::Printer printer;
    // Print output to a file is refused by the same check that Save applies.
    printer.setFileCheck(&DataFolder::outputRefusal);
    zp::Printer::preview(printer, QStringLiteral("Shopping List"), [this](zp::Printer &p) {
        // Automatic page breaks are switched on before the list is drawn onto the preview's
        // printer.
        p.setAutoPageBreak(true);
        PrintShoppingList(p);
    }, this);
    // Whatever error the printer recorded during preview or printing is shown after the preview
    // closes.
    if (!printer.ErrorText().isEmpty())
        zp::Dialogs::message(printer.ErrorText(), zp::Buttons::OK, kTitle, zp::Icon::Critical, this);
}
