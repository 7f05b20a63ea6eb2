/*
 * The print dialog for drink cards. Setup fills the drink list from the marked drinks or from the
 * main window's list, resets the page and card settings, and loads the first saved layout. Two
 * tabs switch between the print panel and the layout panel. A page setting change redraws the page
 * sketch, which in turn redraws the card preview and the selection count; card settings redraw
 * only the preview. m_NoRedraw, raised by FlagScope around bulk changes, holds these redraws back
 * until one final DrawPageSketch. A print or preview run places the selected drinks into the cells
 * PrintGeometry computes, one card per cell and a new page whenever the cells are used up.
 */
#include "frmPrint.h"
#include "ui_frmPrint.h"

#include "BusyPointer.h"
#include "CDrinkFacade.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "Numbers.h"
#include "PrintLayouts.h"
#include "PrintPictures.h"
#include "Printer.h"
#include "PrintingGuard.h"
#include "frmProgressDLG.h"
#include "modZestora.h"
#include "modZestoraUi.h"

#include <QSqlQuery>
#include <algorithm>
#include <cmath>

using namespace modZestora;

namespace {

// A printer whose PDF never replaces one of the program's own files.
std::unique_ptr<zp::Printer> makePrinter(const QString &name)
{
    // The printer gets DataFolder::outputRefusal as its file check, and cmdPrint_Click and
    // cmdPreview_Click read FileRefused afterwards to learn whether the check refused a file.
    auto printer = std::make_unique<zp::Printer>(name);
    printer->setFileCheck(&DataFolder::outputRefusal);
    return printer;
}

const QString kCheckLayout = QStringLiteral("Please check your layout settings.");
const QString kSelectDrinks = QStringLiteral("Please select the drinks you want to print.");
// Shown by both loaders when the list is cut at IDrinkList::kListLimit.
const QString kListLimit = QStringLiteral(
    "Not all of the drinks in the current list can be displayed.  Only the first 12000 will be shown.");

// Raises a flag for the length of a scope and puts back what it was.
class FlagScope {
public:
    // The flag's old value is restored rather than cleared, so scopes can nest: an inner scope
    // inside an outer one leaves the flag raised when it ends, and only the outermost scope lowers
    // it.
    explicit FlagScope(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagScope() { m_flag = m_old; }
    FlagScope(const FlagScope &) = delete;
    FlagScope &operator=(const FlagScope &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

void setPanelColor(QWidget *w, quint32 value)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ResolveColor(value));
    w->setPalette(p);
    // Without autoFillBackground, a plain widget does not paint its Window palette colour behind
    // its children.
    w->setAutoFillBackground(true);
}

// The saved layouts by name, each with its key.
void fillLayoutNames(QComboBox *cmb)
{
    cmb->clear();
    // Each item carries the layout's key as its data, which cmbLayout_Click and
    // cmdDeleteLayout_Click read back.
    for (const PrintLayoutName &l : PrintLayouts::List())
        cmb->addItem(l.Name, l.PrintLayoutID);
}

// A length or count box as a saved layout takes it: an empty box is 0, and
// any other text must be a number from end to end (letters, which the
// sketch reads as 0, or "1,5", which it reads as 1, are not stored so).
bool layoutNumber(const QLineEdit *box, double *value)
{
    // A box that is blank or holds only spaces counts as 0 instead of being refused.
    if (box->text().trimmed().isEmpty()) {
        *value = 0;
        return true;
    }
    return Numbers::parseWhole(box->text(), value);
}

} // namespace

frmPrint::frmPrint(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmPrint>())
{
    m_ui->setupUi(this);
    // Every slot first gets a default-constructed CardFont, and then the first ceCount slots get
    // the default fonts.
    m_CardFonts.fill(CardFont());
    for (int i = 0; i < ceCount; ++i)
        m_CardFonts[i] = CardFonts::DefaultFont(i);

    pnlOpt = {m_ui->pnlOpt_0, m_ui->pnlOpt_1};
    pnlDisp = {m_ui->pnlDisp_0, m_ui->pnlDisp_1};
    chkPrint = {m_ui->chkPrint_0, m_ui->chkPrint_1, m_ui->chkPrint_2,
                m_ui->chkPrint_3, m_ui->chkPrint_4, m_ui->chkPrint_5};
    lblMeas = {m_ui->lblMeas_0, m_ui->lblMeas_1, m_ui->lblMeas_2, m_ui->lblMeas_3,
               m_ui->lblMeas_4, m_ui->lblMeas_5, m_ui->lblMeas_6};
    cmdFont = {m_ui->cmdFont_0, m_ui->cmdFont_1, m_ui->cmdFont_2, m_ui->cmdFont_3,
               m_ui->cmdFont_4, m_ui->cmdFont_5, m_ui->cmdFont_6};
    m_ui->pnlOpt_0->setText(QStringLiteral("Print  "));
    m_ui->pnlOpt_1->setText(QStringLiteral("Layout  "));
    // The row and column counts step as whole numbers from 1 to 10 through their buddies. The
    // length boxes have no buddy; their arrows step them through StepLength instead.
    m_ui->udRows->setBuddy(m_ui->txtRows, 1, 10);
    m_ui->udCols->setBuddy(m_ui->txtCols, 1, 10);

    // 1. The printers, the default one chosen.
    const QStringList printers = zp::Printer::printerNames();
    const QString defaultName = zp::Printer::defaultPrinterName();
    for (const QString &name : printers) {
        m_ui->cmbPrinter->addItem(name);
        if (name == defaultName)
            m_ui->cmbPrinter->setCurrentIndex(m_ui->cmbPrinter->count() - 1);
    }
    if (m_ui->cmbPrinter->count() == 0) {
        // 2. Nothing to print on: Setup refuses at once.
        m_NoPrinter = true;
        zp::Dialogs::message(QStringLiteral("There are no printers set up on this computer.  "
                                            "Zestora cannot print if there is no printer set up."),
                             zp::Buttons::OK, QString(), zp::Icon::None, parent);
    } else {
        // 3. The default printer.
        m_Printer = makePrinter(defaultName);
    }

    // 4. Colours.
    ApplyColorScheme(this);
    setPanelColor(m_ui->pnlSide, gBackgroundColor);
    setPanelColor(m_ui->pnlTabBase, gHighlightColor);
    setPanelColor(m_ui->pctLine, gHighlightColor);

    const quint32 selectedText = GridSelectedTextColor();
    ilToolbar.clear();
    // Six tab pictures. pnlOpt_Click uses 0 and 4 for the selected tab and 1 and 3 for the other
    // one; the mouse handlers use 2 and 5 while a tab is held down and 1 and 3 on release.
    for (int n = 1; n <= 6; ++n)
        ilToolbar << PrintPictures::tabPicture(n, ResolveColor(selectedText), ResolveColor(gTextColor),
                                               ResolveColor(gHighlightColor));

    // 5. Both panels at one place, in the scheme's colours.
    for (int i = 0; i < 2; ++i) {
        // index lets one slot serve both tabs, since each signal carries the tab's number.
        pnlOpt[i]->index = i;
        pnlOpt[i]->setBackColor(gBackgroundColor);
        setPanelColor(pnlDisp[i], gBackgroundColor);
        connect(pnlOpt[i], &ZPrintTab::clicked, this, &frmPrint::pnlOpt_Click);
        connect(pnlOpt[i], &ZPrintTab::pressed, this, &frmPrint::pnlOpt_MouseDown);
        connect(pnlOpt[i], &ZPrintTab::released, this, &frmPrint::pnlOpt_MouseUp);
    }

    connect(m_ui->cmbPrinter, &QComboBox::currentIndexChanged, this, &frmPrint::cmbPrinter_Click);
    connect(m_ui->lstDrinks, &QListWidget::itemSelectionChanged, this, &frmPrint::lstDrinks_Click);
    connect(m_ui->cmdSelectAll, &QPushButton::clicked, this, &frmPrint::cmdSelectAll_Click);
    connect(m_ui->cmdClearSelect, &QPushButton::clicked, this, &frmPrint::cmdClearSelect_Click);
    connect(m_ui->cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(m_ui->cmdPreview, &QPushButton::clicked, this, &frmPrint::cmdPreview_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmPrint::cmdCancel_Click);

    connect(m_ui->cmbLayout, &QComboBox::currentIndexChanged, this, &frmPrint::cmbLayout_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmPrint::cmdSave_Click);
    connect(m_ui->cmdNewLayout, &QPushButton::clicked, this, &frmPrint::cmdNewLayout_Click);
    connect(m_ui->cmdDeleteLayout, &QPushButton::clicked, this, &frmPrint::cmdDeleteLayout_Click);

    connect(m_ui->chkMetric, &QCheckBox::toggled, this, &frmPrint::chkMetric_Click);
    // toggled fires for both buttons of the pair, but only the one turned on redraws, so switching
    // orientation redraws once.
    connect(m_ui->optPort, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optPort_Click();
    });
    connect(m_ui->optLand, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            optLand_Click();
    });
    connect(m_ui->txtMarTop, &QLineEdit::textChanged, this, &frmPrint::txtMarTop_Change);
    connect(m_ui->txtMarBottom, &QLineEdit::textChanged, this, &frmPrint::txtMarBottom_Change);
    connect(m_ui->txtMarLeft, &QLineEdit::textChanged, this, &frmPrint::txtMarLeft_Change);
    connect(m_ui->txtMarRight, &QLineEdit::textChanged, this, &frmPrint::txtMarRight_Change);
    connect(m_ui->txtRows, &QLineEdit::textChanged, this, &frmPrint::txtRows_Change);
    connect(m_ui->txtCols, &QLineEdit::textChanged, this, &frmPrint::txtCols_Change);
    connect(m_ui->txtRowSpacing, &QLineEdit::textChanged, this, &frmPrint::txtRowSpacing_Change);
    connect(m_ui->txtColSpacing, &QLineEdit::textChanged, this, &frmPrint::txtColSpacing_Change);
    connect(m_ui->txtGlassPH, &QLineEdit::textChanged, this, &frmPrint::txtGlassPH_Change);
    connect(m_ui->txtMark, &QLineEdit::textChanged, this, &frmPrint::txtMark_Change);
    // The loop index is captured by value, so each box or button passes its own number.
    for (int i = 0; i < chkPrint.size(); ++i)
        connect(chkPrint[i], &QCheckBox::toggled, this, [this, i] { chkPrint_Click(i); });
    for (int i = 0; i < cmdFont.size(); ++i)
        connect(cmdFont[i], &QPushButton::clicked, this, [this, i] { cmdFont_Click(i); });
    connect(m_ui->cmbGlassPrint, &QComboBox::currentIndexChanged, this, &frmPrint::cmbGlassPrint_Click);
    connect(m_ui->udTop, &ZUpDown::DownClick, this, &frmPrint::udTop_DownClick);
    connect(m_ui->udTop, &ZUpDown::UpClick, this, &frmPrint::udTop_UpClick);
    connect(m_ui->udBottom, &ZUpDown::DownClick, this, &frmPrint::udBottom_DownClick);
    connect(m_ui->udBottom, &ZUpDown::UpClick, this, &frmPrint::udBottom_UpClick);
    connect(m_ui->udLeft, &ZUpDown::DownClick, this, &frmPrint::udLeft_DownClick);
    connect(m_ui->udLeft, &ZUpDown::UpClick, this, &frmPrint::udLeft_UpClick);
    connect(m_ui->udRight, &ZUpDown::DownClick, this, &frmPrint::udRight_DownClick);
    connect(m_ui->udRight, &ZUpDown::UpClick, this, &frmPrint::udRight_UpClick);
    connect(m_ui->udRowSpacing, &ZUpDown::DownClick, this, &frmPrint::udRowSpacing_DownClick);
    connect(m_ui->udRowSpacing, &ZUpDown::UpClick, this, &frmPrint::udRowSpacing_UpClick);
    connect(m_ui->udColSpacing, &ZUpDown::DownClick, this, &frmPrint::udColSpacing_DownClick);
    connect(m_ui->udColSpacing, &ZUpDown::UpClick, this, &frmPrint::udColSpacing_UpClick);
    connect(m_ui->udGlassPH, &ZUpDown::DownClick, this, &frmPrint::udGlassPH_DownClick);
    connect(m_ui->udGlassPH, &ZUpDown::UpClick, this, &frmPrint::udGlassPH_UpClick);

