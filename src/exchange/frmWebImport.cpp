/*
 * Keeps the list of online updates stored in the Updates table, fetches the web update list and
 * adds its new lines to that table, then downloads and imports the ticked rows: drink exchange
 * files through a hidden frmDXImport, other files as picture archives. m_Updates mirrors the table
 * in rowid order, and grid row i shows m_Updates[i-1], with row 0 holding the captions. setBusy
 * brackets each download or import run, and while it is set Cancel becomes a stop request that the
 * HTTP options, the picture import callback and the running import dialog all check. A row whose
 * import reports success is marked Complete in the table, in m_Updates and in the grid.
 */
#include "frmWebImport.h"
#include "ui_frmWebImport.h"

#include "BusyPointer.h"
#include "ColorScheme.h"
#include "Database.h"
#include "Dialogs.h"
#include "ExchangeCommon.h"
#include "PictureUpdate.h"
#include "ReadThenWrite.h"
#include "TextUtil.h"
#include "UpdateList.h"
#include "frmDXImport.h"
#include "modZestoraUi.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSet>
#include <QUrl>
#include <cmath>

using zp::Dialogs;

namespace {

// Separates the lines of a message.
const QString kCrLf = QStringLiteral("\r\n");
// Status values kept in Updates.Status: new lines from the web list get kAvailable, and kComplete
// marks an update already imported.
const QString kAvailable = QStringLiteral("Available");
const QString kComplete = QStringLiteral("Complete");
// The status label's text whenever no download or import runs.
const QString kIdleStatus = QStringLiteral("This feature requires an active Internet Connection.");

// The list is a few lines of text; an update file may be a picture archive.
constexpr qint64 kListLimit = 1024 * 1024;
// Same cap as frmDXImport::kMaxFileSize, so a drink file that downloads fully is not refused as
// too large by the import.
constexpr qint64 kFileLimit = 256LL * 1024 * 1024;

void say(QWidget *parent, const QString &text)
{
    Dialogs::message(text, zp::Buttons::OK, QString(), zp::Icon::None, parent);
}

// Joins a number and its text, e.g. numbered(5, "text") gives "5 - text".
QString numbered(qint32 number, const QString &text)
{
    return QString::number(number) + QStringLiteral(" - ") + text;
}

} // namespace

frmWebImport::frmWebImport(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmWebImport>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdDownload, &QPushButton::clicked, this, &frmWebImport::cmdDownload_Click);
    connect(m_ui->cmdImport, &QPushButton::clicked, this, &frmWebImport::cmdImport_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmWebImport::cmdCancel_Click);
    connect(m_ui->fgUpdates, &CoolFlexGrid::CellCheckBoxClick, this, &frmWebImport::fgUpdates_CellCheckBoxClick);
    // Runs after the connections, so the stored list is in the grid as soon as the dialog exists.
    Form_Load();
}

frmWebImport::~frmWebImport() = default;

QString frmWebImport::JpgEntryName(const QString &entry) { return UpdateList::JpgEntryName(entry); }

void frmWebImport::Form_Load()
{
    modZestora::ApplyColorScheme(this);
    CoolFlexGrid *g = m_ui->fgUpdates;
    g->setRedraw(false);
    g->setCols(kColumns);
    g->setFixedCols(0);
    // Only the caption row until LoadUpdateList adds one row per update.
    g->setRows(1);
    // Only the tick boxes change: the other cells show the list as it is.
    g->setEditEnable(false);
    g->setEditTextLenght(10);
    g->setGridEnabled(true);
    // A ticked cell reads "C", which is what ImportSelectedUpdates looks for.
    g->ColType(colSelect, CoolFlexGrid::eCheckbox);
    // Caption order follows the column constants; the last column, URL, gets zero width from
    // SizeColumns and is kept only to be read back.
    const char *captions[kColumns] = {"Date", "Select", "Status", "Type", "Name", "Description", "URL"};
    for (int c = 0; c < kColumns; ++c)
        g->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    g->setRedraw(true);
    SizeColumns();
    // A database failure here is reported and leaves the dialog usable with the captions alone.
    try {
        LoadUpdateList();
    } catch (const std::exception &e) {
        Dialogs::message(Exchange::failureText(e), zp::Buttons::OK, QString(), zp::Icon::Critical, this);
    }
}

void frmWebImport::SizeColumns()
{
    // Thirteen parts of the width less a scroll bar, shared 2:1:2:1:3:4.
    static constexpr int kParts[kColumns] = {2, 1, 2, 1, 3, 4, 0};
    CoolFlexGrid *g = m_ui->fgUpdates;
    const double twipsPerPixel = g->twipsPerPixel();
    const double usable = (g->width() - 2 * g->frameWidth()) * twipsPerPixel - modZestora::ScrollBarWidthTwips(this);
    // Example: 13000 usable twips give parts of 1000, so Name (3 parts) gets 2986 twips; any width
    // under 150 is raised to 150.
    const double part = usable / 13.0;
    for (int c = 0; c < kColumns; ++c)
        g->setColWidth(c, kParts[c] == 0 ? 0 : qMax(150, static_cast<int>(std::floor(kParts[c] * part - 14))));
}

