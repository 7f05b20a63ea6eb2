/*
 * Shows every ingredient from IngMaintList in an editable grid and writes changed rows back to
 * Ingredients. Each load keeps one Baseline per row in m_rsIngList, with baseline k belonging to
 * grid row k + 1. A save compares each row with its baseline, writes only the rows that differ
 * inside one transaction, and after the commit replaces those baselines with what the database
 * then holds. Add, remove and merge first save pending edits and then reload. The types window
 * refills the type combo and rewrites type cells in place by id. m_Busy keeps cfIng_EnterCell
 * quiet while the grid is being filled or saved.
 */
#include "frmIngMaint.h"
#include "ui_frmIngMaint.h"

#include "BusyPointer.h"
#include "ColorScheme.h"
#include "Database.h"
#include "Dialogs.h"
#include "IngredientOps.h"
#include "Numbers.h"
#include "frmIngAdd.h"
#include "frmIngMerge.h"
#include "frmIngTypes.h"
#include "frmIngUsage.h"
#include "modZestora.h"
#include "modZestoraUi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <cmath>
#include <optional>

namespace {
// Column captions in the order of the col* indexes; kCaptions[c] heads column c, so the array must
// keep colCount entries in that order.
const char *const kCaptions[] = {"ID", "Ingredient", "Unit Type", "Ounces", "Price", "Type", "Sub Type", "Notes"};

// Drawing off for the length of a step, on again however it ends.
struct NoRedraw {
    CoolFlexGrid *grid;
    explicit NoRedraw(CoolFlexGrid *g) : grid(g) { grid->setRedraw(false); }
    ~NoRedraw() { grid->setRedraw(true); }
};

// A row that the save cannot write.
struct RowProblem {
    int row;
    int col;
    QString reason;
};

// Rounds the number that Numbers::leading reads from the text to a whole value using the current
// rounding mode (by default 2.5 gives 2). Used for the ID cells.
qint32 wholeNumber(const QString &text) { return static_cast<qint32>(std::nearbyint(Numbers::leading(text))); }

// The rows of IngMaintList with the columns a grid row and its baseline are
// made of.
const QString kBaselineQuery = QStringLiteral(
    "SELECT id, Ingredient, UnitType, ozperunit, unitprice, Type, SubType, Notes, TypeID, SubTypeID FROM IngMaintList");
} // namespace

// Builds a Baseline from one kBaselineQuery row; column 0, the id, is read by the callers. A Null
// type or sub type id stays an invalid QVariant, so the save can tell "no id" apart from id 0.
frmIngMaint::Baseline frmIngMaint::baselineOf(const QSqlQuery &q)
{
    Baseline b;
    b.name = IngredientOps::CellText(q.value(1));
    b.unitType = IngredientOps::CellText(q.value(2));
    b.ounces = IngredientOps::CellText(q.value(3));
    b.price = IngredientOps::CellText(q.value(4));
    b.type = IngredientOps::CellText(q.value(5));
    b.subType = IngredientOps::CellText(q.value(6));
    b.notes = IngredientOps::CellText(q.value(7));
    b.typeId = q.value(8).isNull() ? QVariant() : QVariant(q.value(8).toInt());
    b.subTypeId = q.value(9).isNull() ? QVariant() : QVariant(q.value(9).toInt());
    return b;
}

frmIngMaint::frmIngMaint(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmIngMaint>())
{
    m_ui->setupUi(this);
    CoolFlexGrid *g = m_ui->cfIng;
    connect(m_ui->cmdAdd, &QPushButton::clicked, this, &frmIngMaint::cmdAdd_Click);
    connect(m_ui->cmdRemove, &QPushButton::clicked, this, &frmIngMaint::cmdRemove_Click);
    connect(m_ui->cmdMerge, &QPushButton::clicked, this, &frmIngMaint::cmdMerge_Click);
    connect(m_ui->cmdUsage, &QPushButton::clicked, this, &frmIngMaint::cmdUsage_Click);
    connect(m_ui->cmdCats, &QPushButton::clicked, this, &frmIngMaint::cmdCats_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmIngMaint::cmdSave_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmIngMaint::cmdCancel_Click);
    connect(g, &CoolFlexGrid::EnterCell, this, &frmIngMaint::cfIng_EnterCell);
    connect(g, &CoolFlexGrid::LeaveCell, this, &frmIngMaint::cfIng_LeaveCell);
    Form_Load();
}

