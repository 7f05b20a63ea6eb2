/*
 * Lets the user choose the colour scheme the program uses and edit the rows of ColorSchemes.
 * Form_Load reads every row into mSchemes in ID order and adds one list item per row, each
 * carrying its index into mSchemes, so the order of the list never has to match the order of the
 * records. Selecting an item copies its record into the name box and the four colour panels, while
 * mPanelColor holds the values those panels show and is what Save writes. Picking a panel colour,
 * typing a name or pressing New sets the dirty state, which locks the list and every command but
 * Save until the edit is saved or the dialog is cancelled. mLoading keeps the dialog's own writes
 * to the name box from counting as edits.
 */
#include "frmColorScheme.h"
#include "ui_frmColorScheme.h"

#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "Database.h"
#include "DialogCommands.h"
#include "Dialogs.h"
#include "modZestora.h"

#include <QMouseEvent>
#include <QSqlQuery>

using namespace modZestora;

namespace {
// The list keeps its names in alphabetical order without regard to case, as
// users expect of a sorted list; names that differ only in case keep a
// fixed order between them.
class SchemeItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    // The texts are compared without case first, and only a tie falls back to a case-sensitive
    // compare. So "apple" sorts before "Banana", and "Apple" comes before "apple" because
    // uppercase letters have the lower code units.
    bool operator<(const QListWidgetItem &other) const override
    {
        const int c = text().compare(other.text(), Qt::CaseInsensitive);
        return c != 0 ? c < 0 : text() < other.text();
    }
};

// The colour every panel gets when New starts a scheme.
constexpr quint32 kWhite = 0xFFFFFFu;

// The column is read as a 64-bit integer so that both the signed and the unsigned stored forms
// fit, and the cast keeps the low 32 bits. A stored -2147483648 therefore comes back as
// 0x80000000.
quint32 colorColumn(const QSqlQuery &q, int column)
{
    // Values are 32 bits; system colours (high bit set) may come back from
    // older files as negative numbers.
    return static_cast<quint32>(q.value(column).toLongLong());
}
} // namespace

frmColorScheme::frmColorScheme(QWidget *parent)
    : ZForm(parent), m_ui(std::make_unique<Ui::frmColorScheme>())
{
    m_ui->setupUi(this);
    // Each panel paints its background from its own palette and reports clicks through
    // eventFilter, because a QFrame has no click signal of its own.
    for (int p = 0; p < PanelCount; ++p) {
        QFrame *panel = PanelWidget(static_cast<Panel>(p));
        // The panels show scheme colours of their own, not the scheme in use.
        panel->setProperty("zestoraKeepColors", true);
        panel->setAutoFillBackground(true);
        panel->installEventFilter(this);
    }
    connect(m_ui->lstColor, &QListWidget::itemSelectionChanged, this, &frmColorScheme::lstColor_Click);
    connect(m_ui->txtName, &QLineEdit::textChanged, this, &frmColorScheme::txtName_Change);
    connect(m_ui->cmdNew, &QPushButton::clicked, this, &frmColorScheme::cmdNew_Click);
    connect(m_ui->cmdSave, &QPushButton::clicked, this, &frmColorScheme::cmdSave_Click);
    connect(m_ui->cmdDelete, &QPushButton::clicked, this, &frmColorScheme::cmdDelete_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmColorScheme::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmColorScheme::cmdCancel_Click);
    // Form_Load runs after the connections are made, so selecting the scheme in use already fires
    // lstColor_Click and fills the boxes.
    Form_Load();
}

frmColorScheme::~frmColorScheme() = default;

void frmColorScheme::Form_Load()
{
    ApplyColorScheme(this);
    // Sets the starting button states: the list, New, Delete and OK are enabled and Save is
    // disabled.
    SetDirty(false);
    // mSchemes keeps the rows in ID order. Each list item stores its index into mSchemes, so any
    // order of the list still maps to the right record.
    QSqlQuery q = sqlQuery(QStringLiteral(
        "SELECT ID, Name, TextColor, HighlightColor, AccentColor, BackgroundColor FROM ColorSchemes ORDER BY ID"));
    while (q.next()) {
        SchemeRecord r;
        r.ID = q.value(0).toInt();
        r.Name = dbText(q.value(1));
        r.TextColor = colorColumn(q, 2);
        r.HighlightColor = colorColumn(q, 3);
        r.AccentColor = colorColumn(q, 4);
        r.BackgroundColor = colorColumn(q, 5);
        mSchemes.append(r);
    }
    // Only an item whose ID equals gColorSchemeID is selected. When none matches, nothing is
    // selected and the boxes stay empty.
    for (int i = 0; i < mSchemes.size(); ++i)
        AddListItem(i, mSchemes.at(i).ID == gColorSchemeID);
}

