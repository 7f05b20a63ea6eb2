#include "frmDXImport.h"
#include "ui_frmDXImport.h"

#include "BusyPointer.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "Database.h"
#include "Dialogs.h"
#include "DrinkImporter.h"
#include "ExchangeCommon.h"
#include "ReadThenWrite.h"
#include "ZdxReader.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <optional>

using zp::Dialogs;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Drinks are committed together this often, each still whole on its own.
constexpr qint64 kCommitEveryMs = 250;
// The counts are shown this often while an import runs: often enough to
// watch, while repainting them after every drink would cost more than
// importing it.
constexpr qint64 kShowCountsEveryMs = 100;
// SQLite's page cache while an import runs (KiB): the drinks of a batch and
// the index pages they touch stay in memory instead of being written out
// and read back in the middle of the transaction.
constexpr int kImportCacheKiB = 64 * 1024;
// Rejected records named in the closing message; the rest are counted.
constexpr int kListedRejects = 10;

qint32 countIn(const QLineEdit *box) { return box->text().trimmed().toInt(); }

// The connection's page cache made larger for the life of the object, and
// given back its size afterwards. Where the pages go has no bearing on what
// a commit makes durable.
class LargerPageCache {
public:
    LargerPageCache()
    {
        try {
            m_before = sqlScalar(QStringLiteral("PRAGMA cache_size"));
            // A positive size counts pages, a negative one KiB.
            const qint64 size = m_before.toLongLong();
            const qint64 kib =
                size < 0 ? -size : size * sqlScalar(QStringLiteral("PRAGMA page_size")).toLongLong() / 1024;
            if (m_before.isValid() && kib < kImportCacheKiB)
                sqlExec(QStringLiteral("PRAGMA cache_size = -%1").arg(kImportCacheKiB));
            else
                m_before.clear();
        } catch (const DbError &) {
            m_before.clear(); // the import runs as well with the cache it has
        }
    }
    ~LargerPageCache()
    {
        if (!m_before.isValid())
            return;
        try {
            sqlExec(QStringLiteral("PRAGMA cache_size = %1").arg(m_before.toLongLong()));
        } catch (const DbError &) {
        }
    }
    LargerPageCache(const LargerPageCache &) = delete;
    LargerPageCache &operator=(const LargerPageCache &) = delete;

private:
    QVariant m_before;
};

// Messages of an import run for the online update (the dialog not shown)
// belong to the window that runs it.
QWidget *ownerFor(QWidget *dialog)
{
    return dialog->isVisible() || !dialog->parentWidget() ? dialog : dialog->parentWidget();
}

void say(QWidget *dialog, const QString &text)
{
    Dialogs::message(text, zp::Buttons::OK, QString(), zp::Icon::None, ownerFor(dialog));
}

} // namespace

frmDXImport::frmDXImport(QWidget *parent) : ZForm(parent), m_ui(std::make_unique<Ui::frmDXImport>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmDXImport::cmdBrowse_Click);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmDXImport::cmdOK_Click);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &frmDXImport::cmdCancel_Click);
    modZestora::ApplyColorScheme(this);
    m_ui->fraResults->hide();
}

frmDXImport::~frmDXImport() = default;

qint32 frmDXImport::Added() const { return countIn(m_ui->txtAdded); }
qint32 frmDXImport::Ignored() const { return countIn(m_ui->txtIgnored); }
qint32 frmDXImport::Rejected() const { return countIn(m_ui->txtRejected); }

void frmDXImport::cmdBrowse_Click()
{
    if (m_running)
        return;
    const QString current = m_ui->txtFileName->text().trimmed();
    const QString dir = current.isEmpty() ? DataFolder::path()
                                          : QFileInfo(Exchange::resolveUserPath(current)).absolutePath();
    const QString chosen = Dialogs::openFile(QStringLiteral("Find Drink Exchange Files"), dir,
                                             QStringLiteral("Zestora Drink Exchange (*.ZDX *.zdx)"), this);
    if (!chosen.isEmpty())
        m_ui->txtFileName->setText(chosen);
}

void frmDXImport::ImportZDXFile(const QString &path)
{
    m_ui->txtFileName->setText(path);
    cmdOK_Click();
}

void frmDXImport::setRunning(bool running)
{
    m_running = running;
    m_cancel = false;
    m_ui->Frame1->setEnabled(!running);
    m_ui->cmdOK->setEnabled(!running);
}

void frmDXImport::cmdOK_Click()
{
    if (m_running)
        return;
    m_failed = false;
    const QString typed = m_ui->txtFileName->text();
    if (typed.trimmed().isEmpty()) {
        say(this, QStringLiteral("Please enter the name of the file to import."));
        return;
    }
    const QString path = Exchange::resolveUserPath(typed);
    QByteArray contents;
    m_failed = true;
    {
        QFile file(path);
        const QFileInfo info(path);
        if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
            say(this, QStringLiteral("The file ") + typed + QStringLiteral(" could not be opened.") + kCrLf
                          + (info.isDir() ? QStringLiteral("It is a folder.") : file.errorString()));
            return;
        }
        if (file.size() > kMaxFileSize) {
            say(this, QStringLiteral("The file ") + typed
                          + QStringLiteral(" is too large to be a Zestora Drink Exchange file."));
            return;
        }
        BusyPointer busy;
        contents = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            say(this, QStringLiteral("The file ") + typed + QStringLiteral(" could not be read.") + kCrLf
                          + file.errorString());
            return;
        }
    }

    m_failed = false;
    ZdxReader reader(contents);
    switch (reader.readHeader()) {
    case ZdxReader::Header::Ok:
        break;
    case ZdxReader::Header::Empty:
    case ZdxReader::Header::NotExchangeFile:
        say(this, QStringLiteral("This file is not a valid Zestora Drink Exchange file."));
        return;
    case ZdxReader::Header::UnknownVersion:
        say(this, QStringLiteral("This file uses an unknown version of the Zestora drink Exchange format.") + kCrLf
                      + QStringLiteral("This verison of Zestora supports ZDX file version 1.0 and 1.1."));
        return;
    }

    m_ui->fraResults->show();
    setRunning(true);
    DXImport(reader);
    setRunning(false);
}

