// The drop-down menus of the main window as the pointer drives them: every
// title's items with their command numbers, the pictures and status text of
// the titles, the menu following the pointer from title to title, the hover
// colour of the items, and the logo.
#include "MainWindowFixture.h"
#include "TestEnv.h"

#include "ColorScheme.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "Database.h"
#include "Documents.h"
#include "MenuPictures.h"
#include "modZestora.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class tst_menus : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;

    ZPanel *title(int i) const { return arrayItem(w.get(), "pnlMenu", i); }
    QFrame *popup() const { return child<QFrame>(w.get(), "pnlPopup"); }
    QString status() const { return child<ZPanel>(w.get(), "sbMain")->text(); }

    // The items of the open drop-down in order: "caption=command", "-" for
    // a separator, a "*" before a bold caption.
    QStringList items() const
    {
        auto all = popup()->findChildren<ZPanel *>(u"pnlPopupItem"_s);
        std::sort(all.begin(), all.end(), [](ZPanel *a, ZPanel *b) { return a->index < b->index; });
        QStringList out;
        for (const ZPanel *p : all) {
            if (p->command == -1 && p->text().isEmpty())
                out << u"-"_s;
            else
                out << (p->isBold() ? u"*"_s : QString()) + p->text() + u'=' + QString::number(p->command);
        }
        return out;
    }
    ZPanel *item(const QString &caption) const
    {
        for (ZPanel *p : popup()->findChildren<ZPanel *>(u"pnlPopupItem"_s))
            if (p->text() == caption)
                return p;
        qFatal("no item %s", qPrintable(caption));
        return nullptr;
    }

    // Which of the 21 title pictures (counted from 1) title i shows.
    int picture(int i) const
    {
        const QList<QPixmap> all = MenuPictures::buildToolbar(modZestora::ResolveColor(modZestora::gTextColor),
                                                              modZestora::ResolveColor(modZestora::gHighlightColor),
                                                              modZestora::ResolveColor(modZestora::gBackgroundColor),
                                                              w->devicePixelRatioF());
        const QImage shown = title(i)->pixmap().toImage();
        for (int k = 0; k < all.size(); ++k)
            if (all[k].toImage() == shown)
                return k + 1;
        return 0;
    }
    QList<int> pictures() const
    {
        QList<int> out;
        for (int i = 0; i < 7; ++i)
            out << picture(i);
        return out;
    }
    // The pictures of the titles with title i open (2) or hovered (3).
    static QList<int> picturesWith(int i, int state)
    {
        QList<int> out;
        for (int t = 0; t < 7; ++t)
            out << 3 * t + (t == i ? state : 1);
        return out;
    }

    void moveTo(QWidget *target) { QTest::mouseMove(target, target->rect().center()); }
    // Leaves everything: the pointer over the list, away from the heading.
    void moveAway() { moveTo(child<QWidget>(w.get(), "gridDrinkNames")); }

