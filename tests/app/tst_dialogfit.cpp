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
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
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
    // Controls whose text is cut, and controls that lie over another.
    QStringList cut, overlaps;
    // Neighbours in the button row (or column) closer than the style's
    // spacing between two controls.
    QStringList crowded;
};

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The widgets a layout places, however deep its nested layouts go.
void placedBy(const QLayout *l, QList<QWidget *> &out)
{
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem *item = l->itemAt(i);
        if (QWidget *w = item->widget())
            out << w;
        else if (const QLayout *inner = item->layout())
            placedBy(inner, out);
    }
}

// A label or button narrower or lower than its text needs (a label that
// wraps: lower than its lines need at its width), and two shown controls
// of one layout that lie over each other.
void lookForCutAndOverlap(QWidget *d, Look &l)
{
    for (QWidget *w : d->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(d))
            continue;
        bool cut = false;
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->text().isEmpty()) {
            cut = label->wordWrap() ? label->heightForWidth(label->width()) > label->height()
                                    : label->minimumSizeHint().width() > label->width()
                                          || label->minimumSizeHint().height() > label->height();
        } else if (auto *push = qobject_cast<QPushButton *>(w); push && !push->text().isEmpty()) {
            // The style asks a wider button than its text needs: only the
            // text, its icon and the frame around them must fit.
            const int frame = push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push)
                              + 2 * push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
            QSize text = push->fontMetrics().size(Qt::TextShowMnemonic, push->text());
            if (!push->icon().isNull())
                text += QSize(push->iconSize().width() + 4, 0);
            cut = text.width() + frame > push->width() || text.height() + frame > push->height();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w); button && !button->text().isEmpty()) {
            cut = button->minimumSizeHint().width() > button->width()
                  || button->minimumSizeHint().height() > button->height();
        }
        if (cut)
            l.cut << nameOf(w);
        if (const QLayout *lay = w->layout()) {
            QList<QWidget *> placed;
            placedBy(lay, placed);
            for (qsizetype i = 0; i < placed.size(); ++i)
                for (qsizetype j = i + 1; j < placed.size(); ++j)
                    if (placed[i]->isVisibleTo(d) && placed[j]->isVisibleTo(d)
                        && placed[i]->geometry().intersects(placed[j]->geometry()))
                        l.overlaps << nameOf(placed[i]) + u'/' + nameOf(placed[j]);
        }
    }
}

