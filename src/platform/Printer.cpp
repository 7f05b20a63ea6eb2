#include "Printer.h"

#include "Dialogs.h"
#include "FilesBeside.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace zp {

namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr double kTwipsPerPoint = 20.0;

struct TestState {
    QStringList printers{QStringLiteral("Test Printer")};
    QPageSize paper{QPageSize::Letter};
    QMarginsF margins{15, 15, 15, 15};
    QString outputFile;
};
TestState &testState()
{
    static TestState s;
    return s;
}

} // namespace

// ---------------------------------------------------------------------------
// TwipsSurface

struct TwipsSurface::Metrics {
    QFontMetricsF fm;
    double dpiX;
    double dpiY;
};

TwipsSurface::TwipsSurface()
{
    m_font = QFont(QStringLiteral("Arial"));
    m_font.setPointSizeF(10);
}

TwipsSurface::~TwipsSurface() = default;

void TwipsSurface::setFont(const QFont &f)
{
    m_font = f;
    m_metrics.reset();
}

void TwipsSurface::refreshMetrics() { m_metrics.reset(); }

double TwipsSurface::dpiX() const
{
    const QPaintDevice *d = metricsDevice();
    const int dpi = d ? d->logicalDpiX() : 96;
    return dpi > 0 ? dpi : 96;
}

double TwipsSurface::dpiY() const
{
    const QPaintDevice *d = metricsDevice();
    const int dpi = d ? d->logicalDpiY() : 96;
    return dpi > 0 ? dpi : 96;
}

// Metrics are made on first use after a change of font or device, so a
// surface that measures many texts in one font measures cheaply.
const TwipsSurface::Metrics &TwipsSurface::metrics() const
{
    if (!m_metrics)
        m_metrics = std::make_unique<Metrics>(Metrics{QFontMetricsF(m_font, metricsDevice()), dpiX(), dpiY()});
    return *m_metrics;
}

double TwipsSurface::TextWidth(const QString &text) const
{
    const Metrics &m = metrics();
    return m.fm.horizontalAdvance(text) * kTwipsPerInch / m.dpiX;
}

double TwipsSurface::TextHeight(const QString &) const
{
    const Metrics &m = metrics();
    return m.fm.height() * kTwipsPerInch / m.dpiY;
}

double TwipsSurface::AverageCharWidth() const
{
    const Metrics &m = metrics();
    return m.fm.averageCharWidth() * kTwipsPerInch / m.dpiX;
}

QPointF TwipsSurface::toDevice(double x, double y) const
{
    return QPointF(x * dpiX() / kTwipsPerInch, y * dpiY() / kTwipsPerInch);
}

void TwipsSurface::Print(const QString &text, bool lineEnd)
{
    const double lh = TextHeight();
    beforeText(lh);
    if (QPainter *p = drawingPainter()) {
        if (!text.isEmpty())
            drawText(*p, CurrentX, CurrentY, text);
    }
    if (lineEnd) {
        CurrentY += lh;
        CurrentX = 0;
    } else {
        CurrentX += TextWidth(text);
    }
}

void TwipsSurface::drawText(QPainter &p, double x, double y, const QString &text)
{
    p.setFont(m_font);
    p.setPen(m_fore);
    p.drawText(toDevice(x, y) + QPointF(0, metrics().fm.ascent()), text);
}

void TwipsSurface::Tab(int col)
{
    const double x = std::max(0, col - 1) * AverageCharWidth();
    if (CurrentX > x + 0.5) {
        CurrentY += TextHeight();
    }
    CurrentX = x;
}

void TwipsSurface::PaintPicture(const QImage &picture, double x, double y, double width, double height)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return;
    if (QPainter *p = drawingPainter()) {
        p->setRenderHint(QPainter::SmoothPixmapTransform, true);
        const QPointF tl = toDevice(x, y);
        const QPointF br = toDevice(x + width, y + height);
        p->drawImage(QRectF(tl, br), picture);
    }
}

void TwipsSurface::Line(double x1, double y1, double x2, double y2, const QColor &c)
{
    if (QPainter *p = drawingPainter()) {
        QPen pen(c);
        pen.setCosmetic(true);
        pen.setWidth(0);
        p->setPen(pen);
        p->drawLine(toDevice(x1, y1), toDevice(x2, y2));
    }
}