void frmWebImport::showEvent(QShowEvent *e)
{
    ZForm::showEvent(e);
    // The width is known only once the dialog is shown, and it changes on every resize.
    SizeColumns();
}

void frmWebImport::resizeEvent(QResizeEvent *e)
{
    ZForm::resizeEvent(e);
    SizeColumns();
}

void frmWebImport::setBusy(bool busy)
{
    m_busy = busy;
    // Cleared both on entering and on leaving, so a stop request never carries over into the next
    // run.
    m_cancel = false;
    m_ui->fgUpdates->setGridEnabled(!busy);
    m_ui->cmdDownload->setEnabled(!busy);
    m_ui->cmdImport->setEnabled(!busy);
    m_ui->cmdCancel->setText(busy ? QStringLiteral("&Cancel") : QStringLiteral("&Close"));
    if (!busy)
        m_ui->lblStatus->setText(kIdleStatus);
}

zp::Http::Options frmWebImport::httpOptions(qint64 maxBytes) const
{
    zp::Http::Options o;
    o.timeoutMs = Exchange::downloadTimeoutMs();
    o.maxBytes = maxBytes;
    // Read during the transfer, so Cancel stops a download in progress.
    o.canceled = [this]() { return m_cancel; };
    return o;
}

void frmWebImport::reportDownloadFailure(const zp::Http::Result &r, const QString &host)
{
    switch (r.status) {
    case zp::Http::Status::Ok:
    // Success needs no message, and a cancel is the user's own doing.
    case zp::Http::Status::Canceled:
        return;
    case zp::Http::Status::BadAddress:
    case zp::Http::Status::NoConnection:
        say(this, QStringLiteral("Unable to download the updates file from ") + host + QStringLiteral(" at this time."));
        return;
    default:
        say(this, QStringLiteral("Unable to download the update file from the Zestora web site.") + kCrLf
                      + numbered(r.errorNumber, r.errorText));
        return;
    }
}

// ---------------------------------------------------------------- the list

void frmWebImport::LoadUpdateList()
{
    QList<UpdateEntry> entries;
    {
        // Rows go into a local list first; if reading throws, m_Updates keeps its earlier
        // contents.
        QSqlQuery q = sqlQuery(QStringLiteral("SELECT Date, Recipes, Name, URL, Description, Status FROM Updates "
                                              "ORDER BY rowid"));
        while (q.next()) {
            UpdateEntry u;
            u.Date = QDate::fromString(dbText(q.value(0)), Qt::ISODate);
            u.Recipes = fromDbBool(q.value(1));
            u.Name = dbText(q.value(2));
            u.URL = dbText(q.value(3));
            u.Description = dbText(q.value(4));
            u.Status = dbText(q.value(5));
            entries << u;
        }
    }
    m_Updates = entries;
    // An empty table leaves the grid with the rows it already has.
    if (m_Updates.isEmpty())
        return;
    CoolFlexGrid *g = m_ui->fgUpdates;
    g->setRedraw(false);
    // Ticks belong to grid rows and stay where they are.
    g->setRows(static_cast<int>(m_Updates.size()) + 1);
    const QLocale locale;
    for (int i = 1; i <= m_Updates.size(); ++i) {
        const UpdateEntry &u = m_Updates[i - 1];
        // A stored date that does not parse as ISO shows as an empty cell.
        g->setTextMatrix(i, colDate, u.Date.isValid() ? locale.toString(u.Date, QLocale::ShortFormat) : QString());
        g->setTextMatrix(i, colStatus, u.Status);
        g->setTextMatrix(i, colType, u.Recipes ? QStringLiteral("Drinks") : QStringLiteral("Images"));
        g->setTextMatrix(i, colName, u.Name);
        g->setTextMatrix(i, colDescription, u.Description);
        g->setTextMatrix(i, colURL, u.URL);
    }
    g->setRedraw(true);
}

