// Page geometry, the card layout and the print run onto the test printer's
// PDF.
#include "CardDrawing.h"
#include "Database.h"
#include "Dialogs.h"
#include "PictureArchives.h"
#include "PrintFixture.h"
#include "PrintGeometry.h"
#include "TestEnv.h"
#include "frmPrint.h"
#include "frmProgressDLG.h"
#include "ui_frmPrint.h"
#include "ui_frmProgressDLG.h"

#include <QFile>
#include <QtTest>

namespace {

// A picture box that keeps every text it draws with its position.
class RecordingSurface : public zp::ImageSurface {
public:
    // One drawn string and the point it was drawn at, in the surface's coordinates, kept in
    // drawing order.
    struct Text {
        QString text;
        double x, y;
    };
    QList<Text> texts;

    // Every recording surface starts at the same size, so text widths and heights measured in one
    // test match what the card drawing code sees.
    RecordingSurface() { resize(QSize(600, 800), 15.0); }

protected:
    // Records the text and position first, then still draws through the base class so the
    // surface's state moves on as in a real run.
    void drawText(QPainter &p, double x, double y, const QString &t) override
    {
        texts.append({t, x, y});
        zp::ImageSurface::drawText(p, x, y, t);
    }
};

// Each element gets its default font and every print flag starts off, so each test turns on only
// the sections it checks and other sections add no text.
CardLook plainLook()
{
    CardLook look;
    for (int i = 0; i < ceCount; ++i)
        look.fonts[i] = CardFonts::DefaultFont(i);
    look.print.fill(false);
    return look;
}

} // namespace

// Each slot drives a real frmPrint dialog or the CardDrawing functions against the test printer,
// whose output file is checked afterwards.
class TestPrintRun : public QObject {
    Q_OBJECT

    TestEnv *env = nullptr;
    // Rebuilt in init() and deleted in cleanup(), so no drink list or current drink carries from
    // one test to the next.
    PrintWorld *world = nullptr;
    // The path the test printer writes to; tests check its page count, its contents or that it
    // does not exist.
    QString pdf;

    // A dialog over n drinks of the main list, shown, with the layout.
    frmPrint *dialog(int drinks, const QString &rows, const QString &cols)
    {
        // Fills the database with n generated drinks before the dialog is built, so Setup() lists
        // exactly those drinks.
        env->openWith(generatedDrinksSql(drinks, false));
        world->list.generated = drinks;
        world->attach();
        // The caller owns the dialog; every test wraps it in a std::unique_ptr.
        auto *f = new frmPrint;
        // Setup(false) must succeed, or every check after it would be meaningless, so the run
        // stops here.
        if (!f->Setup(false))
            qFatal("Setup refused");
        // Shown so that tests can later tell whether Print closed it and Preview left it open.
        f->show();
        f->ui()->txtRows->setText(rows);
        f->ui()->txtCols->setText(cols);
        return f;
    }

private slots:
    void init()
    {
        env = new TestEnv;
        world = new PrintWorld;
        pdf = env->tempPath(QStringLiteral("cards.pdf"));
        // A single test printer, Letter paper and an output file set before any dialog is built,
        // so every print run in this class writes to the same PDF.
        zp::Printer::setTestPrinters({QStringLiteral("Test Printer")});
        zp::Printer::setTestPaper(QPageSize(QPageSize::Letter), QMarginsF(15, 15, 15, 15));
        zp::Printer::setTestOutputFile(pdf);
    }
    void cleanup()
    {
        // Deleted in the reverse order of creation.
        delete world;
        delete env;
    }

    // ---- geometry