    // A preview box that changes size draws again at its new size.
    connect(m_ui->pctSPreview, &ZPictureBox::resized, this, &frmPrint::DrawPageSketch);
    connect(m_ui->pctLPreview, &ZPictureBox::resized, this, &frmPrint::DrawCardPreview);

    // Both panels keep their room while hidden, so the window does not
    // change its shape with the tab.
    for (QWidget *panel : pnlDisp) {
        QSizePolicy sp = panel->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        panel->setSizePolicy(sp);
    }

    // 6. The Print tab.
    SelectTab(0);
    // The boxes have their sizes before the first drawing.
    layout()->activate();
}

frmPrint::~frmPrint() = default;

// ---------------------------------------------------------------------------
// Drink list

bool frmPrint::Setup(bool marked)
{
    if (m_NoPrinter)
        return false;
    if (marked) {
        // The query is handed over standing on its first row, which the do-while in
        // LoadMarkedDrinks relies on.
        QSqlQuery rs = sqlQuery(QStringLiteral("SELECT Name, ID FROM Drinks WHERE Marked = 1"));
        if (!rs.next()) {
            zp::Dialogs::message(QStringLiteral("There are no marked drinks to print."), zp::Buttons::OK,
                                 QString(), zp::Icon::None, this);
            return false;
        }
        LoadMarkedDrinks(rs);
    } else {
        // A null gDrinkList counts as an empty list.
        const int rows = gDrinkList ? gDrinkList->Rows() : 0;
        if (rows < 1) {
            zp::Dialogs::message(QStringLiteral("There are no drinks selected to print."), zp::Buttons::OK,
                                 QString(), zp::Icon::None, this);
            return false;
        }
        LoadMainListDrinks();
    }
    // BusyPointer lasts until the return, covering the defaults, the redraws they cause and the
    // layout load.
    BusyPointer wait;
    // The order matters: the defaults are set first and the first saved layout is loaded over
    // them, so with no saved layouts the defaults stay.
    SetDefaultPage();
    SetDefaultLook();
    FillLayoutList();
    return true;
}