frmIngMaint::~frmIngMaint() = default;

void frmIngMaint::Form_Load()
{
    // Set for the whole load, so cell-entry events raised while the grid is being filled do
    // nothing.
    m_Busy = true;
    const BusyPointer busy;
    CoolFlexGrid *g = m_ui->cfIng;
    modZestora::ApplyColorScheme(this);
    g->setBackColorFixed(modZestora::ResolveColor(modZestora::gBackgroundColor));
    {
        NoRedraw off(g);
        g->setCols(colCount);
        g->setFixedCols(0);
        g->setEditEnable(true);
        SetColumnWidths();
        for (int c = 0; c < colCount; ++c)
            g->setTextMatrix(0, c, QString::fromLatin1(kCaptions[c]));
        for (int c = colID; c <= colPrice; ++c)
            g->ColType(c, CoolFlexGrid::eTextbox);
        g->ColType(colType, CoolFlexGrid::eCombobox);
        g->ColType(colSubType, CoolFlexGrid::eCombobox);
        // The type combo is filled before the rows. A throw in either step skips the rest of the
        // load, and Guarded reports it.
        IngredientOps::Guarded(this, QString(), [this] {
            FillTypeList();
            LoadIngredientGrid();
        });
    }
    m_Busy = false;
}

void frmIngMaint::FillTypeList()
{
    CoolFlexGrid *g = m_ui->cfIng;
    g->ComboBoxClear(colType);
    QSqlQuery q = sqlQuery(QStringLiteral("SELECT IngTypeID, IngType FROM IngTypes ORDER BY IngType"));
    while (q.next())
        g->ComboBoxAddItem(colType, dbText(q.value(1)), q.value(0).toInt());
}

void frmIngMaint::LoadIngredientGrid()
{
    // Lets pending non-input events, such as repaints, run before the query without letting the
    // user act on a half-loaded grid.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    CoolFlexGrid *g = m_ui->cfIng;
    QList<Baseline> records;
    QList<qint64> ids;
    QSqlQuery q = sqlQuery(kBaselineQuery);
    while (q.next()) {
        records << baselineOf(q);
        ids << q.value(0).toLongLong();
    }
    // The baselines are replaced before the grid is refilled; index i of m_rsIngList is grid row i
    // + 1.
    m_rsIngList = records;

    g->Clear();
    for (int c = 0; c < colCount; ++c)
        g->setTextMatrix(0, c, QString::fromLatin1(kCaptions[c]));
    // An empty ingredient table leaves the caption row alone.
    g->setRows(int(records.size()) + 1);
    for (int i = 0; i < records.size(); ++i) {
        const Baseline &b = records.at(i);
        const int r = i + 1;
        g->setTextMatrix(r, colID, QString::number(ids.at(i)));
        g->setTextMatrix(r, colName, b.name);
        g->setTextMatrix(r, colUnitType, b.unitType);
        g->setTextMatrix(r, colOunces, b.ounces);
        g->setTextMatrix(r, colPrice, b.price);
        g->setTextMatrix(r, colType, b.type);
        // The ids are kept beside the displayed names so the save and RefreshTypeNames can work by
        // id; a Null id leaves the cell data invalid.
        g->setCellData(r, colType, b.typeId);
        g->setTextMatrix(r, colSubType, b.subType);
        g->setCellData(r, colSubType, b.subTypeId);
        g->setTextMatrix(r, colNotes, b.notes);
    }
}

// Without a stored id, the type is looked up by its displayed name through GetIngTypeID.
qint32 frmIngMaint::RowTypeID(int row) const
{
    const CoolFlexGrid *g = m_ui->cfIng;
    const QVariant id = g->CellData(row, colType);
    if (!id.isValid())
        return IngredientOps::GetIngTypeID(g->TextMatrix(row, colType));
    // A type deleted since it was chosen falls back to the fallback type.
    return sqlScalar(QStringLiteral("SELECT 1 FROM IngTypes WHERE IngTypeID = ?"), {id.toInt()}).isValid() ? id.toInt()
                                                                                                         : 0;
}