    void geometry_data()
    {
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("metric");
        QTest::addColumn<QString>("margin");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<QString>("rowSp");
        QTest::addColumn<QString>("colSp");
        QTest::addColumn<double>("cardW");
        QTest::addColumn<double>("cardH");
        QTest::addColumn<int>("perPage");
        // Letter paper: 12240 by 15840 twips.
        QTest::newRow("3 x 2 portrait") << true << false << "1" << "3" << "2" << "0" << "0.5" << 4320.0 << 4320.0 << 6;
        // Landscape swaps the sides: (12960 − 720) / 2 = 6120 wide and (12240 − 2880) / 3 = 3120
        // high.
        QTest::newRow("3 x 2 landscape") << false << false << "1" << "3" << "2" << "0" << "0.5" << 6120.0 << 3120.0 << 6;
        QTest::newRow("no columns: whole width") << true << false << "1" << "3" << "0" << "0" << "0.5" << 9360.0 << 4320.0 << 0;
        QTest::newRow("empty column count") << true << false << "1" << "3" << "" << "0" << "0" << 9360.0 << 4320.0 << 0;
        // The height uses 2 rows, 12960 / 2 = 6480, while the width is 9360 / 3 = 3120.
        QTest::newRow("1.5 rows count 2 for the size") << true << false << "1" << "1.5" << "3" << "0" << "0" << 3120.0 << 6480.0 << 4;
        // A 25 mm margin is 25 × 1440 / 25.4 ≈ 1417.3 twips, so the width is 12240 − 2834.6 ≈ 9405
        // and the height 15840 − 2834.6 ≈ 13005.
        QTest::newRow("millimetres") << true << true << "25" << "1" << "1" << "0" << "0" << 9405.0 << 13005.0 << 1;
        // A 10 mm margin and gap are ≈ 566.9 twips each, so the width is (12240 − 3 × 566.9) / 2 ≈
        // 5269.6, which equals 5269.5 at the half-twip precision of the check.
        QTest::newRow("millimetre spacing") << true << true << "10" << "2" << "2" << "10" << "10" << 5269.5 << 7069.5 << 4;
        // An unreadable margin is 0, so one card takes the whole sheet.
        QTest::newRow("letters count as 0") << true << false << "abc" << "1" << "1" << "0" << "0" << 12240.0 << 15840.0 << 1;
    }
    void geometry()
    {
        QFETCH(bool, portrait);
        QFETCH(bool, metric);
        QFETCH(QString, margin);
        QFETCH(QString, rows);
        QFETCH(QString, cols);
        QFETCH(QString, rowSp);
        QFETCH(QString, colSp);
        QFETCH(double, cardW);
        QFETCH(double, cardH);
        QFETCH(int, perPage);
        std::unique_ptr<frmPrint> f(dialog(3, rows, cols));
        Ui::frmPrint *ui = f->ui();
        ui->chkMetric->setChecked(metric);
        (portrait ? ui->optPort : ui->optLand)->setChecked(true);
        for (QLineEdit *t : {ui->txtMarTop, ui->txtMarBottom, ui->txtMarLeft, ui->txtMarRight})
            t->setText(margin);
        ui->txtRowSpacing->setText(rowSp);
        ui->txtColSpacing->setText(colSp);
        // Compared at half-twip precision: qRound(x * 2) turns both 5269.6 and 5269.5 into 10539.
        QCOMPARE(qRound(f->CardWidth() * 2), qRound(cardW * 2));
        QCOMPARE(qRound(f->CardHeight() * 2), qRound(cardH * 2));
        QCOMPARE(int(f->CardsPerPage()), perPage);
    }

    // Cells are given relative to the printable area: each edge moves back by the 300 twips the
    // printer cannot reach.
    void cellsStartAtTheMarginOnPaper()
    {
        PrintGeometry::PageSettings s;
        s.rows = QStringLiteral("2");
        s.cols = QStringLiteral("2");
        s.marTop = s.marBottom = s.marLeft = s.marRight = QStringLiteral("1");
        s.colSpacing = QStringLiteral("0.5");
        QList<PrintGeometry::Cell> cells;
        // A printer that cannot reach 300 twips at each edge.
        QVERIFY(PrintGeometry::Cells(s, 12240, 15840, 300, 300, &cells));
        QCOMPARE(cells.size(), 4);
        // The 1440 twip margin less the 300 twip offset gives 1140.
        QCOMPARE(cells[0].left, 1140.0f);
        QCOMPARE(cells[0].top, 1140.0f);
        QCOMPARE(cells[0].right, 1140.0f + 4320.0f);
        // Cells run across a row first, so cell 1 is top right: left edge, one 4320 twip card
        // width and the 720 twip gap.
        QCOMPARE(cells[1].left, 1140.0f + 4320.0f + 720.0f); // top right
        QCOMPARE(cells[1].top, 1140.0f);
        QCOMPARE(cells[2].left, 1140.0f); // bottom left
        // Two rows share 12960 twips with no row gap, so each is 6480 high.
        QCOMPARE(cells[2].top, 1140.0f + 6480.0f);
        // The bottom edge sits at the bottom margin, shifted by the same offset: 15840 − 1440 −
        // 300 = 14100.
        QCOMPARE(cells[3].bottom, 15840.0f - 1440.0f - 300.0f);
    }