void frmWebImport::DownloadUpdateList()
{
    if (m_busy)
        return;
    setBusy(true);
    m_ui->lblStatus->setText(QStringLiteral("Checking for new updates..."));
    {
        BusyPointer busy;
        // The list is capped at kListLimit and can be cancelled like any download.
        const zp::Http::Result r = zp::Http::get(QUrl(Exchange::updateListUrl()), httpOptions(kListLimit));
        if (!r.ok()) {
            // Busy is cleared before the message, so the label is back to its idle text while it
            // shows.
            setBusy(false);
            reportDownloadFailure(r, Exchange::updateHost());
            return;
        }
        try {
            // A known update stays as it is, whatever the list says now. The
            // new lines are found by reading alone: a list that brings
            // nothing new needs no write lock, and another program's write,
            // however long, does not fail it. An update that another
            // program adds while the check waits for the lock is known by
            // the time the lines are added, and one the list names twice
            // is added once.
            const QList<UpdateListLine> lines = UpdateList::parse(r.data);
            const auto newLines = [&lines] {
                QList<UpdateListLine> fresh;
                QSet<QString> names;
                for (const UpdateListLine &l : lines) {
                    // Within one list, names are compared in folded, storable form, so two lines
                    // differing only in case give one update.
                    const QString name = TextUtil::foldCase(TextUtil::storable(l.name));
                    if (names.contains(name)
                        || sqlScalarByName(QStringLiteral("SELECT 1 FROM Updates WHERE %1 LIMIT 1"),
                                           QStringLiteral("Name"), l.name)
                               .isValid())
                        continue;
                    names.insert(name);
                    fresh << l;
                }
                return fresh;
            };
            Database::readThenWrite(newLines, [](const QList<UpdateListLine> &fresh) {
                for (const UpdateListLine &l : fresh)
                    sqlExec(QStringLiteral("INSERT INTO Updates (Name, Description, Recipes, Date, URL, Status) "
                                           "VALUES (?, ?, ?, ?, ?, ?)"),
                            {l.name, l.description, dbBool(l.recipes), l.date.toString(Qt::ISODate), l.url,
                             kAvailable});
            });
            // Reloads so the grid shows the lines just added.
            LoadUpdateList();
        } catch (const std::exception &e) {
            setBusy(false);
            say(this, QStringLiteral("Unable to read the update file.") + kCrLf
                          + numbered(Exchange::failureNumber(e), Exchange::failureText(e)));
            return;
        }
    }
    setBusy(false);
}

void frmWebImport::cmdDownload_Click() { DownloadUpdateList(); }

// ---------------------------------------------------------------- the import

void frmWebImport::cmdImport_Click() { ImportSelectedUpdates(); }

void frmWebImport::fgUpdates_CellCheckBoxClick(int, int) {}

void frmWebImport::ImportSelectedUpdates()
{
    if (m_busy)
        return;
    // Reset on each run, so the summary counts only this run.
    m_DrinksAdded = 0;
    m_DrinksIgnored = 0;
    m_ImagesAdded = 0;
    setBusy(true);
    bool failed = false;
    {
        BusyPointer busy;
        CoolFlexGrid *g = m_ui->fgUpdates;
        try {
            // Rows are handled in grid order, and the loop stops at the next row once Cancel is
            // pressed.
            for (int row = 1; row < g->Rows() && !m_cancel; ++row) {
                if (g->TextMatrix(row, colSelect) != QLatin1String("C"))
                    continue;
                const QString address = g->TextMatrix(row, colURL);
                if (address.isEmpty())
                    continue;
                const QString fileName = DownloadFile(address);
                // A failed download has already been reported by DownloadFile, so the row is
                // skipped and the next one is tried.
                if (fileName.isEmpty() || m_cancel)
                    continue;
                m_ui->lblStatus->setText(QStringLiteral("Importing ") + fileName + QStringLiteral("..."));
                const bool done = UpdateList::isExchangeFile(fileName) ? ImportExchangeUpdate(fileName)
                                                                        : ImportImageArchive(fileName);
                // A cancelled or failed row keeps its status and can be imported again.
                if (done && !m_cancel)
                    MarkUpdateComplete(address);
            }
        } catch (const std::exception &e) {
            // An exception ends the run for all remaining rows, and no summary is shown.
            failed = true;
            Dialogs::message(QStringLiteral("The updates could not be imported.") + kCrLf
                                 + numbered(Exchange::failureNumber(e), Exchange::failureText(e)),
                             zp::Buttons::OK, QString(), zp::Icon::Critical, this);
        }
    }
    setBusy(false);
    if (failed)
        return;

    QString summary;
    if (m_DrinksAdded > 0 || m_DrinksIgnored > 0)
        summary = QStringLiteral("Added ") + QString::number(m_DrinksAdded) + QStringLiteral(" drinks, ignored ")
                  + QString::number(m_DrinksIgnored) + QStringLiteral(" drinks that you already had.");
    if (m_ImagesAdded > 0) {
        if (!summary.isEmpty())
            summary += kCrLf + kCrLf;
        summary += QStringLiteral("Added ") + QString::number(m_ImagesAdded) + QStringLiteral(" new drink images.");
    }
    if (!summary.isEmpty())
        say(this, summary);
}