// A stored sub type id is kept only if it belongs to typeId. Otherwise the sub type is looked up
// by name: under typeId when the row has a type id, and by both displayed names when it does not.
qint32 frmIngMaint::RowSubTypeID(int row, qint32 typeId) const
{
    const CoolFlexGrid *g = m_ui->cfIng;
    const QVariant id = g->CellData(row, colSubType);
    if (id.isValid()) {
        // Only a sub type of the row's own type counts.
        return sqlScalar(QStringLiteral("SELECT 1 FROM IngSubTypes WHERE IngSubTypeID = ? AND IngTypeID = ?"),
                         {id.toInt(), typeId})
                       .isValid()
                   ? id.toInt()
                   : 0;
    }
    const QString subName = g->TextMatrix(row, colSubType);
    if (g->CellData(row, colType).isValid())
        return IngredientOps::SubTypeIDUnder(typeId, subName);
    return IngredientOps::GetIngSubTypeID(g->TextMatrix(row, colType), subName);
}

bool frmIngMaint::SaveIngredientGrid()
{
    CoolFlexGrid *g = m_ui->cfIng;
    // Commits any open cell edit, so the typed value is in TextMatrix before the rows are
    // compared.
    g->commitEdit();
    std::optional<RowProblem> problem;
    bool ok = false;
    {
        NoRedraw off(g);
        m_Busy = true;
        ok = IngredientOps::Guarded(this, QStringLiteral("Your changes could not be saved."), [&] {
            // Only rows that have both a baseline and a grid row are compared, so a row beyond
            // either list is never written.
            const int rows = qMin<int>(int(m_rsIngList.size()), g->Rows() - 1);
            // Row k + 1 differs from what the last load or save stored.
            const auto changed = [&](int k) {
                const Baseline &b = m_rsIngList.at(k);
                const int r = k + 1;
                const QVariant typeData = g->CellData(r, colType);
                const QVariant subData = g->CellData(r, colSubType);
                // Cell data that is invalid is compared only by its text, so a type known only by
                // name counts as changed only when that name differs.
                return g->TextMatrix(r, colName) != b.name || g->TextMatrix(r, colUnitType) != b.unitType
                       || g->TextMatrix(r, colOunces) != b.ounces || g->TextMatrix(r, colPrice) != b.price
                       || g->TextMatrix(r, colNotes) != b.notes || g->TextMatrix(r, colType) != b.type
                       || g->TextMatrix(r, colSubType) != b.subType || (typeData.isValid() && typeData != b.typeId)
                       || (subData.isValid() && subData != b.subTypeId);
            };
            // A save with no row changed writes nothing and takes no write
            // lock. Which rows changed is a matter of the grid alone, which
            // no other program can change; what each of them meets in the
            // database (a name taken, a row removed) is asked inside the
            // change.
            QList<int> toWrite;
            for (int k = 0; k < rows; ++k)
                if (changed(k))
                    toWrite << k;
            if (toWrite.isEmpty())
                return;
            // The commit happens only at the end; each RowProblem return below skips both the
            // commit and the baseline updates.
            Transaction t;
            KeyedCursor rs(QStringLiteral("Ingredients"), QStringLiteral("ID"));
            QList<QPair<int, qint32>> written; // baseline index, ingredient id
            for (const int k : toWrite) {
                const int r = k + 1;
                const QString name = g->TextMatrix(r, colName);
                const QString unitType = g->TextMatrix(r, colUnitType);
                const QString ounces = g->TextMatrix(r, colOunces);
                const QString price = g->TextMatrix(r, colPrice);
                const QString notes = g->TextMatrix(r, colNotes);

                const qint32 id = wholeNumber(g->TextMatrix(r, colID));
                if (name.trimmed().isEmpty()) {
                    problem = RowProblem{r, colName, QStringLiteral("the Ingredient name cannot be blank.")};
                    return;
                }
                // Ounces are optional, but any text given must pass parseWhole.
                if (!ounces.trimmed().isEmpty() && !Numbers::parseWhole(ounces, nullptr)) {
                    problem = RowProblem{r, colOunces,
                                         QStringLiteral("\"%1\" is not a number of ounces or pieces per purchased unit.")
                                             .arg(ounces)};
                    return;
                }
                // A price cell that is empty or does not read as money leaves
                // the stored price (a Null one too) as it is; the rest of the
                // row is still written.
                Money unitPrice;
                const bool priceRead = IngredientOps::ParseCurrency(price, &unitPrice);
                // Refuses a name already held by any ingredient with another id; %1 is filled with
                // the match on the Ingredient column.
                if (sqlScalarByName(QStringLiteral("SELECT 1 FROM Ingredients WHERE %1 AND ID <> ?"),
                                    QStringLiteral("Ingredient"), name, {id})
                        .isValid()) {
                    problem = RowProblem{r, colName,
                                         QStringLiteral("another ingredient is already called \"%1\".").arg(name)};
                    return;
                }
                if (!rs.seek(id))
                    continue; // removed meanwhile: nothing to write
                // Resolved once so that the sub type below is checked under the same type id that
                // is stored.
                const qint32 typeId = RowTypeID(r);
                rs.edit();
                rs.setValue(QStringLiteral("Ingredient"), name);
                rs.setValue(QStringLiteral("UnitType"), textOrNull(unitType));
                rs.setValue(QStringLiteral("Notes"), textOrNull(notes));
                // Written on every changed row, unlike the price, which is written only when it
                // reads as money.
                rs.setValue(QStringLiteral("OzPerUnit"), Numbers::leading(ounces));
                if (priceRead)
                    rs.setValue(QStringLiteral("unitprice"), unitPrice.toVariant());
                rs.setValue(QStringLiteral("Type"), typeId);
                rs.setValue(QStringLiteral("SubType"), RowSubTypeID(r, typeId));
                rs.update();
                // Pairs the baseline index with the ingredient id so the re-read below can be
                // mapped back to m_rsIngList.
                written.append({k, id});
            }
            // A window that is kept and shown again compares its next save
            // with what is stored now, not with the last load: otherwise a
            // value typed back to what the load showed would not be written.
            QList<QPair<int, Baseline>> stored;
            // Re-reads the whole list once and picks out the written ids; a written id missing
            // from IngMaintList keeps its old baseline.
            if (!written.isEmpty()) {
                QHash<qint64, Baseline> now;
                QSqlQuery q = sqlQuery(kBaselineQuery);
                while (q.next())
                    now.insert(q.value(0).toLongLong(), baselineOf(q));
                for (const auto &[k, id] : std::as_const(written)) {
                    const auto at = now.constFind(id);
                    if (at != now.constEnd())
                        stored.append({k, *at});
                }
            }
            // Baselines change only after the commit has returned, so a commit that throws leaves
            // m_rsIngList as it was.
            t.commit();
            for (const auto &[k, b] : std::as_const(stored))
                m_rsIngList[k] = b;
        });
        // The busy flag and drawing are restored before any message box appears.
        m_Busy = false;
    }
    if (!ok)
        return false;
    // For example, a blank name on row 3 whose name cell holds only spaces is reported as "Row 3
    // could not be saved: …"; a duplicate "Gin" on row 3 is reported as "Row 3 ("Gin") could not
    // be saved: …".
    if (problem) {
        const QString name = g->TextMatrix(problem->row, colName).trimmed();
        const QString which = name.isEmpty() ? QStringLiteral("Row %1").arg(problem->row)
                                             : QStringLiteral("Row %1 (\"%2\")").arg(problem->row).arg(name);
        zp::Dialogs::message(which + QStringLiteral(" could not be saved: ") + problem->reason
                                 + QStringLiteral("\n\nNo changes have been saved.  Please correct the row and save again."),
                             zp::Buttons::OK, QString(), zp::Icon::None, this);
        g->setFocus();
        // Puts the cursor on the failing cell so the user can correct it.
        g->setCurrent(problem->row, problem->col);
        return false;
    }
    return true;
}

