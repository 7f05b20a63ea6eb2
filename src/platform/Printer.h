#pragma once
// Printing over QPrinter/QPainter, in the terms the program was written for:
// a list of installed printers by device name, a printer object measured in
// twips (1440 to the inch) with its paper and printable sizes, orientation,
// a text position (CurrentX, CurrentY) that printing a line moves down,
// pictures stretched into rectangles, NewPage and EndDoc; and picture-box
// surfaces that draw the same way into an image for on-screen previews.
//
// Printer coordinates start at the top left corner of the printable area.
// The document starts with the first thing drawn; NewPage only takes effect
// when something is drawn after it, so a page begun after the last full
// page is never printed.
//
// Besides the system's printers the list always offers "Save as PDF", which
// asks for a file name when its document starts. A file the user names for
// a document (that one, or printing to a file from the preview) is first
// put to the printer's file check, which may refuse it: the document then
// fails with the check's reason and no file is touched, and no box has
// asked whether to replace the file. A document that goes to a file is
// written to a temporary file beside it, which takes the file's place
// only once the document is complete: a document that fails, is abandoned
// or is refused leaves an existing file as it was. Whatever the check, a
// name that leads, through every link on the way, to a pipe (named, or
// reached only as /proc/self/fd/N), a socket or a device is never replaced:
// the document fails with "It is not a regular file." (as it starts, or as
// it ends if the name became one meanwhile) and leaves no temporary file.
// In test mode
// (zp::Dialogs::testMode()) the list holds only the test printers, and every
// printer writes a PDF file whose path a test sets and reads; a test
// printer named "Save as PDF" asks for its file as the real one does.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPainter;
class QPaintDevice;
class QPrinter;
class QTemporaryFile;
class QWidget;

namespace zp {

// Drawing in twips on some paint device.
class TwipsSurface {
public:
    TwipsSurface();
    virtual ~TwipsSurface();
    TwipsSurface(const TwipsSurface &) = delete;
    TwipsSurface &operator=(const TwipsSurface &) = delete;

    // The font of the texts that follow (point sizes are taken as given,
    // fractions included) and their colour.
    QFont Font() const { return m_font; }
    void setFont(const QFont &f);
    QColor ForeColor() const { return m_fore; }
    void setForeColor(const QColor &c) { m_fore = c; }

    double CurrentX = 0;
    double CurrentY = 0;

    // Measured in the current font, as the text will be drawn. The height of
    // any single-line text, the empty text included, is one line.
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text = QString()) const;
    // The average character width of the font: the unit of tab columns.
    double AverageCharWidth() const;

    // Draws the text with its top left corner at (CurrentX, CurrentY). With
    // a line end, CurrentY then moves down one line and CurrentX goes back
    // to the left edge (0); without, CurrentX moves on by the text's width.
    void Print(const QString &text, bool lineEnd = true);
    // Moves to tab column col (column 1 is the left edge, columns are
    // AverageCharWidth wide); when the position is already past it, the
    // column on the next line.
    void Tab(int col);

    void PaintPicture(const QImage &picture, double x, double y, double width, double height);
    void Line(double x1, double y1, double x2, double y2, const QColor &c);
    // A rectangle by two corners, outlined or filled.
    void Box(double x1, double y1, double x2, double y2, const QColor &c, bool filled);

    // One device pixel in twips.
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // The drawable area in twips.
    virtual double ScaleWidth() const;
    virtual double ScaleHeight() const;

protected:
    // The painter to draw with now; null drops the drawing.
    virtual QPainter *drawingPainter() = 0;
    // The device whose resolution and font metrics count.
    virtual const QPaintDevice *metricsDevice() const = 0;
    // Called before a text line is drawn at CurrentY (printers break pages).
    virtual void beforeText(double /*lineHeight*/) {}
    // Draws one text with its top left corner at (x, y) twips in the
    // current font and colour. Surfaces that record what they draw (tests)
    // hook in here.
    virtual void drawText(QPainter &p, double x, double y, const QString &text);
    // The device changed (resolution, size): fonts are measured afresh.
    void refreshMetrics();

    double dpiX() const;
    double dpiY() const;

private:
    struct Metrics;
    const Metrics &metrics() const;
    QPointF toDevice(double x, double y) const;
    QFont m_font;
    QColor m_fore = Qt::black;
    mutable std::unique_ptr<Metrics> m_metrics;
};

// A picture box: an image of a given pixel size at the screen's resolution.
class ImageSurface : public TwipsSurface {
public:
    ImageSurface();
    ~ImageSurface() override;

