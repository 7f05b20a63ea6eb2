// The status line counts the rows of the list as it stands after a dialog
// has added drinks to it, with the real main window and the real editor.
#include "GuiTestHelpers.h"
#include "TestEnv.h"

#include "AppMain.h"
#include "RegisterDialogs.h"
#include "frmAddEdit.h"
#include "frmMain.h"
#include "ui_frmAddEdit.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

class tst_statusline : public QObject {
    Q_OBJECT
    TestEnv env;

    static QString expected(frmMain &w)
    {
        auto *grid = w.findChild<QTableView *>(u"gridDrinkNames"_s);
        const int rows = countRows(u"SELECT count(*) FROM Drinks"_s);
        return u"Drink %1 of %2"_s.arg(grid->currentIndex().row() + 1).arg(rows);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(zestora::prepareStart(), 0);
        zestora::registerDialogs();
    }

    void countFollowsAddAndCopy()
    {
        frmMain w;
        QVERIFY(w.Form_Load());
        auto *status = w.findChild<QLabel *>(u"sbCount"_s);
        QVERIFY(status);
        const int shipped = countRows(u"SELECT count(*) FROM Drinks"_s);
        QCOMPARE(status->text(), u"Drink 1 of %1"_s.arg(shipped));

        // Add: a new drink, saved; the list is rebuilt with one row more.
        whenShown<frmAddEdit>([](frmAddEdit *f) {
            Ui::frmAddEdit *ui = f->ui();
            ui->txtName->setText(u"Aaa Status Line Test"_s);
            ui->txtIngName->setText(u"Gin"_s);
            ui->cmbIngUnits->setCurrentIndex(ui->cmbIngUnits->findText(u"Ounce (Shot)"_s));
            ui->txtAmount->setText(u"1"_s);
            QTest::mouseClick(ui->cmdAddIng, Qt::LeftButton);
            QTest::mouseClick(ui->cmdSave, Qt::LeftButton);
        });
        w.DoCommand(101);
        QCOMPARE(countRows(u"SELECT count(*) FROM Drinks"_s), shipped + 1);
        QCOMPARE(status->text(), expected(w));
        QVERIFY(status->text().endsWith(u" of %1"_s.arg(shipped + 1)));

        // Copy of the current drink (it has its lines), saved under a new name.
        whenShown<frmAddEdit>([](frmAddEdit *f) {
            f->ui()->txtName->setText(u"Zzz Status Line Copy"_s);
            QTest::mouseClick(f->ui()->cmdSave, Qt::LeftButton);
        });
        w.DoCommand(103);
        QCOMPARE(countRows(u"SELECT count(*) FROM Drinks"_s), shipped + 2);
        QCOMPARE(status->text(), expected(w));
        QVERIFY(status->text().endsWith(u" of %1"_s.arg(shipped + 2)));
    }
};

QTEST_MAIN(tst_statusline)
#include "tst_statusline.moc"