void frmColorScheme::AddListItem(int index, bool select)
{
    auto *item = new SchemeItem(mSchemes.at(index).Name);
    // The index, not the ID, is stored, so SelectedScheme can hand it straight to mSchemes.at.
    item->setData(Qt::UserRole, index);
    m_ui->lstColor->addItem(item);
    if (select)
        m_ui->lstColor->setCurrentItem(item); // shows it through lstColor_Click
}

int frmColorScheme::SelectedScheme() const
{
    const QList<QListWidgetItem *> sel = m_ui->lstColor->selectedItems();
    if (sel.isEmpty())
        return -1;
    bool ok = false;
    const int i = sel.first()->data(Qt::UserRole).toInt(&ok);
    // A missing or out-of-range index also gives -1, so callers only need to test for a negative
    // value.
    return ok && i >= 0 && i < mSchemes.size() ? i : -1;
}

QFrame *frmColorScheme::PanelWidget(Panel panel) const
{
    switch (panel) {
    case PanelText: return m_ui->pnlText;
    case PanelHighlight: return m_ui->pnlHighlight;
    case PanelAccent: return m_ui->pnlAccent;
    // PanelBackground and the PanelCount guard both leave the switch and get the background panel.
    case PanelBackground: break;
    case PanelCount: break;
    }
    return m_ui->pnlBackground;
}

void frmColorScheme::SetPanelColor(Panel panel, quint32 value)
{
    // The stored value is kept exactly as given, and only the shown colour goes through
    // ResolveColor. This way a system colour is still a system colour when Save writes it back.
    mPanelColor[panel] = value;
    QFrame *w = PanelWidget(panel);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ResolveColor(value));
    w->setPalette(p);
}

void frmColorScheme::lstColor_Click()
{
    // mLoading is raised around setText so that the textChanged it causes does not set the dirty
    // state. Without it, merely selecting a scheme would lock the list.
    mLoading = true;
    const int i = SelectedScheme();
    if (i >= 0) {
        const SchemeRecord &r = mSchemes.at(i);
        m_ui->txtName->setText(r.Name);
        SetPanelColor(PanelText, r.TextColor);
        SetPanelColor(PanelHighlight, r.HighlightColor);
        SetPanelColor(PanelAccent, r.AccentColor);
        SetPanelColor(PanelBackground, r.BackgroundColor);
    }
    mLoading = false;
}

void frmColorScheme::txtName_Change()
{
    if (!mLoading)
        SetDirty(true);
}

void frmColorScheme::PickPanelColor(Panel panel)
{
    const QColor c = zp::Dialogs::color(QColor(), tr("Color"), this);
    if (!c.isValid())
        return; // cancelled: the panel keeps its colour and nothing changed
    // Only a confirmed pick changes the panel's value and sets the dirty state.
    SetPanelColor(panel, ColorValueFromQColor(c));
    SetDirty(true);
}

void frmColorScheme::pnlText_Click() { PickPanelColor(PanelText); }
void frmColorScheme::pnlHighlight_Click() { PickPanelColor(PanelHighlight); }
void frmColorScheme::pnlAccent_Click() { PickPanelColor(PanelAccent); }
void frmColorScheme::pnlBackground_Click() { PickPanelColor(PanelBackground); }

bool frmColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        auto *w = qobject_cast<QWidget *>(watched);
        // Only a left-button release that is still inside the panel counts as a click, so pressing
        // and then dragging off the panel does nothing, as with a button.
        if (w && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
            if (w == m_ui->pnlText)
                pnlText_Click();
            else if (w == m_ui->pnlHighlight)
                pnlHighlight_Click();
            else if (w == m_ui->pnlAccent)
                pnlAccent_Click();
            else if (w == m_ui->pnlBackground)
                pnlBackground_Click();
            // The filter is installed only on the four panels, so a release that passes the test
            // has been handled and is consumed here. All other events go on to ZForm.
            return true;
        }
    }
    return ZForm::eventFilter(watched, event);
}

void frmColorScheme::SetDirty(bool dirty)
{
    // Unsaved changes must be saved (or the dialog cancelled) before another
    // scheme can be chosen or applied.
    mDirty = dirty;
    m_ui->lstColor->setEnabled(!dirty);
    m_ui->cmdNew->setEnabled(!dirty);
    m_ui->cmdDelete->setEnabled(!dirty);
    m_ui->cmdOK->setEnabled(!dirty);
    m_ui->cmdSave->setEnabled(dirty);
}

