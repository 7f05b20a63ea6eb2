/*
 * Adds, edits or copies one drink on six tabbed pages. The constructor fills every list; Setup
 * then loads the drink, and a copy drops its id so that saving makes a new drink. The ingredient
 * grid cfIng and the price breakdown cfPrice are kept row for row: row 0 of each is the heading
 * and row r of both is the same line. RecalcCosts and fillPriceBreakdown derive costs and shares
 * from the lines. m_StoredPrice and m_StoredCost hold the loaded amounts until their box changes.
 * Saving deletes the drink's old rows and writes them again in one transaction.
 */
#include "frmAddEdit.h"
#include "ui_frmAddEdit.h"

#include "BusyPointer.h"
#include "ColorScheme.h"
#include "CoolFlexGrid.h"
#include "CurrencyText.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "EditorGuard.h"
#include "EditorPictures.h"
#include "IngredientTree.h"
#include "Measures.h"
#include "Numbers.h"
#include "PictureArchives.h"
#include "PricingRules.h"
#include "TextUtil.h"
#include "ZError.h"
#include "ZTabButton.h"
#include "modZestora.h"
#include "modZestoraUi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QListWidgetItem>
#include <QSet>
#include <QSqlQuery>
#include <cmath>

using namespace modZestora;

namespace {

// Columns of the ingredient lines (cfIng).
enum IngCol { ciID, ciAmount, ciMetricAmount, ciIngredient, ciCost, ciUnitCost, ciOzPerUnit, ciUnitType, ciMeasure };
// The number of IngCol columns. LoadDrink copies this many cells per line, so each list it builds
// has nine entries in IngCol order.
constexpr int kIngCols = 9;
// Columns of the price breakdown (cfPrice).
enum PriceCol { cpID, cpIngredient, cpUnitPrice, cpOunces, cpPricePerOunce, cpCost, cpCostPercent };

// Indexed by tab number, which is also the suffix of pnlOpt_ and pnlDisp_ and picture group 3 * i.
const char *const kTabCaptions[6] = {"Ingredients", "Recipe", "Glassware", "Categories", "Pricing", "Picture"};

QString fromLatin(const char *s) { return QString::fromLatin1(s); }

// A column value as the grid holds it: Null as "", numbers in "." form so
// that they read back the same whatever the locale.
QString cellText(const QVariant &v)
{
    // A Null or invalid value becomes an empty cell.
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Numbers::plain(v.toDouble());
    return v.toString();
}

QString currency(Money m) { return m.toCurrencyString(); }

// Money in a grid cell: our own "." numbers, or the currency format.
Money cellMoney(const QString &text)
{
    double v = 0;
    // Tries the plain "." form that cellText writes first, then the currency form that currency()
    // writes. "12.5" and "$12.50" both give 12.50; unreadable text gives Money().
    if (Numbers::parseWhole(text, &v))
        return Money::fromDouble(v);
    Money m;
    return editor::readCurrency(text, &m) ? m : Money();
}

// Ounces shown in the price breakdown: the locale's decimal point, no
// digit grouping, no more digits than single precision holds.
QString ouncesShown(float oz)
{
    QLocale l;
    // Without grouping, 1000 ounces show as "1000", not "1,000". 'g' with 7 keeps no more
    // significant digits than a float holds.
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // The ounces pass through Measures' own text form first, so the breakdown shows the figure the
    // Measure column holds.
    return l.toString(Numbers::leading(Measures::OuncesText(oz)), 'g', 7);
}

QString percentShown(float share)
{
    // A share of 0.25 shows as "25.00%", with the locale's decimal point.
    return Numbers::fixedShown(static_cast<double>(share) * 100.0, 2, QLocale()) + QLatin1Char('%');
}

QString calcNote()
{
    // Appended to every cost or price failure message and to the money box refusal.
    return QStringLiteral("Note:  If you are using an international version of Windows where the decimal place is "
                          "something other than a period (.) try replacing your local decimal place with a period "
                          "when updating the cost or price.");
}

// A text of blanks alone counts as empty: it would name nothing.
bool blank(const QString &s) { return s.trimmed().isEmpty(); }

// lstGlass and lstCats both keep their table key under UserRole.
int itemData(const QListWidgetItem *it) { return it->data(Qt::UserRole).toInt(); }

// Recipes and comments keep their line breaks as CR LF (TextUtil::crLfBreaks),
// the form the exchange import stores and every rendering writes; the text
// boxes break lines with LF. A break stored as a bare LF or CR (older
// databases, other tools) shows as one break and is saved as CR LF.
QString boxText(const QString &stored)
{
    QString t = stored;
    // CR LF must go first; otherwise each of its halves would become a break of its own and double
    // the line.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

// ============================================================== the frame

frmAddEdit::frmAddEdit(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmAddEdit>())
{
    // setupUi must come before the findChild lookups below.
    m_ui->setupUi(this);
    for (int i = 0; i < 6; ++i) {
        // Tab buttons pnlOpt_0 to pnlOpt_5 and pages pnlDisp_0 to pnlDisp_5 are appended in order,
        // so pnlOpt[i] and pnlDisp[i] both belong to tab i.
        auto *tab = findChild<ZTabButton *>(QStringLiteral("pnlOpt_%1").arg(i));
        // The index is what the clicked, entered and left signals carry to the handlers.
        tab->index = i;
        tab->setText(fromLatin(kTabCaptions[i]));
        pnlOpt << tab;
        pnlDisp << findChild<QWidget *>(QStringLiteral("pnlDisp_%1").arg(i));
        connect(tab, &ZTabButton::clicked, this, &frmAddEdit::pnlOpt_Click);
        connect(tab, &ZTabButton::entered, this, &frmAddEdit::pnlOpt_MouseEnter);
        connect(tab, &ZTabButton::left, this, &frmAddEdit::pnlOpt_MouseExit);
    }
    connect(m_ui->cmdNext, &QPushButton::clicked, this, &frmAddEdit::cmdNext_Click);
    connect(m_ui->cmdPrev, &QPushButton::clicked, this, &frmAddEdit::cmdPrev_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmAddEdit::cmdSave_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmAddEdit::cmdCancel_Click);
    connect(m_ui->cmdAddIng, &QPushButton::clicked, this, &frmAddEdit::cmdAddIng_Click);
    connect(m_ui->cmdRemoveIng, &QPushButton::clicked, this, &frmAddEdit::cmdRemoveIng_Click);
    connect(m_ui->cmdMoveUp, &QPushButton::clicked, this, &frmAddEdit::cmdMoveUp_Click);
    connect(m_ui->cmdMoveDown, &QPushButton::clicked, this, &frmAddEdit::cmdMoveDown_Click);
    connect(m_ui->cmdEditIng, &QPushButton::clicked, this, &frmAddEdit::cmdEditIng_Click);
    connect(m_ui->cmdResetCost, &QPushButton::clicked, this, &frmAddEdit::cmdResetCost_Click);
    connect(m_ui->cmdResetPrice, &QPushButton::clicked, this, &frmAddEdit::cmdResetPrice_Click);
    connect(m_ui->cmdPriceSettings, &QPushButton::clicked, this, &frmAddEdit::cmdPriceSettings_Click);
    connect(m_ui->lstGlass, &QListWidget::itemSelectionChanged, this, &frmAddEdit::lstGlass_Click);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmAddEdit::cmdBrowse_Click);
    // Any change to a money box, typed or set by a Reset button, makes its
    // text the amount to store.
    connect(m_ui->txtPrice, &QLineEdit::textChanged, this, [this] { m_StoredPrice.reset(); });
    connect(m_ui->txtCost, &QLineEdit::textChanged, this, [this] { m_StoredCost.reset(); });
    // Form_Load runs in the constructor, so every list is filled before Setup loads a drink into
    // it.
    Form_Load();
}

frmAddEdit::~frmAddEdit() = default;

void frmAddEdit::Form_Load()
{
    ApplyColorScheme(this);
    // The pictures take the scheme's colours: text colour when normal, the
    // selected tab's text colour, and the highlight colour under the pointer.
    ilToolbar.clear();
    // ilToolbar[0..17] holds tabPicture 1 to 18. Tab i uses entry 3i for normal, 3i + 1 for
    // selected and 3i + 2 for hover.
    for (int n = 1; n <= 18; ++n)
        ilToolbar << EditorPictures::tabPicture(n, ResolveColor(gTextColor), ResolveColor(selectedTabTextColor()),
                                                ResolveColor(gHighlightColor));
    {
        QPalette p = m_ui->pnlTabBase->palette();
        // The strip behind the tab buttons takes the highlight colour.
        p.setColor(QPalette::Window, ResolveColor(gHighlightColor));
        m_ui->pnlTabBase->setPalette(p);
        m_ui->pnlTabBase->setAutoFillBackground(true);
    }
    for (int i = 0; i < 6; ++i) {
        pnlOpt[i]->setBackColor(gBackgroundColor);
        QPalette p = pnlDisp[i]->palette();
        p.setColor(QPalette::Window, ResolveColor(gBackgroundColor));
        pnlDisp[i]->setPalette(p);
        pnlDisp[i]->setAutoFillBackground(true);
    }
    // SelectTab(0) gives every tab its colours and picture and shows the first page.
    SelectTab(0);
    InitForm();
}

void frmAddEdit::setupGrid(CoolFlexGrid *grid, const QList<double> &widths, const QStringList &captions)
{
    grid->setBackColorFixed(ResolveColor(gBackgroundColor));
    // Row 0 becomes the heading of captions; the widths arrive in twips and are rounded.
    grid->setCols(static_cast<int>(widths.size()));
    grid->setRows(1);
    grid->setFixedCols(0);
    grid->setEditEnable(false);
    for (int c = 0; c < widths.size(); ++c) {
        grid->setColWidth(c, TwipsRound(widths[c]));
        grid->setTextMatrix(0, c, captions[c]);
    }
}

void frmAddEdit::InitForm()
{
    // Each list fills on its own: a table that cannot be read leaves its
    // list empty and the editor still opens.
    const QString why = QStringLiteral("Part of the drink editor could not be filled from the recipe database.");
    FillIngredientTree();

    m_ui->cmbIngUnits->clear();
    // The list starts with no unit chosen, so cmdAddIng_Click asks for one before adding a line.
    m_ui->cmbIngUnits->addItems(Measures::listTexts());
    m_ui->cmbIngUnits->setCurrentIndex(-1);

    const double S = ScrollBarWidthTwips(this);
    auto gridTwips = [](const CoolFlexGrid *g) {
        // Width in twips, taking the larger of the grid's current and minimum width.
        return qMax(g->width(), g->minimumWidth()) * g->twipsPerPixel();
    };
    {
        const double W = gridTwips(m_ui->cfIng);
        // With W = 6000 and S = 255, the amount and cost columns each get 5745 / 5 - 5 = 1144 and
        // the ingredient gets 3442. Only one of the two amount columns gets a width, chosen by
        // gUseMetric; the other gets 0.
        const double amount = (W - S) / 5 - 5;
        setupGrid(m_ui->cfIng,
                  {0, gUseMetric ? 0 : amount, gUseMetric ? amount : 0, (W - S) / 5 * 3 - 5, (W - S) / 5 - 5, 0, 0, 0, 0},
                  {QStringLiteral("ID"), QStringLiteral("Amount"), QStringLiteral("Amount"), QStringLiteral("Ingredient"),
                   QStringLiteral("Cost"), QStringLiteral("UnitCost"), QStringLiteral("OzPerUnit"),
                   QStringLiteral("UnitType"), QStringLiteral("Measure")});
    }

    // Each combo fills inside its own guard. An item's data is the row key, which SelectComboItem
    // and lookupID match on.
    auto fillCombo = [&](QComboBox *cmb, const QString &sql) {
        editor::guarded(why, [&] {
            cmb->clear();
            QSqlQuery q = sqlQuery(sql);
            while (q.next())
                cmb->addItem(dbText(q.value(1)), q.value(0).toInt());
            cmb->setCurrentIndex(-1);
        });
    };
    fillCombo(m_ui->cmbGarnish, QStringLiteral("SELECT id, Name FROM Garnish ORDER BY Name"));
    fillCombo(m_ui->cmbBuild, QStringLiteral("SELECT id, Name FROM Build ORDER BY Name"));
    fillCombo(m_ui->cmbRating, QStringLiteral("SELECT RatingID, Name FROM Ratings ORDER BY RatingID"));

    editor::guarded(why, [&] {
        // m_GlassTable stays open for the whole form; lstGlass_Click seeks the chosen glass in it.
        m_GlassTable = std::make_unique<KeyedCursor>(QStringLiteral("Glassware"), QStringLiteral("GlassID"));
        // The blocker keeps adding items from running lstGlass_Click.
        const QSignalBlocker block(m_ui->lstGlass);
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT GlassID, Name FROM Glassware ORDER BY GlassID"));
        while (q.next()) {
            auto *it = new QListWidgetItem(dbText(q.value(1)));
            it->setData(Qt::UserRole, q.value(0).toInt());
            m_ui->lstGlass->addItem(it);
        }
        m_ui->lstGlass->setCurrentRow(-1);
    });

    editor::guarded(why, [&] {
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT TypeID, Type FROM DrinkTypes ORDER BY Type"));
        while (q.next()) {
            auto *it = new QListWidgetItem(dbText(q.value(1)));
            it->setData(Qt::UserRole, q.value(0).toInt());
            // Categories are check items; LoadDrink ticks the drink's own and SaveDrinkCategories
            // writes the ticked ones.
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            it->setCheckState(Qt::Unchecked);
            m_ui->lstCats->addItem(it);
        }
    });

    {
        const double W = gridTwips(m_ui->cfPrice);
        // The price grid splits W - S into eighths: 3/8 for the ingredient and 1/8 for each of the
        // five number columns, each less 8.
        const double col = (W - S) / 8 - 8;
        setupGrid(m_ui->cfPrice, {0, (W - S) / 8 * 3 - 8, col, col, col, col, col},
                  {QStringLiteral("ID"), QStringLiteral("Ingredient"), QStringLiteral("Unit $"), QStringLiteral("Oz."),
                   QStringLiteral("$/Oz."), QStringLiteral("Cost"), QStringLiteral("Cost %")});
    }

    LoadPriceSettings();

    // No lines yet; Setup enables the button once a loaded drink has any.
    m_ui->cmdRemoveIng->setEnabled(false);
    // The maintenance and pricing dialogs belong to another part of the
    // program; until they are there, their buttons cannot open them.
    m_ui->cmdEditIng->setEnabled(DialogRegistry::hasDialog(QStringLiteral("frmIngMaint")));
    // Both buttons stay disabled unless the registry knows the form they open.
    m_ui->cmdPriceSettings->setEnabled(DialogRegistry::hasDialog(QStringLiteral("frmDrinkPrices")));
}

// Called once after construction by the registry's launcher. Add mode clears m_OriginalName, so
// ValidateDrink checks any name typed against the other drinks.
void frmAddEdit::Setup(bool bEditMode, bool bIsCopy, qint32 lID)
{
    m_EditMode = bEditMode;
    m_IsCopy = bIsCopy;
    m_DrinkID = lID;
    if (m_EditMode) {
        setWindowTitle(QStringLiteral("Edit"));
        // For a copy, LoadDrink also sets m_DrinkID to -1 at its end.
        LoadDrink();
    } else {
        setWindowTitle(QStringLiteral("Add"));
        m_OriginalName.clear();
    }
    // Rows() > 1 means at least one line under the heading.
    m_ui->cmdRemoveIng->setEnabled(m_ui->cfIng->Rows() > 1);
}

qint16 frmAddEdit::GetCurrentTab() const
{
    // The current tab is the one pnlOpt_Click gave the highlight back colour; it is -1 when none
    // has it.
    qint16 current = -1;
    int matches = 0;
    for (int i = 0; i < 6; ++i) {
        if (pnlOpt[i]->BackColor() == gHighlightColor) {
            current = static_cast<qint16>(i);
            ++matches;
        }
    }
    // A scheme whose highlight and background colours are equal marks every
    // tab; the page on show then tells.
    if (matches > 1)
        current = static_cast<qint16>(m_ui->pnlDispBase->currentIndex());
    return current;
}

void frmAddEdit::SelectTab(int index) { pnlOpt_Click(index); }

quint32 frmAddEdit::selectedTabTextColor()
{
    // The inverse of the text colour; the system's highlight-text colour
    // when the text is in the system's window-text colour.
    if (gTextColor == kSysWindowText)
        return kSysHighlightText;
    // Each channel is inverted within 24 bits: text 0x000000 gives 0xFFFFFF, and 0x202020 gives
    // 0xDFDFDF.
    return 0xFFFFFFu - (ResolveColorValue(gTextColor) & 0xFFFFFFu);
}

void frmAddEdit::pnlOpt_Click(int Index)
{
    const quint32 inverse = selectedTabTextColor();
    // Only tab Index gets the highlight, the inverse text colour, the selected picture and its
    // page. An Index outside 0 to 5 returns every tab to normal and leaves the page as it is.
    for (int i = 0; i < 6; ++i) {
        if (i != Index) {
            pnlOpt[i]->setBackColor(gBackgroundColor);
            pnlOpt[i]->setForeColor(gTextColor);
            pnlOpt[i]->setPicture(ilToolbar.value(3 * i));
        } else {
            m_ui->pnlDispBase->setCurrentIndex(i);
            pnlOpt[i]->setBackColor(gHighlightColor);
            pnlOpt[i]->setForeColor(inverse);
            pnlOpt[i]->setPicture(ilToolbar.value(3 * i + 1));
        }
    }
}

void frmAddEdit::pnlOpt_MouseEnter(int Index)
{
    // The current tab keeps its selected picture while the pointer passes over it.
    if (Index != GetCurrentTab())
        pnlOpt[Index]->setPicture(ilToolbar.value(3 * Index + 2));
}

void frmAddEdit::pnlOpt_MouseExit(int Index)
{
    if (Index != GetCurrentTab())
        pnlOpt[Index]->setPicture(ilToolbar.value(3 * Index));
}

void frmAddEdit::cmdNext_Click()
{
    const int cur = GetCurrentTab();
    // Wraps from the last tab to the first; with no current tab (-1) it goes to tab 0.
    SelectTab(cur == 5 ? 0 : cur + 1);
}

void frmAddEdit::cmdPrev_Click()
{
    const int cur = GetCurrentTab();
    // Wraps from the first tab to the last; no current tab (-1) also goes to tab 5.
    SelectTab(cur <= 0 ? 5 : cur - 1);
}

// Cancel leaves without saving; nothing has been written to the database.
void frmAddEdit::cmdCancel_Click() { Unload(); }

// ============================================================== ingredient lines

void frmAddEdit::FillIngredientTree()
{
    const BusyPointer busy;
    // Lets the busy pointer show before the tree is filled.
    QCoreApplication::processEvents();
    editor::guarded(QStringLiteral("The ingredient list could not be read from the recipe database."),
                    [&] { IngredientTree::Fill(m_ui->tvIng); });
}

QString frmAddEdit::AmountText() const
{
    // These three read the amount box and the chosen unit's text, and pass them to Measures.
    return Measures::AmountText(m_ui->txtAmount->text(), m_ui->cmbIngUnits->currentText());
}

QString frmAddEdit::MetricAmountText() const
{
    return Measures::MetricAmountText(m_ui->txtAmount->text(), m_ui->cmbIngUnits->currentText());
}

float frmAddEdit::OuncesOf() const
{
    return Measures::OuncesOf(m_ui->txtAmount->text(), m_ui->cmbIngUnits->currentText());
}

void frmAddEdit::cmdAddIng_Click()
{
    // A typed name is used first; the tree's node counts only when nothing is typed.
    const QString typed = m_ui->txtIngName->text().trimmed();
    QTreeWidgetItem *node = m_ui->tvIng->currentItem();
    // A current item that is not selected counts as no node.
    if (node && !node->isSelected())
        node = nullptr;
    const bool nodeIsIngredient = node && IngredientTree::IsIngredient(node);
    if (typed.isEmpty() && !nodeIsIngredient) {
        zp::Dialogs::message(QStringLiteral("Please select an ingredient from the list or type in a new one."));
        return;
    }
    if (m_ui->cmbIngUnits->currentIndex() < 0) {
        zp::Dialogs::message(QStringLiteral("Please select the units to use."));
        m_ui->cmbIngUnits->setFocus();
        return;
    }
    // The amount is checked against the chosen unit. Each failure names its fault and puts the
    // cursor in the amount box.
    switch (Measures::checkAmount(m_ui->txtAmount->text(), m_ui->cmbIngUnits->currentText())) {
    case Measures::AmountCheck::Ok:
        break;
    case Measures::AmountCheck::Empty:
        zp::Dialogs::message(QStringLiteral("Please enter an amount."));
        m_ui->txtAmount->setFocus();
        return;
    case Measures::AmountCheck::NotANumber:
        zp::Dialogs::message(QStringLiteral("The amount should be a number.  Please enter fractions as decimals "
                                            "(ie: 1/2 = 0.5)"));
        m_ui->txtAmount->setFocus();
        return;
    case Measures::AmountCheck::OutOfRange:
        zp::Dialogs::message(QStringLiteral("The amount should be a number from 0 to %1.")
                                 .arg(QLocale().toString(Measures::kMaxAmount, 'f', 0)));
        m_ui->txtAmount->setFocus();
        return;
    }

    // A typed name not found in Ingredients keeps id "-1". At save, ingredientForLine finds or
    // adds an ingredient of that name.
    QString id = QStringLiteral("-1"), name = typed, unitCost, ozPerUnit, unitType;
    const bool ok = editor::guarded(QStringLiteral("The ingredient could not be looked up."), [&] {
        const QString cols = QStringLiteral("SELECT ID, Ingredient, unitprice, OzPerUnit, UnitType FROM Ingredients ");
        // A tree node is looked up by its ID; a typed name is matched case-blind by
        // caseBlindEquals, which adds its values to binds.
        QSqlQuery q = typed.isEmpty()
                          ? sqlQuery(cols + QStringLiteral("WHERE ID = ?"), {IngredientTree::IngredientID(node)})
                          : [&] {
                                QVariantList binds;
                                const QString where = caseBlindEquals(QStringLiteral("Ingredient"), typed, binds);
                                return sqlQuery(cols + QStringLiteral("WHERE ") + where, binds);
                            }();
        if (q.next()) {
            id = QString::number(q.value(0).toLongLong());
            name = dbText(q.value(1));
            unitCost = cellText(q.value(2));
            ozPerUnit = cellText(q.value(3));
            unitType = dbText(q.value(4));
        } else if (typed.isEmpty()) {
            // A tree node whose ID is no longer in the table clears id, and the line is refused.
            id.clear();
        }
    });
    // guarded has already shown the failure; no line is added.
    if (!ok)
        return;
    if (id.isEmpty()) {
        zp::Dialogs::message(QStringLiteral("The ingredient was not found."));
        return;
    }

    CoolFlexGrid *g = m_ui->cfIng;
    const int r = g->Rows();
    // The line goes after the last row. The Cost cell is left for RecalcCosts to fill through
    // fillPriceBreakdown.
    g->setRows(r + 1);
    g->setTextMatrix(r, ciID, id);
    g->setTextMatrix(r, ciAmount, AmountText());
    g->setTextMatrix(r, ciMetricAmount, MetricAmountText());
    g->setTextMatrix(r, ciIngredient, name);
    g->setTextMatrix(r, ciUnitCost, unitCost);
    g->setTextMatrix(r, ciOzPerUnit, ozPerUnit);
    g->setTextMatrix(r, ciUnitType, unitType);
    // The Measure column holds the amount in ounces; costs and DrinkRel.measure are read from it.
    g->setTextMatrix(r, ciMeasure, Measures::OuncesText(OuncesOf()));
    m_ui->cmdRemoveIng->setEnabled(true);
    // Brings the line up to date from Ingredients and rebuilds the price grid so it matches again.
    editor::guarded(QString(), [&] { RecalcCosts(); });
}

void frmAddEdit::swapLines(int a, int b)
{
    // Both grids swap, so the lines stay paired. A grid too short for either row is skipped.
    for (CoolFlexGrid *g : {m_ui->cfIng, m_ui->cfPrice}) {
        if (a >= g->Rows() || b >= g->Rows())
            continue;
        for (int c = 0; c < g->Cols(); ++c) {
            const QString t = g->TextMatrix(a, c);
            g->setTextMatrix(a, c, g->TextMatrix(b, c));
            g->setTextMatrix(b, c, t);
        }
    }
}

void frmAddEdit::cmdMoveDown_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    const int row = g->Row();
    // Row 0 is the heading. With 3 lines (Rows 4), row 3 is last and stays put.
    if (row >= 1 && row < g->Rows() - 1) {
        swapLines(row, row + 1);
        // The current cell follows the moved line.
        g->setCurrent(row + 1, ciIngredient);
    }
}