void frmPrint::LoadMarkedDrinks(QSqlQuery &rs)
{
    QList<std::pair<QString, qint32>> drinks;
    {
        BusyPointer wait;
        // rs stands on its first row.
        do {
            // The limit is tested before each append, so at most kListLimit drinks are kept, and
            // the message appears only when a row beyond the limit exists.
            if (drinks.size() >= IDrinkList::kListLimit) {
                zp::Dialogs::message(kListLimit, zp::Buttons::OK, QString(), zp::Icon::None, this);
                break;
            }
            // A NULL or non-numeric ID reads as 0 through toInt.
            drinks.append({dbText(rs.value(0)), rs.value(1).toInt()});
        } while (rs.next());
    }
    FillDrinkList(std::move(drinks));
}

void frmPrint::LoadMainListDrinks()
{
    const int rows = gDrinkList ? gDrinkList->Rows() : 0;
    // The warning comes before loading, and only the first kListLimit rows are taken.
    if (rows > IDrinkList::kListLimit)
        zp::Dialogs::message(kListLimit, zp::Buttons::OK, QString(), zp::Icon::None, this);
    QList<std::pair<QString, qint32>> drinks;
    {
        BusyPointer wait;
        const int n = std::min(rows, IDrinkList::kListLimit);
        drinks.reserve(n);
        for (int r = 0; r < n; ++r)
            drinks.append({gDrinkList->TextMatrix(r, 1), printing::listDrinkID(gDrinkList->TextMatrix(r, 0))});
    }
    FillDrinkList(std::move(drinks));
}

void frmPrint::FillDrinkList(QList<std::pair<QString, qint32>> drinks)
{
    // stable_sort keeps drinks whose names compare equal, letter case aside, in their order of
    // arrival.
    std::stable_sort(drinks.begin(), drinks.end(),
                     [](const auto &a, const auto &b) { return printing::listTextLess(a.first, b.first); });
    QListWidget *lst = m_ui->lstDrinks;
    {
        // The blocker keeps clear and addItem from reaching lstDrinks_Click while the list is
        // rebuilt; updates are switched off so the list is not repainted once per item.
        const QSignalBlocker block(lst);
        lst->setUpdatesEnabled(false);
        lst->clear();
        for (const auto &[name, id] : drinks) {
            auto *it = new QListWidgetItem(name);
            it->setData(Qt::UserRole, id);
            lst->addItem(it);
        }
        lst->setUpdatesEnabled(true);
    }
    m_ui->lblAvailCount->setText(QString::number(lst->count()) + QStringLiteral(" Drinks"));
    // The new list has no selection, so both counts start at zero.
    m_ui->lblSelCount->setText(QStringLiteral("0 Selected, 0 Pages"));
    // The facade's current drink becomes the first drink in sorted order, which gives the card
    // preview something to show.
    if (lst->count() > 0 && IsObjectSet(gFacade))
        gFacade->currentDrinkID(lst->item(0)->data(Qt::UserRole).toInt());
}

qint32 frmPrint::currentDrinkOrZero() const
{
    // Any std::exception from the facade reads as 0, meaning no current drink, instead of leaving
    // the caller.
    try {
        if (IsObjectSet(gFacade) && gFacade->hasCurrentDrink())
            return gFacade->currentDrinkID();
    } catch (const std::exception &) {
    }
    return 0;
}

QList<qint32> frmPrint::selectedDrinks() const
{
    QList<qint32> ids;
    const QListWidget *lst = m_ui->lstDrinks;
    // IDs come in list order, sorted by name, not in the order they were selected; RunPrint prints
    // them in this order.
    for (int i = 0; i < lst->count(); ++i)
        if (lst->item(i)->isSelected())
            ids << lst->item(i)->data(Qt::UserRole).toInt();
    return ids;
}

void frmPrint::lstDrinks_Click()
{
    // During a bulk select or clear the signal is ignored, and the caller calls this function once
    // afterwards.
    if (m_InBulkSelect)
        return;
    QListWidget *lst = m_ui->lstDrinks;
    int n = 0;
    for (int i = 0; i < lst->count(); ++i)
        if (lst->item(i)->isSelected())
            ++n;
    const qint16 c = CardsPerPage();
    // A layout without cards on a page has no page count.
    const QString pages = c > 0 ? QString::number((n + c - 1) / c) : QStringLiteral("?");
    m_ui->lblSelCount->setText(QString::number(n) + QStringLiteral(" Selected, ") + pages + QStringLiteral(" pages"));

    if (!IsObjectSet(gFacade) || lst->count() == 0)
        return;
    // A failure of the facade is shown in a message box instead of reaching the event loop.
    printing::guarded(this, [&] {
        const qint32 current = currentDrinkOrZero();
        // With a selection, the facade moves to the first selected drink in list order that is not
        // the current one, and the preview is redrawn. When the only selected drink is the current
        // one, nothing changes. With no selection, the facade goes back to the first listed drink
        // without redrawing the preview.
        if (n > 0) {
            // The preview moves to the first selected drink it is not showing.
            for (int i = 0; i < lst->count(); ++i) {
                QListWidgetItem *it = lst->item(i);
                const qint32 id = it->data(Qt::UserRole).toInt();
                if (it->isSelected() && id != current) {
                    gFacade->currentDrinkID(id);
                    DrawCardPreview();
                    break;
                }
            }
        } else {
            const qint32 first = lst->item(0)->data(Qt::UserRole).toInt();
            if (current != first)
                gFacade->currentDrinkID(first);
        }
    });
}

void frmPrint::cmdSelectAll_Click()
{
    {
        // The scope ends before lstDrinks_Click runs, so that single call is not ignored.
        FlagScope bulk(m_InBulkSelect);
        m_ui->lstDrinks->selectAll();
    }
    lstDrinks_Click();
}