// Splits the grid width, less the scroll bar, into fifteenths by the shares below. Share 0 hides
// the ID column. For example, 9000 twips with a 255-twip bar gives u = 583, so Ingredient gets 3 ×
// 583 − 15 = 1734 twips and Ounces gets 568.
void frmIngMaint::SetColumnWidths()
{
    CoolFlexGrid *g = m_ui->cfIng;
    const double w = g->width() * g->twipsPerPixel();
    const double s = modZestora::ScrollBarWidthTwips(this);
    const double u = (w - s) / 15.0;
    const int shares[colCount] = {0, 3, 1, 1, 1, 3, 3, 3};
    for (int c = 0; c < colCount; ++c) {
        // Too narrow a window still leaves each visible column a sliver.
        const int twips = shares[c] == 0 ? 0 : qMax(150, int(std::lround(shares[c] * u - 15)));
        g->setColWidth(c, twips);
    }
}

void frmIngMaint::resizeEvent(QResizeEvent *e)
{
    ZForm::resizeEvent(e);
    // Widths follow the window on every resize.
    SetColumnWidths();
}

void frmIngMaint::cfIng_EnterCell(int Rowsel, int Colsel, const QString &Value)
{
    Q_UNUSED(Value);
    // Ignored during a load or save, when cell entries come from the code rather than the user.
    if (m_Busy)
        return;
    CoolFlexGrid *g = m_ui->cfIng;
    const int row = Rowsel;
    IngredientOps::Guarded(this, QString(), [&] {
        if (Colsel == colOunces) {
            // Propose the ounces that other ingredients sold in this unit hold.
            const QString unit = g->TextMatrix(row, colUnitType);
            // Makes a proposal only when a unit is typed and the ounces read 1 or less; a larger
            // value the user entered is kept.
            if (unit.isEmpty() || Numbers::leading(g->TextMatrix(row, colOunces)) > 1)
                return;
            const QVariant oz = IngredientOps::OuncesForUnit(unit);
            if (oz.isValid() && !oz.isNull())
                g->setTextMatrix(row, colOunces, Numbers::plain(oz.toDouble()));
        } else if (Colsel == colSubType) {
            // Rebuilt each time the column is entered, so the combo holds only the sub types of
            // this row's type.
            g->ComboBoxClear(colSubType);
            // Uses the row's type id when it has one; otherwise it matches the displayed type name
            // case-blind, with caseBlindEquals adding its values to binds.
            const bool byId = g->CellData(row, colType).isValid();
            const qint32 typeId = byId ? g->CellData(row, colType).toInt() : 0;
            QVariantList binds;
            QSqlQuery q = byId ? sqlQuery(QStringLiteral("SELECT IngSubTypeID, Name FROM IngSubTypes "
                                                         "WHERE IngTypeID = ? ORDER BY Name"),
                                          {typeId})
                               : sqlQuery(QStringLiteral("SELECT s.IngSubTypeID, s.Name FROM IngSubTypes s "
                                                         "JOIN IngTypes t ON t.IngTypeID = s.IngTypeID "
                                                         "WHERE %1 ORDER BY s.Name")
                                              .arg(caseBlindEquals(QStringLiteral("t.IngType"),
                                                                   g->TextMatrix(row, colType), binds)),
                                          binds);
            while (q.next())
                g->ComboBoxAddItem(colSubType, dbText(q.value(1)), q.value(0).toInt());
        }
    });
}