void TwipsSurface::Box(double x1, double y1, double x2, double y2, const QColor &c, bool filled)
{
    if (QPainter *p = drawingPainter()) {
        const QRectF r = QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized();
        if (filled) {
            p->fillRect(r, c);
        } else {
            QPen pen(c);
            pen.setCosmetic(true);
            pen.setWidth(0);
            p->setPen(pen);
            p->setBrush(Qt::NoBrush);
            p->drawRect(r);
        }
    }
}

double TwipsSurface::TwipsPerPixelX() const { return kTwipsPerInch / dpiX(); }
double TwipsSurface::TwipsPerPixelY() const { return kTwipsPerInch / dpiY(); }

double TwipsSurface::ScaleWidth() const
{
    const QPaintDevice *d = metricsDevice();
    return d ? d->width() * TwipsPerPixelX() : 0;
}

double TwipsSurface::ScaleHeight() const
{
    const QPaintDevice *d = metricsDevice();
    return d ? d->height() * TwipsPerPixelY() : 0;
}

// ---------------------------------------------------------------------------
// ImageSurface

ImageSurface::ImageSurface() : m_image(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    m_image.fill(Qt::white);
}

ImageSurface::~ImageSurface() { endPainting(); }

void ImageSurface::endPainting()
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

void ImageSurface::resize(const QSize &pixels, double twipsPerPixel)
{
    endPainting();
    const QSize size(std::max(1, pixels.width()), std::max(1, pixels.height()));
    const double dpi = kTwipsPerInch / (twipsPerPixel > 0 ? twipsPerPixel : 15.0);
    if (size != m_image.size())
        m_image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    m_image.setDotsPerMeterX(dpm);
    m_image.setDotsPerMeterY(dpm);
    refreshMetrics();
}

void ImageSurface::Cls(const QColor &back)
{
    endPainting();
    m_image.fill(back);
    CurrentX = 0;
    CurrentY = 0;
}

QImage ImageSurface::image()
{
    endPainting();
    return m_image;
}

QPainter *ImageSurface::drawingPainter()
{
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    }
    return m_painter.get();
}

// ---------------------------------------------------------------------------
// Printer

namespace {
// Why a document was not saved as the file: refused, or failed on the way.
QString refusalText(const QString &file, const QString &why)
{
    return QStringLiteral("The document could not be saved as %1.  %2").arg(file, why);
}
} // namespace

QString Printer::pdfPrinterName() { return QStringLiteral("Save as PDF"); }

QStringList Printer::printerNames()
{
    if (Dialogs::testMode())
        return testState().printers;
    QStringList names = QPrinterInfo::availablePrinterNames();
    names << pdfPrinterName();
    return names;
}

QString Printer::defaultPrinterName()
{
    if (Dialogs::testMode())
        return testState().printers.value(0);
    const QString def = QPrinterInfo::defaultPrinterName();
    if (!def.isEmpty())
        return def;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? pdfPrinterName() : names.first();
}

Printer::Printer(const QString &deviceName)
{
    const QStringList names = printerNames();
    m_name = names.contains(deviceName) ? deviceName : defaultPrinterName();
    if (Dialogs::testMode() && m_name != pdfPrinterName()) {
        const TestState &t = testState();
        m_owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_owned->setOutputFormat(QPrinter::PdfFormat);
        m_owned->setOutputFileName(testOutputFile());
        m_owned->setPageSize(t.paper);
        m_owned->setPageOrientation(QPageLayout::Portrait);
        m_owned->setPageMargins(t.margins, QPageLayout::Point);
    } else if (m_name == pdfPrinterName() || !QPrinterInfo::availablePrinterNames().contains(m_name)) {
        m_name = pdfPrinterName();
        m_owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_owned->setOutputFormat(QPrinter::PdfFormat);
        // A PDF page has no border the device cannot reach.
        m_owned->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        m_pdfAskFile = true;
    } else {
        m_owned = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(m_name), QPrinter::HighResolution);
    }
    m_owned->setFullPage(false);
    m_owned->setDocName(QStringLiteral("Zestora"));
    m_printer = m_owned.get();
}

