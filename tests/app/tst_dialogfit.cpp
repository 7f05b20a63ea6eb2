// Every dialog the program opens from its menus, on small screens and with
// large text, opened as the program opens it (its own registrations, the
// main window's commands, the shipped database): the dialog and its frame
// lie within the screen's free area at the size it opens with and at its
// smallest size, every button of its button row lies whole on the screen
// where a click reaches it, and a click there on Cancel or Close closes it.
// Where the screen has room, each dialog keeps its design size.
//
// Each screen runs in its own process (see TestScreens.h).
#include "GuiTestHelpers.h"
#include "TestEnv.h"
#include "TestScreens.h"

#include "AppMain.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "RegisterDialogs.h"
#include "frmMain.h"
#include "Printer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const ScreenCase *g_case = nullptr;

// What a look at one open dialog found.
struct Look {
    QString form;
    QSize size, minimum;
    QRect frame, geometry;
    // Each button of the row: where it is on the screen, and where a click
    // at its centre lands.
    struct Button {
        QString name;
        bool shown = false;
        QRect global;
        bool whole = false;   // not cut by a scrolled or too small parent
        bool reached = false; // the widget under its centre is the button
    };
    QList<Button> buttons;
};

Look lookAt(QWidget *d, const QStringList &buttons)
{
    QCoreApplication::processEvents();
    Look l;
    l.form = QString::fromLatin1(d->metaObject()->className());
    l.size = d->size();
    l.minimum = d->minimumSize();
    l.frame = d->frameGeometry();
    l.geometry = d->geometry();
    for (const QString &name : buttons) {
        Look::Button b;
        b.name = name;
        auto *w = d->findChild<QAbstractButton *>(name);
        if (!w)
            qFatal("%s has no %s", qPrintable(l.form), qPrintable(name));
        b.shown = w->isVisible();
        b.global = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        b.whole = w->visibleRegion() == QRegion(w->rect());
        b.reached = QApplication::widgetAt(b.global.center()) == w;
        l.buttons << b;
    }
    return l;
}

// The whole control lies inside each of its parents, so that none cuts it
// off (a scrolled page's viewport among them).
bool inView(const QWidget *c)
{
    QRect seen = c->rect();
    for (const QWidget *p = c; p && !p->isWindow(); p = p->parentWidget()) {
        const QWidget *parent = p->parentWidget();
        seen &= QRect(parent->mapTo(c->window(), QPoint(0, 0)) - c->mapTo(c->window(), QPoint(0, 0)), parent->size());
    }
    return seen == c->rect();
}

void screenshot(QWidget *d, const QString &what)
{
    const QString dir = qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        d->grab().save(dir + u"/dialog-"_s + QString::fromLatin1(g_case->name) + u'-' + what + u".png"_s);
}

} // namespace

class tst_dialogfit : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;

    QRect freeArea() const { return w->screen()->availableGeometry(); }

    void checkLook(const Look &l, const char *when)
    {
        const QByteArray at = l.form.toLatin1() + ' ' + when;
        const QRect area = freeArea();
        QVERIFY2(area.contains(l.frame), (at + " frame outside the screen").constData());
        QVERIFY2(area.contains(l.geometry), at.constData());
        for (const Look::Button &b : l.buttons) {
            const QByteArray what = at + ' ' + b.name.toLatin1();
            QVERIFY2(b.shown, (what + " hidden").constData());
            QVERIFY2(area.contains(b.global), (what + " off the screen").constData());
            QVERIFY2(l.geometry.contains(b.global), (what + " outside the dialog").constData());
            QVERIFY2(b.whole, (what + " cut").constData());
            QVERIFY2(b.reached, (what + " cannot be clicked").constData());
        }
    }