void frmAddEdit::cmdMoveUp_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    const int row = g->Row();
    // Row 1 cannot move up into the heading.
    if (row >= 2 && row < g->Rows()) {
        swapLines(row, row - 1);
        g->setCurrent(row - 1, ciIngredient);
    }
}

void frmAddEdit::removeLine(int row)
{
    // In each grid, the rows below are copied up one and the last row is dropped. A row outside a
    // grid's lines leaves that grid alone.
    for (CoolFlexGrid *g : {m_ui->cfIng, m_ui->cfPrice}) {
        const int rows = g->Rows();
        if (row < 1 || row >= rows)
            continue;
        for (int r = row; r < rows - 1; ++r)
            for (int c = 0; c < g->Cols(); ++c)
                g->setTextMatrix(r, c, g->TextMatrix(r + 1, c));
        g->setRows(rows - 1);
    }
}

// Both grids keep only their heading; there is nothing left to remove.
void frmAddEdit::removeAllLines()
{
    m_ui->cfIng->setRows(1);
    m_ui->cfPrice->setRows(1);
    m_ui->cmdRemoveIng->setEnabled(false);
}

void frmAddEdit::cmdRemoveIng_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    // When one line is left (Rows 2), removing it empties both grids and disables the button.
    // Otherwise only the current line goes, if it is a line.
    if (g->Rows() > 2) {
        const int row = g->Row();
        if (row >= 1 && row < g->Rows())
            removeLine(row);
    } else {
        removeAllLines();
    }
}