void frmPrint::cmdClearSelect_Click()
{
    {
        FlagScope bulk(m_InBulkSelect);
        m_ui->lstDrinks->clearSelection();
    }
    lstDrinks_Click();
}

void frmPrint::cmbPrinter_Click()
{
    const QString name = m_ui->cmbPrinter->currentText();
    // This skips the moment when the combo holds no choice. Each real choice replaces m_Printer
    // with a new printer that carries the file check.
    if (m_ui->cmbPrinter->currentIndex() < 0 || name.isEmpty())
        return;
    m_Printer = makePrinter(name);
}

// ---------------------------------------------------------------------------
// Tabs

void frmPrint::pnlOpt_Click(int Index)
{
    // The selected tab is marked by having gHighlightColor as its BackColor, and SelectedTab reads
    // that back.
    for (int i = 0; i < 2; ++i) {
        if (i == Index) {
            pnlDisp[i]->show();
            pnlOpt[i]->setBackColor(gHighlightColor);
            pnlOpt[i]->setForeColor(GridSelectedTextColor());
            pnlOpt[i]->setPicture(ilToolbar.value(i == 0 ? 0 : 4));
        } else {
            pnlDisp[i]->hide();
            pnlOpt[i]->setBackColor(gBackgroundColor);
            pnlOpt[i]->setForeColor(gTextColor);
            pnlOpt[i]->setPicture(ilToolbar.value(i == 0 ? 1 : 3));
        }
    }
}

qint16 frmPrint::SelectedTab() const
{
    // The result is -1 when no tab has the highlight colour. When the highlight and background
    // colours are equal, both tabs match and tab 1 wins.
    qint16 tab = -1;
    for (int i = 0; i < 2; ++i)
        if (pnlOpt[i]->BackColor() == gHighlightColor)
            tab = static_cast<qint16>(i);
    return tab;
}

void frmPrint::SelectTab(int index) { pnlOpt_Click(index); }

void frmPrint::pnlOpt_MouseDown(int Index)
{
    // Only an unselected tab shows the pressed picture. The release puts the unselected picture
    // back before clicked arrives, and pnlOpt_Click then repaints both tabs.
    if (Index != SelectedTab())
        pnlOpt[Index]->setPicture(ilToolbar.value(Index == 0 ? 2 : 5));
}

void frmPrint::pnlOpt_MouseUp(int Index)
{
    if (Index != SelectedTab())
        pnlOpt[Index]->setPicture(ilToolbar.value(Index == 0 ? 1 : 3));
}

// ---------------------------------------------------------------------------
// Page geometry and the page sketch

PrintGeometry::PageSettings frmPrint::pageSettings() const
{
    // The texts are passed on unparsed; PrintGeometry reads them, so the sketch, the counts and
    // the print run follow the same rules.
    PrintGeometry::PageSettings s;
    s.rows = m_ui->txtRows->text();
    s.cols = m_ui->txtCols->text();
    s.marTop = m_ui->txtMarTop->text();
    s.marBottom = m_ui->txtMarBottom->text();
    s.marLeft = m_ui->txtMarLeft->text();
    s.marRight = m_ui->txtMarRight->text();
    s.rowSpacing = m_ui->txtRowSpacing->text();
    s.colSpacing = m_ui->txtColSpacing->text();
    s.metric = m_ui->chkMetric->isChecked();
    s.portrait = m_ui->optPort->isChecked();
    return s;
}

void frmPrint::portraitPaper(double *width, double *height) const
{
    *width = 0;
    *height = 0;
    // Without a printer both sizes stay 0, which DrawPageSketch shows as "Page cannot be
    // displayed."
    if (!m_Printer)
        return;
    *width = std::round(m_Printer->Width());
    *height = std::round(m_Printer->Height());
    // A print run leaves the printer turned; the sketch wants the paper
    // upright.
    if (m_Printer->Orientation() == 2)
        std::swap(*width, *height);
}

float frmPrint::CardWidth() const
{
    double w = 0, h = 0;
    portraitPaper(&w, &h);
    // pageSettings carries the orientation choice along with the paper measured upright.
    return PrintGeometry::CardWidth(pageSettings(), w, h);
}

float frmPrint::CardHeight() const
{
    double w = 0, h = 0;
    portraitPaper(&w, &h);
    return PrintGeometry::CardHeight(pageSettings(), w, h);
}

qint16 frmPrint::CardsPerPage() const { return PrintGeometry::CardsPerPage(pageSettings()); }

void frmPrint::cannotDisplay(zp::TwipsSurface &s)
{
    // CurrentX and CurrentY are reset so the message always starts at the top left, whatever was
    // drawn before Cls.
    s.setFont(font());
    s.setForeColor(ResolveColor(gTextColor));
    s.CurrentX = 0;
    s.CurrentY = 0;
    s.Print(QStringLiteral("Page cannot be displayed."));
}