// Only warns. The value stays in the cell, and SaveIngredientGrid checks it again. A blank name
// also moves the cursor back to the name cell.
void frmIngMaint::cfIng_LeaveCell()
{
    CoolFlexGrid *g = m_ui->cfIng;
    const int row = g->Row();
    // Row 0 is the caption row.
    if (row < 1)
        return;
    const QString text = g->TextMatrix(row, g->Col());
    if (g->Col() == colName) {
        if (text.trimmed().isEmpty()) {
            zp::Dialogs::message(QStringLiteral("The Ingredient name cannot be blank."), zp::Buttons::OK, QString(),
                                 zp::Icon::None, this);
            g->setCurrent(row, colName);
        }
    } else if (g->Col() == colOunces) {
        if (!text.trimmed().isEmpty() && !Numbers::parseWhole(text, nullptr))
            zp::Dialogs::message(QStringLiteral("Please enter a number that represents the number of ounces or "
                                                "peices per purchased unit."),
                                 zp::Buttons::OK, QString(), zp::Icon::None, this);
    }
}

qint32 frmIngMaint::CurrentRowID() const
{
    const CoolFlexGrid *g = m_ui->cfIng;
    // Gives 0 on the caption row; callers treat an id of 0 or less as no selection.
    return g->Row() >= 1 ? wholeNumber(g->TextMatrix(g->Row(), colID)) : 0;
}

