/*
 * Implements the export dialog that writes drinks to an exchange file (kind 1), a Maitre'D recipe
 * text file (kind 2) or an XML file (kind 3), and that rewrites the map file of drink names and
 * identifiers. Setup picks the kind, title and default file name, and Form_Load fills the category
 * box and the drink list. The option buttons choose between marked drinks, one category, or the
 * drinks selected in the list. cmdOK_Click collects the identifiers, ExportDrinks reads them in
 * batches and hands each rendered record to writeRecord, which appends it to m_text. Only when the
 * run ends uncancelled is the whole text encoded and committed through FileReplacer; m_running and
 * m_cancel tie the OK, Cancel and map buttons to a run in progress.
 */
#include "frmDXExport.h"
#include "CodePage.h"
#include "TextUtil.h"
#include "ui_frmDXExport.h"

#include "BusyPointer.h"
#include "CDrinkFacade.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "ExchangeCommon.h"
#include "FileReplacer.h"
#include "IDrinkList.h"
#include "ZError.h"
#include "modZestora.h"
#include "modZestoraUi.h"

#include <QFileInfo>
#include <cmath>

using zp::Dialogs;

namespace {

// Every line of the export files and of the map file ends in CR LF.
const QString kCrLf = QStringLiteral("\r\n");
// The Maitre'D file must stay strictly below this many bytes once encoded; see writeRecord.
constexpr qint64 k64K = 65535;
// The shortest gap, in milliseconds, between two updates of the count label while exporting.
constexpr qint64 kShowCountEveryMs = 100;

using TextUtil::trimBlanks;

// A name must stay on its one line of the map file.
QString oneLine(QString s)
{
    // CR LF is replaced first, so that a Windows line break becomes one blank and not two.
    s.replace(kCrLf, QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// The identifiers a query lists, all read (and the query done with)
// before any drink is written.
QList<qint32> idsOf(const QString &sql, const QVariantList &params = {})
{
    QList<qint32> ids;
    QSqlQuery q = sqlQuery(sql, params);
    while (q.next())
        ids << q.value(0).toInt();
    return ids;
}

class WriteFailed : public ZError {
public:
    // Carries the writer's error string; the export catches it like any other exception, while the
    // map file adds its text to the message.
    explicit WriteFailed(const QString &why) : ZError(kObjectErrorBase + 3100, why) {}
};

} // namespace

frmDXExport::frmDXExport(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmDXExport>())
{
    m_ui->setupUi(this);
    connect(m_ui->optMarked, &QRadioButton::clicked, this, &frmDXExport::optMarked_Click);
    connect(m_ui->optCat, &QRadioButton::clicked, this, &frmDXExport::optCat_Click);
    connect(m_ui->optSel, &QRadioButton::clicked, this, &frmDXExport::optSel_Click);
    connect(m_ui->lstDrinks, &QListWidget::itemSelectionChanged, this, &frmDXExport::lstDrinks_Click);
    connect(m_ui->btnSelectAll, &QPushButton::clicked, this, &frmDXExport::btnSelectAll_Click);
    connect(m_ui->btnClearSelect, &QPushButton::clicked, this, &frmDXExport::btnClearSelect_Click);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmDXExport::cmdBrowse_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmDXExport::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmDXExport::cmdCancel_Click);
    connect(m_ui->cmdMapFile, &QPushButton::clicked, this, &frmDXExport::cmdMapFile_Click);
    // Form_Load runs before Setup(1), so every new form is ready as an exchange-file export; a
    // caller that wants another kind calls Setup again, as showExport does.
    Form_Load();
    Setup(1);
}

frmDXExport::~frmDXExport() = default;

CDrinkFacade *frmDXExport::facade()
{
    // The global facade is used when there is one; otherwise the form creates its own on the first
    // call and returns that same object for the rest of its life.
    if (modZestora::gFacade)
        return modZestora::gFacade;
    if (!m_ownFacade)
        m_ownFacade = std::make_unique<CDrinkFacade>();
    return m_ownFacade.get();
}

QString frmDXExport::MapFilePath() { return DataFolder::file(QStringLiteral("Zestora.map")); }

void frmDXExport::Form_Load()
{
    BusyPointer busy;
    modZestora::ApplyColorScheme(this);
    m_ui->lblStatus->hide();

    // A failing category query is reported but does not stop the form; the box then stays empty,
    // and a category export is refused in cmdOK_Click.
    try {
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT TypeID, Type FROM DrinkTypes ORDER BY TypeID"));
        while (q.next())
            m_ui->cmbCategory->addItem(dbText(q.value(1)), q.value(0).toInt());
    } catch (const std::exception &e) {
        Dialogs::message(Exchange::failureText(e), zp::Buttons::OK, QString(), zp::Icon::Critical, this);
    }
    if (m_ui->cmbCategory->count() > 0)
        m_ui->cmbCategory->setCurrentIndex(0);

    bool truncated = false;
    const QList<DrinkListRow> rows =
        modZestora::TakeDrinkListRows(modZestora::gDrinkList, IDrinkList::kListLimit, &truncated);
    if (truncated)
        Dialogs::message(QStringLiteral("Not all of the drinks in the current list can be displayed.  Only the "
                                        "first 12000 will be shown."),
                         zp::Buttons::OK, QString(), zp::Icon::None, this);
    // Repainting is held off while the items are added, and each item keeps its drink's identifier
    // under Qt::UserRole for DXExportSel.
    m_ui->lstDrinks->setUpdatesEnabled(false);
    for (const DrinkListRow &r : rows) {
        auto *item = new QListWidgetItem(r.name);
        item->setData(Qt::UserRole, r.id);
        m_ui->lstDrinks->addItem(item);
    }
    m_ui->lstDrinks->setUpdatesEnabled(true);
    m_ui->lblAvailCount->setText(QString::number(m_ui->lstDrinks->count()) + QStringLiteral(" Drinks"));
    m_ui->lblSelCount->setText(QStringLiteral("0 Selected"));

    // setChecked does not emit clicked, so optMarked_Click is called directly to set which
    // controls are enabled.
    m_ui->optMarked->setChecked(true);
    optMarked_Click();
}

void frmDXExport::Setup(qint16 kind)
{
    // Any kind other than 1 or 2 becomes 3, so Setup(0) or Setup(7) both give the XML export.
    m_Kind = (kind == 1 || kind == 2) ? kind : 3;
    const bool pos = m_Kind == 2;
    m_ui->chkIncRecipe->setVisible(pos);
    m_ui->chk64K->setVisible(pos);
    // The width is given in twips and converted to pixels through TwipsPerPixel; the box is wider
    // when the two Maitre'D check boxes are hidden.
    const int twips = pos ? 2895 : 5235;
    m_ui->txtFileName->setMinimumWidth(
        static_cast<int>(std::lround(twips / modZestora::TwipsPerPixel(m_ui->txtFileName))));
    switch (m_Kind) {
    case 1:
        setWindowTitle(QStringLiteral("Export Drink Exchange File"));
        m_ui->txtFileName->setText(DataFolder::file(QStringLiteral("drinks.zdx")));
        break;
    case 2:
        setWindowTitle(QStringLiteral("Export Maitre'D Drink Recipe File"));
        m_ui->txtFileName->setText(DataFolder::file(QStringLiteral("recipe.txt")));
        break;
    default:
        setWindowTitle(QStringLiteral("Export Drinks in an XML File"));
        m_ui->txtFileName->setText(DataFolder::file(QStringLiteral("drinks.xml")));
        break;
    }
    // A new kind brings a new default file name, so a replace confirmation given earlier in the
    // browse dialog no longer applies.
    m_confirmedPath.clear();
}

// ---------------------------------------------------------------- selection

void frmDXExport::optMarked_Click()
{
    m_ui->cmbCategory->setEnabled(false);
    m_ui->lstDrinks->setEnabled(false);
    m_ui->btnSelectAll->setEnabled(false);
    m_ui->btnClearSelect->setEnabled(false);
}

void frmDXExport::optCat_Click()
{
    m_ui->cmbCategory->setEnabled(true);
    m_ui->lstDrinks->setEnabled(false);
    m_ui->btnSelectAll->setEnabled(false);
    m_ui->btnClearSelect->setEnabled(false);
}

void frmDXExport::optSel_Click()
{
    // The selection in the list is kept when another option is chosen, but it is read only when
    // this option is checked.
    m_ui->lstDrinks->setEnabled(true);
    m_ui->btnSelectAll->setEnabled(true);
    m_ui->btnClearSelect->setEnabled(true);
    m_ui->cmbCategory->setEnabled(false);
}

void frmDXExport::lstDrinks_Click()
{
    // selectAll and clearSelection emit itemSelectionChanged; the flag keeps the count from being
    // taken while they run, and their callers count once afterwards.
    if (m_BulkSelect)
        return;
    m_ui->lblSelCount->setText(QString::number(m_ui->lstDrinks->selectionModel()->selectedRows().size())
                               + QStringLiteral(" Selected"));
}

void frmDXExport::btnSelectAll_Click()
{
    m_BulkSelect = true;
    m_ui->lstDrinks->selectAll();
    m_BulkSelect = false;
    lstDrinks_Click();
}

void frmDXExport::btnClearSelect_Click()
{
    m_BulkSelect = true;
    m_ui->lstDrinks->clearSelection();
    m_BulkSelect = false;
    lstDrinks_Click();
}

void frmDXExport::cmdBrowse_Click()
{
    QString filter;
    switch (m_Kind) {
    case 1: filter = QStringLiteral("Zestora Drink Exchange (*.zdx *.ZDX)"); break;
    case 2: filter = QStringLiteral("Maitre'D Recipe File (*.txt *.TXT)"); break;
    default: filter = QStringLiteral("XML File (*.xml *.XML)"); break;
    }
    // A file OK refuses (one of the program's own, a pipe) is refused
    // without a question about replacing it, here as there.
    const QString chosen = Dialogs::saveFile(
        windowTitle(), Exchange::resolveUserPath(m_ui->txtFileName->text()), filter, this, true,
        [](const QString &file) { return !DataFolder::outputRefusal(Exchange::resolveUserPath(file)).isEmpty(); });
    // An empty answer means the dialog was cancelled, and the typed name stays as it was.
    if (chosen.isEmpty())
        return;
    m_ui->txtFileName->setText(chosen);
    // The file dialog has asked about replacing it already.
    m_confirmedPath = Exchange::resolveUserPath(chosen);
}

// ---------------------------------------------------------------- the export

void frmDXExport::setRunning(bool running)
{
    // The option frames, OK and the map button are disabled during a run, while Cancel stays
    // enabled so that it can set m_cancel.
    m_running = running;
    m_ui->Frame1->setEnabled(!running);
    m_ui->Frame2->setEnabled(!running);
    m_ui->cmdOK->setEnabled(!running);
    m_ui->cmdMapFile->setEnabled(!running);
    m_ui->lblStatus->setVisible(running);
    if (running)
        m_ui->lblStatus->clear();
}

// All output is gathered in memory; nothing reaches the file until cmdOK_Click encodes m_text at
// the end.
void frmDXExport::write(const QString &text) { m_text += text; }

void frmDXExport::cmdOK_Click()
{
    // A click that arrives while an export is running is ignored.
    if (m_running)
        return;
    const QString typed = m_ui->txtFileName->text();
    if (typed.trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("Please enter a file name."), zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    // The typed name is resolved once, and that path is used for the refusal check, the replace
    // question and the write.
    const QString path = Exchange::resolveUserPath(typed);
    const QString notValid = QStringLiteral("The file ") + typed + QStringLiteral(" is not a valid file name.");
    // The export starts in the data folder, beside the database and the
    // archives: none of the program's own files is ever replaced by one,
    // nor a pipe or a device, and the question whether to replace it is not
    // even asked.
    if (!DataFolder::outputRefusal(path).isEmpty()) {
        Dialogs::message(notValid, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    // The question is skipped only for the exact file the browse dialog confirmed; editing the
    // name after browsing brings it back.
    if (QFileInfo::exists(path) && path != m_confirmedPath) {
        if (Dialogs::message(QStringLiteral("The file ") + typed
                                 + QStringLiteral(" already exists.  Do you want to replace this file?"),
                             zp::Buttons::YesNo, QString(), zp::Icon::None, this)
            != zp::Answer::Yes)
            return;
    }
    // Asked before anything is written, so that the question leaves no
    // file behind.
    if (m_ui->optCat->isChecked() && m_ui->cmbCategory->currentIndex() < 0) {
        Dialogs::message(QStringLiteral("Please select the category of drink to export"), zp::Buttons::OK, QString(),
                         zp::Icon::None, this);
        return;
    }

    // Nothing reaches the file unless commit succeeds; on every other outcome cancelWriting is
    // called below.
    FileReplacer file(path);
    if (!file.open()) {
        Dialogs::message(notValid, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    m_text.clear();
    m_cancel = false;
    m_limitReached = false;
    m_ExportCount = 0;
    m_sinceShown.invalidate();
    m_pump.reset();
    // Record numbers handed to the Maitre'D renderer start at 1 in each run.
    m_RecNo = 1;
    m_FileLength = 0;
    // The 64K limit applies only to the Maitre'D kind, even when the hidden box was left checked.
    m_Limit64K = m_Kind == 2 && m_ui->chk64K->isChecked();

    QString failure;
    bool written = false;
    {
        BusyPointer busy;
        setRunning(true);
        try {
            // The exchange file and the XML file get a header before any drink; the Maitre'D file
            // gets none.
            if (m_Kind == 1) {
                write(QStringLiteral("Zestora Drink Exchange File") + kCrLf + QStringLiteral("Version:  1.1") + kCrLf);
            } else if (m_Kind == 3) {
                write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>") + kCrLf
                      + QStringLiteral("<!-- Drink Recipe XML Data exported by Zestora version 6.0.  ")
                      + QString::fromLatin1(Exchange::kWebHost) + QStringLiteral(" -->") + kCrLf
                      + QStringLiteral("<!-- The recipe data is copyright (c) Zestora.  It may be shared for "
                                       "personal, non-commercial use. -->")
                      + kCrLf + QStringLiteral("<Drinks>") + kCrLf);
            }
            if (m_ui->optMarked->isChecked())
                DXExportMarked();
            else if (m_ui->optCat->isChecked())
                DXExportCat(m_ui->cmbCategory->currentData().toInt());
            else
                DXExportSel();
            // The label is throttled and may lag behind, so the final count is shown once more
            // before writing.
            if (m_ExportCount > 0)
                showCount();
            // A cancelled run writes nothing: the closing tag is skipped and the file is never
            // committed.
            if (!m_cancel) {
                if (m_Kind == 3)
                    write(QStringLiteral("</Drinks>") + kCrLf);
                // The text is encoded in one piece with CodePage::encode, the same encoding
                // writeRecord measures against the 64K limit.
                const QByteArray bytes = CodePage::encode(m_text);
                // A short write or a failed commit is raised as WriteFailed, so that it takes the
                // same path as a drink that cannot be read.
                if (file.write(bytes) != bytes.size() || !file.commit())
                    throw WriteFailed(file.errorString());
                written = true;
            }
        } catch (const std::exception &) {
            // A drink that cannot be read ends the export like a file that
            // cannot be written: the database's own words, and its
            // statement, mean nothing to the user here.
            failure = notValid;
        }
        if (!written)
            file.cancelWriting();
        // The text is dropped whatever the outcome, so a large export does not stay in memory
        // after the run.
        m_text.clear();
        setRunning(false);
    }

    if (!failure.isEmpty()) {
        Dialogs::message(failure, zp::Buttons::OK, QString(), zp::Icon::None, this);
        return;
    }
    if (!written)
        return; // cancelled: the dialog stays, nothing was written
    // m_RecNo stands one past the last record that fitted, so m_RecNo - 1 is the count: after
    // three records fit, it is 4 and the message says 3.
    if (m_limitReached)
        Dialogs::message(QStringLiteral("The 64K file size limit has been reached.  ") + QString::number(m_RecNo - 1)
                             + QStringLiteral(" drinks have been exported."),
                         zp::Buttons::OK, QString(), zp::Icon::None, this);
    // Only a finished export closes the form; a failure or a cancel leaves it open.
    hide();
}

void frmDXExport::cmdCancel_Click()
{
    // During a run, Cancel only raises m_cancel; the loops in ExportDrinks stop through
    // stopRequested, and the form stays open.
    if (m_running) {
        m_cancel = true;
        return;
    }
    hide();
}

void frmDXExport::ExportDrinks(const QList<qint32> &ids)
{
    // The drinks are read a batch at a time, each table in one pass, and
    // rendered by the same code as a drink rendered on its own.
    const bool pos = m_Kind == 2;
    const bool recipe = m_ui->chkIncRecipe->isChecked();
    // The fallback category name is looked up at most once, and only when an exchange-file drink
    // has no categories.
    QString fallback;
    qsizetype done = 0;
    // Identifiers are taken kRecordBatch at a time: if it were 100, 250 drinks would be read in
    // batches starting at 0, 100 and 200, the last one holding 50.
    for (qsizetype from = 0; from < ids.size() && !stopRequested(); from += CDrinkFacade::kRecordBatch) {
        const QList<qint32> batch = ids.mid(from, CDrinkFacade::kRecordBatch);
        // records lines up with batch index by index, and an empty optional marks a drink that no
        // longer exists.
        const QList<std::optional<DrinkRecord>> records = CDrinkFacade::readDrinkRecords(batch);
        for (qsizetype i = 0; i < batch.size() && !stopRequested(); ++i) {
            const std::optional<DrinkRecord> &d = records[i];
            // A drink that is gone renders as nothing, as on its own.
            QString record;
            if (d && pos) {
                record = CDrinkFacade::maitreDText(*d, m_RecNo, recipe);
            } else if (d && m_Kind == 1) {
                if (d->Categories.isEmpty() && fallback.isNull())
                    fallback = CDrinkFacade::fallbackCategoryName();
                record = CDrinkFacade::zdxText(*d, fallback);
            } else if (d) {
                record = CDrinkFacade::xmlText(*d);
            }
            // An empty record also goes through writeRecord, so the count and the progress go on
            // as they do for any other drink.
            writeRecord(record);
            // done holds the index in ids of the last drink handled, so after a cancel it names
            // the last drink written.
            done = from + i;
        }
    }
    // The current drink ends where rendering the drinks one by one leaves it.
    if (!ids.isEmpty())
        facade()->followRendering(ids[done]);
}

void frmDXExport::DXExportMarked()
{
    // Ordering by name and then by ID gives drinks that share a name a fixed order.
    ExportDrinks(idsOf(QStringLiteral("SELECT ID FROM Drinks WHERE Marked = 1 ORDER BY Name, ID")));
}

void frmDXExport::DXExportCat(qint32 categoryID)
{
    // A drink linked to the category twice is still exported once.
    ExportDrinks(idsOf(QStringLiteral("SELECT d.ID FROM Drinks d WHERE EXISTS (SELECT 1 FROM DrinkTypeRel r "
                                      "WHERE r.DrinkID = d.ID AND r.DrinkTypeID = ?) ORDER BY d.Name, d.ID"),
                       {categoryID}));
}

void frmDXExport::DXExportSel()
{
    // The drinks are taken in the order the list shows them, not sorted by name as in the other
    // two modes.
    QList<qint32> ids;
    for (int i = 0; i < m_ui->lstDrinks->count(); ++i) {
        const QListWidgetItem *item = m_ui->lstDrinks->item(i);
        if (item->isSelected())
            ids << item->data(Qt::UserRole).toInt();
    }
    ExportDrinks(ids);
}

void frmDXExport::ExportDrink(qint32 drinkID)
{
    if (m_Kind == 2)
        writeRecord(facade()->drinkAsMaitreD(drinkID, m_RecNo, m_ui->chkIncRecipe->isChecked()));
    else
        writeRecord(m_Kind == 1 ? facade()->drinkAsZDX(drinkID) : facade()->drinkAsXML(drinkID));
}

void frmDXExport::writeRecord(const QString &record)
{
    if (m_Kind == 2) {
        // The limit counts the bytes of the file as it will be written (it is
        // the file's size that the point-of-sale system minds); a record that
        // needs UTF-8 makes every earlier one count in UTF-8 too. The file
        // stays under 64K, so measuring it whole each time is cheap.
        const qint64 length = m_Limit64K ? CodePage::encode(m_text + record).size() : 0;
        // The check is strict: a text that would encode to 65534 bytes fits, and one of 65535 does
        // not.
        const bool fits = !m_Limit64K || length < k64K;
        if (fits) {
            write(record);
            // A drink that is gone gives no record but still uses up its
            // number.
            ++m_RecNo;
            m_FileLength = length;
        } else {
            // The first record that would reach the limit ends the export.
            m_limitReached = true;
        }
    } else {
        // Only these kinds get a CR LF after each record; writeRecord adds nothing to a Maitre'D
        // record.
        m_text += record;
        m_text += kCrLf;
    }
    // The count goes up whether or not the Maitre'D record fitted.
    ++m_ExportCount;
    // Shown now and then: repainting the line after every drink would cost
    // more than the drink.
    if (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kShowCountEveryMs)
        showCount();
    // m_pump was reset in cmdOK_Click at the start of the run and is called once for each drink.
    m_pump();
}

void frmDXExport::showCount()
{
    m_ui->lblStatus->setText(QStringLiteral("Drinks Exported: ") + QString::number(m_ExportCount));
    // Restarting the timer makes writeRecord wait another kShowCountEveryMs before the next
    // update.
    m_sinceShown.start();
}

// ---------------------------------------------------------------- map file

void frmDXExport::cmdMapFile_Click()
{
    if (m_running)
        return;
    if (Dialogs::message(QStringLiteral("This will replace your existing MAP file with a new one.  Any information "
                                        "in the old one will be lost.  Do you want to continue?"),
                         zp::Buttons::YesNo, QStringLiteral("Replace Map File"), zp::Icon::Warning, this)
        != zp::Answer::Yes)
        return;
    const QString path = MapFilePath();
    QString failure;
    {
        BusyPointer busy;
        try {
            // All names are read and the query finished before the file is opened.
            QString text;
            {
                // Each line is name;ID; ended by CR LF: a drink named " Rum\nPunch " with ID 12
                // gives "Rum Punch;12;".
                QSqlQuery q = sqlQuery(QStringLiteral("SELECT Name, ID FROM Drinks ORDER BY Name, ID"));
                while (q.next())
                    text += trimBlanks(oneLine(dbText(q.value(0)))) + QLatin1Char(';')
                            + QString::number(q.value(1).toLongLong()) + QLatin1Char(';') + kCrLf;
            }
            const QByteArray out = CodePage::encode(text);
            FileReplacer file(path);
            // Failures to open, to write every byte or to commit all raise WriteFailed, which the
            // second catch reports together with the path.
            if (!file.open() || file.write(out) != out.size() || !file.commit())
                throw WriteFailed(file.errorString());
        } catch (const DbError &e) {
            failure = Exchange::failureText(e);
        } catch (const std::exception &e) {
            failure = QStringLiteral("The map file ") + path + QStringLiteral(" could not be written.") + kCrLf
                      + Exchange::failureText(e);
        }
    }
    if (!failure.isEmpty()) {
        Dialogs::message(failure, zp::Buttons::OK, QString(), zp::Icon::Critical, this);
        return;
    }
    Dialogs::message(QStringLiteral("New MAP file created successfully."), zp::Buttons::OK, QString(), zp::Icon::None,
                     this);
}