    // ---- the print run

    void printRun_data()
    {
        QTest::addColumn<int>("drinks");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("cols");
        QTest::addColumn<int>("pages");
        QTest::newRow("1 x 1, three drinks") << 3 << 3 << "1" << "1" << 3;
        QTest::newRow("2 x 2, a full page: no empty one after") << 4 << 4 << "2" << "2" << 1;
        QTest::newRow("2 x 2, five drinks") << 5 << 5 << "2" << "2" << 2;
        // Six cards a page, so 13 selected need 6 + 6 + 1 = 3 pages.
        QTest::newRow("3 x 2, thirteen of twenty") << 20 << 13 << "3" << "2" << 3;
        // 2.4 rows give 2 × 2 = 4 cards a page, so 9 drinks need 3 pages.
        QTest::newRow("2.4 rows count as 2") << 9 << 9 << "2.4" << "2" << 3;
    }
    void printRun()
    {
        QFETCH(int, drinks);
        QFETCH(int, selected);
        QFETCH(QString, rows);
        QFETCH(QString, cols);
        QFETCH(int, pages);
        std::unique_ptr<frmPrint> f(dialog(drinks, rows, cols));
        // Picked out of order; they print in list order all the same.
        QListWidget *lst = f->ui()->lstDrinks;
        // Selecting from the last wanted drink back to the first checks that the print order
        // follows the list, not the order of selection.
        for (int i = selected - 1; i >= 0; --i)
            lst->item(i)->setSelected(true);
        QTest::mouseClick(f->ui()->cmdPrint, Qt::LeftButton);
        // Print closes the dialog, and no message box may have appeared during the run.
        QVERIFY(!f->isVisible());
        QVERIFY(zp::Dialogs::shownTexts().isEmpty());
        QCOMPARE(pdfPageCount(pdf), pages);
        // The last card printed is the drink left current.
        QCOMPARE(world->facade().currentDrinkID(), selected);
    }

    void landscapeTurnsThePaperBeforeMeasuring()
    {
        std::unique_ptr<frmPrint> f(dialog(2, QStringLiteral("1"), QStringLiteral("2")));
        f->ui()->optLand->setChecked(true);
        QTest::mouseClick(f->ui()->cmdSelectAll, Qt::LeftButton);
        QTest::mouseClick(f->ui()->cmdPrint, Qt::LeftButton);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        // 792 by 612 points is Letter on its side; the optional ".0" allows for either way the
        // number may be written.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("/MediaBox \\[0 0 792(\\.0*)? 612(\\.0*)?\\]"))));
    }