void frmIngMaint::ReloadKeepingRow(int row)
{
    CoolFlexGrid *g = m_ui->cfIng;
    {
        const BusyPointer busy;
        NoRedraw off(g);
        IngredientOps::Guarded(this, QString(), [this] { LoadIngredientGrid(); });
    }
    if (g->Rows() > 1)
        g->setRow(row < g->Rows() ? row : g->Rows() - 1);
}

void frmIngMaint::cmdAdd_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    g->commitEdit();
    FormHandle<frmIngAdd> add(this);
    // The dialog only hides on Save or Cancel, so it can still be read after showModal returns.
    add->showModal();
    if (add->WasCanceled())
        return;
    const BusyPointer busy;
    // Edits made before the add are saved first; a grid that cannot be
    // saved keeps them on screen (the new ingredient shows after a reload).
    if (!SaveIngredientGrid())
        return;
    const QString newName = add->IngName();
    {
        NoRedraw off(g);
        IngredientOps::Guarded(this, QString(), [this] { LoadIngredientGrid(); });
    }
    // With no ingredient rows left there is nothing to select.
    if (g->Rows() <= 1)
        return;
    g->setCurrent(1, colName);
    // Walks from row 1 to the first row whose trimmed name equals the name typed in the dialog; if
    // none matches, the cursor stays on row 1.
    int r = 1;
    while (r < g->Rows() && g->TextMatrix(r, colName).trimmed() != newName)
        ++r;
    if (r < g->Rows())
        g->setRow(r);
}

void frmIngMaint::cmdRemove_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    g->commitEdit();
    if (g->Row() < 1)
        return;
    if (zp::Dialogs::message(QStringLiteral("Are you sure you want to remove the selected ingredient?\r\n"
                                            "It will no longer appear in any drink."),
                             zp::Buttons::YesNo, QStringLiteral("Remove Ingredient"), zp::Icon::Critical, this)
        != zp::Answer::Yes)
        return;
    {
        const BusyPointer busy;
        // A save that fails stops the removal, and the unsaved edits stay on screen.
        if (!SaveIngredientGrid())
            return;
    }
    // The row and id are read after the save, which does not reload the grid.
    const int row = g->Row();
    const qint32 id = CurrentRowID();
    if (id <= 0)
        return;
    if (!IngredientOps::Guarded(this, QStringLiteral("The ingredient could not be removed."),
                                [id] { IngredientOps::RemoveIngredient(id); }))
        return;
    ReloadKeepingRow(row);
}

void frmIngMaint::cmdMerge_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    g->commitEdit();
    const qint32 source = CurrentRowID();
    if (source <= 0)
        return;
    FormHandle<frmIngMerge> merge(this);
    merge->setIngID(source);
    merge->setIngName(g->TextMatrix(g->Row(), colName));
    merge->showModal();
    if (merge->WasCanceled())
        return;
    {
        const BusyPointer busy;
        // Pending edits are saved only once the merge has been confirmed; a failed save stops the
        // merge.
        if (!SaveIngredientGrid())
            return;
    }
    const qint32 target = merge->IngID();
    // The merge dialog can return the source itself, which is refused here.
    if (target == source) {
        zp::Dialogs::message(QStringLiteral("You cannot merge an ingredient with itself."), zp::Buttons::OK,
                             QString(), zp::Icon::None, this);
        return;
    }
    if (!IngredientOps::Guarded(this, QStringLiteral("The ingredients could not be merged."),
                                [=] { IngredientOps::MergeIngredient(source, target); }))
        return;
    ReloadKeepingRow(g->Row());
}