// Maintenance may merge an ingredient into another (its lines move there) or
// remove it (its lines go). For each ingredient of the lines, one stored line
// that uses it is noted before the dialog opens; afterwards that line tells
// where a vanished ingredient went.
QHash<qint32, qint64> frmAddEdit::noteIngredientUse() const
{
    QHash<qint32, qint64> use;
    const CoolFlexGrid *g = m_ui->cfIng;
    for (int r = 1; r < g->Rows(); ++r) {
        const auto id = static_cast<qint32>(Numbers::leading(g->TextMatrix(r, ciID)));
        // Typed-in lines (id -1 or 0) have nothing stored, and each ingredient is noted once.
        if (id <= 0 || use.contains(id))
            continue;
        const QVariant row = sqlScalar(QStringLiteral("SELECT rowid FROM DrinkRel WHERE IngID = ? LIMIT 1"), {id});
        // -1 marks an ingredient that no stored line uses yet.
        use.insert(id, row.isNull() ? -1 : row.toLongLong());
    }
    return use;
}

void frmAddEdit::refreshLinesAfterMaintenance(const QHash<qint32, qint64> &use)
{
    CoolFlexGrid *g = m_ui->cfIng;
    QList<int> gone;
    QStringList goneNames;
    for (int r = 1; r < g->Rows(); ++r) {
        const auto id = static_cast<qint32>(Numbers::leading(g->TextMatrix(r, ciID)));
        // An ingredient that still exists keeps its line unchanged.
        if (id > 0 && sqlScalar(QStringLiteral("SELECT 1 FROM Ingredients WHERE ID = ?"), {id}).isValid())
            continue;
        QVariant now;
        // The noted DrinkRel row now pointing to another existing ingredient means this one was
        // merged there.
        if (id > 0 && use.value(id, -1) >= 0)
            now = sqlScalar(QStringLiteral("SELECT r.IngID FROM DrinkRel AS r JOIN Ingredients AS i ON i.ID = r.IngID "
                                           "WHERE r.rowid = ? AND r.IngID <> ?"),
                            {use.value(id), id});
        // A typed-in name that maintenance has added meanwhile, or a
        // vanished ingredient whose name lives on, is that ingredient.
        if (now.isNull())
            now = sqlScalarByName(QStringLiteral("SELECT ID FROM Ingredients WHERE %1"), QStringLiteral("Ingredient"),
                                  g->TextMatrix(r, ciIngredient).trimmed());
        if (!now.isNull()) {
            // The line is re-pointed to the ingredient it now belongs to.
            g->setTextMatrix(r, ciID, QString::number(now.toLongLong()));
        } else if (id > 0) {
            gone << r;
            goneNames << g->TextMatrix(r, ciIngredient);
        }
    }
    // Removing from the bottom up keeps the row numbers still to remove valid.
    for (int i = gone.size() - 1; i >= 0; --i)
        removeLine(gone[i]);
    // All lines gone: removeAllLines also disables the Remove button.
    if (g->Rows() < 2)
        removeAllLines();
    if (!goneNames.isEmpty())
        zp::Dialogs::message(QStringLiteral("These ingredients no longer exist, so their lines were taken out of this "
                                            "drink:\n\n%1")
                                 .arg(goneNames.join(QLatin1Char('\n'))));
}