private slots:
    void initTestCase()
    {
        env.openWith(QString::fromUtf8(kFixtureSql));
        QVERIFY(DataFolder::prepare(nullptr));
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->shownDrinkID() > 0);
    }
    void cleanupTestCase() { w.reset(); }
    void init()
    {
        zp::Dialogs::clear();
        moveAway();
        QVERIFY(!popup()->isVisible());
    }
    void cleanup()
    {
        // A failed case leaves no drop-down open for the next.
        if (popup()->isVisible())
            QTest::mouseClick(title(0), Qt::LeftButton);
    }

    void everyTitleOpensItsMenu_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("expected");
        const bool marked = countRows(u"SELECT count(*) FROM Drinks WHERE ID = ? AND Marked <> 0"_s, {w->shownDrinkID()}) > 0;
        QTest::newRow("File") << 0 << u"Import, Export and Print"_s
                              << QStringList{u"Drink Import...=1"_s, u"Updates Online...=7"_s, u"-"_s,
                                             u"Drink Export...=2"_s, u"Export to Maitre'D...=3"_s,
                                             u"Export to XML...=8"_s, u"-"_s, u"Print Drinks (Ctrl-P)=4"_s,
                                             u"Print Marked Drinks...=5"_s, u"-"_s, u"Exit=6"_s};
        QTest::newRow("Edit") << 1 << u"Add, Edit, Delete"_s
                              << QStringList{u"Add (Ctrl-A)...=101"_s, u"Edit (Ctrl-E)...=102"_s,
                                             u"Copy Current Drink=103"_s, u"Delete (Ctrl-D)=104"_s, u"-"_s,
                                             u"Copy to Clipboard (Ctrl-C)=105"_s, u"Append to Clipboard (Ctrl-X)=106"_s};
        QTest::newRow("View") << 2 << u"Change the View"_s
                              << QStringList{u"By Name=201"_s, u"By Liquor=202"_s, u"By Glassware=203"_s,
                                             u"By Category=204"_s, u"-"_s, u"View Marked=205"_s,
                                             u"Liquor Cabinet View=206"_s, u"-"_s, u"*View All (Ctrl-V)=207"_s};
        QTest::newRow("Search") << 3 << u"Search for Drinks"_s
                                << QStringList{u"By Name...=301"_s, u"By Ingredient...=302"_s, u"By Recipe...=303"_s,
                                               u"By Glass...=304"_s, u"By Category...=305"_s, u"-"_s,
                                               u"Advanced Search (Ctrl-S)...=306"_s, u"Find Similar Drinks...=307"_s,
                                               u"-"_s, u"Clear Search (Show All)=308"_s};
        QTest::newRow("Mark") << 4 << u"Mark and Unmark"_s
                              << QStringList{marked ? u"Unmark Drink (Ctrl-M)=401"_s : u"Mark Drink (Ctrl-M)=401"_s,
                                             u"-"_s, u"Mark All in Current List=402"_s, u"Unmark All=403"_s, u"-"_s,
                                             u"Convert to Category...=404"_s};
        QTest::newRow("Tools") << 5 << u"Tools and Options"_s
                               << QStringList{u"Liquor Cabinet...=501"_s, u"Shopping List...=502"_s, u"-"_s,
                                              u"Edit Ingredients...=503"_s, u"Ingredient Categories...=504"_s, u"-"_s,
                                              u"Drink Prices...=505"_s, u"Drink Categories...=506"_s, u"-"_s,
                                              u"Unit Conversions...=507"_s, u"Templates...=510"_s,
                                              u"Options...=508"_s, u"Colors...=509"_s};
        QTest::newRow("Help") << 6 << u"Help"_s
                              << QStringList{u"Contents (F1)...=601"_s, u"Search...=602"_s, u"-"_s,
                                             u"Beer Guide...=603"_s, u"Liquor Glossary...=604"_s, u"-"_s,
                                             u"About Zestora...=605"_s};
    }
    void everyTitleOpensItsMenu()
    {
        QFETCH(int, index);
        QFETCH(QString, description);
        QFETCH(QStringList, expected);
        QCOMPARE(pictures(), picturesWith(-1, 1));

        // The pointer over the title: its hover picture and description.
        moveTo(title(index));
        QCOMPARE(pictures(), picturesWith(index, 3));
        QCOMPARE(status(), description);

        QTest::mouseClick(title(index), Qt::LeftButton);
        QVERIFY(popup()->isVisible());
        QCOMPARE(items(), expected);
        QCOMPARE(pictures(), picturesWith(index, 2));
        // Directly under its title, every item inside it, none cut off.
        QCOMPARE(popup()->y(), title(index)->geometry().bottom() + 1 + title(index)->parentWidget()->y());
        for (const ZPanel *p : popup()->findChildren<ZPanel *>(u"pnlPopupItem"_s)) {
            QVERIFY(p->isVisible());
            QVERIFY(popup()->rect().contains(p->geometry()));
            QVERIFY(p->fontMetrics().horizontalAdvance(p->text()) <= p->contentsRect().width());
        }
        if (index == 0 && !qEnvironmentVariableIsEmpty("ZESTORA_SCREENSHOT_DIR"))
            w->grab(popup()->geometry().united(title(0)->geometry()).adjusted(-8, -8, 8, 8))
                .save(qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR") + u"/menu-file.png"_s);

        // Leaving the title keeps the open picture; the status line empties.
        moveAway();
        QVERIFY(popup()->isVisible());
        QCOMPARE(pictures(), picturesWith(index, 2));
        QCOMPARE(status(), QString());

        // Pressing the title again closes the menu: every title shows its
        // normal picture, also the one under the pointer.
        moveTo(title(index));
        QTest::mouseClick(title(index), Qt::LeftButton);
        QVERIFY(!popup()->isVisible());
        QCOMPARE(pictures(), picturesWith(-1, 1));
        QCOMPARE(status(), description);
        moveAway();
        QCOMPARE(status(), QString());
    }

    // With a menu open, the pointer entering another title opens that
    // title's menu in its place.
    void theOpenMenuFollowsThePointer()
    {
        QTest::mouseClick(title(0), Qt::LeftButton);
        QCOMPARE(items().first(), u"Drink Import...=1"_s);
        for (int i : {3, 6, 1, 0}) {
            moveTo(title(i));
            QVERIFY(popup()->isVisible());
            QCOMPARE(pictures(), picturesWith(i, 2));
            QCOMPARE(popup()->x(), qMin(title(i)->x(), w->width() - popup()->width()));
            QCOMPARE(status(), title(i)->toolTip());
        }
        QCOMPARE(items().size(), 11);
        moveTo(title(3));
        QCOMPARE(items().last(), u"Clear Search (Show All)=308"_s);
        // Straight from an item back onto the title: the menu is built anew
        // while the item the pointer left is still being left.
        moveTo(item(u"By Name..."_s));
        moveTo(title(3));
        QVERIFY(popup()->isVisible());
        QCOMPARE(items().first(), u"By Name...=301"_s);
        // An item under the pointer takes the accent colour, and gives it
        // back when the pointer leaves.
        const QColor back = modZestora::ResolveColor(modZestora::gBackgroundColor);
        const QColor accent = modZestora::ResolveColor(modZestora::gAccentColor);
        QVERIFY(back != accent);
        ZPanel *byName = item(u"By Name..."_s);
        ZPanel *byRecipe = item(u"By Recipe..."_s);
        moveTo(byName);
        QCOMPARE(byName->palette().color(QPalette::Window), accent);
        moveTo(byRecipe);
        QCOMPARE(byName->palette().color(QPalette::Window), back);
        QCOMPARE(byRecipe->palette().color(QPalette::Window), accent);
        // Choosing an item closes the menu and runs its command.
        moveTo(title(6));
        const QString help = DataFolder::file(u"Help/index.html"_s);
        QVERIFY(zp::lastOpenedDocument() != help);
        QTest::mouseClick(item(u"Contents (F1)..."_s), Qt::LeftButton);
        QVERIFY(!popup()->isVisible());
        QCOMPARE(zp::lastOpenedDocument(), help);
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
    }

    // The logo closes the menu; after a "/MAP=" command line showed a drink
    // it also puts the window away.
    void theLogoClosesTheMenu()
    {
        auto *logo = child<ZPanel>(w.get(), "pnlLogo");
        QTest::mouseClick(title(5), Qt::LeftButton);
        QVERIFY(popup()->isVisible());
        QTest::mouseClick(logo, Qt::LeftButton);
        QVERIFY(!popup()->isVisible());
        QCOMPARE(pictures(), picturesWith(-1, 1));
        QVERIFY(!w->isMinimized());

        QFile map(DataFolder::file(u"Zestora.map"_s));
        QVERIFY(map.open(QIODevice::WriteOnly | QIODevice::Truncate));
        map.write("Gimlet;5;G5\r\n");
        map.close();
        w->ReceiveCommandLine(u"/MAP=G5"_s);
        QCOMPARE(w->shownDrinkID(), 5);
        QTest::mouseClick(title(1), Qt::LeftButton);
        QTest::mouseClick(logo, Qt::LeftButton);
        QVERIFY(!popup()->isVisible());
        QTRY_VERIFY(w->isMinimized());
        w->showNormal();
        QTRY_VERIFY(!w->isMinimized());
        // A drink shown by its identifier is not a map drink.
        w->ReceiveCommandLine(u"/ID=2"_s);
        QCOMPARE(w->shownDrinkID(), 2);
        QTest::mouseClick(logo, Qt::LeftButton);
        QVERIFY(!w->isMinimized());
        QVERIFY(map.remove());
    }

    // The View menu shows the item of the current view in bold, and only it.
    void theViewMenuBoldsTheCurrentView_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("bold");
        QTest::newRow("N") << 201 << u"By Name"_s;
        QTest::newRow("P") << 202 << u"By Liquor"_s;
        QTest::newRow("G") << 203 << u"By Glassware"_s;
        QTest::newRow("C") << 204 << u"By Category"_s;
        QTest::newRow("M") << 205 << u"View Marked"_s;
        QTest::newRow("L") << 206 << u"Liquor Cabinet View"_s;
        QTest::newRow("A") << 207 << u"View All (Ctrl-V)"_s; // last: the other tests start in view A
    }
    void theViewMenuBoldsTheCurrentView()
    {
        QFETCH(int, command);
        QFETCH(QString, bold);
        w->DoCommand(static_cast<qint16>(command));
        QStringList expected{u"By Name=201"_s, u"By Liquor=202"_s, u"By Glassware=203"_s, u"By Category=204"_s,
                             u"-"_s, u"View Marked=205"_s, u"Liquor Cabinet View=206"_s, u"-"_s,
                             u"View All (Ctrl-V)=207"_s};
        for (QString &e : expected)
            if (e.startsWith(bold + u'='))
                e.prepend(u'*');
        QCOMPARE(expected.filter(u"*"_s).size(), 1);
        QTest::mouseClick(title(2), Qt::LeftButton);
        QVERIFY(popup()->isVisible());
        QCOMPARE(items(), expected);
        if (command == 206 && !qEnvironmentVariableIsEmpty("ZESTORA_SCREENSHOT_DIR"))
            w->grab().save(qEnvironmentVariable("ZESTORA_SCREENSHOT_DIR") + u"/menu-view.png"_s);
        QTest::mouseClick(title(2), Qt::LeftButton);
        QVERIFY(!popup()->isVisible());
    }

    // Only Ctrl held alone keeps an open drop-down open: then a shortcut
    // letter runs its command and any other key does nothing. Every other
    // key or combination, a modifier pressed alone included, hides the
    // drop-down; the title keeps its open picture. The toolkit flips a
    // modifier key's own flag from what the platform reports, and platforms
    // report the state before or after the press: both are sent.
    void keysAndTheOpenDropDown_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("marks");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        QTest::newRow("Shift alone, state before") << int(Qt::Key_Shift) << none << true << false;
        QTest::newRow("Shift alone, state after") << int(Qt::Key_Shift) << shift << true << false;
        QTest::newRow("Alt alone, state before") << int(Qt::Key_Alt) << none << true << false;
        QTest::newRow("Alt alone, state after") << int(Qt::Key_Alt) << alt << true << false;
        QTest::newRow("Meta alone") << int(Qt::Key_Meta) << none << true << false;
        QTest::newRow("Q") << int(Qt::Key_Q) << none << true << false;
        QTest::newRow("Shift+M") << int(Qt::Key_M) << shift << true << false;
        QTest::newRow("Alt+M") << int(Qt::Key_M) << alt << true << false;
        QTest::newRow("Ctrl+Shift+M") << int(Qt::Key_M) << (ctrl | shift) << true << false;
        QTest::newRow("Ctrl+Alt+M") << int(Qt::Key_M) << (ctrl | alt) << true << false;
        QTest::newRow("Ctrl alone, state before") << int(Qt::Key_Control) << none << false << false;
        QTest::newRow("Ctrl alone, state after") << int(Qt::Key_Control) << ctrl << false << false;
        QTest::newRow("Ctrl+Q, no shortcut") << int(Qt::Key_Q) << ctrl << false << false;
        QTest::newRow("Ctrl+M") << int(Qt::Key_M) << ctrl << false << true;
    }
    void keysAndTheOpenDropDown()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, closes);
        QFETCH(bool, marks);
        const qint32 shown = w->shownDrinkID();
        QVERIFY(shown > 0);
        const QString markSql = u"SELECT count(*) FROM Drinks WHERE ID = ? AND Marked <> 0"_s;
        const int markedBefore = countRows(markSql, {shown});
        QTest::mouseClick(title(4), Qt::LeftButton);
        QVERIFY(popup()->isVisible());
        QCOMPARE(pictures(), picturesWith(4, 2));

        // One press and its release, with the state the platform gives, to
        // the list.
        auto *grid = child<QWidget>(w.get(), "gridDrinkNames");
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(grid, &press);
        QApplication::sendEvent(grid, &release);

        QCOMPARE(popup()->isVisible(), !closes);
        QCOMPARE(pictures(), picturesWith(4, 2));
        QCOMPARE(countRows(markSql, {shown}), marks ? 1 - markedBefore : markedBefore);
        if (marks)
            sqlExec(u"UPDATE Drinks SET Marked = ? WHERE ID = ?"_s, {markedBefore, shown}); // as before
        if (popup()->isVisible())
            QTest::mouseClick(title(4), Qt::LeftButton);
        QVERIFY(!popup()->isVisible());
    }
};

QTEST_MAIN(tst_menus)
#include "tst_menus.moc"
