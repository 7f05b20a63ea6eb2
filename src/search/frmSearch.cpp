/*
 * Serves five simple searches from one dialog: Setup looks the mode up in kModes for its caption
 * and prompt, then shows either the text box with its match option or a list filled from the
 * Glassware or DrinkTypes table. OK turns the input into a search value (a pattern built from the
 * text, or the list item's ID) and passes it with the stored mode to
 * SearchQueries::RunSimpleSearch. Only a search that returned without throwing clears m_Canceled
 * and hides the dialog; a failed one is reported and the dialog stays open.
 */
#include "frmSearch.h"
#include "ui_frmSearch.h"

#include "ColorScheme.h"
#include "SearchQueries.h"
#include "SearchUi.h"

#include <algorithm>

namespace {

// One entry per mode: the window caption and the prompt shown above the input.
struct ModeText {
    qint32 mode;
    const char *caption;
    const char *prompt;
};

constexpr ModeText kModes[] = {
    {SearchQueries::ByName, "Search by Name",
     "Enter a name or part of a name to search for and click on OK to start your search."},
    {SearchQueries::ByIngredient, "Search by Ingredient",
     "Enter an ingredient name or part of one to search for and click on OK to start your search."},
    {SearchQueries::ByRecipe, "Search by Recipe",
     "Enter a word or phrase to search for and click on OK to start your search."},
    {SearchQueries::ByGlass, "Search by Glassware",
     "Select the glassware to search for and click on OK to start your search."},
    {SearchQueries::ByCategory, "Search by Category",
     "Select the category to search for and click on OK to start your search."},
};

} // namespace

frmSearch::frmSearch(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmSearch>())
{
    m_ui->setupUi(this);
    connect(m_ui->OK, &QPushButton::clicked, this, &frmSearch::OK_Click);
    connect(m_ui->Cancel, &QPushButton::clicked, this, &frmSearch::Cancel_Click);
    Form_Load();
}

frmSearch::~frmSearch() = default;

void frmSearch::Form_Load()
{
    modZestora::ApplyColorScheme(this);
    m_ui->cmbSearch->clear();
    m_ui->SearchText->clear();
    m_Canceled = true;
}

void frmSearch::Setup(qint32 &mode)
{
    m_SearchMode = mode;
    // An unknown mode keeps the dialog as Form_Load left it, with both inputs in their designer
    // state.
    const auto it = std::find_if(std::begin(kModes), std::end(kModes), [&](const ModeText &m) { return m.mode == mode; });
    if (it == std::end(kModes))
        return;
    setWindowTitle(QString::fromLatin1(it->caption));
    m_ui->Label1->setText(QString::fromLatin1(it->prompt));

    const bool listMode = mode == SearchQueries::ByGlass || mode == SearchQueries::ByCategory;
    m_ui->cmbSearch->setVisible(listMode);
    m_ui->SearchText->setVisible(!listMode);
    m_ui->pnlMatch->setVisible(!listMode);
    if (mode == SearchQueries::ByGlass)
        FillList(QStringLiteral("SELECT GlassID, Name FROM Glassware"));
    else if (mode == SearchQueries::ByCategory)
        FillList(QStringLiteral("SELECT TypeID, Type FROM DrinkTypes"));
}

void frmSearch::FillList(const QString &sql)
{
    QComboBox *cmb = m_ui->cmbSearch;
    cmb->clear();
    // Each item's ID is stored as the item's data, which OK_Click reads back with currentData.
    for (const search::LookupItem &item : search::ReadLookup(sql, this))
        cmb->addItem(item.text, item.id);
    // The first entry is selected when there is one; an empty table leaves no selection, which
    // OK_Click treats as nothing to search for.
    cmb->setCurrentIndex(cmb->count() > 0 ? 0 : -1);
}

void frmSearch::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    Form_Activate();
}

void frmSearch::Form_Activate()
{
    // isHidden reflects the setVisible calls made in Setup even before the window is on screen,
    // which isVisible would not.
    if (!m_ui->SearchText->isHidden())
        m_ui->SearchText->setFocus();
    else
        m_ui->cmbSearch->setFocus();
}

void frmSearch::OK_Click()
{
    if (m_Searching)
        return;
    QVariant value;
    if (!m_ui->SearchText->isHidden()) {
        const QString text = m_ui->SearchText->text();
        // Text made only of spaces counts as empty and is cleared.
        if (text.trimmed().isEmpty()) {
            // Nothing to search for: the dialog stays as it is, ready for a text.
            m_ui->SearchText->clear();
            m_ui->SearchText->setFocus();
            return;
        }
        value = SearchQueries::SimplePattern(text, m_ui->optMatchFirst->isChecked());
    } else {
        // No glass or category to pick: no drink could match.
        if (m_ui->cmbSearch->currentIndex() < 0)
            return;
        value = m_ui->cmbSearch->currentData();
    }

    // m_Searching and the disabled buttons stop a second OK or a Cancel during the search.
    m_Searching = true;
    m_ui->OK->setEnabled(false);
    m_ui->Cancel->setEnabled(false);
    bool done = false;
    try {
        search::BusyPointer busy;
        SearchQueries::RunSimpleSearch(m_SearchMode, value);
        done = true;
    } catch (const std::exception &e) {
        // After a failed search m_Canceled stays as it was, so the launcher still sees the dialog
        // as cancelled when it is closed.
        search::ReportSearchProblem(e, this);
    }
    m_ui->OK->setEnabled(true);
    m_ui->Cancel->setEnabled(true);
    m_Searching = false;
    if (done) {
        m_Canceled = false;
        hide();
    }
}

void frmSearch::Cancel_Click()
{
    if (m_Searching)
        return;
    hide();
}

void frmSearch::closeRequested() { Cancel_Click(); }