void frmAddEdit::cmdEditIng_Click()
{
    QHash<qint32, qint64> use;
    // The use is noted before the dialog; if noting fails, the dialog does not open.
    if (!editor::guarded(QString(), [&] { use = noteIngredientUse(); }))
        return;
    DialogRequest request;
    request.parent = this;
    // A failing dialog is reported, and the tree and lines are still refreshed after it.
    editor::guarded(QString(), [&] { DialogRegistry::runDialog(QStringLiteral("frmIngMaint"), request); });
    FillIngredientTree();
    editor::guarded(QStringLiteral("The ingredient lines could not be brought up to date."), [&] {
        refreshLinesAfterMaintenance(use);
        RecalcCosts();
    });
}

// ============================================================== loading

void frmAddEdit::SelectComboItem(QComboBox *cmb, qint32 id)
{
    // An empty combo is left as it is. No match, such as -1 for a Null key, leaves no item chosen.
    if (cmb->count() < 1)
        return;
    for (int i = 0; i < cmb->count(); ++i) {
        if (cmb->itemData(i).toInt() == id) {
            cmb->setCurrentIndex(i);
            return;
        }
    }
    cmb->setCurrentIndex(-1);
}

void frmAddEdit::SelectListItem(QListWidget *lst, qint32 id)
{
    if (lst->count() < 1)
        return;
    for (int i = 0; i < lst->count(); ++i) {
        if (itemData(lst->item(i)) == id) {
            lst->setCurrentRow(i);
            return;
        }
    }
    // Both the current row and the selection are cleared when no item has the key.
    lst->setCurrentRow(-1);
    lst->clearSelection();
}

void frmAddEdit::showDrinkPicture(const QPixmap &picture)
{
    QLabel *pnl = m_ui->pnlDrinkImage;
    // The picture is shrunk only when larger than the panel less an 8-pixel margin, keeping its
    // shape. A 400 x 300 picture in a 200 x 200 panel fits 192 x 192 and becomes 192 x 144.
    const QSize box = pnl->minimumSize().expandedTo(pnl->size()) - QSize(8, 8);
    pnl->setPixmap(picture.size().width() > box.width() || picture.size().height() > box.height()
                       ? picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                       : picture);
}

void frmAddEdit::showDrinkPictureText(const QString &text)
{
    // The pixmap is cleared so that the text shows.
    m_ui->pnlDrinkImage->setPixmap(QPixmap());
    m_ui->pnlDrinkImage->setText(text);
}