void frmDXImport::DXImport(ZdxReader &reader)
{
    DrinkImporter importer;
    QStringList listed;
    int rejected = 0;
    QString failure;
    std::optional<Transaction> batch;
    QElapsedTimer sinceCommit;
    Exchange::EventPump pump;
    // Counted here and shown now and then; the boxes carry on from the
    // counts they show (the online update imports several files), and a
    // box that counted nothing keeps its text.
    const qint32 addedBefore = Added();
    const qint32 ignoredBefore = Ignored();
    const qint32 rejectedBefore = Rejected();
    qint32 added = addedBefore;
    // The added drinks that a commit has made durable; the others wait in
    // the open batch.
    qint32 landed = addedBefore;
    qint32 ignored = ignoredBefore;
    QElapsedTimer sinceShown;
    sinceShown.start();
    // The added box is shown again after a batch that did not land, so it
    // can go back to the text it had.
    const QString addedTextBefore = m_ui->txtAdded->text();
    auto showCounts = [&] {
        m_ui->txtAdded->setText(added != addedBefore ? QString::number(added) : addedTextBefore);
        if (ignored != ignoredBefore)
            m_ui->txtIgnored->setText(QString::number(ignored));
        if (rejected > 0)
            m_ui->txtRejected->setText(QString::number(rejectedBefore + rejected));
        sinceShown.restart();
    };
    // A refused commit undoes the whole batch and throws: the drinks of the
    // batch then count as not added.
    auto commitBatch = [&] {
        batch->commit();
        batch.reset();
        landed = added;
    };
    {
        BusyPointer busy;
        LargerPageCache cache;
        try {
            ZdxDrink drink;
            while (!m_cancel) {
                if (reader.next(&drink)) {
                    // Between batches a drink that is there already is
                    // passed over by reading alone, so that a file of known
                    // drinks needs no write lock; a new one begins the next
                    // batch, and is asked about again inside it when
                    // another program wrote meanwhile. Inside a batch the
                    // question is part of the change.
                    const bool inBatch = batch.has_value();
                    if (Database::readThenBegin(batch, [&] { return !importer.isKnown(drink); })) {
                        if (!inBatch)
                            sinceCommit.start();
                        importer.addDrink(drink);
                        ++added;
                    } else {
                        ++ignored;
                    }
                } else if (reader.broken()) {
                    ++rejected;
                    if (listed.size() < kListedRejects) {
                        const QString name = reader.brokenName().isEmpty()
                                                 ? QString()
                                                 : QStringLiteral(" (\"") + reader.brokenName().left(60)
                                                       + QStringLiteral("\")");
                        listed << QStringLiteral("Record ") + QString::number(reader.recordNumber()) + name
                                      + QStringLiteral(": ") + reader.brokenReason();
                    }
                    if (!reader.skipBroken())
                        break;
                } else {
                    break;
                }
                if (batch && sinceCommit.elapsed() >= kCommitEveryMs)
                    commitBatch();
                if (sinceShown.elapsed() >= kShowCountsEveryMs)
                    showCounts();
                pump();
            }
            if (batch)
                commitBatch();
        } catch (const std::exception &e) {
            // A drink that failed has been rolled back on its own; the
            // drinks of the batch before it are whole and are kept when the
            // batch still commits. When the failure was the commit itself,
            // the batch is gone and this second try refuses at once.
            failure = Exchange::failureText(e);
            try {
                if (batch)
                    commitBatch();
            } catch (const std::exception &) {
            }
            batch.reset();
            if (added != landed) {
                const qint32 lost = added - landed;
                failure += kCrLf
                           + (lost == 1 ? QStringLiteral("The drink read just before the failure could not be kept either.")
                                        : QStringLiteral("The last %1 drinks read before the failure could not be kept "
                                                         "either.")
                                              .arg(lost));
                added = landed;
            }
        }
        showCounts();
    }

    if (rejected > 0) {
        QString text = rejected == 1
                           ? QStringLiteral("1 drink in the file could not be imported and was skipped:")
                           : QString::number(rejected)
                                 + QStringLiteral(" drinks in the file could not be imported and were skipped:");
        text += kCrLf + kCrLf + listed.join(kCrLf);
        if (rejected > listed.size())
            text += kCrLf + QStringLiteral("... and ") + QString::number(rejected - listed.size())
                    + QStringLiteral(" more.");
        say(this, text);
    }
    m_failed = !failure.isEmpty();
    if (!failure.isEmpty())
        Dialogs::message(QStringLiteral("The import stopped because of a database error.") + kCrLf + failure,
                         zp::Buttons::OK, QString(), zp::Icon::Critical, ownerFor(this));
}

void frmDXImport::cmdCancel_Click()
{
    if (m_running) {
        m_cancel = true;
        return;
    }
    hide();
}