private slots:
    void initTestCase()
    {
        QScreen *s = QGuiApplication::primaryScreen();
        QCOMPARE(s->geometry().size(), g_case->logicalSize);
        QCOMPARE(qRound(s->logicalDotsPerInch()), g_case->dpi);

        QCOMPARE(zestora::prepareStart(), 0);
        zestora::registerDialogs();
        // Marked drinks to print.
        TestEnv::runScript(DataFolder::file(QLatin1String(DataFolder::kDatabaseFile)),
                           u"UPDATE Drinks SET Marked = 1 WHERE ID IN (SELECT ID FROM Drinks ORDER BY ID LIMIT 3);"_s);
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    }
    void cleanupTestCase() { w.reset(); }
    void init() { zp::Dialogs::clear(); }

    void dialogFitsTheScreen_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QSize>("designSize");
        const auto row = [](int command, const char *form, const QStringList &buttons, const char *leave,
                            QSize design) {
            QTest::addRow("%d %s", command, form) << command << buttons << QString::fromLatin1(leave) << design;
        };
        const QStringList exportButtons{u"cmdOK"_s, u"cmdCancel"_s};
        const QStringList editorButtons{u"cmdPrev"_s, u"cmdNext"_s, u"cmdSave"_s, u"cmdCancel"_s};
        const QStringList searchButtons{u"OK"_s, u"Cancel"_s};
        const QStringList advButtons{u"cmdOK"_s, u"cmdClear"_s, u"cmdCancel"_s};
        const QStringList printButtons{u"cmdPreview"_s, u"cmdPrint"_s, u"cmdCancel"_s};
        // The design sizes: what each dialog opens at where the screen has
        // room for it.
        row(1, "frmDXImport", {u"cmdOK"_s, u"cmdCancel"_s}, "cmdCancel", QSize(480, 250));
        row(2, "frmDXExport", exportButtons, "cmdCancel", QSize(520, 600));
        row(3, "frmDXExport", exportButtons + QStringList{u"cmdMapFile"_s}, "cmdCancel", QSize(520, 600));
        row(8, "frmDXExport", exportButtons, "cmdCancel", QSize(520, 600));
        row(4, "frmPrint", printButtons, "cmdCancel", QSize(820, 600));
        row(5, "frmPrint", printButtons, "cmdCancel", QSize(820, 600));
        row(7, "frmWebImport", {u"cmdDownload"_s, u"cmdImport"_s, u"cmdCancel"_s}, "cmdCancel", QSize(780, 420));
        row(101, "frmAddEdit", editorButtons, "cmdCancel", QSize(800, 560));
        row(102, "frmAddEdit", editorButtons, "cmdCancel", QSize(800, 560));
        row(103, "frmAddEdit", editorButtons, "cmdCancel", QSize(800, 560));
        for (int c = 301; c <= 305; ++c)
            row(c, "frmSearch", searchButtons, "Cancel", QSize(470, 150));
        row(306, "frmAdvSearch", advButtons, "cmdCancel", QSize(680, 265));
        row(307, "frmAdvSearch", advButtons, "cmdCancel", QSize(680, 265));
        row(404, "frmConvToCat", {u"cmdOK"_s, u"cmdCancel"_s, u"cmdEditCats"_s}, "cmdCancel", QSize(400, 360));
        row(501, "frmLiquorCab", {u"OK"_s, u"cmdPrint"_s, u"cmdCancel"_s}, "cmdCancel", QSize(480, 460));
        row(502, "frmShopList", {u"MakeList"_s, u"ClearList"_s, u"Print"_s, u"Done"_s}, "Done", QSize(640, 640));
        row(503, "frmIngMaint",
            {u"cmdAdd"_s, u"cmdRemove"_s, u"cmdMerge"_s, u"cmdUsage"_s, u"cmdCats"_s, u"cmdSave"_s, u"cmdCancel"_s},
            "cmdCancel", QSize(980, 560));
        row(504, "frmIngTypes",
            {u"cmdAddType"_s, u"cmdAddSubType"_s, u"cmdDelete"_s, u"cmdSave"_s, u"cmdCancel"_s}, "cmdCancel",
            QSize(480, 460));
        row(505, "frmDrinkPrices", {u"cmdIng"_s, u"cmdUpdate"_s, u"cmdCancel"_s}, "cmdCancel", QSize(853, 430));
        row(506, "frmDrinkCats", {u"cmdAdd"_s, u"cmdUpdate"_s, u"cmdRemove"_s, u"cmdClose"_s}, "cmdClose",
            QSize(420, 340));
        row(507, "frmMetricConvert", {u"cmdOK"_s}, "cmdOK", QSize(777, 272));
        row(508, "frmOptions", {u"OK"_s, u"Cancel"_s}, "Cancel", QSize(410, 435));
        row(509, "frmColorScheme", {u"cmdOK"_s, u"cmdCancel"_s}, "cmdCancel", QSize(520, 330));
        row(510, "frmTemplates", {u"cmdSave"_s, u"cmdCancel"_s}, "cmdCancel", QSize(560, 320));
        row(605, "frmAboutBox", {u"Command1"_s, u"Done"_s}, "Done", QSize(446, 184));
    }
    void dialogFitsTheScreen()
    {
        QFETCH(int, command);
        QFETCH(QStringList, buttons);
        QFETCH(QString, leave);
        QFETCH(QSize, designSize);

        Look first, smallest;
        int shown = 0;
        QPointer<QWidget> dialog;
        bool leftOpen = true;
        QPointer<QTimer> watcher = whenModal([&](QWidget *d) {
            ++shown;
            dialog = d;
            first = lookAt(d, buttons);
            screenshot(d, first.form + u"-first"_s);
            d->resize(d->minimumSize());
            smallest = lookAt(d, buttons);
            screenshot(d, first.form + u"-smallest"_s);
            d->resize(first.size);
            QCoreApplication::processEvents();
            // Leave it with a click where its Cancel or Close button shows.
            auto *b = d->findChild<QAbstractButton *>(leave);
            const QPoint centre = QRect(b->mapToGlobal(QPoint(0, 0)), b->size()).center();
            if (QWidget *under = QApplication::widgetAt(centre); under == b) {
                QTest::mouseClick(b, Qt::LeftButton);
                QCoreApplication::processEvents();
                leftOpen = d->isVisible();
            }
            if (leftOpen)
                d->close();
        });
        w->DoCommand(qint16(command));
        delete watcher.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(shown, 1);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
        qInfo("%s %s: first %dx%d min %dx%d frame %d,%d %dx%d area %dx%d", g_case->name, qPrintable(first.form),
              first.size.width(), first.size.height(), first.minimum.width(), first.minimum.height(),
              first.frame.x(), first.frame.y(), first.frame.width(), first.frame.height(), freeArea().width(),
              freeArea().height());
        checkLook(first, "at its first size");
        checkLook(smallest, "at its smallest size");
        QVERIFY2(!leftOpen, "a click on its Cancel or Close button did not close it");
        if (qstrcmp(g_case->name, "large") == 0 && designSize.isValid())
            QCOMPARE(first.size, designSize);
    }

    // The Tab key goes through the editor's controls in the form's own
    // order, also where its body scrolls, and each control it reaches is
    // scrolled into view.
    void tabKeepsTheFormsOrder()
    {
        QStringList reached;
        QStringList hiddenWhenReached;
        QPointer<QTimer> watcher = whenModal([&](QWidget *d) {
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            QWidget *first = d->findChild<QWidget *>(u"txtName"_s);
            first->setFocus(Qt::TabFocusReason);
            QWidget *now = first;
            for (int i = 0; i < 40; ++i) {
                // The control by its name: the focus may sit in a part of it.
                QWidget *named = now;
                while (named && (named->objectName().isEmpty() || named->objectName().startsWith(u"qt_"_s)))
                    named = named->parentWidget();
                // The grid's Tab moves from cell to cell: one stop.
                const QString name = named ? named->objectName() : u"?"_s;
                if (reached.isEmpty() || reached.last() != name)
                    reached << name;
                // Wholly in view, unless larger than the form's inside.
                if (!inView(now) && now->width() < d->width() / 2 && now->height() < d->height() / 2)
                    hiddenWhenReached << reached.last() + u':' + QString::fromLatin1(now->metaObject()->className());
                QTest::keyClick(now, Qt::Key_Tab);
                now = QApplication::focusWidget();
                if (!now || now == first)
                    break;
            }
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"cmdCancel"_s), Qt::LeftButton);
        });
        w->DoCommand(102);
        delete watcher.data();
        // The tab stops of the editor's first page and its buttons.
        QCOMPARE(reached, (QStringList{u"txtName"_s, u"txtIngName"_s, u"cmbIngUnits"_s, u"txtAmount"_s, u"tvIng"_s,
                                       u"cfIng"_s, u"cmdAddIng"_s, u"cmdRemoveIng"_s, u"cmdMoveUp"_s,
                                       u"cmdMoveDown"_s, u"cmdEditIng"_s, u"cmdPrev"_s, u"cmdNext"_s, u"cmdSave"_s,
                                       u"cmdCancel"_s}));
        QCOMPARE(hiddenWhenReached.join(u' '), QString());
    }

    // The platform's boxes, shown for real over the main window: a message
    // naming a long file, an input box, the file boxes, the colour and font
    // choosers and the print preview. Each lies within the free area, and
    // the Escape key closes it.
    void boxesFitTheScreen_data()
    {
        QTest::addColumn<QString>("box");
        for (const char *box : {"message", "input", "open", "save", "colour", "font", "preview"})
            QTest::newRow(box) << QString::fromLatin1(box);
    }
    void boxesFitTheScreen()
    {
        QFETCH(QString, box);
        zp::Dialogs::setTestMode(false);
        Look first;
        int shown = 0;
        bool textCut = false;
        bool leftOpen = true;
        QPointer<QTimer> watcher = whenModal([&](QWidget *d) {
            ++shown;
            first = lookAt(d, {});
            if (auto *label = d->findChild<QLabel *>(u"qt_msgbox_label"_s))
                textCut = label->heightForWidth(label->width()) > label->height()
                          || label->minimumSizeHint().width() > label->width();
            screenshot(d, u"box-"_s + box);
            QTest::keyClick(d, Qt::Key_Escape);
            leftOpen = d->isVisible();
            if (leftOpen)
                d->close();
        });
        // A path of a hundred-odd characters with no space in it.
        const QString file = u"/home/someone/"_s + QString(150, u'a') + u"/cards.pdf"_s;
        QFont font;
        QColor colour;
        zp::Printer printer(zp::Printer::pdfPrinterName());
        if (box == "message"_L1)
            zp::Dialogs::message(u"The document could not be saved as "_s + file + u".  It is not a regular file."_s,
                                 zp::Buttons::OK, QString(), zp::Icon::None, w.get());
        else if (box == "input"_L1)
            zp::Dialogs::input(u"Enter a name for the new layout:"_s, u"New Layout"_s, QString(), nullptr, w.get());
        else if (box == "open"_L1)
            zp::Dialogs::openFile(u"Open"_s, QDir::tempPath(), u"All files (*)"_s, w.get());
        else if (box == "save"_L1)
            zp::Dialogs::saveFile(u"Save"_s, QDir::tempPath(), u"All files (*)"_s, w.get(), true,
                                  [](const QString &) { return false; });
        else if (box == "colour"_L1)
            zp::Dialogs::color(Qt::red, u"Colour"_s, w.get());
        else if (box == "font"_L1)
            zp::Dialogs::font(font, colour, u"Font"_s, w.get());
        else
            zp::Printer::preview(printer, u"Print Preview"_s, [](zp::Printer &p) { p.Print(u"Negroni"_s); }, w.get());
        delete watcher.data();
        zp::Dialogs::setTestMode(true);

        QCOMPARE(shown, 1);
        checkLook(first, "when shown");
        QVERIFY2(!textCut, "the message's text is cut off");
        QVERIFY(!leftOpen);
    }
};

int main(int argc, char *argv[])
{
    return runOnScreenFromEnvironment<tst_dialogfit>(argc, argv, g_case);
}

#include "tst_dialogfit.moc"