void frmAddEdit::LoadDrink()
{
    // An id of 0 or less has no stored rows to load.
    if (m_DrinkID <= 0)
        return;
    // Each step stands alone: one that fails is skipped and loading goes on.
    auto step = [](auto &&f) {
        try {
            f();
        } catch (...) {
        }
    };
    // Read by the first step and used by the price breakdown step for the shares. It stays Money()
    // when that step fails.
    Money storedCost;
    step([&] {
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT Name, Description, Comments, Price, Cost, GlassType, GarnishID, "
                                              "BuildID, RatingID, LockPrice, ImageFilePath FROM Drinks WHERE ID = ?"),
                               {m_DrinkID});
        // No such drink: nothing on the first page is filled, and the later steps still run.
        if (!q.next())
            return;
        m_ui->txtName->setText(dbText(q.value(0)));
        // ValidateDrink compares the name against this one to decide whether to check for
        // duplicates.
        m_OriginalName = m_ui->txtName->text();
        m_ImagePath = dbText(q.value(10));
        m_ui->txtRecipe->setPlainText(boxText(dbText(q.value(1))));
        m_ui->txtComment->setPlainText(boxText(dbText(q.value(2))));
        const Money storedPrice = Money::fromVariant(q.value(3));
        m_ui->txtPrice->setText(currency(storedPrice));
        // Set after setText, whose textChanged signal clears it. The untouched box then stores the
        // loaded four-place amount, not the rounded text.
        m_StoredPrice = storedPrice;
        storedCost = Money::fromVariant(q.value(4));
        m_ui->txtCost->setText(currency(storedCost));
        m_StoredCost = storedCost;
        // A Null glass shows GlassPictures::kFallbackGlass, and a Null garnish, build or rating
        // key (-1) leaves its list unchosen.
        SelectListItem(m_ui->lstGlass, q.value(5).isNull() ? GlassPictures::kFallbackGlass : q.value(5).toInt());
        SelectComboItem(m_ui->cmbGarnish, q.value(6).isNull() ? -1 : q.value(6).toInt());
        SelectComboItem(m_ui->cmbBuild, q.value(7).isNull() ? -1 : q.value(7).toInt());
        SelectComboItem(m_ui->cmbRating, q.value(8).isNull() ? -1 : q.value(8).toInt());
        m_ui->chkLockPrice->setChecked(fromDbBool(q.value(9)));
        // Without a stored picture path, the picture box stays empty.
        if (q.value(10).isNull())
            return;
        const QString path = m_ImagePath;
        if (ImageArchive::isArchiveReference(path)) {
            // The picture stays in the archive whether or not it can be read
            // now: the box names it, so the save keeps the reference.
            m_ui->txtDrinkImagePath->setText(internalImageText());
            zp::ZipArchive::Status s = zp::ZipArchive::Status::Ok;
            const QByteArray data = ImageArchive::read(ImageArchive::entryName(path), &s);
            QPixmap pm;
            if (s == zp::ZipArchive::Status::Ok && pm.loadFromData(data))
                showDrinkPicture(pm);
            else
                showDrinkPictureText(QStringLiteral("The picture could not be read from the picture archive (%1).")
                                         .arg(zp::ZipArchive::statusText(s == zp::ZipArchive::Status::Ok
                                                                              ? zp::ZipArchive::Status::Corrupt
                                                                              : s)));
        } else {
            // The path is shown even when the file is missing; ValidateDrink refuses it at save.
            m_ui->txtDrinkImagePath->setText(path);
            QPixmap pm;
            if (QFileInfo(path).isFile() && pm.load(path))
                showDrinkPicture(pm);
        }
    });

    step([&] {
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT IngID, amount, MetricAmount, Ingredient, unitprice, ozperunit, "
                                              "UnitType, measure FROM DrinkIngredients WHERE DrinkID = ? ORDER BY Seq"),
                               {m_DrinkID});
        QList<QStringList> lines;
        while (q.next()) {
            // The cost column (index 4) starts empty; fillPriceBreakdown fills it.
            lines.append({cellText(q.value(0)), cellText(q.value(1)), cellText(q.value(2)), cellText(q.value(3)),
                          QString(), cellText(q.value(4)), cellText(q.value(5)), cellText(q.value(6)),
                          cellText(q.value(7))});
        }
        CoolFlexGrid *g = m_ui->cfIng;
        // One heading row plus one row per stored line.
        g->setRows(static_cast<int>(lines.size()) + 1);
        for (int r = 0; r < lines.size(); ++r)
            for (int c = 0; c < kIngCols; ++c)
                g->setTextMatrix(r + 1, c, lines[r][c]);
        if (g->Rows() > 1)
            g->setCurrent(1, ciIngredient);
    });

    // The shares are taken against the stored cost, not against the text in the cost box.
    step([&] { fillPriceBreakdown(storedCost); });

    step([&] {
        if (m_ui->lstCats->count() < 1)
            return;
        // Every box is unticked first, then each stored category's box is ticked.
        for (int i = 0; i < m_ui->lstCats->count(); ++i)
            m_ui->lstCats->item(i)->setCheckState(Qt::Unchecked);
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT DrinkTypeID FROM DrinkTypeRel WHERE DrinkID = ?"), {m_DrinkID});
        while (q.next()) {
            const int type = q.value(0).toInt();
            for (int i = 0; i < m_ui->lstCats->count(); ++i)
                if (itemData(m_ui->lstCats->item(i)) == type)
                    m_ui->lstCats->item(i)->setCheckState(Qt::Checked);
        }
    });

    if (m_IsCopy)
        m_DrinkID = -1;
}

// ============================================================== cost and price

void frmAddEdit::fillPriceBreakdown(Money drinkCost)
{
    CoolFlexGrid *ing = m_ui->cfIng;
    CoolFlexGrid *price = m_ui->cfPrice;
    const int rows = ing->Rows();
    // The price grid is given exactly as many rows as the ingredient grid, which restores the
    // row-for-row pairing.
    price->setRows(rows);
    for (int r = 1; r < rows; ++r) {
        price->setTextMatrix(r, cpID, ing->TextMatrix(r, ciID));
        price->setTextMatrix(r, cpIngredient, ing->TextMatrix(r, ciIngredient));
        const Money unitPrice = cellMoney(ing->TextMatrix(r, ciUnitCost));
        const auto ozPerUnit = static_cast<float>(Numbers::leading(ing->TextMatrix(r, ciOzPerUnit)));
        const auto ounces = static_cast<float>(Numbers::leading(ing->TextMatrix(r, ciMeasure)));
        price->setTextMatrix(r, cpUnitPrice, currency(unitPrice));
        price->setTextMatrix(r, cpOunces, ouncesShown(ounces));
        // A unit price of zero or less, or ounces per unit or ounces that are not positive (NaN
        // included), gives zero costs and "0.00%".
        if (unitPrice <= Money() || !(ozPerUnit > 0.0f) || !(ounces > 0.0f)) {
            price->setTextMatrix(r, cpPricePerOunce, currency(Money()));
            price->setTextMatrix(r, cpCost, currency(Money()));
            ing->setTextMatrix(r, ciCost, currency(Money()));
            price->setTextMatrix(r, cpCostPercent, QStringLiteral("0.00%"));
            continue;
        }
        const double perOunce = unitPrice.toDouble() / static_cast<double>(ozPerUnit);
        // A unit price of 24.00 for 24 ounces makes 1.00 an ounce, so 1.5 ounces cost 1.50.
        // Against a drink cost of 6.00, that is a 0.25 share, shown as "25.00%".
        const Money lineCost = Money::fromDouble(perOunce * static_cast<double>(ounces));
        price->setTextMatrix(r, cpPricePerOunce, currency(Money::fromDouble(perOunce)));
        price->setTextMatrix(r, cpCost, currency(lineCost));
        ing->setTextMatrix(r, ciCost, currency(lineCost));
        // A drink cost of zero or less gives a share of 0 rather than a division by zero.
        const float share = drinkCost > Money() ? static_cast<float>(lineCost.toDouble() / drinkCost.toDouble()) : 0.0f;
        price->setTextMatrix(r, cpCostPercent, percentShown(share));
    }
}