void frmPrint::DrawPageSketch()
{
    // Nothing is drawn while a FlagScope holds m_NoRedraw; the holder redraws once it is done.
    if (m_NoRedraw)
        return;
    zp::ImageSurface &s = m_ui->pctSPreview->surface();
    s.Cls(ResolveColor(gBackgroundColor));

    const PrintGeometry::PageSettings set = pageSettings();
    qint16 rows = 0, cols = 0;
    // A row or column text that is not a valid count draws no grid lines, the same as a count of
    // 1.
    if (!PrintGeometry::Count(set.rows, &rows))
        rows = 0;
    if (!PrintGeometry::Count(set.cols, &cols))
        cols = 0;
    double paperW = 0, paperH = 0;
    portraitPaper(&paperW, &paperH);
    // Landscape swaps the sides of the upright paper.
    const double pageW = set.portrait ? paperW : paperH;
    const double pageH = set.portrait ? paperH : paperW;
    const double SW = s.ScaleWidth();
    const double SH = s.ScaleHeight();

    if (pageH <= 0 || pageW <= 0) {
        cannotDisplay(s);
    } else {
        // Nine tenths of the box in the tighter direction, so that a
        // landscape page stays whole inside it too.
        const double sc = std::min((SH - SH * 0.1) / pageH, (SW - SW * 0.1) / pageW);
        // Worked example: a 5000×4000 box and a 10000×20000 page give sc = min(3600 / 20000, 4500
        // / 10000) = 0.18. The page is then drawn 1800 wide and 3600 high, with y1 = 200 and x1 =
        // 1600.
        const double y1 = (SH - pageH * sc) / 2;
        const double y2 = pageH * sc + y1;
        const double x1 = (SW - sc * pageW) / 2;
        const double x2 = sc * pageW + x1;
        s.Box(x1, y1, x2, y2, Qt::white, true);
        s.Box(x1, y1, x2, y2, Qt::black, false);

        // Each margin is converted by Length in the unit chosen in chkMetric, then scaled and
        // measured inward from the page edge. The margin box is drawn in magenta.
        double top = PrintGeometry::Length(set.marTop, set.metric) * sc + y1;
        double bottom = y2 - PrintGeometry::Length(set.marBottom, set.metric) * sc;
        double left = PrintGeometry::Length(set.marLeft, set.metric) * sc + x1;
        double right = x2 - PrintGeometry::Length(set.marRight, set.metric) * sc;
        s.Box(left, top, right, bottom, QColor(255, 0, 255), false);

        // The grid is drawn one pixel inside the magenta box so that its lines do not cover it.
        top += s.TwipsPerPixelY();
        left += s.TwipsPerPixelX();
        bottom -= s.TwipsPerPixelY();
        right -= s.TwipsPerPixelX();

        const QColor cyan(0, 255, 255);
        // Each row draws its top and bottom edges, leaving the spacing between rows blank. Two
        // rows in a height of 1000 with spacing 200 give cells of 400, with lines at 0, 400, 600
        // and 1000. A single row draws nothing, because the margin box already outlines it.
        if (rows > 1) {
            const double rowSp = PrintGeometry::Length(set.rowSpacing, set.metric) * sc;
            const double cellH = ((bottom - top) - (rows - 1) * rowSp) / rows;
            double y = top;
            for (int r = 0; r < rows; ++r) {
                s.Line(left, y, right, y, cyan);
                y += cellH;
                s.Line(left, y, right, y, cyan);
                y += rowSp;
            }
        }
        if (cols > 1) {
            const double colSp = PrintGeometry::Length(set.colSpacing, set.metric) * sc;
            const double cellW = ((right - left) - (cols - 1) * colSp) / cols;
            double x = left;
            for (int c = 0; c < cols; ++c) {
                s.Line(x, top, x, bottom, cyan);
                x += cellW;
                s.Line(x, top, x, bottom, cyan);
                x += colSp;
            }
        }
    }
    // The card preview and the selection count are redrawn too, because the card size and the
    // cards per page both depend on the page settings.
    m_ui->pctSPreview->refresh();

    DrawCardPreview();
    lstDrinks_Click();
}

// ---------------------------------------------------------------------------
// Card drawing

CardLook frmPrint::currentLook() const
{
    CardLook look;
    look.fonts = m_CardFonts;
    // There are six print flags, one for each of the six chkPrint boxes.
    for (int i = 0; i < 6; ++i)
        look.print[i] = chkPrint[i]->isChecked();
    look.glassAsText = m_ui->cmbGlassPrint->currentText() == QLatin1String("Text");
    // The glass height is read in the unit chosen now and converted by Length.
    look.glassHeight = PrintGeometry::Length(m_ui->txtGlassPH->text(), m_ui->chkMetric->isChecked());
    look.mark = m_ui->txtMark->text();
    return look;
}

void frmPrint::PrintCard(zp::Printer &printer, qint32 drinkID, float left, float top, float right, float bottom)
{
    if (!IsObjectSet(gFacade))
        return;
    // The drink is made current in the facade, which ReadCurrentDrink then reads. After a run, the
    // last printed drink stays current.
    gFacade->currentDrinkID(drinkID);
    const CardLook look = currentLook();
    const CardContent drink = CardDrawing::ReadCurrentDrink(*gFacade, look);
    CardDrawing::DrawCard(printer, look, drink, left, top, right, bottom);
}

void frmPrint::DrawCardPreview()
{
    if (m_NoRedraw)
        return;
    zp::ImageSurface &s = m_ui->pctLPreview->surface();
    s.Cls(ResolveColor(gBackgroundColor));
    const float cardW = CardWidth();
    const float cardH = CardHeight();
    const double W = s.ScaleWidth();
    const double H = s.ScaleHeight();
    double scale = 0;
    if (cardW > 0 && cardH > 0) {
        const double rW = (W - 0.1 * W) / cardW;
        const double rH = (H - 0.1 * H) / cardH;
        // The smaller of the two ratios fits the card inside nine tenths of the box in both
        // directions.
        scale = rW > rH ? rH : rW;
    }
    // A card with no size, or a box with no room, gives no positive scale.
    if (!(scale > 0)) {
        cannotDisplay(s);
        m_ui->pctLPreview->refresh();
        return;
    }
    float left = static_cast<float>((W - cardW * scale) / 2);
    const float top = static_cast<float>((H - cardH * scale) / 2);
    const float right = static_cast<float>(left + cardW * scale);
    const float bottom = static_cast<float>(top + cardH * scale);
    s.Box(left, top, right, bottom, Qt::white, true);
    s.Box(left, top, right, bottom, Qt::black, false);
    // Only the left edge of the card's content is moved one pixel inward, off the frame line.
    left += static_cast<float>(s.TwipsPerPixelX());

    const CardLook look = currentLook();
    CardContent drink;
    // Without a current drink, or when reading fails, drink stays default-constructed and the card
    // is drawn with the look alone.
    try {
        if (IsObjectSet(gFacade) && gFacade->hasCurrentDrink())
            drink = CardDrawing::ReadCurrentDrink(*gFacade, look);
    } catch (const std::exception &) {
        // The preview shows what it could read; printing reports nothing either.
    }
    CardDrawing::DrawCard(s, look, drink, left, top, right, bottom, scale, true);
    m_ui->pctLPreview->refresh();
}

// ---------------------------------------------------------------------------
// Print run

bool frmPrint::readyToPrint()
{
    bool anySelected = false;
    // The loop stops at the first selected item.
    for (int i = 0; i < m_ui->lstDrinks->count() && !anySelected; ++i)
        anySelected = m_ui->lstDrinks->item(i)->isSelected();
    if (!anySelected) {
        zp::Dialogs::message(kSelectDrinks, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return false;
    }
    return true;
}

void frmPrint::setBusy(bool busy)
{
    m_busy = busy;
    // While a run's progress dialog is up, both panels, the side panel and all three buttons are
    // disabled; m_busy records the state.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->pnlDisp_0), static_cast<QWidget *>(m_ui->pnlDisp_1),
                       static_cast<QWidget *>(m_ui->pnlSide), static_cast<QWidget *>(m_ui->cmdPrint),
                       static_cast<QWidget *>(m_ui->cmdPreview), static_cast<QWidget *>(m_ui->cmdCancel)})
        w->setEnabled(!busy);
}