    // Pixel size and twips per pixel of the screen it is shown on.
    void resize(const QSize &pixels, double twipsPerPixel);
    // Fills the whole box with the colour; the position goes to 0, 0.
    void Cls(const QColor &back);
    // The picture as drawn so far.
    QImage image();

protected:
    QPainter *drawingPainter() override;
    const QPaintDevice *metricsDevice() const override { return &m_image; }

private:
    void endPainting();
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
};

class Printer : public TwipsSurface {
public:
    // The device names of the installed printers, in the system's order,
    // followed by the PDF printer (test mode: the test printers only).
    static QStringList printerNames();
    static QString defaultPrinterName();
    static QString pdfPrinterName();

    // The printer of that device name; the default printer for an empty or
    // unknown name.
    explicit Printer(const QString &deviceName = QString());
    // Draws onto a printer that someone else owns (the print preview).
    explicit Printer(QPrinter *external);
    ~Printer() override;

    QString DeviceName() const { return m_name; }

    // Paper size and the printable area's offset from the paper's top left
    // corner, in twips, for the present orientation.
    double Width() const;
    double Height() const;
    double OffsetX() const;
    double OffsetY() const;
    double ScaleWidth() const override;
    double ScaleHeight() const override;

    // 1 portrait, 2 landscape.
    int Orientation() const;
    void setOrientation(int orientation);

    // Answers why a document may not be written to the file the user
    // named, or an empty text when it may.
    using FileCheck = std::function<QString(const QString &file)>;
    void setFileCheck(FileCheck check) { m_fileCheck = std::move(check); }

    // When on, a text line that would pass the bottom of the printable area
    // goes to the top of a new page (lists); off for placed drawings (cards).
    void setAutoPageBreak(bool on) { m_autoPageBreak = on; }

    void NewPage();
    // Ends the document and sends it. False when it could not be written
    // (the reason is in ErrorText); true also when nothing was drawn, in
    // which case nothing is printed.
    bool EndDoc();
    // Abandons the document: nothing more is printed.
    void KillDoc();
    // The document was dropped because the user cancelled the PDF file name.
    bool Cancelled() const { return m_cancelled; }
    // The document was dropped because the file check refused its file.
    bool FileRefused() const { return m_refused; }
    QString ErrorText() const { return m_error; }
    // Pages started in the present or last document.
    int PageCount() const { return m_pages; }

    QPrinter *qprinter() const { return m_printer; }

    // Shows the document that paint draws in a print preview window, from
    // which the user may print it. In test mode nothing is shown: paint
    // draws straight onto the printer, and the document is ended.
    static void preview(Printer &printer, const QString &title,
                        const std::function<void(Printer &)> &paint, QWidget *parent = nullptr);

    // ---- test hooks
    static void setTestPrinters(const QStringList &names); // default: {"Test Printer"}
    // Paper and unreachable border (points) of the test printers; default
    // Letter with 15 points (300 twips) on every side.
    static void setTestPaper(const QPageSize &size, const QMarginsF &marginsPoints);
    static void setTestOutputFile(const QString &path);
    static QString testOutputFile();

protected:
    QPainter *drawingPainter() override;
    const QPaintDevice *metricsDevice() const override;
    void beforeText(double lineHeight) override;

private:
    bool start();
    // The document's file refused by the check: the document fails.
    bool refuseFile(const QString &file);
    // Points the printer at a new temporary file beside the file the
    // document goes to. False, with the reason, when the folder cannot take
    // one or the file may not be replaced.
    bool openOutputFile(const QString &file);
    // Puts the complete temporary file in the chosen file's place. False,
    // with the reason, when the document did not reach its end on disk.
    bool commitOutputFile();
    // Throws the temporary file away, if any, and points the printer at the
    // chosen file again.
    void discardOutputFile();
    void failOutput(const QString &reason);
    // After the document ended or was abandoned: ready for the next one.
    void resetDocument();
    QRectF fullRectTwips() const;
    QRectF paintRectTwips() const;

    QString m_name;
    std::unique_ptr<QPrinter> m_owned;
    QPrinter *m_printer = nullptr;
    std::unique_ptr<QPainter> m_painter;
    bool m_pdfAskFile = false;
    bool m_started = false;
    bool m_pageBreakPending = false;
    bool m_cancelled = false;
    bool m_refused = false;
    bool m_failed = false;
    bool m_dropped = false; // the document failed or was cancelled: draw nothing more
    bool m_autoPageBreak = false;
    int m_pages = 0;
    QString m_error;
    FileCheck m_fileCheck;
    // The document going to a file: the file the user chose, the file it
    // replaces (a link the user chose leads to the file it names) and the
    // temporary file it is written to until it is complete.
    QString m_outputChosen;
    QString m_outputTarget;
    std::unique_ptr<QTemporaryFile> m_outputTemp;
};

} // namespace zp
