// The dialog commands run from the real main window: what the window shows
// after each dialog closed.
#include "TestEnv.h"

#include "CDrinkFacade.h"
#include "ColorScheme.h"
#include "DataFolder.h"
#include "Database.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "DrinkListModel.h"
#include "IDrinkList.h"
#include "PageView.h"
#include "frmMain.h"
#include "frmTemplates.h"
#include "modZestora.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace modZestora;

namespace {
// The names come from column 1 of each row of gDrinkList. If gDrinkList is null the result is an
// empty list.
QStringList listedNames()
{
    QStringList out;
    for (int r = 0; gDrinkList && r < gDrinkList->Rows(); ++r)
        out << gDrinkList->TextMatrix(r, 1);
    return out;
}
// This is the page file the main window writes. If it cannot be opened the result is empty, so
// contains() checks fail instead of stopping the test.
QString pageFile()
{
    QFile f(DataFolder::file("zestora.zsk"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
// Picks an item of the dialog's list and presses one of its buttons, once
// the dialog's modal loop runs.
void whenModalPick(const QString &list, const QString &item, const QString &button)
{
    // It polls in the same way as before Run blocks in the modal loop. If the item is not found,
    // the button is still pressed with whatever is selected.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *d = QApplication::activeModalWidget();
        if (!d)
            return;
        timer->stop();
        timer->deleteLater();
        auto *l = d->findChild<QListWidget *>(list);
        const auto found = l->findItems(item, Qt::MatchExactly);
        if (!found.isEmpty())
            l->setCurrentItem(found.first());
        QTest::mouseClick(d->findChild<QPushButton *>(button), Qt::LeftButton);
    });
    timer->start();
}
} // namespace

class tst_maincommands : public QObject {
    Q_OBJECT
    TestEnv env;
    // The window is owned here so that cleanup and start can destroy it before the next test or a
    // fresh database.
    std::unique_ptr<frmMain> w;

    // The old window is destroyed before the shipped database is reopened. Form_Load must succeed,
    // and 207 then lists all drinks, so row numbers refer to the full list.
    void start()
    {
        w.reset();
        env.openShipped();
        QVERIFY(DataFolder::prepare(nullptr));
        w = std::make_unique<frmMain>();
        QVERIFY(w->Form_Load());
        w->DoCommand(207); // all drinks
    }
    QTableView *grid() { return w->findChild<QTableView *>("gridDrinkNames"); }
    // Moving the grid's current index is how the tests pick the drink. The shown drink follows it,
    // as the checks after goToRow confirm.
    void goToRow(int row) { grid()->setCurrentIndex(w->listModel()->index(row, 1)); }

private slots:
    void init()
    {
        env.clearSettings();
        zp::Dialogs::clear();
        DialogRegistry::clear();
    }
    void cleanup() { w.reset(); }

    void newDrinksAppearAtOnceOnTheSameDrink_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("1 import") << 1;
        QTest::newRow("7 updates online") << 7;
        QTest::newRow("101 add") << 101;
        QTest::newRow("103 copy") << 103;
    }
    void newDrinksAppearAtOnceOnTheSameDrink()
    {
        QFETCH(int, command);
        start();
        const int before = w->listModel()->Rows();
        goToRow(3);
        const qint32 shown = w->shownDrinkID();
        QCOMPARE(shown, w->listModel()->drinkId(3));
        DialogRegistry::registerCommand(command, [](const DialogRequest &) {
            sqlExec("INSERT INTO Drinks (ID, Name, GlassType) VALUES (?, '0 Fresh Drink', 1)",
                    {nextKey("Drinks", "ID")});
            return true;
        });
        w->DoCommand(qint16(command));
        QCOMPARE(listedNames().first(), QString("0 Fresh Drink"));
        QCOMPARE(w->listModel()->Rows(), before + 1);
        // List and page stay on the drink the user was on.
        QCOMPARE(w->listModel()->drinkId(grid()->currentIndex().row()), shown);
        QCOMPARE(w->shownDrinkID(), shown);
    }

    // The handler renames the drink through r.drinkId, so it also proves the request carries the
    // shown drink. The listed names stay as they were, which shows that edit does not relist. The
    // new name in the page file shows that the page was written again.
    void editShowsTheEditedDrinkWithoutListingAgain()
    {
        start();
        goToRow(2);
        const qint32 id = w->shownDrinkID();
        const QStringList names = listedNames();
        DialogRegistry::registerCommand(102, [](const DialogRequest &r) {
            sqlExec("UPDATE Drinks SET Name = 'Edited Name' WHERE ID = ?", {r.drinkId});
            return true;
        });
        w->DoCommand(102);
        QCOMPARE(listedNames(), names);
        QVERIFY(pageFile().contains("Edited Name"));
        QCOMPARE(w->shownDrinkID(), id);
    }

    // The page must lack the marker before the change, so finding it afterwards proves that
    // choosing Midnight rewrote the page. The heading's palette shows that the window itself was
    // recoloured too.
    void aNewSchemeRecoloursTheWindowAndThePage()
    {
        start();
        QVERIFY(!pageFile().contains("1E2127"));
        whenModalPick("lstColor", "Midnight", "cmdOK");
        w->DoCommand(509);
        QCOMPARE(gColorSchemeID, 2);
        QCOMPARE(w->findChild<QWidget *>("pctHeading")->palette().color(QPalette::Window),
                 ResolveColor(2564382u));
        QVERIFY(pageFile().contains("1E2127")); // the scheme's background on the page
    }

    // The template's description must be non-empty and absent from the current page. Its presence
    // afterwards then proves the page was rendered from Compact.zst, and the facade must report
    // that path.
    void aChosenTemplateRendersThePage()
    {
        start();
        const QString desc = frmTemplates::ReadTemplateDescription(DataFolder::file("Templates/Compact.zst"));
        QVERIFY(!desc.isEmpty());
        QVERIFY(!pageFile().contains(desc));
        whenModalPick("lstTemplates", "Compact", "cmdSave");
        w->DoCommand(510);
        QCOMPARE(gFacade->currentHTMLTemplatePath(), DataFolder::file("Templates/Compact.zst"));
        QVERIFY(pageFile().contains(desc)); // the page was written again from the new template
    }
};

QTEST_MAIN(tst_maincommands)
#include "tst_maincommands.moc"