bool frmPrint::RunPrint(zp::Printer &printer, const QList<qint32> &drinks)
{
    const PrintGeometry::PageSettings set = pageSettings();
    // Turned first: everything below measures the paper as it will print.
    printer.setOrientation(set.portrait ? 1 : 2);
    QList<PrintGeometry::Cell> cells;
    // Cells receives the card rectangles of one page, computed from the turned paper and the
    // printer's offsets. When the settings yield no cells, nothing is drawn and the run counts as
    // not cancelled.
    if (!PrintGeometry::Cells(set, std::round(printer.Width()), std::round(printer.Height()), printer.OffsetX(),
                              printer.OffsetY(), &cells))
        return true;

    frmProgressDLG progress(this);
    progress.Setup(0, static_cast<qint16>(drinks.size()), 0, 0, true, QStringLiteral("Print"),
                   QStringLiteral("Printing drink"));
    progress.show();
    setBusy(true);
    bool cancelled = false;
    int k = 0;
    for (int i = 0; i < drinks.size(); ++i) {
        // Cancel is checked before each card, so a cancel always takes effect between cards.
        if (progress.WasCanceled()) {
            cancelled = true;
            break;
        }
        // k cycles through the page's cells. With 4 cells, drinks 0 to 3 fill page one, NewPage
        // follows the fourth card, and drink 4 goes into cell 0 of page two.
        const PrintGeometry::Cell &c = cells.at(k);
        try {
            PrintCard(printer, drinks.at(i), c.left, c.top, c.right, c.bottom);
        } catch (const std::exception &) {
            // A card that cannot be read is left blank; the rest still print.
        }
        if (++k == cells.size()) {
            k = 0;
            printer.NewPage();
        }
        progress.SetValue(static_cast<qint16>(i + 1));
    }
    setBusy(false);
    progress.hide();
    // A cancelled run kills the document and returns false, so PrintDrinks does not call EndDoc.
    if (cancelled)
        printer.KillDoc();
    return !cancelled;
}