    void badLayoutPrintsNothing_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("cols");
        QTest::newRow("no rows") << "0" << "2";
        QTest::newRow("empty rows") << "" << "2";
        QTest::newRow("negative columns") << "3" << "-1";
        QTest::newRow("both negative") << "-2" << "-2";
        // 200 × 200 = 40000 cards a page is past the 16-bit range the row name refers to.
        QTest::newRow("beyond 16 bits") << "200" << "200";
        QTest::newRow("count beyond 16 bits") << "40000" << "1";
    }
    void badLayoutPrintsNothing()
    {
        QFETCH(QString, rows);
        QFETCH(QString, cols);
        std::unique_ptr<frmPrint> f(dialog(3, rows, cols));
        QTest::mouseClick(f->ui()->cmdSelectAll, Qt::LeftButton);
        QTest::mouseClick(f->ui()->cmdPrint, Qt::LeftButton);
        // Exactly one message is shown, no PDF is started, and the dialog still closes.
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList{QStringLiteral("Please check your layout settings.")});
        QVERIFY(!QFile::exists(pdf));
        QVERIFY(!f->isVisible());
    }

    void previewPrintsAndStaysOpen()
    {
        std::unique_ptr<frmPrint> f(dialog(3, QStringLiteral("1"), QStringLiteral("2")));
        QTest::mouseClick(f->ui()->cmdSelectAll, Qt::LeftButton);
        QTest::mouseClick(f->ui()->cmdPreview, Qt::LeftButton);
        // Preview still writes the document: three drinks at two a page give 2 pages.
        QCOMPARE(pdfPageCount(pdf), 2);
        QVERIFY(f->isVisible());
        // Unlike Print, Preview leaves the dialog open and usable.
        QVERIFY(f->ui()->cmdPrint->isEnabled());
    }

    void cancelledRunLeavesNoDocument()
    {
        std::unique_ptr<frmPrint> f(dialog(30, QStringLiteral("1"), QStringLiteral("1")));
        QTest::mouseClick(f->ui()->cmdSelectAll, Qt::LeftButton);
        // Cancel once three cards are out.
        QTimer poll;
        // A zero interval fires on every pass of the event loop, which keeps running while the
        // print run updates its progress dialog.
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *p = qobject_cast<frmProgressDLG *>(w);
                // Looks for the visible progress dialog among the top-level windows and cancels
                // once its bar reaches 3.
                if (p && p->isVisible() && p->ui()->progBar->value() >= 3) {
                    QTest::mouseClick(p->ui()->cmdCancel, Qt::LeftButton);
                    poll.stop();
                }
            }
        });
        poll.start();
        QTest::mouseClick(f->ui()->cmdPrint, Qt::LeftButton);
        // An active timer here would mean the progress dialog was never found and the run finished
        // without being cancelled.
        QVERIFY(!poll.isActive());
        QVERIFY(!QFile::exists(pdf)); // the half-written document is gone
        // One card a page, so the third drink was the last one drawn before the cancel.
        QCOMPARE(world->facade().currentDrinkID(), 3);
    }

    // ---- one card

    void ingredientColumns_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("balance");
        QTest::addColumn<QList<int>>("columns");
        // Seven lines with room for six: the printed card fills the first column before it starts
        // a second.
        QTest::newRow("printed card fills the first column") << 7 << 6 << false << QList<int>{6, 1};
        // With balancing on, the same seven lines are split as evenly as they can be.
        QTest::newRow("preview evens two columns") << 7 << 6 << true << QList<int>{4, 3};
        QTest::newRow("as many lines as room: one column") << 6 << 6 << false << QList<int>{6};
        QTest::newRow("twice the room: two columns") << 12 << 6 << false << QList<int>{6, 6};
        QTest::newRow("three columns") << 7 << 3 << false << QList<int>{3, 3, 1};
        QTest::newRow("no room") << 3 << 0 << false << QList<int>{};
    }
    void ingredientColumns()
    {
        QFETCH(int, lines);
        QFETCH(int, room);
        QFETCH(bool, balance);
        QFETCH(QList<int>, columns);
        RecordingSurface s;
        CardLook look = plainLook();
        look.print[csIngredients] = true;
        CardContent drink;
        drink.name = QStringLiteral("N");
        for (int i = 0; i < lines; ++i)
            drink.ingredients << QStringLiteral("%1 oz Ingredient %2").arg(i + 1).arg(i);
        CardDrawing::ApplyFont(s, look.fonts[ceName], 1);
        const double nameH = s.TextHeight();
        CardDrawing::ApplyFont(s, look.fonts[ceIngredients], 1);
        const double lh = s.TextHeight();
        const float left = 100, right = 6100, top = 0;
        // The half line of slack keeps rounding from gaining or losing a line, so exactly `room`
        // ingredient lines fit under the name.
        const float bottom = static_cast<float>(nameH + room * lh + lh / 2);
        CardDrawing::DrawCard(s, look, drink, left, top, right, bottom, 1.0, balance);

        // Columns are told apart by the rounded centre of each line's text.
        QMap<int, int> perColumn; // centre -> lines
        for (const auto &t : s.texts)
            if (t.text != QLatin1String("N"))
                ++perColumn[qRound(t.x + s.TextWidth(t.text) / 2)];
        // QMap keeps its keys sorted, so the values come out column by column from left to right.
        QCOMPARE(perColumn.values(), columns);
        const int c = columns.size();
        int k = 1;
        // With c columns the centres sit at left + k × width / (c + 1); for two columns over 6000
        // twips these are 2100 and 4100.
        for (const int centre : perColumn.keys()) // each column centred at its share of the width
            QVERIFY(std::abs(centre - (left + k++ * (right - left) / (c + 1))) <= 1);
    }

    void wrapText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fits");   // the widest text that fits a line
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<int>("lines");      // lines used, empty ones included
        QTest::newRow("breaks after the last space") << "aaa bbb ccc" << "aaa bbb " << 5 << QStringList{"aaa bbb ", "ccc"} << 2;
        QTest::newRow("CR LF paragraphs") << "one\r\ntwo" << "one two three" << 5 << QStringList{"one", "two"} << 2;
        QTest::newRow("LF alone keeps the next letter") << "one\ntwo" << "one two three" << 5 << QStringList{"one", "two"} << 2;
        QTest::newRow("tab ends a line, keeps the next letter") << "one\ttwo" << "one two three" << 5 << QStringList{"one", "two"} << 2;
        QTest::newRow("closing break adds a line") << "one\r\n" << "one two three" << 5 << QStringList{"one"} << 2;
        QTest::newRow("long word one letter a line") << "abcdef" << "a" << 3 << QStringList{"a", "b", "c"} << 3;
        QTest::newRow("cut at the bottom") << "aa bb cc dd" << "aa " << 2 << QStringList{"aa ", "bb "} << 2;
        QTest::newRow("area lower than a line") << "text" << "text text" << 0 << QStringList{} << 0;
    }
    void wrapText()
    {
        QFETCH(QString, text);
        QFETCH(QString, fits);
        QFETCH(int, maxLines);
        QFETCH(QStringList, printed);
        QFETCH(int, lines);
        RecordingSurface s;
        const double lh = s.TextHeight();
        // One twip wider than `fits`, so that text is the widest that fits on a line.
        const float width = static_cast<float>(s.TextWidth(fits) + 1);
        s.CurrentY = 100;
        // The area holds maxLines lines plus half a line of slack, so no extra line fits because
        // of rounding.
        CardDrawing::WrapText(s, text, 50, width, static_cast<float>(maxLines * lh + lh / 2));
        QStringList got;
        for (const auto &t : s.texts) {
            got << t.text;
            // Every wrapped line starts at the left edge given to WrapText.
            QCOMPARE(t.x, 50.0);
        }
        QCOMPARE(got, printed);
        // CurrentY counts the lines the wrap used, so a closing line break shows up as a line with
        // nothing drawn on it.
        QCOMPARE(qRound((s.CurrentY - 100) / lh), lines);
    }

    void zeroWidthPrintsNoText()
    {
        RecordingSurface s;
        const double lh = s.TextHeight();
        // No width and 4.5 lines of height: nothing fits on any line, yet the cursor still moves
        // down line by line.
        CardDrawing::WrapText(s, QStringLiteral("some recipe"), 0, 0, static_cast<float>(4.5 * lh));
        QVERIFY(s.texts.isEmpty());
        QCOMPARE(qRound(s.CurrentY / lh), 4); // it stops when the area is full
    }

    // A stored glass outside 1 to 24 (0, 25, none) is drawn as glass 24,
    // the "Any Glass" picture, as the drink's page shows it.
    void glassOutsideTheRangeIsDrawnAsTheFallbackGlass()
    {
        env->openWith(QStringLiteral("INSERT INTO Drinks (ID, Name, GlassType) VALUES (1, 'Zero', 0), (2, 'Past', 25), "
                                     "(3, 'None', NULL), (4, 'Negative', -3), (24, 'Any', 24), (7, 'Seven', 7);"));
        // The glass pictures are copied into place before the world is attached.
        QVERIFY(QFile::copy(QStringLiteral(ZESTORA_TEST_SHARE_DIR "/zestora.glw"), GlassPictures::path()));
        world->attach();
        CardLook look = plainLook();
        look.print[csGlass] = true;
        look.glassAsText = false;
        look.glassHeight = 1440;
        // The card with the glass alone (the names differ), on white.
        const auto glassSquare = [&](int id, qint32 *glassID) {
            world->facade().currentDrinkID(id);
            CardContent c = CardDrawing::ReadCurrentDrink(world->facade(), look);
            *glassID = c.glassID;
            // The name is cleared so that only the glass picture can make two cards differ.
            c.name.clear();
            zp::ImageSurface s;
            // Each card is drawn on a fresh white surface the same size, so two images match only
            // if the same picture was drawn.
            s.resize(QSize(200, 200), 15.0);
            s.Cls(Qt::white);
            CardDrawing::DrawCard(s, look, c, 0, 0, 2900, 2900);
            return s.image();
        };
        qint32 glass = 0;
        const QImage any = glassSquare(24, &glass);
        QCOMPARE(glass, 24);
        const auto inked = [](const QImage &img) {
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    n += img.pixelColor(x, y) != QColor(Qt::white);
            return n;
        };
        // Glass 24 must draw a real picture, or the equality checks below would compare two blank
        // squares.
        QVERIFY(inked(any) > 50);
        for (int id : {1, 2, 3, 4}) {
            QCOMPARE(glassSquare(id, &glass), any);
            QCOMPARE(glass, 24);
        }
        // A glass inside the range must draw its own picture, not the fallback.
        QVERIFY(glassSquare(7, &glass) != any);
        QCOMPARE(glass, 7);
    }

    void nameIsCutAndRowsAreAligned()
    {
        RecordingSurface s;
        CardLook look = plainLook();
        // Build, mark, garnish and glass are printed, with the glass as text, so the card draws
        // five strings including the name.
        look.print[csBuild] = look.print[csMark] = look.print[csGarnish] = look.print[csGlass] = true;
        look.glassAsText = true;
        look.mark = QStringLiteral("JB");
        CardContent drink;
        drink.name = QStringLiteral("Supercalifragilistic Sour");
        drink.glassName = QStringLiteral("Cocktail Glass");
        drink.build = QStringLiteral("Shake");
        drink.garnish = QStringLiteral("Lemon twist");
        CardDrawing::ApplyFont(s, look.fonts[ceName], 1);
        // The card is only as wide as "Supercal" in the name font, which forces the long name to
        // be cut.
        const float width = static_cast<float>(s.TextWidth(QStringLiteral("Supercal")));
        const float left = 300, top = 200, right = left + width, bottom = 4000;
        CardDrawing::DrawCard(s, look, drink, left, top, right, bottom);

        QCOMPARE(s.texts.size(), 5);
        // The name ends with the first letter that reaches the card's width.
        const QString name = s.texts[0].text;
        CardDrawing::ApplyFont(s, look.fonts[ceName], 1);
        QVERIFY(drink.name.startsWith(name));
        // The cut keeps the letter that crosses the width: the name with it reaches the width, and
        // without it falls short.
        QVERIFY(s.TextWidth(name) >= width);
        QVERIFY(s.TextWidth(name.chopped(1)) < width);
        const double px = s.TwipsPerPixelX();
        const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
        const auto find = [&](const QString &t) {
            for (const auto &r : s.texts)
                if (r.text == t)
                    return r;
            return RecordingSurface::Text{};
        };
        CardDrawing::ApplyFont(s, look.fonts[ceBuild], 1);
        // The build text is right-aligned one pixel inside the right edge and shares a row with
        // the glass name.
        QVERIFY(near(find(QStringLiteral("Shake")).x + s.TextWidth(QStringLiteral("Shake")), right - px));
        QCOMPARE(find(QStringLiteral("Shake")).y, find(QStringLiteral("Cocktail Glass")).y);
        CardDrawing::ApplyFont(s, look.fonts[ceGarnish], 1);
        // The garnish sits on the bottom edge, one pixel up.
        QVERIFY(near(find(QStringLiteral("Lemon twist")).y + s.TextHeight(), bottom - px));
        CardDrawing::ApplyFont(s, look.fonts[ceMark], 1);
        QVERIFY(near(find(QStringLiteral("JB")).x, left));
        // The mark sits in the bottom left corner, at the left edge and one pixel above the
        // bottom.
        QVERIFY(near(find(QStringLiteral("JB")).y + s.TextHeight(), bottom - px));
    }
};

QTEST_MAIN(TestPrintRun)
#include "tst_printrun.moc"