Printer::Printer(QPrinter *external) : m_printer(external)
{
    m_name = external ? external->printerName() : QString();
}

Printer::~Printer()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
    discardOutputFile();
}

namespace {
QRectF pointsToTwips(const QRectF &r)
{
    return QRectF(r.x() * kTwipsPerPoint, r.y() * kTwipsPerPoint, r.width() * kTwipsPerPoint,
                  r.height() * kTwipsPerPoint);
}
} // namespace

QRectF Printer::fullRectTwips() const
{
    return m_printer ? pointsToTwips(m_printer->paperRect(QPrinter::Point)) : QRectF();
}

QRectF Printer::paintRectTwips() const
{
    return m_printer ? pointsToTwips(m_printer->pageRect(QPrinter::Point)) : QRectF();
}

double Printer::Width() const { return fullRectTwips().width(); }
double Printer::Height() const { return fullRectTwips().height(); }
double Printer::OffsetX() const { return paintRectTwips().x(); }
double Printer::OffsetY() const { return paintRectTwips().y(); }
double Printer::ScaleWidth() const { return paintRectTwips().width(); }
double Printer::ScaleHeight() const { return paintRectTwips().height(); }

int Printer::Orientation() const
{
    return m_printer && m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void Printer::setOrientation(int orientation)
{
    if (!m_printer)
        return;
    m_printer->setPageOrientation(orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    refreshMetrics();
}

const QPaintDevice *Printer::metricsDevice() const { return m_printer; }

bool Printer::refuseFile(const QString &file)
{
    const QString why = m_fileCheck && !file.isEmpty() ? m_fileCheck(file) : QString();
    if (why.isEmpty())
        return false;
    m_refused = true;
    m_failed = true;
    m_dropped = true;
    m_error = refusalText(file, why);
    return true;
}

void Printer::failOutput(const QString &reason)
{
    m_failed = true;
    m_dropped = true;
    m_error = refusalText(m_outputChosen, reason);
}

bool Printer::openOutputFile(const QString &file)
{
    m_outputChosen = file;
    m_outputTarget = fileNamedBy(file);
    // A pipe, a socket or a device is never replaced by the document, nor
    // is a link of a chain that leads nowhere, whatever check the caller
    // put before it.
    if (const QString why = notAFileReason(m_outputTarget); !why.isEmpty()) {
        failOutput(why);
        return false;
    }
    const QByteArray native = QFile::encodeName(m_outputTarget);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            failOutput(qt_error_string(EISDIR));
            return false;
        }
        // A file that may not be written is not replaced behind its
        // owner's back.
        if (::access(native.constData(), W_OK) != 0) {
            failOutput(qt_error_string(errno));
            return false;
        }
    }
    m_outputTemp = std::make_unique<QTemporaryFile>(hiddenTempTemplate(m_outputTarget));
    if (!m_outputTemp->open()) {
        failOutput(m_outputTemp->errorString());
        m_outputTemp.reset();
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the owner's
    // read and write and everyone's read.
    const mode_t mode = S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
    if (::fchmod(m_outputTemp->handle(), mode) != 0) {
        failOutput(qt_error_string(errno));
        discardOutputFile();
        return false;
    }
    m_printer->setOutputFileName(m_outputTemp->fileName());
    return true;
}

bool Printer::commitOutputFile()
{
    // The PDF writer does not report a write that failed; a document cut
    // off by a full disk lacks its last line.
    QFile written(m_outputTemp->fileName());
    QByteArray tail;
    if (written.open(QIODevice::ReadOnly)) {
        written.seek(std::max<qint64>(0, written.size() - 32));
        tail = written.readAll().trimmed();
    }
    if (!tail.endsWith("%%EOF")) {
        failOutput(QStringLiteral("Not all of it could be written."));
        return false;
    }
    if (::fsync(m_outputTemp->handle()) != 0) {
        failOutput(qt_error_string(errno));
        return false;
    }
    // The name may have become a pipe or the like while the document was
    // drawn; it is asked again as late as can be.
    if (const QString why = notAFileReason(m_outputTarget); !why.isEmpty()) {
        failOutput(why);
        return false;
    }
    const QByteArray from = QFile::encodeName(m_outputTemp->fileName());
    const QByteArray to = QFile::encodeName(m_outputTarget);
    if (std::rename(from.constData(), to.constData()) != 0) {
        failOutput(qt_error_string(errno));
        return false;
    }
    m_outputTemp->setAutoRemove(false);
    m_outputTemp.reset();
    return true;
}

void Printer::discardOutputFile()
{
    if (m_outputTemp) {
        m_outputTemp->remove();
        m_outputTemp.reset();
    }
    // The printer names the file chosen again, as the next print dialog
    // shows it.
    if (!m_outputChosen.isEmpty() && m_printer && !(m_painter && m_painter->isActive()))
        m_printer->setOutputFileName(m_outputChosen);
    m_outputChosen.clear();
    m_outputTarget.clear();
}

bool Printer::start()
{
    m_cancelled = false;
    m_refused = false;
    QString file; // the file the document goes to, if any
    if (m_pdfAskFile) {
        // A file the check refuses is not even asked about replacing.
        file = Dialogs::saveFile(QStringLiteral("Save as PDF"), QDir::homePath(), QStringLiteral("PDF Files (*.pdf)"),
                                 nullptr, true,
                                 [this](const QString &f) { return m_fileCheck && !m_fileCheck(f).isEmpty(); });
        if (file.isEmpty()) {
            m_cancelled = true;
            m_dropped = true;
            return false;
        }
        if (refuseFile(file))
            return false;
    } else if (Dialogs::testMode() && m_owned) {
        file = testOutputFile();
    } else if (!m_owned && m_printer->paintEngine() && m_printer->paintEngine()->type() != QPaintEngine::Picture) {
        // The preview's own print dialog may have sent the document to a
        // file; its pictures of the pages (the preview) write none.
        file = m_printer->outputFileName();
        if (refuseFile(file))
            return false;
    }
    if (!file.isEmpty() && !openOutputFile(file))
        return false;
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer)) {
        m_painter.reset();
        discardOutputFile();
        m_failed = true;
        m_dropped = true;
        m_error = QStringLiteral("The document could not be started on the printer \"%1\".").arg(m_name);
        return false;
    }
    m_started = true;
    m_pages = 1;
    return true;
}

