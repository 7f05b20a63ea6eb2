// A printed document that goes to a file is written to a temporary file
// beside it, which takes the file's place only once the document is
// complete: while the document is drawn the file chosen is as it was, a
// document that is abandoned, dropped or cut off by the disk leaves it so
// (and no temporary file behind), and a finished one replaces it whole,
// with its permissions. For the three ways a document reaches a file: Save
// as PDF, a printer that writes a file (the test printers), and the
// preview's printer sent to a file; then through the listing's and the
// cards' real dialogs. A name that is not a regular file (a pipe, named
// or reached as /proc/self/fd/N, a socket) is never replaced at all.
#include "AppFixture.h"
#include "FileHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "Database.h"
#include "Dialogs.h"
#include "Printer.h"
#include "frmLiquorCab.h"
#include "frmPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using zp::Dialogs;

using namespace testfiles;

namespace {

// What the chosen file holds where it is there before the document.
const QByteArray kOld = "the user's earlier document\n";

// A picture no compressor shrinks: the document grows by about its size.
QImage noisePicture(int side)
{
    const QByteArray bytes = noise(qsizetype(side) * side * 4, 5);
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + qsizetype(y) * side * 4, size_t(side) * 4);
    return image;
}

// A complete PDF: the header first, the end-of-file marker last.
bool completePdf(const QByteArray &bytes) { return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"); }

mode_t permissions(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

class tst_pdffiles : public QObject {
    Q_OBJECT
    TestEnv env;
    ListedDrinks list;
    QString m_folder; // the folder the documents go to
    QString m_chosen; // the file chosen for them

    QString chosen() const { return m_chosen; }

    // A printer of the kind whose document goes to the chosen file. The
    // preview's printer belongs to its caller, who keeps it in *owned.
    std::unique_ptr<zp::Printer> printerTo(const QString &kind, std::unique_ptr<QPrinter> *owned)
    {
        if (kind == u"save as pdf"_s) {
            zp::Printer::setTestPrinters({zp::Printer::pdfPrinterName()});
            Dialogs::pushText(chosen());
            return std::make_unique<zp::Printer>(zp::Printer::pdfPrinterName());
        }
        if (kind == u"printer writing a file"_s) {
            zp::Printer::setTestPrinters({u"Test Printer"_s});
            zp::Printer::setTestOutputFile(chosen());
            return std::make_unique<zp::Printer>(u"Test Printer"_s);
        }
        *owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
        (*owned)->setOutputFormat(QPrinter::PdfFormat);
        (*owned)->setOutputFileName(chosen());
        return std::make_unique<zp::Printer>(owned->get());
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        list.install();
    }
    void cleanupTestCase()
    {
        list.uninstall();
    }
    void init()
    {
        m_folder = env.tempPath(u"out"_s);
        QDir(m_folder).removeRecursively();
        QVERIFY(QDir().mkpath(m_folder));
        m_chosen = m_folder + u"/cards.pdf"_s;
        Dialogs::clear();
    }

    void theFileIsReplacedOnlyByACompleteDocument_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("existing"); // the chosen file is there before
        QTest::addColumn<QString>("end");   // "EndDoc", "KillDoc", or the printer "destroyed" mid-document
        for (const char *kind : {"save as pdf", "printer writing a file", "preview's printer to a file"})
            for (const bool existing : {true, false})
                for (const char *end : {"EndDoc", "KillDoc", "destroyed"})
                    QTest::addRow("%s, %s, %s", kind, existing ? "existing" : "new", end)
                        << QString::fromLatin1(kind) << existing << QString::fromLatin1(end);
    }
    void theFileIsReplacedOnlyByACompleteDocument()
    {
        QFETCH(QString, kind);
        QFETCH(bool, existing);
        QFETCH(QString, end);
        if (existing) {
            writeAll(chosen(), kOld);
            QVERIFY(QFile::setPermissions(chosen(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        }
        const QStringList namesBefore = namesIn(m_folder);
        std::unique_ptr<QPrinter> previewPrinter;
        std::unique_ptr<zp::Printer> p = printerTo(kind, &previewPrinter);
        p->Print(u"Page one"_s);
        p->PaintPicture(noisePicture(200), 0, 1440, 2880, 2880);
        p->NewPage();
        p->Print(u"Page two"_s);

        // Drawn, not finished: the file is as it was, and the document is
        // in one hidden file beside it.
        QCOMPARE(readAll(chosen()), existing ? kOld : QByteArray("<unreadable>"));
        QStringList temporary = namesIn(m_folder);
        for (const QString &n : namesBefore)
            temporary.removeOne(n);
        QCOMPARE(temporary.size(), 1);
        QVERIFY2(temporary.first().startsWith(u".cards.pdf."_s), qPrintable(temporary.first()));

        if (end == u"EndDoc"_s) {
            QVERIFY2(p->EndDoc(), qPrintable(p->ErrorText()));
            QVERIFY(completePdf(readAll(chosen())));
            QCOMPARE(p->PageCount(), 2);
            QCOMPARE(permissions(chosen()), existing ? mode_t(0640) : mode_t(0644));
            // The printer still names the file chosen, as its next print
            // dialog shows it.
            if (previewPrinter)
                QCOMPARE(previewPrinter->outputFileName(), chosen());
        } else {
            if (end == u"KillDoc"_s)
                p->KillDoc();
            else
                p.reset();
            QCOMPARE(readAll(chosen()), existing ? kOld : QByteArray("<unreadable>"));
            QCOMPARE(QFileInfo::exists(chosen()), existing);
        }
        QCOMPARE(namesIn(m_folder), existing || end == u"EndDoc"_s ? QStringList{u"cards.pdf"_s} : QStringList());
    }

    // The PDF writer does not say when the disk takes only part of the
    // document: such a document fails, with the file as it was.
    void aDocumentCutOffByTheDiskLeavesTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit"); // bytes a file may grow to
        for (const char *kind : {"save as pdf", "printer writing a file", "preview's printer to a file"})
            for (const qint64 limit : {0, 1000, 60000})
                QTest::addRow("%s, %lld bytes", kind, static_cast<long long>(limit))
                    << QString::fromLatin1(kind) << limit;
    }
    void aDocumentCutOffByTheDiskLeavesTheFile()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        writeAll(chosen(), kOld);
        std::unique_ptr<QPrinter> previewPrinter;
        std::unique_ptr<zp::Printer> p = printerTo(kind, &previewPrinter);
        bool ended = true;
        {
            FileSizeLimit cap(limit);
            QVERIFY(cap.ok());
            p->Print(u"Page one"_s);
            // About 160 KB of picture: far beyond every limit.
            p->PaintPicture(noisePicture(200), 0, 1440, 2880, 2880);
            ended = p->EndDoc();
        }
        QVERIFY(!ended);
        QCOMPARE(p->ErrorText(),
                 u"The document could not be saved as "_s + chosen() + u".  Not all of it could be written."_s);
        QCOMPARE(readAll(chosen()), kOld);
        QCOMPARE(namesIn(m_folder), QStringList{u"cards.pdf"_s});
    }

    // A file chosen that is a named pipe (a program waiting to read the
    // document) or a socket, or a link to one, or a name that turns into a
    // pipe while the document is drawn, or an unnamed pipe reached as
    // /proc/self/fd/N (what /dev/stdout is when the output goes into a
    // pipe) or through a link to that: the printer itself, with no check
    // of its caller's, never puts the document in its place. The document
    // fails and says why, the reader gets nothing, and no temporary file
    // is left beside it.
    void aNameThatIsNotARegularFileIsNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("standing");
        for (const char *kind : {"save as pdf", "printer writing a file", "preview's printer to a file"})
            for (const char *standing : {"pipe", "link to a pipe", "socket", "pipe made while drawing",
                                         "pipe through /proc/self/fd", "link to a pipe through /proc/self/fd"})
                QTest::addRow("%s, %s", kind, standing) << QString::fromLatin1(kind) << QString::fromLatin1(standing);
    }
    void aNameThatIsNotARegularFileIsNeverReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(QString, standing);
        const bool link = standing.startsWith(u"link to"_s);
        const bool madeWhileDrawing = standing == u"pipe made while drawing"_s;
        std::unique_ptr<UnnamedPipe> unnamed;
        if (standing.endsWith(u"/proc/self/fd"_s)) {
            unnamed = std::make_unique<UnnamedPipe>();
            QVERIFY(unnamed->isOpen());
            if (!link)
                m_chosen = unnamed->name();
        }
        const QString special = unnamed ? unnamed->name() : link ? m_folder + u"/reader.pdf"_s : chosen();
        const QString made = standing == u"socket"_s ? u"socket"_s : u"pipe"_s;
        if (standing == u"socket"_s)
            makeSocket(special);
        else if (!unnamed && !madeWhileDrawing)
            makePipe(special);
        if (link)
            QVERIFY(QFile::link(special, chosen()));
        const QStringList before = namesIn(m_folder);
        std::unique_ptr<PipeReader> reader;
        if (made == u"pipe"_s && !unnamed && !madeWhileDrawing)
            reader = std::make_unique<PipeReader>(special);

        std::unique_ptr<QPrinter> previewPrinter;
        std::unique_ptr<zp::Printer> p = printerTo(kind, &previewPrinter);
        p->Print(u"Page one"_s);
        if (madeWhileDrawing) {
            makePipe(special);
            reader = std::make_unique<PipeReader>(special);
        } else {
            // Refused as the document starts: not even a temporary file.
            QCOMPARE(namesIn(m_folder), before);
        }
        QVERIFY(!p->EndDoc());

        QCOMPARE(p->ErrorText(), u"The document could not be saved as "_s + chosen() + u".  It is not a regular file."_s);
        if (!unnamed)
            QCOMPARE(kindAt(special), made);
        if (link)
            QCOMPARE(kindAt(chosen()), u"link"_s);
        QCOMPARE(namesIn(m_folder), madeWhileDrawing ? QStringList{u"cards.pdf"_s} : before);
        if (reader) {
            QVERIFY(reader->isOpen());
            QCOMPARE(reader->received(), QByteArray());
        }
        if (unnamed)
            QCOMPARE(unnamed->received(), QByteArray());
    }

    // A file chosen that is a link of a loop (to itself, or two or three
    // links round), a chain of links longer than the system follows, or a
    // name that becomes a link to itself while the document is drawn: the
    // printer itself, with no check of its caller's, refuses it with the
    // system's reason. Every link stays as it was, and no temporary file is
    // left beside them.
    void linksLeadingNowhereAreNeverReplaced_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("links");
        QTest::addColumn<bool>("madeWhileDrawing");
        for (const char *kind : {"save as pdf", "printer writing a file", "preview's printer to a file"}) {
            for (const char *links : {"a link to itself", "two links in a loop", "three links in a loop", "a chain too long"})
                QTest::addRow("%s, %s", kind, links) << QString::fromLatin1(kind) << QString::fromLatin1(links) << false;
            QTest::addRow("%s, a link to itself made while drawing", kind)
                << QString::fromLatin1(kind) << u"a link to itself"_s << true;
        }
    }
    void linksLeadingNowhereAreNeverReplaced()
    {
        QFETCH(QString, kind);
        QFETCH(QString, links);
        QFETCH(bool, madeWhileDrawing);
        QList<std::pair<QString, QByteArray>> made;
        if (!madeWhileDrawing)
            made = makeLinksLeadingNowhere(chosen(), links);
        const QStringList before = namesIn(m_folder);

        std::unique_ptr<QPrinter> previewPrinter;
        std::unique_ptr<zp::Printer> p = printerTo(kind, &previewPrinter);
        p->Print(u"Page one"_s);
        if (madeWhileDrawing)
            made = makeLinksLeadingNowhere(chosen(), links);
        else
            QCOMPARE(namesIn(m_folder), before); // refused as the document starts
        QVERIFY(!p->EndDoc());

        QCOMPARE(p->ErrorText(), u"The document could not be saved as "_s + chosen() + u".  "_s
                                     + QString::fromLocal8Bit(std::strerror(ELOOP)));
        QCOMPARE(linksChanged(made), QStringList());
        QCOMPARE(namesIn(m_folder), namesMade(made));
    }

    // Through the writers' own dialogs: a listing and cards printed to a
    // file the disk cannot take say so, and the file is as it was.
    void aWriterWhoseDocumentIsCutOffSaysSo_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("listing print") << u"listing print"_s;
        QTest::newRow("cards print") << u"cards print"_s;
    }
    void aWriterWhoseDocumentIsCutOffSaysSo()
    {
        QFETCH(QString, writer);
        writeAll(chosen(), kOld);
        zp::Printer::setTestPrinters({zp::Printer::pdfPrinterName()});
        const QString failed =
            u"The document could not be saved as "_s + chosen() + u".  Not all of it could be written."_s;
        std::unique_ptr<QWidget> dlg;
        QString message;
        if (writer == u"listing print"_s) {
            dlg = std::make_unique<frmLiquorCab>();
            message = u"The listing could not be printed: "_s + failed;
        } else {
            auto cards = std::make_unique<frmPrint>();
            QVERIFY(cards->Setup(false));
            dlg = std::move(cards);
            message = failed;
        }
        dlg->show();
        if (writer == u"cards print"_s)
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"cmdSelectAll"_s), Qt::LeftButton);
        Dialogs::pushText(chosen());
        {
            FileSizeLimit cap(0);
            QVERIFY(cap.ok());
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"cmdPrint"_s), Qt::LeftButton);
        }
        QCOMPARE(Dialogs::shownTexts(), QStringList{message});
        QCOMPARE(readAll(chosen()), kOld);
        QCOMPARE(namesIn(m_folder), QStringList{u"cards.pdf"_s});
    }
};

QTEST_MAIN(tst_pdffiles)
#include "tst_pdffiles.moc"