void frmIngMaint::cmdUsage_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    g->commitEdit();
    FormHandle<frmIngUsage> usage(this);
    usage->Setup(wholeNumber(g->TextMatrix(g->Row(), colID)), g->TextMatrix(g->Row(), colName));
    usage->showModal();
}

void frmIngMaint::cmdCats_Click()
{
    CoolFlexGrid *g = m_ui->cfIng;
    g->commitEdit();
    if (g->Col() == colType)
        g->setCol(colPrice);
    // Created once and kept as a child, so later openings reuse the same window.
    if (!m_types)
        m_types = new frmIngTypes(this);
    m_types->showModal();
    // The combo and the names are refreshed after the window closes, so renamed or removed types
    // show at once.
    IngredientOps::Guarded(this, QString(), [this] {
        FillTypeList();
        RefreshTypeNames();
    });
}

// Brings type and sub type names up to date from IngTypes and IngSubTypes by id. Cells and
// baselines without an id keep their text. A type that is gone becomes 0, whose name is whatever
// IngTypes holds for id 0, or empty if there is none.
void frmIngMaint::RefreshTypeNames()
{
    QHash<int, QString> typeNames;
    QHash<int, QPair<QString, int>> subTypes; // id -> name, type
    {
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT IngTypeID, IngType FROM IngTypes"));
        while (q.next())
            typeNames.insert(q.value(0).toInt(), dbText(q.value(1)));
        QSqlQuery s = sqlQuery(QStringLiteral("SELECT IngSubTypeID, Name, IngTypeID FROM IngSubTypes"));
        while (s.next())
            subTypes.insert(s.value(0).toInt(), {dbText(s.value(1)), s.value(2).toInt()});
    }
    // Rows of a deleted type now have the fallback type 0 and no sub type.
    auto refresh = [&](QVariant &typeId, QString &type, QVariant &subId, QString &sub) {
        if (typeId.isValid() && !typeNames.contains(typeId.toInt())) {
            typeId = 0;
            subId = QVariant();
            sub.clear();
        }
        if (typeId.isValid())
            type = typeNames.value(typeId.toInt());
        if (subId.isValid()) {
            const auto it = subTypes.constFind(subId.toInt());
            // A sub type is dropped when it no longer exists or now belongs to a different type
            // than the row's.
            if (it == subTypes.constEnd() || (typeId.isValid() && it->second != typeId.toInt())) {
                subId = QVariant();
                sub.clear();
            } else {
                sub = it->first;
            }
        }
    };
    CoolFlexGrid *g = m_ui->cfIng;
    NoRedraw off(g);
    // Baselines are refreshed in the same way as the cells, so a rename made in the types window
    // does not look like a user edit at the next save.
    for (int k = 0; k < m_rsIngList.size(); ++k) {
        Baseline &b = m_rsIngList[k];
        refresh(b.typeId, b.type, b.subTypeId, b.subType);
        const int r = k + 1;
        if (r >= g->Rows())
            continue;
        QVariant typeId = g->CellData(r, colType);
        QVariant subId = g->CellData(r, colSubType);
        QString type = g->TextMatrix(r, colType);
        QString sub = g->TextMatrix(r, colSubType);
        refresh(typeId, type, subId, sub);
        g->setTextMatrix(r, colType, type);
        g->setCellData(r, colType, typeId);
        g->setTextMatrix(r, colSubType, sub);
        g->setCellData(r, colSubType, subId);
    }
}

void frmIngMaint::cmdSave_Click()
{
    // The window closes only after a successful save; otherwise it stays open with the failing
    // cell selected.
    if (SaveIngredientGrid())
        hide();
}

void frmIngMaint::cmdCancel_Click() { hide(); }