QPainter *Printer::drawingPainter()
{
    if (!m_printer || m_dropped)
        return nullptr;
    if (!m_started && !start())
        return nullptr;
    if (m_pageBreakPending) {
        m_pageBreakPending = false;
        if (m_printer->newPage())
            ++m_pages;
    }
    return m_painter.get();
}

void Printer::beforeText(double lineHeight)
{
    if (m_autoPageBreak && CurrentY > 0 && CurrentY + lineHeight > ScaleHeight()) {
        const double x = CurrentX;
        NewPage();
        CurrentX = x;
    }
}

void Printer::NewPage()
{
    if (m_started)
        m_pageBreakPending = true;
    CurrentX = 0;
    CurrentY = 0;
}

bool Printer::EndDoc()
{
    bool ok = !m_failed;
    if (m_started) {
        if (!m_painter->end()) {
            ok = false;
            m_error = QStringLiteral("The document could not be written on the printer \"%1\".").arg(m_name);
        }
        m_painter.reset();
        if (ok && m_outputTemp)
            ok = commitOutputFile();
    }
    discardOutputFile();
    resetDocument();
    return ok;
}

void Printer::KillDoc()
{
    if (m_started) {
        // An abandoned PDF is half a file: it never takes the chosen
        // file's place.
        if (!m_outputTemp)
            m_printer->abort();
        m_painter->end();
        m_painter.reset();
    }
    discardOutputFile();
    resetDocument();
}

void Printer::resetDocument()
{
    m_started = false;
    m_pageBreakPending = false;
    m_failed = false;
    m_dropped = false;
    CurrentX = 0;
    CurrentY = 0;
}