void frmColorScheme::cmdNew_Click()
{
    // mNewScheme makes the next Save insert a row instead of updating the selected one. The list
    // selection itself stays as it was.
    mNewScheme = true;
    m_ui->txtName->clear();
    for (int p = 0; p < PanelCount; ++p)
        SetPanelColor(static_cast<Panel>(p), kWhite);
    SetDirty(true);
}

void frmColorScheme::cmdSave_Click()
{
    try {
        SchemeRecord r;
        r.Name = m_ui->txtName->text();
        r.TextColor = mPanelColor[PanelText];
        r.HighlightColor = mPanelColor[PanelHighlight];
        r.AccentColor = mPanelColor[PanelAccent];
        r.BackgroundColor = mPanelColor[PanelBackground];
        if (mNewScheme) {
            // The row is written first, so that a failure leaves the dialog
            // as it was, changes still pending.
            const QSqlQuery q = sqlQuery(
                QStringLiteral("INSERT INTO ColorSchemes (Name, TextColor, HighlightColor, AccentColor, BackgroundColor) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {r.Name, qint64(r.TextColor), qint64(r.HighlightColor), qint64(r.AccentColor),
                 qint64(r.BackgroundColor)});
            // lastInsertId gives the ID of the new row. The record is appended so that its index
            // is the last one, and AddListItem stores that index and selects the item.
            r.ID = q.lastInsertId().toInt();
            mSchemes.append(r);
            AddListItem(int(mSchemes.size()) - 1, true);
            mNewScheme = false; // from now on a save updates this scheme
        } else {
            const int i = SelectedScheme();
            // With nothing selected there is no row to update: Save returns and the dialog stays
            // dirty.
            if (i < 0)
                return;
            r.ID = mSchemes.at(i).ID;
            // The bound values follow the column order of this statement, which differs from the
            // field order of the record.
            sqlExec(QStringLiteral("UPDATE ColorSchemes SET Name = ?, TextColor = ?, BackgroundColor = ?, "
                                   "HighlightColor = ?, AccentColor = ? WHERE ID = ?"),
                    {r.Name, qint64(r.TextColor), qint64(r.BackgroundColor), qint64(r.HighlightColor),
                     qint64(r.AccentColor), r.ID});
            mSchemes[i] = r;
            QListWidgetItem *item = m_ui->lstColor->selectedItems().first();
            if (item->text() != r.Name) {
                // Added again so that the list sorts it into its new place.
                {
                    // Signals are blocked while the old item is removed, so its removal does not
                    // run lstColor_Click on a selection that is changing. AddListItem then selects
                    // the new item with signals on, which refreshes the boxes.
                    const QSignalBlocker block(m_ui->lstColor);
                    delete item;
                }
                AddListItem(i, true);
            }
        }
        // This is reached only when the write succeeded. A thrown database error skips it and
        // leaves the changes pending.
        SetDirty(false);
    } catch (const std::exception &e) {
        DialogCommands::ReportError(e, this);
    }
}

void frmColorScheme::cmdDelete_Click()
{
    try {
        const int i = SelectedScheme();
        if (i < 0)
            return;
        // The row leaves the table and its record stays in mSchemes. Because no list item points
        // at that record any more, it can no longer be selected.
        sqlExec(QStringLiteral("DELETE FROM ColorSchemes WHERE ID = ?"), {mSchemes.at(i).ID});
        // Nothing is selected afterwards; the boxes keep the deleted scheme.
        const QSignalBlocker block(m_ui->lstColor);
        delete m_ui->lstColor->selectedItems().first();
        m_ui->lstColor->selectionModel()->clear();
    } catch (const std::exception &e) {
        DialogCommands::ReportError(e, this);
    }
}

void frmColorScheme::cmdOK_Click()
{
    try {
        const int i = SelectedScheme();
        // OK needs a selection, and it is disabled while the dialog is dirty, so unsaved edits are
        // never what gets applied.
        if (i < 0) {
            zp::Dialogs::message(tr("Please select a color scheme."), zp::Buttons::OK, QString(), zp::Icon::None,
                                 this);
            return;
        }
        const qint32 id = mSchemes.at(i).ID;
        // The setting is saved before gColorSchemeID changes. If saving throws, the global value
        // and the loaded colours stay as they were and the dialog stays open.
        CLocalConfig().Save(QString::fromLatin1(CLocalConfig::kSection), QStringLiteral("ColorScheme"),
                            QString::number(id));
        gColorSchemeID = id;
        LoadColorScheme();
        Unload();
    } catch (const std::exception &e) {
        DialogCommands::ReportError(e, this);
    }
}

void frmColorScheme::cmdCancel_Click() { Unload(); }

// Closing the window counts as Cancel, and unsaved edits are dropped.
void frmColorScheme::closeRequested() { cmdCancel_Click(); }