void frmPrint::PrintDrinks()
{
    QList<PrintGeometry::Cell> cells;
    // Cells is called here with a zero paper size only to check the settings before a run; the
    // real cells are computed in RunPrint.
    if (!m_Printer || !PrintGeometry::Cells(pageSettings(), 0, 0, 0, 0, &cells)) {
        zp::Dialogs::message(kCheckLayout, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    const QList<qint32> drinks = selectedDrinks();
    if (!RunPrint(*m_Printer, drinks))
        return;
    // When ending the document fails, the printer's own error text is shown.
    if (!m_Printer->EndDoc())
        zp::Dialogs::message(m_Printer->ErrorText(), zp::Buttons::OK, QString(), zp::Icon::Critical, this);
}

void frmPrint::cmdPrint_Click()
{
    if (!readyToPrint())
        return;
    // The dialog is hidden even after an error message; only a refused file keeps it open.
    PrintDrinks();
    // A PDF that would have replaced one of the program's own files was
    // not written: the dialog stays for another choice.
    if (m_Printer && m_Printer->FileRefused())
        return;
    hide();
}

void frmPrint::cmdPreview_Click()
{
    if (!readyToPrint())
        return;
    QList<PrintGeometry::Cell> cells;
    if (!m_Printer || !PrintGeometry::Cells(pageSettings(), 0, 0, 0, 0, &cells)) {
        zp::Dialogs::message(kCheckLayout, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    const QList<qint32> drinks = selectedDrinks();
    // RunPrint draws on the printer that preview passes to the lambda.
    zp::Printer::preview(*m_Printer, QStringLiteral("Print Preview"),
                         [&](zp::Printer &p) { RunPrint(p, drinks); }, this);
    if (m_Printer->FileRefused())
        zp::Dialogs::message(m_Printer->ErrorText(), zp::Buttons::OK, QString(), zp::Icon::Critical, this);
    // RunPrint has turned the printer to the chosen orientation, and portraitPaper undoes that
    // when the sketch is redrawn here.
    DrawPageSketch();
}

void frmPrint::cmdCancel_Click() { hide(); }

// ---------------------------------------------------------------------------
// Layouts

void frmPrint::SetDefaultPage()
{
    // Each box would otherwise redraw the sketch once per change. Setup calls SetDefaultLook next,
    // and its DrawPageSketch covers these changes.
    FlagScope noRedraw(m_NoRedraw);
    // Unchecking metric runs chkMetric_Click, which converts the lengths and changes the labels;
    // the inch texts below then replace the converted values.
    m_ui->chkMetric->setChecked(false);
    m_ui->txtMarTop->setText(QStringLiteral("1.0"));
    m_ui->txtMarBottom->setText(QStringLiteral("1.0"));
    m_ui->txtMarLeft->setText(QStringLiteral("1.0"));
    m_ui->txtMarRight->setText(QStringLiteral("1.0"));
    m_ui->txtRows->setText(QStringLiteral("1"));
    m_ui->txtCols->setText(QStringLiteral("1"));
    m_ui->txtRowSpacing->setText(QStringLiteral("0"));
    m_ui->txtColSpacing->setText(QStringLiteral("0"));
    m_ui->optPort->setChecked(true);
}

void frmPrint::SetDefaultLook()
{
    {
        FlagScope noRedraw(m_NoRedraw);
        m_ui->txtGlassPH->setText(QStringLiteral("0.5"));
        for (int i = 0; i < ceCount; ++i)
            m_CardFonts[i] = CardFonts::DefaultFont(i);
        // Everything but the recipe text is printed.
        for (int i = 0; i < 6; ++i)
            chkPrint[i]->setChecked(i != csRecipe);
        // The items are added under the flag, so the index changes do not redraw. "Text" and
        // "Picture" are the strings that currentLook and SaveLayout compare against.
        m_ui->cmbGlassPrint->clear();
        m_ui->cmbGlassPrint->addItem(QStringLiteral("Text"));
        m_ui->cmbGlassPrint->addItem(QStringLiteral("Picture"));
        m_ui->cmbGlassPrint->setCurrentIndex(1);
    }
    DrawPageSketch();
}

void frmPrint::FillLayoutList()
{
    QComboBox *cmb = m_ui->cmbLayout;
    {
        // The combo is refilled and left with no choice while cmbLayout_Click ignores it under the
        // flag. Setting index -1 makes the later index 0 count as a change.
        FlagScope noRedraw(m_NoRedraw);
        fillLayoutNames(cmb);
        cmb->setCurrentIndex(-1);
    }
    // This change happens outside the flag, so currentIndexChanged reaches cmbLayout_Click and the
    // first layout is loaded.
    if (cmb->count() > 0)
        cmb->setCurrentIndex(0); // loads the first layout by name
}

void frmPrint::cmbLayout_Click()
{
    const int i = m_ui->cmbLayout->currentIndex();
    // The signal is ignored while the list is refilled and when nothing is chosen.
    if (m_NoRedraw || i < 0)
        return;
    const qint32 key = m_ui->cmbLayout->itemData(i).toInt();
    printing::guarded(this, [&] { LoadLayout(key); });
}

void frmPrint::cmdSave_Click()
{
    printing::guarded(this, [&] { SaveLayout(); });
}

void frmPrint::cmdNewLayout_Click()
{
    // With no choice, SaveLayout asks for a new name instead of offering to replace a layout; the
    // index change itself reaches cmbLayout_Click, which ignores it.
    m_ui->cmbLayout->setCurrentIndex(-1);
    printing::guarded(this, [&] { SaveLayout(); });
}

void frmPrint::SaveLayout()
{
    // Every number is judged before a name is asked for, so that nothing
    // typed is stored as a number it is not.
    struct LayoutBox {
        QLineEdit *box;
        QString what;
        // A member pointer to the row column the box fills, so one loop fills all nine columns.
        double PrintLayoutRow::*column;
    };
    const LayoutBox boxes[] = {
        {m_ui->txtMarTop, QStringLiteral("top margin"), &PrintLayoutRow::MarTop},
        {m_ui->txtMarBottom, QStringLiteral("bottom margin"), &PrintLayoutRow::MarBottom},
        {m_ui->txtMarLeft, QStringLiteral("left margin"), &PrintLayoutRow::MarLeft},
        {m_ui->txtMarRight, QStringLiteral("right margin"), &PrintLayoutRow::MarRight},
        {m_ui->txtRows, QStringLiteral("number of rows"), &PrintLayoutRow::Rows},
        {m_ui->txtRowSpacing, QStringLiteral("row spacing"), &PrintLayoutRow::RowSpacing},
        {m_ui->txtCols, QStringLiteral("number of columns"), &PrintLayoutRow::Cols},
        {m_ui->txtColSpacing, QStringLiteral("column spacing"), &PrintLayoutRow::ColSpacing},
        {m_ui->txtGlassPH, QStringLiteral("glass picture height"), &PrintLayoutRow::GlassHeight}};
    PrintLayoutRow row;
    for (const LayoutBox &b : boxes) {
        // The first box that is not a number stops the save before any question is asked; it goes
        // to RefuseUnreadableBox with its description, and nothing is saved.
        if (layoutNumber(b.box, &(row.*b.column)))
            continue;
        RefuseUnreadableBox(b.box, b.what, QString());
        return;
    }

    QComboBox *cmb = m_ui->cmbLayout;
    QString name;
    // A chosen layout is replaced only after Yes; No and Cancel both abandon the save.
    if (cmb->currentIndex() >= 0) {
        name = cmb->currentText();
        const zp::Answer a = zp::Dialogs::message(
            QStringLiteral("Do you want to replace the \"") + name + QStringLiteral("\" layout with the current settings?"),
            zp::Buttons::YesNoCancel, QStringLiteral("Save Layout"), zp::Icon::Information, this);
        if (a != zp::Answer::Yes)
            return;
    } else {
        bool ok = false;
        name = zp::Dialogs::input(QStringLiteral("Please enter a name for this layout"), QStringLiteral("Save Layout"),
                                  QString(), &ok, this);
        // A cancelled input or an empty name saves nothing.
        if (!ok || name.isEmpty())
            return;
    }

    row.Name = name;
    row.Orientation = m_ui->optPort->isChecked() ? 1 : 2;
    row.Metric = m_ui->chkMetric->isChecked();
    for (int i = 0; i < ceCount; ++i)
        row.Fonts[i] = CardFonts::FontToText(m_CardFonts[i]);
    for (int i = 0; i < 6; ++i)
        row.Print[i] = chkPrint[i]->isChecked();
    row.Mark = m_ui->txtMark->text();
    // GlassOpt 2 means text and 1 means picture; LoadLayout maps them back to combo indexes 0 and
    // 1.
    row.GlassOpt = m_ui->cmbGlassPrint->currentText() == QLatin1String("Text") ? 2 : 1;
    PrintLayouts::Save(row);

    // The list again, on the saved layout, without loading it over the
    // settings on screen.
    FlagScope noRedraw(m_NoRedraw);
    fillLayoutNames(cmb);
    // An exact, case-sensitive search selects the saved name again; under the flag, selecting it
    // does not load it back.
    cmb->setCurrentIndex(cmb->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void frmPrint::LoadLayout(qint32 key)
{
    {
        FlagScope noRedraw(m_NoRedraw);
        const std::optional<PrintLayoutRow> row = PrintLayouts::Load(key);
        // An unknown key leaves every setting as it was, but the sketch is still redrawn.
        if (row) {
            // Any orientation other than 1 loads as landscape.
            if (row->Orientation == 1)
                m_ui->optPort->setChecked(true);
            else
                m_ui->optLand->setChecked(true);
            // The unit is set before the lengths, so its conversion runs under the flag on the old
            // texts, which the stored values then replace.
            m_ui->chkMetric->setChecked(row->Metric);
            // Millimetres as stored, inches with two decimals.
            const auto length = [&](double v) {
                return row->Metric ? Numbers::plain(v) : PrintGeometry::Fixed(v, 2);
            };
            m_ui->txtMarTop->setText(length(row->MarTop));
            m_ui->txtMarBottom->setText(length(row->MarBottom));
            m_ui->txtMarLeft->setText(length(row->MarLeft));
            m_ui->txtMarRight->setText(length(row->MarRight));
            m_ui->txtRowSpacing->setText(length(row->RowSpacing));
            m_ui->txtColSpacing->setText(length(row->ColSpacing));
            m_ui->txtGlassPH->setText(length(row->GlassHeight));
            m_ui->txtRows->setText(Numbers::plain(row->Rows));
            m_ui->txtCols->setText(Numbers::plain(row->Cols));
            for (int i = 0; i < ceCount; ++i)
                CardFonts::TextToFont(row->Fonts[i], m_CardFonts[i]);
            for (int i = 0; i < 6; ++i)
                chkPrint[i]->setChecked(row->Print[i]);
            m_ui->txtMark->setText(row->Mark);
            // GlassOpt 2 selects "Text" at index 0; any other value selects "Picture".
            m_ui->cmbGlassPrint->setCurrentIndex(row->GlassOpt == 2 ? 0 : 1);
        }
    }
    DrawPageSketch();
}

void frmPrint::cmdDeleteLayout_Click()
{
    QComboBox *cmb = m_ui->cmbLayout;
    if (cmb->currentIndex() < 0) {
        zp::Dialogs::message(QStringLiteral("There is no layout selected."), zp::Buttons::OK, QString(),
                             zp::Icon::None, this);
        return;
    }
    const zp::Answer a = zp::Dialogs::message(
        QStringLiteral("Are you sure you want to delete the \"") + cmb->currentText() + QStringLiteral("\" layout?"),
        zp::Buttons::YesNoCancel, QStringLiteral("Delete Layout"), zp::Icon::None, this);
    if (a != zp::Answer::Yes)
        return;
    const qint32 key = cmb->currentData().toInt();
    printing::guarded(this, [&] {
        // A key of 0 or less is not deleted. The list is refilled either way, which loads the
        // first remaining layout.
        if (key > 0)
            PrintLayouts::Delete(key);
        FillLayoutList();
    });
}

// ---------------------------------------------------------------------------
// Page and card settings

void frmPrint::chkMetric_Click()
{
    const bool metric = m_ui->chkMetric->isChecked();
    // All seven unit labels change together with the lengths.
    const QString unit = metric ? QStringLiteral("mm") : QStringLiteral("in.");
    for (QLabel *l : lblMeas)
        l->setText(unit);
    {
        // One redraw at the end instead of one per length. A caller that
        // holds the flag keeps it and redraws when it is done.
        FlagScope noRedraw(m_NoRedraw);
        for (QLineEdit *t : {m_ui->txtMarTop, m_ui->txtMarBottom, m_ui->txtMarLeft, m_ui->txtMarRight,
                             m_ui->txtRowSpacing, m_ui->txtColSpacing, m_ui->txtGlassPH})
            ConvertLength(t, metric);
    }
    DrawPageSketch();
}

void frmPrint::ConvertLength(QLineEdit *txt, bool toMetric)
{
    // Each switch of unit rounds: millimetres keep no decimals and inches keep one, so switching
    // back may not restore the exact text typed.
    const double v = PrintGeometry::Value(txt->text());
    txt->setText(toMetric ? PrintGeometry::Fixed(v * PrintGeometry::kMillimetresPerInch, 0)
                          : PrintGeometry::Fixed(v / PrintGeometry::kMillimetresPerInch, 1));
}

void frmPrint::StepLength(QLineEdit *txt, bool up)
{
    const bool metric = m_ui->chkMetric->isChecked();
    // A step is 1 mm or 0.1 in, shown with 0 or 1 decimals: "0.3" stepped up gives "0.4".
    const double step = metric ? 1.0 : 0.1;
    const int decimals = metric ? 0 : 1;
    const double v = PrintGeometry::Value(txt->text());
    if (up) {
        txt->setText(PrintGeometry::Fixed(v + step, decimals));
        return;
    }
    // A step that would go below zero stops at zero: "0.05" stepped down gives "0.0".
    const double next = v - step;
    // Steps of 0.1 leave a remainder of about 1e-17 behind; that is zero.
    if (next <= 1e-9)
        txt->setText(metric ? QStringLiteral("0") : QStringLiteral("0.0"));
    else
        txt->setText(PrintGeometry::Fixed(next, decimals));
}

// Page settings redraw the sketch, which redraws the preview as well; the card settings below
// redraw only the preview.
void frmPrint::optPort_Click() { DrawPageSketch(); }
void frmPrint::optLand_Click() { DrawPageSketch(); }
void frmPrint::txtMarTop_Change() { DrawPageSketch(); }
void frmPrint::txtMarBottom_Change() { DrawPageSketch(); }
void frmPrint::txtMarLeft_Change() { DrawPageSketch(); }
void frmPrint::txtMarRight_Change() { DrawPageSketch(); }
void frmPrint::txtRows_Change() { DrawPageSketch(); }
void frmPrint::txtCols_Change() { DrawPageSketch(); }
void frmPrint::txtRowSpacing_Change() { DrawPageSketch(); }
void frmPrint::txtColSpacing_Change() { DrawPageSketch(); }
void frmPrint::txtGlassPH_Change() { DrawCardPreview(); }
void frmPrint::txtMark_Change() { DrawCardPreview(); }
void frmPrint::chkPrint_Click(int) { DrawCardPreview(); }
void frmPrint::cmbGlassPrint_Click() { DrawCardPreview(); }

void frmPrint::cmdFont_Click(int Index)
{
    // A button whose index is not below ceCount does nothing.
    if (Index < 0 || Index >= ceCount)
        return;
    CardFont &cf = m_CardFonts[Index];
    QFont f = CardFonts::ToQFont(cf);
    // A stored size of 0 or less opens the dialog at 1 point, because setPointSizeF takes only
    // positive sizes.
    f.setPointSizeF(cf.size > 0 ? cf.size : 1);
    QColor colour = ResolveColor(static_cast<quint32>(cf.colour));
    // A cancelled font dialog changes nothing.
    if (!zp::Dialogs::font(f, colour, QStringLiteral("Font"), this))
        return;
    const double points = f.pointSizeF();
    // The size is rounded to whole points and clamped to 1 through 32767. A font without a point
    // size, for which pointSizeF is -1, keeps the old size.
    if (points > 0)
        cf.size = static_cast<qint16>(std::clamp(std::nearbyint(points), 1.0, 32767.0));
    cf.name = f.family();
    cf.bold = f.bold();
    cf.italic = f.italic();
    cf.underline = f.underline();
    cf.strikethrough = f.strikeOut();
    cf.colour = static_cast<qint32>(ColorValueFromQColor(colour));
    DrawCardPreview();
}

// Each arrow pair of a length box steps its own text box; the row and column arrows step their
// buddies instead, as set in the constructor.
void frmPrint::udTop_DownClick() { StepLength(m_ui->txtMarTop, false); }
void frmPrint::udTop_UpClick() { StepLength(m_ui->txtMarTop, true); }
void frmPrint::udBottom_DownClick() { StepLength(m_ui->txtMarBottom, false); }
void frmPrint::udBottom_UpClick() { StepLength(m_ui->txtMarBottom, true); }
void frmPrint::udLeft_DownClick() { StepLength(m_ui->txtMarLeft, false); }
void frmPrint::udLeft_UpClick() { StepLength(m_ui->txtMarLeft, true); }
void frmPrint::udRight_DownClick() { StepLength(m_ui->txtMarRight, false); }
void frmPrint::udRight_UpClick() { StepLength(m_ui->txtMarRight, true); }
void frmPrint::udRowSpacing_DownClick() { StepLength(m_ui->txtRowSpacing, false); }
void frmPrint::udRowSpacing_UpClick() { StepLength(m_ui->txtRowSpacing, true); }
void frmPrint::udColSpacing_DownClick() { StepLength(m_ui->txtColSpacing, false); }
void frmPrint::udColSpacing_UpClick() { StepLength(m_ui->txtColSpacing, true); }
void frmPrint::udGlassPH_DownClick() { StepLength(m_ui->txtGlassPH, false); }
void frmPrint::udGlassPH_UpClick() { StepLength(m_ui->txtGlassPH, true); }
