/*
 * A dialog of condition rows, each with a field, a comparison and a value, plus joiners that link
 * each row to the next. Picking a field in a row sets that row up with its comparisons and either
 * a text box or a value list, and opens the next row's field. OK turns the used rows into
 * Conditions and passes them to RunAdvancedSearch, with the buttons locked while it runs. Save
 * stores the rows as a flat token list. Choosing a saved search clears the rows and replays its
 * tokens through the same row set-up. m_Canceled is false only after a search whose result was
 * accepted.
 */
#include "frmAdvSearch.h"
#include "ui_frmAdvSearch.h"

#include "ColorScheme.h"
#include "Dialogs.h"
#include "Numbers.h"
#include "SavedSearches.h"
#include "SearchUi.h"
#include "modZestora.h"

#include <QSignalBlocker>
#include <algorithm>

using SearchQueries::Condition;

namespace {
// The placeholder item sits at index 0 with data 0, and the saved-search handlers treat index 0 as
// meaning that no saved search is chosen.
const QString kUnsaved = QStringLiteral("<<Unsaved Search>>");
// kMarked is both the name of the Marked field and the text of its first list item. Both list
// items carry data 0, so only their text tells them apart.
const QString kMarked = QStringLiteral("Marked");
const QString kUnmarked = QStringLiteral("Unmarked");

// A stored token must match an item letter for letter. On -1 the callers leave the combo's current
// choice as it is.
int findExact(const QComboBox *cmb, const QString &text)
{
    return cmb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
} // namespace

frmAdvSearch::frmAdvSearch(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmAdvSearch>())
{
    m_ui->setupUi(this);
    // Rows are numbered from 1. There is one joiner fewer than there are rows: cmbOp(n) joins row
    // n to row n + 1.
    m_cmbField = {m_ui->cmbField1, m_ui->cmbField2, m_ui->cmbField3, m_ui->cmbField4, m_ui->cmbField5};
    m_cmbComp = {m_ui->cmbComp1, m_ui->cmbComp2, m_ui->cmbComp3, m_ui->cmbComp4, m_ui->cmbComp5};
    m_cmbVal = {m_ui->cmbVal1, m_ui->cmbVal2, m_ui->cmbVal3, m_ui->cmbVal4, m_ui->cmbVal5};
    m_txtVal = {m_ui->txtVal1, m_ui->txtVal2, m_ui->txtVal3, m_ui->txtVal4, m_ui->txtVal5};
    m_cmbOp = {m_ui->cmbOp1, m_ui->cmbOp2, m_ui->cmbOp3, m_ui->cmbOp4};

    for (int n = 1; n <= kRows; ++n)
        connect(cmbField(n), &QComboBox::currentIndexChanged, this, [this, n] { cmbField_Click(n); });
    connect(m_ui->cmbSavedSearch, &QComboBox::currentIndexChanged, this, &frmAdvSearch::cmbSavedSearch_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmAdvSearch::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmAdvSearch::cmdCancel_Click);
    connect(m_ui->cmdClear, &QPushButton::clicked, this, &frmAdvSearch::cmdClear_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmAdvSearch::cmdSave_Click);
    connect(m_ui->cmdDelete, &QPushButton::clicked, this, &frmAdvSearch::cmdDelete_Click);
    // Form_Load runs after the signals are connected, so it blocks signals wherever its changes
    // must not trigger the handlers.
    Form_Load();
}

frmAdvSearch::~frmAdvSearch() = default;

// Both the Base and Button roles are set, so the colour shows whichever role the widget uses to
// paint its face.
void frmAdvSearch::SetBackColor(QWidget *w, const QColor &c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

void frmAdvSearch::Form_Load()
{
    modZestora::ApplyColorScheme(this);
    // The dialog counts as cancelled until cmdOK_Click accepts a result.
    m_Canceled = true;
    // The normal colour is read from row 1's field before any control is greyed. Form_Load never
    // greys row 1's field, so cmbField_Click can use this colour to restore an opened row.
    m_rowColor = cmbField(1)->palette().color(QPalette::Base);

    {
        const QSignalBlocker block(m_ui->cmbSavedSearch);
        m_ui->cmbSavedSearch->addItem(kUnsaved, 0);
    }
    // Each list is read on its own. A failed read is reported, and that list keeps only the rows
    // read before the failure, while the dialog still opens.
    lstCat = search::ReadLookup(QStringLiteral("SELECT TypeID, Type FROM DrinkTypes"), this);
    lstGlass = search::ReadLookup(QStringLiteral("SELECT GlassID, Name FROM Glassware"), this);
    lstRating = search::ReadLookup(QStringLiteral("SELECT RatingID, Name FROM Ratings"), this);
    lstBuild = search::ReadLookup(QStringLiteral("SELECT id, Name FROM Build"), this);
    lstGarnish = search::ReadLookup(QStringLiteral("SELECT id, Name FROM Garnish"), this);
    try {
        const QSignalBlocker block(m_ui->cmbSavedSearch);
        // Each saved search is listed after the placeholder, with its SearchID as item data.
        // Signals stay blocked, so selecting index 0 loads nothing.
        for (const SavedSearches::Entry &e : SavedSearches::List())
            m_ui->cmbSavedSearch->addItem(e.SearchName, e.SearchID);
        m_ui->cmbSavedSearch->setCurrentIndex(0);
    } catch (const std::exception &e) {
        search::ReportSearchProblem(e, this);
    }

    // Rows after the first open as the rows before them are filled in.
    const QColor buttonFace = modZestora::ResolveColor(modZestora::kSysButtonFace);
    cmbField(1)->setEnabled(true);
    for (int n = 1; n <= kRows; ++n) {
        if (n > 1) {
            cmbField(n)->setEnabled(false);
            SetBackColor(cmbField(n), buttonFace);
        }
        cmbComp(n)->setEnabled(false);
        cmbVal(n)->setEnabled(false);
        SetBackColor(cmbComp(n), buttonFace);
        SetBackColor(cmbVal(n), buttonFace);
        SetBackColor(txtVal(n), buttonFace);
        // One value control per row: the text box until a field wants a list.
        cmbVal(n)->hide();
        txtVal(n)->show();
        if (n < kRows) {
            const QSignalBlocker block(cmbOp(n));
            // Each joiner shows no choice until its row gets a field; cmbField_Click then selects
            // the first joiner item.
            cmbOp(n)->setCurrentIndex(-1);
            cmbOp(n)->setEnabled(false);
            SetBackColor(cmbOp(n), buttonFace);
        }
    }
    for (int n = 1; n <= kRows; ++n) {
        const QSignalBlocker block(cmbField(n));
        // The field lists are filled with signals blocked and then set to no selection, so no row
        // opens while the dialog loads.
        cmbField(n)->addItems(SearchQueries::FieldNames());
        cmbField(n)->setCurrentIndex(-1);
    }
}

// Returns the table list behind a lookup field, or nullptr for any other field. A list field with
// no table, such as Marked, gets the fixed Marked/Unmarked items instead.
const frmAdvSearch::LookupList *frmAdvSearch::LookupFor(const QString &field) const
{
    if (field == QLatin1String("Category"))
        return &lstCat;
    if (field == QLatin1String("Glassware"))
        return &lstGlass;
    if (field == QLatin1String("Rating"))
        return &lstRating;
    if (field == QLatin1String("Build"))
        return &lstBuild;
    if (field == QLatin1String("Garnish"))
        return &lstGarnish;
    return nullptr;
}

void frmAdvSearch::cmbField_Click(int n)
{
    // An index of -1 comes from ClearRows and Form_Load resetting the field, and it leaves the row
    // as it is.
    if (n < 1 || n > kRows || cmbField(n)->currentIndex() < 0)
        return;
    QComboBox *comp = cmbComp(n);
    QComboBox *val = cmbVal(n);
    QLineEdit *txt = txtVal(n);

    // All three value controls are enabled, though only one of them is shown below.
    for (QWidget *w : {static_cast<QWidget *>(comp), static_cast<QWidget *>(val), static_cast<QWidget *>(txt)}) {
        w->setEnabled(true);
        SetBackColor(w, m_rowColor);
    }
    if (n < kRows) {
        // The row may be joined to the next one, which opens for a field.
        cmbOp(n)->setEnabled(true);
        SetBackColor(cmbOp(n), m_rowColor);
        cmbOp(n)->setCurrentIndex(0);
        // Only the next row's field opens here. Its comparison and value open when a field is
        // picked in it.
        cmbField(n + 1)->setEnabled(true);
        SetBackColor(cmbField(n + 1), m_rowColor);
    }

    const QString field = cmbField(n)->currentText();
    // Clearing drops the previous field's comparisons and values, so a changed field never keeps
    // an entry that does not belong to it.
    comp->clear();
    val->clear();
    txt->clear();

    int def = -1;
    // def stays at -1, which means no comparison is selected, unless ComparisonsFor sets it.
    comp->addItems(SearchQueries::ComparisonsFor(field, n, &def));
    comp->setCurrentIndex(def);

    if (!SearchQueries::IsListField(field)) {
        val->hide();
        txt->show();
        return;
    }
    txt->hide();
    val->show();
    if (const LookupList *list = LookupFor(field)) {
        for (const LookupItem &item : *list)
            val->addItem(item.text, item.id);
    } else {
        val->addItem(kMarked, 0);
        val->addItem(kUnmarked, 0);
    }
    // The first item is selected, or nothing when the lookup table came back empty.
    val->setCurrentIndex(val->count() > 0 ? 0 : -1);
}

// Returns the rows to their state on opening, except that greyed controls get the background
// colour instead of the button face. Setting a field to -1 fires cmbField_Click, which returns at
// once.
void frmAdvSearch::ClearRows()
{
    const QColor back = modZestora::ResolveColor(modZestora::gBackgroundColor);
    for (int n = 1; n <= kRows; ++n) {
        cmbField(n)->setCurrentIndex(-1); // the row set-up ignores "no field"
        if (n > 1)
            SetBackColor(cmbField(n), back);
    }
    for (int n = 1; n <= kRows; ++n) {
        cmbComp(n)->setCurrentIndex(-1);
        SetBackColor(cmbComp(n), back);
        // The comparison lists keep their items here. cmbField_Click clears and refills them once
        // a field is picked again.
        cmbVal(n)->clear();
        SetBackColor(cmbVal(n), back);
        txtVal(n)->clear();
        SetBackColor(txtVal(n), back);
        cmbVal(n)->hide();
        txtVal(n)->show();
    }
    for (int n = 1; n < kRows; ++n) {
        cmbOp(n)->setCurrentIndex(-1);
        SetBackColor(cmbOp(n), back);
    }
    cmbField(1)->setEnabled(true);
    for (int n = 1; n <= kRows; ++n) {
        if (n > 1)
            cmbField(n)->setEnabled(false);
        cmbComp(n)->setEnabled(false);
        cmbVal(n)->setEnabled(false);
        if (n < kRows)
            cmbOp(n)->setEnabled(false);
    }
}

void frmAdvSearch::cmdClear_Click()
{
    ClearRows();
    // Selecting the placeholder fires cmbSavedSearch_Click, which returns for index 0, so clearing
    // never reloads a saved search.
    m_ui->cmbSavedSearch->setCurrentIndex(0);
}

void frmAdvSearch::cmdCancel_Click()
{
    // A Cancel or window close that arrives while the search is running is ignored. closeRequested
    // takes the same path.
    if (m_Searching)
        return;
    m_Canceled = true;
    hide();
}

void frmAdvSearch::closeRequested() { cmdCancel_Click(); }

void frmAdvSearch::SetBusy(bool busy)
{
    // While the search runs (it lets window events in once), nothing may
    // start another search or write a saved search into its transaction.
    m_Searching = busy;
    // Cancel and the saved-search list are locked along with the buttons. The m_Searching checks
    // still catch events already queued when SetBusy ran.
    for (QWidget *w : {static_cast<QWidget *>(m_ui->cmdOK), static_cast<QWidget *>(m_ui->cmdCancel),
                       static_cast<QWidget *>(m_ui->cmdClear), static_cast<QWidget *>(m_ui->cmdSave),
                       static_cast<QWidget *>(m_ui->cmdDelete), static_cast<QWidget *>(m_ui->cmbSavedSearch)})
        w->setEnabled(!busy);
}

QList<Condition> frmAdvSearch::Conditions() const
{
    QList<Condition> rows;
    for (int n = 1; n <= kRows; ++n) {
        if (cmbField(n)->currentIndex() < 0)
            continue;
        Condition c;
        // The conjunction comes from the joiner between this row and the one above it. Row 1 has
        // none.
        c.conjunction = n > 1 ? cmbOp(n - 1)->currentText() : QString();
        c.field = cmbField(n)->currentText();
        c.comparison = cmbComp(n)->currentText();
        if (SearchQueries::IsLookupField(c.field)) {
            // A lookup row's value is the record identifier as digits. It is empty when the list
            // has no selection.
            if (cmbVal(n)->currentIndex() >= 0)
                c.value = QString::number(cmbVal(n)->currentData().toInt());
        } else if (c.field == kMarked) {
            // The Marked list's text becomes "True" or "False" for the query.
            c.value = cmbVal(n)->currentText() == kMarked ? QStringLiteral("True") : QStringLiteral("False");
        } else {
            c.value = txtVal(n)->text();
        }
        rows.append(c);
    }
    return rows;
}

void frmAdvSearch::cmdOK_Click()
{
    if (m_Searching)
        return;
    // Nothing entered: every value is a text box and every one is empty.
    bool allEmpty = true;
    // The dialog counts as empty only when every row shows its text box and every text box is
    // blank. A row that shows a list counts as entered. An untouched dialog, which shows all text
    // boxes empty, therefore only beeps.
    for (int n = 1; n <= kRows; ++n)
        allEmpty = allEmpty && txtVal(n)->text().isEmpty() && !txtVal(n)->isHidden();
    if (allEmpty) {
        zp::Dialogs::beep();
        return;
    }

    SetBusy(true);
    // found stays -1 when the only entry is text in a row without a field. It then leads to the
    // same beep as a search that found nothing.
    int found = -1;
    bool failed = false;
    try {
        // busy lives only inside the try block, so it has ended before a problem is reported.
        search::BusyPointer busy;
        const QList<Condition> rows = Conditions();
        // Text typed into a row without a field is no condition.
        if (!rows.isEmpty())
            found = SearchQueries::RunAdvancedSearch(rows);
    } catch (const std::exception &e) {
        failed = true;
        search::ReportSearchProblem(e, this);
    }
    // The catch does not rethrow, so the buttons are unlocked on both the success and the failure
    // path.
    SetBusy(false);
    if (failed)
        return;
    if (found < 0) {
        // Nothing qualified: the previous result stays listed.
        zp::Dialogs::beep();
        return;
    }
    // This is the only place that marks the dialog as accepted.
    m_Canceled = false;
    hide();
}

// Builds the rows as the flat list that Save stores. Each used row adds its field, comparison and
// value, and every used row after the first is preceded by its joiner. For example, a Name row
// with "gin" joined by Or to a Glassware row gives seven tokens: Name, its comparison, gin, Or,
// Glassware, its comparison and the glass identifier. Unlike Conditions, Marked is stored as the
// list text.
QStringList frmAdvSearch::Tokens() const
{
    QStringList tokens;
    for (int n = 1; n <= kRows; ++n) {
        if (cmbField(n)->currentIndex() < 0)
            continue;
        if (!tokens.isEmpty())
            tokens << cmbOp(n - 1)->currentText();
        const QString field = cmbField(n)->currentText();
        tokens << field << cmbComp(n)->currentText();
        if (SearchQueries::IsLookupField(field))
            tokens << (cmbVal(n)->currentIndex() >= 0 ? QString::number(cmbVal(n)->currentData().toInt()) : QString());
        else if (field == kMarked)
            tokens << cmbVal(n)->currentText();
        else
            tokens << txtVal(n)->text();
    }
    return tokens;
}

void frmAdvSearch::cmdSave_Click()
{
    QStringList names;
    for (int i = 0; i < m_ui->cmbSavedSearch->count(); ++i)
        names << m_ui->cmbSavedSearch->itemText(i);
    // The names already listed, the placeholder included, are passed to DefaultName. An empty
    // answer saves nothing.
    const QString name = zp::Dialogs::input(QStringLiteral("Please enter a name for this search"),
                                            QStringLiteral("Save Search"), SavedSearches::DefaultName(names),
                                            nullptr, this);
    if (name.isEmpty())
        return;
    try {
        const qint32 id = SavedSearches::Save(name, Tokens());
        // The new search is appended with its stored identifier, so it can be loaded and deleted
        // like the ones read at start.
        m_ui->cmbSavedSearch->addItem(name, id);
        // Selecting the new search loads it: the rows show what was stored.
        m_ui->cmbSavedSearch->setCurrentIndex(m_ui->cmbSavedSearch->count() - 1);
    } catch (const std::exception &e) {
        search::ReportSearchProblem(e, this);
    }
}

void frmAdvSearch::cmbSavedSearch_Click()
{
    const int index = m_ui->cmbSavedSearch->currentIndex();
    // The placeholder and an empty selection load nothing.
    if (index <= 0)
        return;
    try {
        const QStringList tokens = SavedSearches::Tokens(m_ui->cmbSavedSearch->itemData(index).toInt());
        // An empty token list leaves the current rows untouched.
        if (tokens.isEmpty())
            return;
        // Rows of an earlier search must not trail after a shorter one.
        ClearRows();
        ReplayTokens(tokens);
    } catch (const std::exception &e) {
        search::ReportSearchProblem(e, this);
    }
}

void frmAdvSearch::ReplayTokens(const QStringList &tokens)
{
    int pos = 0;
    // Once the tokens run out, next returns empty text, so a short list leaves the remaining parts
    // empty instead of reading past the end.
    auto next = [&]() -> QString { return pos < tokens.size() ? tokens[pos++] : QString(); };
    // Each row uses three tokens, and one more for the joiner in front of every row after the
    // first.
    for (int n = 1; n <= kRows && pos < tokens.size(); ++n) {
        if (n > 1) {
            const QString conj = next();
            // The joiner is set before cmbField_Click(n) runs, and that call only touches the
            // joiner after row n, so the joiner replayed here stays as stored.
            const int i = findExact(cmbOp(n - 1), conj);
            if (i >= 0)
                cmbOp(n - 1)->setCurrentIndex(i);
        }
        const QString field = next();
        if (const int i = findExact(cmbField(n), field); i >= 0) {
            // The field change is blocked so the row is set up once, by the explicit call below,
            // and not twice.
            const QSignalBlocker block(cmbField(n));
            cmbField(n)->setCurrentIndex(i);
        }
        // The row is set up for its field also when the field did not change.
        cmbField_Click(n);
        if (const int i = findExact(cmbComp(n), next()); i >= 0)
            cmbComp(n)->setCurrentIndex(i);
        const QString value = next();
        if (SearchQueries::IsLookupField(field)) {
            if (!value.isEmpty()) {
                // The stored identifier is parsed with Numbers::leading and matched against the
                // item data. When no item matches, the first item stays selected.
                const int i = cmbVal(n)->findData(static_cast<int>(Numbers::leading(value)));
                if (i >= 0)
                    cmbVal(n)->setCurrentIndex(i);
            }
        } else if (field == kMarked) {
            // Marked rows are matched by their stored list text, "Marked" or "Unmarked".
            if (const int i = findExact(cmbVal(n), value); i >= 0)
                cmbVal(n)->setCurrentIndex(i);
        } else {
            txtVal(n)->setText(value);
        }
    }
}

void frmAdvSearch::cmdDelete_Click()
{
    QComboBox *saved = m_ui->cmbSavedSearch;
    const int index = saved->currentIndex();
    // The placeholder cannot be deleted.
    if (index <= 0)
        return;
    const QString name = saved->itemText(index);
    // Any answer other than Yes keeps the saved search.
    if (zp::Dialogs::message(QStringLiteral("Are you sure that you want to delete the '") + name + QStringLiteral("'?"),
                             zp::Buttons::YesNo, QStringLiteral("Delete Saved Search"), zp::Icon::Warning, this)
        != zp::Answer::Yes)
        return;
    try {
        SavedSearches::Delete(saved->itemData(index).toInt());
    } catch (const std::exception &e) {
        search::ReportSearchProblem(e, this);
        // A failed delete keeps the item listed and the rows as they were.
        return;
    }
    {
        // Removing the chosen item must not load its neighbour.
        const QSignalBlocker block(saved);
        saved->removeItem(index);
    }
    // After the delete, the rows are emptied and the placeholder is selected again.
    cmdClear_Click();
}