namespace {

// Qt's print dialog, as the preview's Print shows it, with the file check
// put before the dialog's own check of its fields, which asks whether to
// overwrite an existing file: a file the check refuses ends the dialog
// unasked.
class CheckedPrintDialog : public QPrintDialog {
public:
    CheckedPrintDialog(QPrinter *printer, QWidget *parent, Printer::FileCheck check)
        : QPrintDialog(printer, parent), m_check(std::move(check))
    {
        // Print runs the dialog's check of its fields, and that accepts the
        // dialog; ours comes first.
        for (auto *buttons : findChildren<QDialogButtonBox *>()) {
            if (QObject::disconnect(buttons, SIGNAL(accepted()), this, SLOT(_q_checkFields())))
                QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] {
                    if (!refuse())
                        QMetaObject::invokeMethod(this, "_q_checkFields");
                });
        }
    }
    // The file the check refused and why, empty when none was.
    const QString &refusedFile() const { return m_refused; }
    const QString &reason() const { return m_reason; }

    void accept() override
    {
        if (!refuse())
            QPrintDialog::accept();
    }

private:
    // Ends the dialog when the document would go to a file the check
    // refuses.
    bool refuse()
    {
        if (!m_refused.isEmpty())
            return true;
        // The file box is enabled only while the document goes to a file.
        const auto *name = findChild<QLineEdit *>(QStringLiteral("filename"));
        if (!m_check || !name || !name->isEnabled() || name->text().isEmpty())
            return false;
        m_reason = m_check(name->text());
        if (m_reason.isEmpty())
            return false;
        m_refused = name->text();
        QDialog::reject();
        return true;
    }

    Printer::FileCheck m_check;
    QString m_refused;
    QString m_reason;
};

} // namespace

void Printer::preview(Printer &printer, const QString &title, const std::function<void(Printer &)> &paint,
                      QWidget *parent)
{
    printer.m_refused = false;
    printer.m_error.clear();
    if (Dialogs::testMode() || !printer.qprinter()) {
        paint(printer);
        printer.EndDoc();
        return;
    }
    QPrintPreviewDialog dlg(printer.qprinter(), parent);
    dlg.setWindowTitle(title);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&](QPrinter *p) {
        Printer surface(p);
        surface.setFileCheck(printer.m_fileCheck);
        // The preview draws from inside its own event loop, where nothing may
        // be thrown: a drawing that fails shows the pages as far as they got,
        // and the reason is left in the printer's error text.
        try {
            paint(surface);
        } catch (const std::exception &e) {
            printer.m_error = QStringLiteral("The preview could not be drawn.\n\n") + QString::fromLocal8Bit(e.what());
        } catch (...) {
            printer.m_error = QStringLiteral("The preview could not be drawn.");
        }
        const bool refused = surface.FileRefused();
        if (!surface.EndDoc() && printer.m_error.isEmpty())
            printer.m_error = surface.ErrorText();
        printer.m_refused = printer.m_refused || refused;
    });
    // The preview's Print shows the print dialog with the file check first;
    // a refused file ends the preview as a refused document does.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *action : dlg.findChildren<QAction *>()) {
        if (action->text() != printText)
            continue;
        QObject::disconnect(action, &QAction::triggered, &dlg, nullptr);
        QObject::connect(action, &QAction::triggered, &dlg, [&dlg, &printer] {
            CheckedPrintDialog box(printer.qprinter(), &dlg, printer.m_fileCheck);
            if (box.exec() == QDialog::Accepted) {
                if (auto *view = dlg.findChild<QPrintPreviewWidget *>())
                    view->print();
                dlg.accept();
            } else if (!box.refusedFile().isEmpty()) {
                printer.m_refused = true;
                printer.m_error = refusalText(box.refusedFile(), box.reason());
                dlg.reject();
            }
        });
    }
    dlg.exec();
}

void Printer::setTestPrinters(const QStringList &names) { testState().printers = names; }

void Printer::setTestPaper(const QPageSize &size, const QMarginsF &marginsPoints)
{
    testState().paper = size;
    testState().margins = marginsPoints;
}

void Printer::setTestOutputFile(const QString &path) { testState().outputFile = path; }

QString Printer::testOutputFile()
{
    const QString &f = testState().outputFile;
    return f.isEmpty() ? QDir::temp().filePath(QStringLiteral("zestora-test-print.pdf")) : f;
}

} // namespace zp