void frmAddEdit::RecalcCosts()
{
    CoolFlexGrid *g = m_ui->cfIng;
    KeyedCursor ingredients(QStringLiteral("Ingredients"), QStringLiteral("ID"));
    for (int r = 1; r < g->Rows(); ++r) {
        const double id = Numbers::leading(g->TextMatrix(r, ciID));
        // Typed-in lines and ingredients no longer in the table keep what they show.
        if (id <= 0 || !ingredients.seek(static_cast<qint64>(id)))
            continue;
        g->setTextMatrix(r, ciIngredient, cellText(ingredients.value(QStringLiteral("Ingredient"))));
        // Cleared here; fillPriceBreakdown writes the new cost.
        g->setTextMatrix(r, ciCost, QString());
        g->setTextMatrix(r, ciUnitCost, cellText(ingredients.value(QStringLiteral("unitprice"))));
        g->setTextMatrix(r, ciOzPerUnit, cellText(ingredients.value(QStringLiteral("OzPerUnit"))));
        g->setTextMatrix(r, ciUnitType, cellText(ingredients.value(QStringLiteral("UnitType"))));
    }
    // A cost box that holds no money counts as no cost: the shares are then 0.
    Money drinkCost;
    // The result is ignored: an unreadable box leaves drinkCost at Money().
    editor::readCurrency(m_ui->txtCost->text(), &drinkCost);
    fillPriceBreakdown(drinkCost);
}

void frmAddEdit::cmdResetCost_Click()
{
    try {
        Money total;
        for (int r = 1; r < m_ui->cfPrice->Rows(); ++r) {
            Money line;
            // Every Cost cell holds fillPriceBreakdown's currency text. One that cannot be read
            // stops the sum and shows the message below.
            if (!editor::readCurrency(m_ui->cfPrice->TextMatrix(r, cpCost), &line))
                throw ZError(0, QStringLiteral("bad cell"));
            total += line;
        }
        // The box now shows the sum, and RecalcCosts recomputes the shares against it.
        setResetAmount(m_ui->txtCost, m_StoredCost, total);
        RecalcCosts();
    } catch (...) {
        zp::Dialogs::message(QStringLiteral("There was a problem calculating the drink cost.  Please check that the "
                                            "cost entered is a valid number (no letters or other marks).\n\n")
                             + calcNote());
    }
}

void frmAddEdit::cmdResetPrice_Click()
{
    const QString failure = QStringLiteral("There was a problem calculating the drink price.  Please check that the "
                                           "cost and price entered are valid numbers (no letters or other marks).\n\n")
                            + calcNote();
    Money cost;
    // Every method needs a readable cost, even the markup on the current price.
    if (!editor::readCurrency(m_ui->txtCost->text(), &cost)) {
        zp::Dialogs::message(failure);
        return;
    }
    // A markup text of "300" gives 3.0. Values that are not finite, or beyond a million, are
    // refused.
    const double pct = Numbers::leading(m_MarkupPct) / 100.0;
    if (!std::isfinite(pct) || std::fabs(pct) > 1e6) {
        zp::Dialogs::message(failure);
        return;
    }
    const auto p = static_cast<float>(pct);
    Money minimum;
    // An empty or "None" minimum means none. Otherwise the text must read through
    // PricingRules::moneyFromText or as currency.
    if (!m_MinPrice.isEmpty() && m_MinPrice != QLatin1String("None")
        && !PricingRules::moneyFromText(m_MinPrice, &minimum) && !editor::readCurrency(m_MinPrice, &minimum)) {
        zp::Dialogs::message(failure);
        return;
    }
    // "Cur" asks first and uses the price box as the base. The cost is read but not used.
    if (m_MarkupOpt == QLatin1String("Cur")) {
        const zp::Answer a = zp::Dialogs::message(
            QStringLiteral("The price is based on a markup from the current price.  Should the current price of %1 be used?")
                .arg(m_ui->txtPrice->text()),
            zp::Buttons::YesNo, QStringLiteral("Drink Pricing"), zp::Icon::None, this);
        if (a != zp::Answer::Yes)
            return;
        Money current;
        if (!editor::readCurrency(m_ui->txtPrice->text(), &current)) {
            zp::Dialogs::message(failure);
            return;
        }
        // Markup on the current price: neither minimum nor rounding.
        setResetAmount(m_ui->txtPrice, m_StoredPrice,
                       PricingRules::rawPrice(PricingRules::Method::Increase, current, p));
        return;
    }
    Money price;
    if (m_MarkupOpt == QLatin1String("BCM")) {
        if (p == 0.0f) {
            zp::Dialogs::message(failure);
            return;
        }
        // Beverage cost method: the cost divided by the cost share, so 2.00 at 25% gives 8.00. A
        // zero share is refused.
        price = Money::fromDouble(cost.toDouble() / static_cast<double>(p));
    } else {
        // Any option other than "Cur" and "BCM" prices by markup from the cost.
        price = PricingRules::rawPrice(PricingRules::Method::Markup, cost, p);
    }
    // A negative result is raised to zero; a minimum then applies only when it is above zero.
    if (price < Money())
        price = Money();
    if (minimum > Money() && price < minimum)
        price = minimum;
    // Steps 0 to 4 (1.00 to 0.05) round up; any other value leaves the price.
    if (m_RoundTo >= 0 && m_RoundTo <= 4)
        price = PricingRules::roundUp(price, m_RoundTo);
    setResetAmount(m_ui->txtPrice, m_StoredPrice, price);
}

// A Reset changes its box even when the new figure shows the same cents as
// the loaded amount (the text then stays as it was): the save stores the
// figure shown, not the four places loaded with the drink.
void frmAddEdit::setResetAmount(QLineEdit *box, std::optional<Money> &stored, const Money &amount)
{
    box->setText(currency(amount));
    stored.reset();
}

void frmAddEdit::LoadPriceSettings()
{
    editor::guarded(QStringLiteral("The pricing rules could not be read from the recipe database."), [&] {
        const PricingRules::StoredRules rules = PricingRules::readStoredRules();
        // Only stored values that are not Null replace the members, so missing ones keep their
        // earlier value.
        if (!rules.markupOpt.isNull())
            m_MarkupOpt = rules.markupOpt;
        if (!rules.markupPct.isNull())
            m_MarkupPct = rules.markupPct;
        if (!rules.minPrice.isNull())
            m_MinPrice = rules.minPrice;
        // A Null rounding step gives -1, no rounding. Any other value is clamped into the range of
        // qint16.
        m_RoundTo = rules.roundTo.isNull() ? qint16(-1)
                                           : static_cast<qint16>(qBound(-32768, PricingRules::roundIndexFromText(rules.roundTo), 32767));
    });
    static const qint64 kSteps[5] = {10000, 5000, 2500, 1000, 500};
    // Steps 0 to 4 name 1.00, 0.50, 0.25, 0.10 and 0.05; any other step is described as 0.01.
    const Money step = Money::fromTicks(m_RoundTo >= 0 && m_RoundTo <= 4 ? kSteps[m_RoundTo] : 100);
    const QString minimum = m_MinPrice == QLatin1String("None")
                                ? QStringLiteral("no minimum price.")
                                : QStringLiteral("a minimum price of %1.").arg(m_MinPrice);
    const QString rounding = QStringLiteral("The price is being rounded to the nearest %1 with %2")
                                 .arg(currency(step), minimum);
    const QString ending = QStringLiteral("\n\nTo change the price calculation, click on the Price Settings button below.");
    QString text;
    // "Cost" and "BCM" describe their calculation; any other option is described as the markup on
    // the current price.
    if (m_MarkupOpt == QLatin1String("Cost")) {
        text = QStringLiteral("Drink Price Settings:\n\nThe Drink Price is being calculated based on a markup of %1% "
                              "from the cost.  ")
                   .arg(m_MarkupPct)
               + rounding + ending;
    } else if (m_MarkupOpt == QLatin1String("BCM")) {
        text = QStringLiteral("Drink Price Settings:\n\nThe Drink Price is being calculated using the  Beverage Cost "
                              "Method with a Cost Percentage of %1%.  ")
                   .arg(m_MarkupPct)
               + rounding + ending;
    } else {
        text = QStringLiteral("The Drink Price is not being calculated because Markup from Current Price is selected.  "
                              "Click on the Price Settings button below to change the rules for calculating the drink "
                              "price.");
    }
    m_ui->lblPriceSettings->setText(text);
}

void frmAddEdit::cmdPriceSettings_Click()
{
    DialogRequest request;
    request.parent = this;
    request.args = {true};
    editor::guarded(QString(), [&] { DialogRegistry::runDialog(QStringLiteral("frmDrinkPrices"), request); });
    // The rules are read again whether or not the dialog succeeded.
    LoadPriceSettings();
}

