// The status line after the list is rebuilt or left as it is by the drink
// editor, with the real main window, the real editor and the real search
// dialog on the shipped drinks. Every expected text is worked out by hand
// from the shipped data: 57 drinks, IDs 1 to 57, "Americano" (1) first and
// "Zombie" (57) last; "mar" is in Bloody Mary (9), Espresso Martini (18),
// Margarita (32) and Martini (33); no name begins with X.
#include "GuiTestHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "DataFolder.h"
#include "Dialogs.h"
#include "IDrinkList.h"
#include "RegisterDialogs.h"
#include "ZPanel.h"
#include "frmAddEdit.h"
#include "frmMain.h"
#include "frmSearch.h"
#include "modZestora.h"
#include "ui_frmAddEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

class tst_statusline : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;

    QString status() const { return w->findChild<QLabel *>(u"sbCount"_s)->text(); }
    void clickSet(int index)
    {
        for (ZPanel *p : w->findChildren<ZPanel *>(u"pnlListSet"_s))
            if (p->index == index)
                QTest::mouseClick(p, Qt::LeftButton);
    }
    // A new drink of one line, saved, through the Edit menu's Add.
    void add(const QString &name)
    {
        bool answered = false;
        whenShown<frmAddEdit>([&](frmAddEdit *f) {
            answered = true;
            Ui::frmAddEdit *ui = f->ui();
            ui->txtName->setText(name);
            ui->txtIngName->setText(u"Gin"_s);
            ui->cmbIngUnits->setCurrentIndex(ui->cmbIngUnits->findText(u"Ounce (Shot)"_s));
            ui->txtAmount->setText(u"1"_s);
            QTest::mouseClick(ui->cmdAddIng, Qt::LeftButton);
            QTest::mouseClick(ui->cmdSave, Qt::LeftButton);
        });
        w->DoCommand(101);
        QVERIFY(answered);
        QCOMPARE(countRows(u"SELECT count(*) FROM Drinks WHERE Name = ?"_s, {name}), 1);
    }
    // The list's current drink saved under another name (Edit or Copy).
    void saveAs(qint16 command, const QString &name)
    {
        bool answered = false;
        whenShown<frmAddEdit>([&](frmAddEdit *f) {
            answered = true;
            f->ui()->txtName->setText(name);
            QTest::mouseClick(f->ui()->cmdSave, Qt::LeftButton);
        });
        w->DoCommand(command);
        QVERIFY(answered);
        QCOMPARE(countRows(u"SELECT count(*) FROM Drinks WHERE Name = ?"_s, {name}), 1);
    }
    // Search > By Name, anywhere in the name.
    void searchByName(const QString &text)
    {
        bool answered = false;
        whenShown<frmSearch>([&](frmSearch *dlg) {
            answered = true;
            QTest::keyClicks(dlg->findChild<QLineEdit *>(u"SearchText"_s), text);
            QTest::mouseClick(dlg->findChild<QPushButton *>(u"OK"_s), Qt::LeftButton);
        });
        w->DoCommand(301);
        QVERIFY(answered);
        QVERIFY(w->searchActive());
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        zestora::registerDialogs();
    }
    void init()
    {
        env.clearSettings();
        env.openShipped();
        QVERIFY(DataFolder::prepare(nullptr));
        zp::Dialogs::clear();
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        QCOMPARE(status(), u"Drink 1 of 57"_s);
        QCOMPARE(w->shownDrinkID(), 1);
    }
    void cleanup()
    {
        w.reset();
        QCOMPARE(zp::Dialogs::shownTexts(), QStringList());
    }

    // Add and Copy list the drinks again on the drink they were on: the new
    // "Aaa" drink comes before Americano, the copy after Zombie.
    void countFollowsAddAndCopy()
    {
        add(u"Aaa Status Line Test"_s);
        QCOMPARE(status(), u"Drink 2 of 58"_s);
        QCOMPARE(w->shownDrinkID(), 1);
        QCOMPARE(listedNames().first(), u"Aaa Status Line Test"_s);

        saveAs(103, u"Zzz Status Line Copy"_s);
        QCOMPARE(status(), u"Drink 2 of 59"_s);
        QCOMPARE(w->shownDrinkID(), 1);
        QCOMPARE(listedNames().last(), u"Zzz Status Line Copy"_s);
    }

    // Add from a list with no rows. A new drink never joins a search result,
    // so the search's empty list stays empty and the status line blank. A
    // set with no drinks lists the new drink, and the page follows it.
    void addFromAnEmptyList()
    {
        searchByName(u"qqq"_s);
        QCOMPARE(listedNames(), QStringList());
        QCOMPARE(status(), QString());
        QCOMPARE(w->shownDrinkID(), 0);
        add(u"Aaa Status Line Test"_s);
        QCOMPARE(listedNames(), QStringList());
        QCOMPARE(status(), QString());
        QCOMPARE(w->shownDrinkID(), 0);

        w->DoCommand(308);
        QCOMPARE(status(), u"Drink 1 of 58"_s);
        w->DoCommand(201);
        clickSet(24); // X
        QCOMPARE(listedNames(), QStringList());
        QCOMPARE(status(), QString());
        QCOMPARE(w->shownDrinkID(), 0);
        add(u"Xanadu Fizz"_s);
        QCOMPARE(listedNames(), QStringList{u"Xanadu Fizz"_s});
        QCOMPARE(status(), u"Drink 1 of 1"_s);
        QCOMPARE(w->shownDrinkID(), 59); // 57, the "Aaa" drink 58, then this one
    }

    // An edit that renames the current drink out of the search's set "M".
    // The list is not rebuilt by an edit: the status keeps the row it was on
    // while the page shows the edited drink. Once the list is rebuilt, the
    // count and the page follow the rows that are left.
    void editTakesTheCurrentDrinkOutOfTheSearch()
    {
        searchByName(u"mar"_s);
        QCOMPARE(listedNames(), (QStringList{u"Bloody Mary"_s, u"Espresso Martini"_s, u"Margarita"_s, u"Martini"_s}));
        QCOMPARE(status(), u"Drink 1 of 4"_s);
        w->DoCommand(201);
        clickSet(13); // M
        QCOMPARE(listedNames(), (QStringList{u"Margarita"_s, u"Martini"_s}));
        QCOMPARE(status(), u"Drink 1 of 2"_s);
        QTest::keyClick(w->findChild<QTableView *>(u"gridDrinkNames"_s), Qt::Key_Down);
        QCOMPARE(status(), u"Drink 2 of 2"_s);
        QCOMPARE(w->shownDrinkID(), 33);

        saveAs(102, u"Vesper"_s);
        QCOMPARE(countRows(u"SELECT count(*) FROM SearchResults WHERE ID = 33 AND Name = 'Vesper'"_s), 1);
        QCOMPARE(listedNames(), (QStringList{u"Margarita"_s, u"Martini"_s}));
        QCOMPARE(status(), u"Drink 2 of 2"_s);
        QCOMPARE(w->shownDrinkID(), 33);

        // Add lists again: the edited drink is gone from set "M", so the
        // list starts at Margarita, and so does the page.
        add(u"Aaa Status Line Test"_s);
        QCOMPARE(listedNames(), QStringList{u"Margarita"_s});
        QCOMPARE(status(), u"Drink 1 of 1"_s);
        QCOMPARE(w->shownDrinkID(), 32);

        clickSet(22); // V
        QCOMPARE(listedNames(), QStringList{u"Vesper"_s});
        QCOMPARE(status(), u"Drink 1 of 1"_s);
        QCOMPARE(w->shownDrinkID(), 33);
        w->DoCommand(207);
        QCOMPARE(listedNames(), (QStringList{u"Bloody Mary"_s, u"Espresso Martini"_s, u"Margarita"_s, u"Vesper"_s}));
        QCOMPARE(status(), u"Drink 1 of 4"_s);
    }
};

QTEST_MAIN(tst_statusline)
#include "tst_statusline.moc"
