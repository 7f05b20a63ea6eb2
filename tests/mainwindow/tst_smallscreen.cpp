// The main window on a small screen or with large text: it opens within the
// screen's free area, its smallest size fits there too, and at every width
// it allows each menu title lies whole inside it and opens its own menu
// under the pointer, with every item on the screen.
//
// The platform is chosen once per process, so each screen runs in its own
// process: ZESTORA_TEST_SCREEN names it (CTest registers one test for each)
// and main() hands the offscreen platform a description of that screen.
#include "MainWindowFixture.h"
#include "TestEnv.h"
#include "TestScreens.h"

#include "DataFolder.h"
#include "Dialogs.h"
#include "PageView.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTest>
#include <QWindow>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const ScreenCase *g_case = nullptr;

// Drinks whose pages hold the words that a narrow page broke: the glass
// names and categories beside the page's own "Categories" and "Ingredients".
const char *kPageSql = R"sql(
INSERT INTO Glassware (GlassID, Name) VALUES (3, 'Old Fashioned'), (5, 'Champagne Flute');
INSERT INTO DrinkTypes (TypeID, Type) VALUES (3, 'Aperitifs'), (4, 'Sparkling');
INSERT INTO Garnish (ID, Name) VALUES (1, 'Lime Wheel');
INSERT INTO Drinks (ID, Name, GlassType, GarnishID, Description, Comments, Price, Cost) VALUES
  (12, '''Ti Punch', 3, 1, 'Stir the rhum agricole with cane syrup over a coin of lime in an old fashioned glass.',
   'Chacun prépare sa propre mort.', 9, 2.1),
  (13, 'Champagne Cocktail', 5, NULL, 'Drop a sugar cube soaked in bitters into a flute of cold champagne.',
   'Self-explanatory and well-balanced.', 17, 4.2);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (12, 2), (12, 3), (13, 2), (13, 4);
)sql";

// The lines of the page that end inside a word (the letters or digits on
// either side of the break), and the lines wider than the room their
// table column or the page gives them, each with its text.
void lookForBrokenWords(const QTextDocument *page, QStringList &broken, QStringList &overflowing)
{
    for (QTextBlock b = page->begin(); b.isValid(); b = b.next()) {
        const QTextLayout *layout = b.layout();
        const QString text = b.text();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const QString shown = text.mid(line.textStart(), line.textLength());
            if (line.naturalTextWidth() > line.width() + 0.5)
                overflowing << shown;
            const int end = line.textStart() + line.textLength();
            if (i + 1 < layout->lineCount() && end > 0 && end < text.size() && text.at(end - 1).isLetterOrNumber()
                && text.at(end).isLetterOrNumber())
                broken << shown + u'|' + text.mid(end, 12);
        }
    }
}

// Each menu by its first command and number of entries.
const int kFirstCommand[7] = {1, 101, 201, 301, 401, 501, 601};
const int kEntries[7] = {11, 7, 9, 10, 6, 13, 7};

} // namespace

class tst_smallscreen : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;
    QSize firstSize;

    ZPanel *title(int i) const { return arrayItem(w.get(), "pnlMenu", i); }
    QFrame *popup() const { return child<QFrame>(w.get(), "pnlPopup"); }
    QScreen *screen() const { return w->screen(); }
    // A rectangle of a child in the window's coordinates.
    QRect inWindow(const QWidget *c) const { return QRect(c->mapTo(w.get(), QPoint(0, 0)), c->size()); }
    // Design twips in this window's pixels.
    int px(double twips) const { return qRound(twips * g_case->dpi / 1440.0); }

    void resizeTo(int width, int height)
    {
        w->resize(width, height);
        QCoreApplication::processEvents();
        QCOMPARE(w->size(), QSize(width, height));
    }

    // Every title whole inside the window, left to right after the logo,
    // none over another, its picture shown uncut.
    void checkTitles(const char *where)
    {
        const QByteArray at = QByteArray(where) + " at width " + QByteArray::number(w->width());
        const QRect window = w->rect();
        int right = inWindow(child<QWidget>(w.get(), "pnlLogo")).right();
        for (int i = 0; i < 7; ++i) {
            const QRect r = inWindow(title(i));
            QVERIFY2(title(i)->isVisible(), at.constData());
            QVERIFY2(window.contains(r), (at + " title " + QByteArray::number(i)).constData());
            QVERIFY2(r.left() > right, (at + " title " + QByteArray::number(i) + " overlaps").constData());
            const QSizeF picture = title(i)->pixmap().deviceIndependentSize();
            QVERIFY2(qRound(picture.width()) == r.width(), (at + " picture of " + QByteArray::number(i)).constData());
            QVERIFY2(qRound(picture.height()) <= r.height(), at.constData());
            right = r.right();
        }
    }

    // A click at the centre of each title, sent to the window as the
    // pointer sends it, opens that title's menu right under it, with every
    // item on the screen; a second click closes it.
    void checkMenusOpenByClick(const char *where)
    {
        QWindow *win = w->windowHandle();
        const QRect screenArea = screen()->geometry();
        for (int i = 0; i < 7; ++i) {
            const QByteArray at = QByteArray(where) + " title " + QByteArray::number(i);
            const QRect t = inWindow(title(i));
            const QPoint centre = t.center();
            QCOMPARE(QApplication::widgetAt(w->mapToGlobal(centre)), title(i));
            QTest::mouseMove(win, centre);
            QTest::mouseClick(win, Qt::LeftButton, {}, centre);
            QVERIFY2(popup()->isVisible(), at.constData());
            QList<ZPanel *> items = popup()->findChildren<ZPanel *>(u"pnlPopupItem"_s);
            std::sort(items.begin(), items.end(), [](ZPanel *a, ZPanel *b) { return a->index < b->index; });
            QCOMPARE(items.size(), kEntries[i]);
            QCOMPARE(items.first()->command, kFirstCommand[i]);
            // Right under its title; moved left only as far as the window's
            // edge asks, so it still lies under the pointer.
            const QRect p = inWindow(popup());
            QCOMPARE(p.top(), t.bottom() + 1);
            QCOMPARE(p.left(), qMin(t.left(), w->width() - p.width()));
            QVERIFY2(p.left() <= centre.x() && centre.x() <= p.right(), at.constData());
            for (const ZPanel *item : std::as_const(items)) {
                QVERIFY2(item->isVisible(), at.constData());
                const QRect g(item->mapToGlobal(QPoint(0, 0)), item->size());
                QVERIFY2(screenArea.contains(g), (at + " item " + item->text().toUtf8()).constData());
                QVERIFY2(item->fontMetrics().horizontalAdvance(item->text()) <= item->contentsRect().width(),
                         at.constData());
            }
            if (i == 5)
                screenshot(QByteArray(where) + "-tools");
            QTest::mouseClick(win, Qt::LeftButton, {}, centre);
            QVERIFY2(!popup()->isVisible(), at.constData());
        }
    }

    void checkWithinScreen(const char *where)
    {
        const QRect area = screen()->availableGeometry();
        QVERIFY2(area.contains(w->frameGeometry()), where);
        QVERIFY2(area.contains(w->geometry()), where);
    }

    void screenshot(const QByteArray &what)
    {
        const QString dir = qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            w->grab().save(dir + u"/screen-"_s + QString::fromLatin1(g_case->name) + u'-' + QString::fromLatin1(what)
                           + u".png"_s);
    }

private slots:
    void initTestCase()
    {
        // The platform took the screen as described.
        QScreen *s = QGuiApplication::primaryScreen();
        QCOMPARE(s->geometry().size(), g_case->logicalSize);
        QCOMPARE(s->devicePixelRatio(), g_case->dpr);
        QCOMPARE(qRound(s->logicalDotsPerInch()), g_case->dpi);

        env.openWith(QString::fromUtf8(kFixtureSql) + QString::fromUtf8(kPageSql));
        QVERIFY(DataFolder::prepare(nullptr));
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->logicalDpiY(), g_case->dpi);
        firstSize = w->size();
    }
    void cleanupTestCase() { w.reset(); }
    void init()
    {
        zp::Dialogs::clear();
        // A menu left open by a failed check closes with a click on the logo.
        if (popup()->isVisible())
            QTest::mouseClick(child<QWidget>(w.get(), "pnlLogo"), Qt::LeftButton);
    }

    // The design size, 15000 x 10200 twips, where the screen holds it;
    // otherwise as large as the free area holds.
    void opensWithinTheScreen()
    {
        const QRect area = screen()->availableGeometry();
        checkWithinScreen("first size");
        if (qstrcmp(g_case->name, "large") == 0) {
            QCOMPARE(w->size(), QSize(1000, 680));
        } else {
            QVERIFY(px(15000) > area.width() || px(10200) > area.height());
            // As large as fits: no more than the platform's frame and a
            // title bar's worth of room are left over.
            QVERIFY2(w->width() >= area.width() - 2 * 8, qPrintable(QString::number(w->width())));
            QVERIFY2(w->height() >= area.height() - 48, qPrintable(QString::number(w->height())));
        }
        // The status line is inside the window.
        QVERIFY(w->rect().contains(inWindow(child<QWidget>(w.get(), "sbCount"))));
        QVERIFY(w->rect().contains(inWindow(child<QWidget>(w.get(), "sbMain"))));
        screenshot("first");
        checkTitles("first size");
        checkMenusOpenByClick("first");
    }

    void smallestSizeFitsTheScreen()
    {
        const QSize smallest = w->minimumSize();
        QVERIFY(smallest.width() > 0 && smallest.height() > 0);
        resizeTo(smallest.width(), smallest.height());
        checkWithinScreen("smallest size");
        QVERIFY(w->rect().contains(inWindow(child<QWidget>(w.get(), "sbCount"))));
        screenshot("smallest");
        checkTitles("smallest size");
        checkMenusOpenByClick("smallest");
        resizeTo(firstSize.width(), firstSize.height());
    }

    // The drink page breaks a line only where text may break (a space, a
    // hyphen), never inside a word, and a table column too narrow for a
    // word is given the room the word needs: on every drink's page, at the
    // window's first size and at its smallest. Where the page has room (the
    // large screen), it looks as the page view laid it out before, which
    // broke words anywhere: a plain text browser of the same size.
    void pageBreaksNoWord()
    {
        auto *grid = child<QAbstractItemView>(w.get(), "gridDrinkNames");
        auto *page = child<zp::PageView>(w.get(), "wbMain");
        const int rows = grid->model()->rowCount();
        QVERIFY(rows >= 13);
        for (const bool smallest : {false, true}) {
            if (smallest)
                resizeTo(w->minimumWidth(), w->minimumHeight());
            for (int r = 0; r < rows; ++r) {
                grid->setCurrentIndex(grid->model()->index(r, 1));
                QCoreApplication::processEvents();
                const QString name = grid->model()->index(r, 1).data().toString();
                QVERIFY2(page->toPlainText().contains(name), qPrintable(name));
                QStringList broken, overflowing;
                lookForBrokenWords(page->document(), broken, overflowing);
                const QByteArray at = name.toUtf8() + (smallest ? " at the smallest size" : " at the first size");
                QVERIFY2(broken.isEmpty(), (at + " breaks words: " + broken.join(u", "_s).toUtf8()).constData());
                QVERIFY2(overflowing.isEmpty(),
                         (at + " runs over its column: " + overflowing.join(u", "_s).toUtf8()).constData());
                if (name == u"'Ti Punch"_s && !smallest)
                    screenshot("page-ti-punch");
                if (qstrcmp(g_case->name, "large") != 0 || smallest)
                    continue;
                QTextBrowser before;
                before.setFrameStyle(page->frameStyle());
                before.resize(page->size());
                before.setSource(QUrl::fromLocalFile(page->currentFile()), QTextDocument::HtmlResource);
                before.show();
                QVERIFY(QTest::qWaitForWindowExposed(&before));
                QCOMPARE(before.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
                QCOMPARE(before.document()->size(), page->document()->size());
                QVERIFY2(before.viewport()->grab().toImage() == page->viewport()->grab().toImage(), at.constData());
            }
        }
        resizeTo(firstSize.width(), firstSize.height());
    }

    // Every width from the smallest to past the design width.
    void titlesInsideAtEveryWidth()
    {
        const int height = w->height();
        for (int width = w->minimumWidth(); width <= px(15000) + 40; ++width) {
            resizeTo(width, height);
            checkTitles("sweep");
            if (QTest::currentTestFailed())
                return;
        }
        // With room to spare the titles keep the design's places: 60 twips
        // after the logo of 3000, 30 twips between them.
        resizeTo(px(15000), height);
        QCOMPARE(child<QWidget>(w.get(), "pnlLogo")->width(), px(3000));
        QCOMPARE(title(0)->x(), px(3000) + px(60));
        for (int i = 1; i < 7; ++i)
            QCOMPARE(title(i)->x(), title(i - 1)->x() + title(i - 1)->width() + px(30));
        resizeTo(firstSize.width(), firstSize.height());
    }
};

int main(int argc, char *argv[])
{
    return runOnScreenFromEnvironment<tst_smallscreen>(argc, argv, g_case);
}

#include "tst_smallscreen.moc"