QString frmWebImport::DownloadFile(const QString &address)
{
    const QString name = UpdateList::downloadFileName(address);
    // An address from which no file name can be taken is reported and never fetched.
    if (name.isEmpty()) {
        say(this, QStringLiteral("The update address ") + address
                      + QStringLiteral(" does not name a file that can be downloaded."));
        return QString();
    }
    m_ui->lblStatus->setText(QStringLiteral("Downloading ") + name + QStringLiteral("..."));
    const QString dest = QDir(Exchange::downloadFolder()).filePath(name);
    const zp::Http::Result r = Exchange::downloadFile(QUrl(address.trimmed()), dest, httpOptions(kFileLimit));
    if (r.ok())
        return name;
    // A local write failure names the destination path; every other failure is reported against
    // the address's host.
    if (r.status == zp::Http::Status::WriteFailed)
        say(this, QStringLiteral("The update file ") + dest + QStringLiteral(" could not be written.") + kCrLf
                      + r.errorText);
    else
        reportDownloadFailure(r, QUrl(address.trimmed()).host());
    return QString();
}

bool frmWebImport::ImportExchangeUpdate(const QString &fileName)
{
    // The import dialog does the work without being shown; its messages
    // (a file that is not an exchange file, rejected drinks) are its own.
    FormHandle<frmDXImport> dx(this);
    // Held while the import runs, so cmdCancel_Click can pass the stop on to it.
    m_dxImport = dx.get();
    QCoreApplication::processEvents();
    dx->ImportZDXFile(QDir(Exchange::downloadFolder()).filePath(fileName));
    // Each file gets a dialog of its own, so its boxes count only that file.
    m_DrinksAdded += dx->Added();
    m_DrinksIgnored += dx->Ignored();
    QCoreApplication::processEvents();
    m_dxImport = nullptr;
    // Only an unreadable file or a database failure counts as not done; a file that is not an
    // exchange file, or one with rejected drinks, is still marked Complete.
    return !dx->lastImportFailed();
}

bool frmWebImport::ImportImageArchive(const QString &fileName)
{
    const QString path = QDir(Exchange::downloadFolder()).filePath(fileName);
    const QString failed = QStringLiteral("There was an error importing the drink image update file.") + kCrLf;
    try {
        Exchange::EventPump pump;
        // The callback keeps the window responsive and tells the archive import to stop once
        // Cancel is pressed.
        const PictureUpdate::Result r = PictureUpdate::importArchive(path, [this, &pump]() {
            pump();
            return m_cancel;
        });
        // Pictures added before a failure or cancel are counted too.
        m_ImagesAdded += r.added;
        switch (r.status) {
        case PictureUpdate::Status::Ok:
            return true;
        case PictureUpdate::Status::Corrupt:
            say(this, QStringLiteral("Unable to import the images.  The file may be corrupt."));
            // Corrupt and too-large archives return true, so the row is marked Complete and not
            // tried again; a write failure or a cancel leaves the row open.
            return true;
        case PictureUpdate::Status::TooLarge:
            say(this, failed + numbered(r.errorNumber, r.errorText));
            return true;
        case PictureUpdate::Status::WriteFailed:
            say(this, failed + numbered(r.errorNumber, r.errorText));
            return false;
        case PictureUpdate::Status::Canceled:
            return false;
        }
    } catch (const std::exception &e) {
        // Reached on an exception, and the row stays open.
        say(this, failed + numbered(Exchange::failureNumber(e), Exchange::failureText(e)));
    }
    return false;
}

void frmWebImport::MarkUpdateComplete(const QString &address)
{
    // An update done again is marked already and needs no write lock.
    Database::readThenWrite(
        [&address] {
            // The write runs only when some row with this URL is not Complete yet.
            return sqlScalar(QStringLiteral("SELECT 1 FROM Updates WHERE URL = ? AND Status IS NOT ?"),
                             {address, kComplete})
                .isValid();
        },
        [&address] { sqlExec(QStringLiteral("UPDATE Updates SET Status = ? WHERE URL = ?"), {kComplete, address}); });
    // Every list entry and grid row with this URL is updated, so all of them show the new status.
    for (UpdateEntry &u : m_Updates)
        if (u.URL == address)
            u.Status = kComplete;
    CoolFlexGrid *g = m_ui->fgUpdates;
    for (int row = 1; row < g->Rows(); ++row)
        if (g->TextMatrix(row, colURL) == address)
            g->setTextMatrix(row, colStatus, kComplete);
}

void frmWebImport::cmdCancel_Click()
{
    if (m_busy) {
        // The dialog stays open; a running drink import is told to stop after the drink in hand.
        m_cancel = true;
        if (m_dxImport && m_dxImport->isImporting())
            m_dxImport->cmdCancel_Click();
        return;
    }
    // With nothing running, Cancel just hides the dialog.
    hide();
}