// Neighbouring buttons of the form's button row or column, which stays
// in view below (or beside) a scrolling body, that lie closer together than
// the style's spacing between two controls of a layout. The designs give
// their spacing in pixels at 100 %, where the style's grows with the text:
// at least the style's spacing at 100 %.
void lookForCrowdedButtons(QWidget *d, Look &l)
{
    QLayout *row = d->findChild<QLayout *>(u"buttonRow"_s);
    const bool column = !row;
    if (column)
        row = d->findChild<QLayout *>(u"buttonColumn"_s);
    if (!row)
        return;
    const int styleSpacing = d->style()->pixelMetric(
        column ? QStyle::PM_LayoutVerticalSpacing : QStyle::PM_LayoutHorizontalSpacing, nullptr, d);
    const int least = qRound(styleSpacing * 96.0 / d->logicalDpiX());
    QList<QWidget *> placed;
    placedBy(row, placed);
    const QWidget *before = nullptr;
    for (const QWidget *w : std::as_const(placed)) {
        if (!w->isVisibleTo(d))
            continue;
        if (before) {
            const QRect a(before->mapTo(d, QPoint(0, 0)), before->size()), b(w->mapTo(d, QPoint(0, 0)), w->size());
            const int gap = column ? b.top() - a.bottom() - 1 : b.left() - a.right() - 1;
            if (gap < least)
                l.crowded << u"%1/%2 %3 px apart"_s.arg(nameOf(before), nameOf(w)).arg(gap);
        }
        before = w;
    }
}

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
    lookForCutAndOverlap(d, l);
    lookForCrowdedButtons(d, l);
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
        QVERIFY2(l.cut.isEmpty(), (at + " cuts the text of " + l.cut.join(u' ').toLatin1()).constData());
        QVERIFY2(l.overlaps.isEmpty(), (at + " overlaps " + l.overlaps.join(u' ').toLatin1()).constData());
        QVERIFY2(l.crowded.isEmpty(), (at + " crowds its buttons: " + l.crowded.join(u", "_s).toLatin1()).constData());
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

    // A click never moves the form under the pointer: in each list and
    // grid of a form, a click on one row and then one where a second row
    // was shown picks that second row, and the list stays where it was on
    // the screen. Where the form's body scrolls this is what matters: a
    // list taller than the view must not be brought into view by a click.
    void clicksLeaveTheFormInPlace_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("lists");
        // The lists that have two rows to click once the form opens.
        QTest::newRow("4 frmPrint") << 4 << QStringList{u"lstDrinks"_s};
        QTest::newRow("102 frmAddEdit") << 102 << QStringList{u"tvIng"_s, u"cfIng"_s};
        QTest::newRow("501 frmLiquorCab") << 501 << QStringList{u"tvIng"_s};
        QTest::newRow("502 frmShopList") << 502 << QStringList{u"SourceList"_s};
        QTest::newRow("503 frmIngMaint") << 503 << QStringList{u"cfIng"_s};
        QTest::newRow("504 frmIngTypes") << 504 << QStringList{u"tvIngTypes"_s};
        QTest::newRow("506 frmDrinkCats") << 506 << QStringList{u"lstTypes"_s};
    }
    void clicksLeaveTheFormInPlace()
    {
        QFETCH(int, command);
        QFETCH(QStringList, lists);
        QStringList clicked, moved, missed;
        bool scrolls = false;
        QPointer<QTimer> watcher = whenModal([&](QWidget *d) {
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            scrolls = d->findChild<QWidget *>(u"scrFitBody"_s) != nullptr;
            const auto views = d->findChildren<QAbstractItemView *>();
            for (QAbstractItemView *view : views) {
                const QAbstractItemModel *model = view->model();
                const QModelIndex root = view->rootIndex();
                if (!view->isVisible() || !view->isEnabled() || !model || model->rowCount(root) < 2)
                    continue;
                // The rows' first shown column.
                int column = 0;
                while (column < model->columnCount(root) - 1
                       && view->visualRect(model->index(0, column, root)).width() < 8)
                    ++column;
                const QModelIndex first = model->index(0, column, root);
                const QModelIndex second = model->index(1, column, root);
                const QPoint at = view->mapToGlobal(QPoint(0, 0));
                const QPoint firstPoint = view->viewport()->mapToGlobal(view->visualRect(first).center());
                const QPoint secondPoint = view->viewport()->mapToGlobal(view->visualRect(second).center());
                // Both rows are shown: under their points is the list.
                if (QApplication::widgetAt(firstPoint) != view->viewport()
                    || QApplication::widgetAt(secondPoint) != view->viewport())
                    continue;
                const QString name = view->objectName();
                clicked << name;
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->viewport()->mapFromGlobal(firstPoint));
                QCoreApplication::processEvents();
                // The second click goes where the second row was shown.
                QWidget *under = QApplication::widgetAt(secondPoint);
                if (under)
                    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(secondPoint));
                QCoreApplication::processEvents();
                if (view->mapToGlobal(QPoint(0, 0)) != at)
                    moved << name;
                if (view->currentIndex().row() != 1 || view->currentIndex().parent() != root)
                    missed << name;
            }
            // Left by its Cancel or Close button, whichever it has.
            for (const char *leave : {"cmdCancel", "Done", "cmdClose"})
                if (auto *b = d->findChild<QAbstractButton *>(QLatin1String(leave))) {
                    QTest::mouseClick(b, Qt::LeftButton);
                    break;
                }
            if (d->isVisible())
                d->close();
        });
        w->DoCommand(qint16(command));
        delete watcher.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        for (const QString &list : lists)
            QVERIFY2(clicked.contains(list), qPrintable(u"no two rows of "_s + list + u" to click"_s));
        // On the scaled screen these forms scroll, which is where a click
        // could move them.
        if (qstrcmp(g_case->name, "scaled") == 0 && (command == 4 || command == 102))
            QVERIFY(scrolls);
        QCOMPARE(moved.join(u' '), QString());
        QCOMPARE(missed.join(u' '), QString());
    }

    // Where the form's body scrolls, the keyboard brings a list in only as
    // far as its current row: from either end of the body, a list reached
    // by the Tab key shows that row, the first or the last, and the body
    // moves once.
    void tabShowsTheCurrentRow_data()
    {
        QTest::addColumn<bool>("lastRow");
        QTest::newRow("first row, body at its end") << false;
        QTest::newRow("last row, body at its start") << true;
    }
    void tabShowsTheCurrentRow()
    {
        QFETCH(bool, lastRow);
        bool rowSeen = false;
        int moves = 0;
        QPointer<QTimer> watcher = whenModal([&](QWidget *d) {
            QApplication::setActiveWindow(d);
            QVERIFY(QTest::qWaitForWindowActive(d));
            // At its smallest the body scrolls furthest.
            d->resize(d->minimumSize());
            QCoreApplication::processEvents();
            auto *list = d->findChild<QAbstractItemView *>(u"lstDrinks"_s);
            auto *body = d->findChild<QScrollArea *>(u"scrFitBody"_s);
            list->setCurrentIndex(list->model()->index(lastRow ? list->model()->rowCount() - 1 : 0, 0));
            list->scrollTo(list->currentIndex());
            if (body) {
                QScrollBar *bar = body->verticalScrollBar();
                bar->setValue(lastRow ? bar->minimum() : bar->maximum());
                connect(bar, &QScrollBar::valueChanged, d, [&] { ++moves; });
            }
            // As the Tab key gives it.
            list->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QRect row = list->visualRect(list->currentIndex());
            const QWidget *view = body ? body->viewport() : d;
            const QRect seen(view->mapTo(d, QPoint(0, 0)), view->size());
            rowSeen = seen.contains(list->viewport()->mapTo(d, row.topLeft()))
                      && seen.contains(list->viewport()->mapTo(d, row.bottomRight()));
            QTest::mouseClick(d->findChild<QAbstractButton *>(u"cmdCancel"_s), Qt::LeftButton);
        });
        w->DoCommand(4);
        delete watcher.data();
        QVERIFY(rowSeen);
        QVERIFY(moves <= 1);
    }

    // A message box opens centred over the window it belongs to, wherever
    // that window is: Print Marked Drinks with no drink marked says so over
    // the main window, before its own form is shown.
    void messageOpensOverItsWindow()
    {
        const QString db = DataFolder::file(QLatin1String(DataFolder::kDatabaseFile));
        TestEnv::runScript(db, u"UPDATE Drinks SET Marked = 0;"_s);
        const QRect area = freeArea();
        const QPoint home = w->frameGeometry().topLeft();
        QList<QPoint> places{home};
        if (area.contains(w->frameGeometry().translated(200, 150)))
            places << home + QPoint(200, 150);
        zp::Dialogs::setTestMode(false);
        for (const QPoint &place : places) {
            w->move(place);
            QCoreApplication::processEvents();
            QPoint boxCentre;
            QString said;
            QPointer<QTimer> watcher = whenModal([&](QWidget *d) {
                boxCentre = d->frameGeometry().center();
                if (auto *body = d->findChild<QTextEdit *>(u"txtMessage"_s))
                    said = body->toPlainText();
                QTest::keyClick(d, Qt::Key_Escape);
            });
            w->DoCommand(5);
            delete watcher.data();
            QCOMPARE(said, u"There are no marked drinks to print."_s);
            const QPoint off = boxCentre - w->frameGeometry().center();
            QVERIFY2(qAbs(off.x()) <= 12 && qAbs(off.y()) <= 12,
                     qPrintable(u"the box is %1, %2 off the main window's centre"_s.arg(off.x()).arg(off.y())));
        }
        zp::Dialogs::setTestMode(true);
        w->move(home);
        TestEnv::runScript(db, u"UPDATE Drinks SET Marked = 1 WHERE ID IN (SELECT ID FROM Drinks ORDER BY ID LIMIT 3);"_s);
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
            if (auto *body = d->findChild<QTextEdit *>(u"txtMessage"_s))
                textCut = body->document()->size().width() > body->viewport()->width()
                          || body->document()->size().height() > body->viewport()->height();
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