// ============================================================== glass and picture

void frmAddEdit::lstGlass_Click()
{
    const auto sel = m_ui->lstGlass->selectedItems();
    // Nothing happens with no selection, or when InitForm could not open the glass table.
    if (sel.isEmpty() || !m_GlassTable)
        return;
    const qint32 glass = itemData(sel.first());
    editor::guarded(QString(), [&] {
        // A glass missing from the table leaves the picture and notes as they were.
        if (!m_GlassTable->seek(glass))
            return;
        // Only glasses 1 to 24 have a picture; any other shows none.
        QPixmap pm;
        if (glass >= 1 && glass <= GlassPictures::kCount)
            pm = QPixmap::fromImage(GlassPictures::image(glass));
        // Pictures larger than 146 pixels either way are shrunk to fit, keeping their shape.
        if (!pm.isNull() && (pm.width() > 146 || pm.height() > 146))
            pm = pm.scaled(146, 146, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_ui->pnlGlass->setPixmap(pm);
        m_ui->lblGlasswareDesc->setText(dbText(m_GlassTable->value(QStringLiteral("Notes"))));
    });
}

void frmAddEdit::cmdBrowse_Click()
{
    // Choosing a file replaces the archive reference, which is lost once the drink is saved.
    if (m_ui->txtDrinkImagePath->text() == internalImageText()) {
        const zp::Answer a = zp::Dialogs::message(
            QStringLiteral("If you replace the Zestora internal image with one of your own, the internal image will be "
                           "lost.  Do you want to continue?"),
            zp::Buttons::YesNo, QStringLiteral("Replace Internal Image"), zp::Icon::Information, this);
        if (a != zp::Answer::Yes)
            return;
    }
    const QString file = zp::Dialogs::openFile(QString(), QString(),
                                               QStringLiteral("Image Files (*.bmp *.jpg *.jpeg *.gif *.png)"), this);
    // A cancelled file dialog changes nothing.
    if (file.isEmpty())
        return;
    // The box no longer holds internalImageText, so the save stores this path.
    m_ui->txtDrinkImagePath->setText(QFileInfo(file).absoluteFilePath());
    // A file that is not a picture keeps the picture shown before.
    QPixmap pm;
    if (QFileInfo(file).isFile() && pm.load(file)) {
        // Clears any text that showDrinkPictureText left in the panel.
        m_ui->pnlDrinkImage->setText(QString());
        showDrinkPicture(pm);
    }
}

// ============================================================== saving

void frmAddEdit::cmdSave_Click() { SaveDrink(); }

void frmAddEdit::SaveDrink()
{
    // Nothing is written unless every check passes.
    if (!ValidateDrink())
        return;
    // The edited drink's old rows go before the new ones are written; all
    // of it is one transaction, so a failure anywhere keeps the drink as it
    // was and the editor open with everything the user entered.
    const qint32 drinkID = m_DrinkID;
    const bool inSearch = m_InSearchResults;
    const bool marked = m_Marked;
    const qint32 liqCab = m_LiqCab;
    const bool saved = editor::guarded(
        QStringLiteral("The drink could not be saved.  The recipe database was left as it was."), [&] {
            Transaction t;
            // The old rows go first, so SaveDrinkRow can insert the drink again under the same id.
            DeleteDrinkRows();
            // m_DrinkID takes the drink's id before the lines and categories are written under it;
            // a new drink gets a new id here.
            m_DrinkID = SaveDrinkRow();
            SaveDrinkIngredients();
            SaveDrinkCategories();
            t.commit();
        });
    if (!saved) {
        m_DrinkID = drinkID;
        m_InSearchResults = inSearch;
        m_Marked = marked;
        m_LiqCab = liqCab;
        return;
    }
    // The form closes only after the commit.
    Unload();
}

bool frmAddEdit::ValidateDrink()
{
    // Checked in this order: the name, at least one line, the picture file, a unique name and the
    // two money boxes. Each failure brings its field or tab forward.
    const QString name = m_ui->txtName->text();
    if (blank(name)) {
        zp::Dialogs::message(QStringLiteral("Please enter the drink name."));
        m_ui->txtName->setFocus();
        return false;
    }
    if (m_ui->cfIng->Rows() < 2) {
        zp::Dialogs::message(QStringLiteral("There must be at least one ingredient selected."));
        SelectTab(0);
        return false;
    }
    const QString image = m_ui->txtDrinkImagePath->text();
    // The archive reference text is no file and is not checked.
    if (!image.isEmpty() && image != internalImageText()) {
        if (!QFileInfo(image).isFile()) {
            zp::Dialogs::message(QStringLiteral("The drink image specified does not exist."));
            SelectTab(5);
            return false;
        }
        if (!QImageReader(image).canRead()) {
            zp::Dialogs::message(QStringLiteral("The drink image specified is not a picture."));
            SelectTab(5);
            return false;
        }
    }
    if (name != m_OriginalName) {
        int others = 0;
        const bool ok = editor::guarded(QStringLiteral("The drink names could not be checked."), [&] {
            // The drink's own row is left out. A new drink or a copy has an id of 0 or less, so
            // every other drink counts.
            others = sqlScalarByName(QStringLiteral("SELECT COUNT(*) FROM Drinks WHERE %1 AND ID <> ?"),
                                     QStringLiteral("Name"), name, {m_DrinkID})
                         .toInt();
        });
        if (!ok)
            return false;
        if (others > 0) {
            zp::Dialogs::message(QStringLiteral("Another drink with the name \"%1\" already exists.  Please choose a "
                                                "different name.")
                                     .arg(name));
            return false;
        }
    } else if (m_IsCopy) {
        zp::Dialogs::message(QStringLiteral("This drink is a copy of \"%1\".  The name must be changed before it can "
                                            "be saved.")
                                 .arg(m_OriginalName));
        return false;
    }
    // The price box is checked before the cost box.
    return CheckAmountBox(m_ui->txtPrice, m_StoredPrice, QStringLiteral("drink price"))
           && CheckAmountBox(m_ui->txtCost, m_StoredCost, QStringLiteral("drink cost"));
}

// A money box whose text is no amount stops the save: stored as nothing it
// would erase the drink's price or cost without a word.
bool frmAddEdit::CheckAmountBox(QLineEdit *box, const std::optional<Money> &stored, const QString &what)
{
    // An untouched box passes, and so does an empty or readable one.
    if (stored || editor::readAmountBox(box->text(), nullptr) != editor::BoxAmount::Unreadable)
        return true;
    // The Pricing tab is brought forward so that the refused box can be seen.
    SelectTab(4);
    RefuseUnreadableBox(box, what, QStringLiteral("\n\n") + calcNote());
    return false;
}

// What a money box stores: the loaded amount while the box is untouched,
// Null for an empty box, else the typed amount (checked before the save).
QVariant frmAddEdit::AmountToStore(const QLineEdit *box, const std::optional<Money> &stored)
{
    // An untouched box stores the loaded amount with its four places, not the rounded text shown.
    if (stored)
        return stored->toVariant();
    Money m;
    switch (editor::readAmountBox(box->text(), &m)) {
    case editor::BoxAmount::Empty:
        // An empty box stores a Null double.
        return QVariant(QMetaType::fromType<double>());
    case editor::BoxAmount::Amount:
        return m.toVariant();
    case editor::BoxAmount::Unreadable:
        break;
    }
    // The throw inside SaveDrink's guard fails the whole transaction.
    throw ZError(0, QStringLiteral("\"%1\" is not an amount of money.").arg(box->text()));
}

void frmAddEdit::DeleteDrinkRows()
{
    // A new drink or a copy has no rows to delete.
    if (m_DrinkID <= 0)
        return;
    {
        // Marked and LiqCab are read before the delete; SaveDrinkRow writes them back.
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT Marked, LiqCab FROM Drinks WHERE ID = ?"), {m_DrinkID});
        if (q.next()) {
            m_Marked = fromDbBool(q.value(0));
            m_LiqCab = q.value(1).toInt();
        }
    }
    // The category and ingredient rows are deleted before the drink's own row.
    sqlExec(QStringLiteral("DELETE FROM DrinkTypeRel WHERE DrinkID = ?"), {m_DrinkID});
    sqlExec(QStringLiteral("DELETE FROM DrinkRel WHERE DrinkID = ?"), {m_DrinkID});
    sqlExec(QStringLiteral("DELETE FROM Drinks WHERE ID = ?"), {m_DrinkID});
    m_InSearchResults = false;
    // SearchResults membership is remembered, and SaveDrinkRow adds the drink again under its new
    // name.
    if (sqlScalar(QStringLiteral("SELECT COUNT(ID) FROM SearchResults WHERE ID = ?"), {m_DrinkID}).toInt() > 0) {
        m_InSearchResults = true;
        sqlExec(QStringLiteral("DELETE FROM SearchResults WHERE ID = ?"), {m_DrinkID});
    }
}

qint32 frmAddEdit::SaveDrinkRow()
{
    const bool kept = m_DrinkID > 0;
    qint32 id = m_DrinkID;
    if (!kept) {
        const QVariant max = sqlScalar(QStringLiteral("SELECT MaxID FROM GetMaxDrinkID"));
        // A new drink gets one above GetMaxDrinkID's MaxID (57 gives 58), or 1 when that is Null.
        id = max.isNull() ? 1 : static_cast<qint32>(max.toLongLong() + 1);
    }
    KeyedCursor drinks(QStringLiteral("Drinks"), QStringLiteral("ID"));
    // The old row is already deleted, so a kept id is inserted anew as well.
    drinks.addNew();
    drinks.setValue(QStringLiteral("ID"), id);
    drinks.setValue(QStringLiteral("Name"), m_ui->txtName->text());
    const auto glass = m_ui->lstGlass->selectedItems();
    // With no glass chosen, GlassType is not set.
    if (!glass.isEmpty())
        drinks.setValue(QStringLiteral("GlassType"), itemData(glass.first()));
    drinks.setValue(QStringLiteral("Description"), textOrNull(TextUtil::crLfBreaks(m_ui->txtRecipe->toPlainText())));
    drinks.setValue(QStringLiteral("Comments"), textOrNull(TextUtil::crLfBreaks(m_ui->txtComment->toPlainText())));
    drinks.setValue(QStringLiteral("Price"), AmountToStore(m_ui->txtPrice, m_StoredPrice));
    drinks.setValue(QStringLiteral("Cost"), AmountToStore(m_ui->txtCost, m_StoredCost));
    // A key of 0 or less, meaning none chosen, is stored as a Null int.
    auto idOrNull = [](qint32 v) { return v > 0 ? QVariant(v) : QVariant(QMetaType::fromType<int>()); };
    // Each Get...ID call may add a new row to its table when a new name was typed.
    drinks.setValue(QStringLiteral("BuildID"), idOrNull(GetBuildID()));
    drinks.setValue(QStringLiteral("GarnishID"), idOrNull(GetGarnishID()));
    drinks.setValue(QStringLiteral("RatingID"), idOrNull(GetRatingID()));
    drinks.setValue(QStringLiteral("LockPrice"), dbBool(m_ui->chkLockPrice->isChecked()));
    const QString image = m_ui->txtDrinkImagePath->text();
    // The archive reference text maps back to the reference loaded from the drink.
    drinks.setValue(QStringLiteral("ImageFilePath"), textOrNull(image == internalImageText() ? m_ImagePath : image));
    // Only a kept drink writes back its Marked and LiqCab values; a new drink or a copy does not
    // set them.
    if (kept) {
        drinks.setValue(QStringLiteral("Marked"), dbBool(m_Marked));
        drinks.setValue(QStringLiteral("LiqCab"), m_LiqCab);
    }
    drinks.update();
    if (m_InSearchResults)
        sqlExec(QStringLiteral("INSERT INTO SearchResults (ID, Name) VALUES (?, ?)"), {id, m_ui->txtName->text()});
    return id;
}

// The ingredient a line is stored under. A line of a typed-in name (or of an
// ingredient that is gone) takes the ingredient of that name when there is
// one, so a name typed on two lines, or added meanwhile in maintenance,
// makes one ingredient; otherwise the ingredient is added, undefined.
qint32 frmAddEdit::ingredientForLine(int row)
{
    const CoolFlexGrid *g = m_ui->cfIng;
    const double lead = Numbers::leading(g->TextMatrix(row, ciID));
    // A leading number above 0 and within qint32 is used directly when that ingredient still
    // exists.
    if (lead > 0 && lead <= 2147483647.0) {
        const auto id = static_cast<qint32>(lead);
        if (sqlScalar(QStringLiteral("SELECT 1 FROM Ingredients WHERE ID = ?"), {id}).isValid())
            return id;
    }
    // A typed name, or a missing ingredient's name, takes the ingredient that has that name.
    const QString name = g->TextMatrix(row, ciIngredient).trimmed();
    const QVariant found =
        sqlScalarByName(QStringLiteral("SELECT ID FROM Ingredients WHERE %1"), QStringLiteral("Ingredient"), name);
    if (!found.isNull())
        return found.toInt();
    // No match: a new ingredient takes the next key, with price, ounces per unit and flags set to
    // 0.
    const auto id = static_cast<qint32>(nextKey(QStringLiteral("Ingredients"), QStringLiteral("ID")));
    sqlExec(QStringLiteral("INSERT INTO Ingredients (ID, Ingredient, unitprice, OzPerUnit, Selected, Type, SubType) "
                           "VALUES (?, ?, 0, 0, 0, 0, 0)"),
            {id, name});
    return id;
}

void frmAddEdit::SaveDrinkIngredients()
{
    const CoolFlexGrid *g = m_ui->cfIng;
    for (int i = 1; i < g->Rows(); ++i) {
        // seq is the grid row, 1 upward, so the lines are stored in the order they show.
        const qint32 ingID = ingredientForLine(i);
        // The measure column is stored as the leading number of its ounces text.
        sqlExec(QStringLiteral("INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, MetricAmount, measure) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {m_DrinkID, ingID, i, g->TextMatrix(i, ciAmount), g->TextMatrix(i, ciMetricAmount),
                 Numbers::leading(g->TextMatrix(i, ciMeasure))});
    }
}

void frmAddEdit::SaveDrinkCategories()
{
    // A category key that appears twice in the list is written only once.
    QSet<int> written;
    for (int i = 0; i < m_ui->lstCats->count(); ++i) {
        const QListWidgetItem *it = m_ui->lstCats->item(i);
        if (it->checkState() != Qt::Checked || written.contains(itemData(it)))
            continue;
        written.insert(itemData(it));
        sqlExec(QStringLiteral("INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (?, ?)"),
                {m_DrinkID, itemData(it)});
    }
}

qint32 frmAddEdit::lookupID(QLineEdit *box, QComboBox *list, const QString &table)
{
    const QString name = box->text();
    // A name typed into the new-name box is used before the list's choice.
    if (!blank(name)) {
        // Letter case counts here; the way an accent is written does not.
        for (int i = 0; i < list->count(); ++i)
            if (TextUtil::sameText(list->itemText(i), name))
                return list->itemData(i).toInt();
        // The table hands out the key; the list is not changed.
        KeyedCursor rs(table, QStringLiteral("Name"));
        // No listed item matches, so the name is added as a new row and its new key is returned.
        rs.addNew();
        rs.setValue(QStringLiteral("Name"), name);
        rs.update();
        return static_cast<qint32>(rs.lastInsertRowId());
    }
    // With no name typed, the chosen item's key is returned, or 0 when none is chosen, which
    // SaveDrinkRow stores as Null.
    if (list->currentIndex() >= 0)
        return list->currentData().toInt();
    return 0;
}

// Each of these three uses its own new-name box, list and table.
qint32 frmAddEdit::GetGarnishID() { return lookupID(m_ui->txtNewGarnish, m_ui->cmbGarnish, QStringLiteral("Garnish")); }
qint32 frmAddEdit::GetBuildID() { return lookupID(m_ui->txtNewBuild, m_ui->cmbBuild, QStringLiteral("Build")); }
qint32 frmAddEdit::GetRatingID() { return lookupID(m_ui->txtNewRating, m_ui->cmbRating, QStringLiteral("Ratings")); }
