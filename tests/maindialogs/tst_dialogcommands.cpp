// The dialog commands of the main window: what each passes to its dialog and
// what the main window refreshes after the dialog closed. The dialogs of the
// other subsystems are stood in for by handlers in the DialogRegistry; the
// main window's own dialogs run for real in their modal loops.
#include "TestEnv.h"

#include "CLocalConfig.h"
#include "ColorScheme.h"
#include "Database.h"
#include "DialogCommands.h"
#include "DialogRegistry.h"
#include "Dialogs.h"
#include "modZestora.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace modZestora;

namespace {
// Stands in for the main window. host() hands out callbacks that append each refresh to calls by
// name, in call order, and that answer the row count and current drink from rows and currentId. A
// test can then compare the exact refresh sequence a command caused.
struct Recorder {
    QStringList calls;
    int rows = 0;
    qint32 currentId = 0;
    QWidget *mainWindow = nullptr;
    // Holds gTextColor as it was when applyMainColors ran. This shows whether the scheme globals
    // were already loaded before the main window was recoloured.
    quint32 textColorAtApply = 0;

    // Every callback captures this, so the returned host must not be used after its Recorder is
    // gone.
    DialogCommandHost host()
    {
        DialogCommandHost h;
        h.parent = mainWindow;
        h.listRows = [this] { return rows; };
        h.listCurrentDrinkID = [this] { return currentId; };
        h.showCurrentDrink = [this] { calls << "showCurrentDrink"; };
        // The two forms log different strings, so an expected list can tell a relisting that keeps
        // the drink from a plain one.
        h.listAgain = [this](bool keep) { calls << (keep ? "listAgain(keep drink)" : "listAgain"); };
        h.setSearchActive = [this](bool on) { calls << QStringLiteral("setSearchActive(%1)").arg(on ? "true" : "false"); };
        h.applyMainColors = [this] {
            calls << "applyMainColors";
            // This is recorded before ApplyColorScheme runs, so it reflects the globals the dialog
            // left behind and not anything applying them changes.
            textColorAtApply = gTextColor;
            ApplyColorScheme(mainWindow);
        };
        // This logs the number the command forwards. For example, a finished cabinet dialog (501)
        // forwards 206 in the data table below.
        h.doCommand = [this](qint16 c) { calls << QStringLiteral("doCommand(%1)").arg(c); };
        return h;
    }
};

struct Seen {
    int count = 0;
    DialogRequest request;
};

// Does something with the modal dialog once its loop runs.
template <class F> void whenModal(F action)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    // The timer has no parent; the deleteLater below is what frees it.
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}
// If the named button is missing, QVERIFY2 records a failure carrying the button name and returns
// from this helper.
void clickIn(QWidget *dialog, const char *button)
{
    auto *b = dialog->findChild<QPushButton *>(button);
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}
} // namespace

class tst_dialogcommands : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // The shipped database is opened once for the whole class; init only resets registrations,
    // messages and settings.
    void initTestCase() { env.openShipped(); }

    void init()
    {
        // Each test starts with no registered handlers, no recorded messages and empty settings.
        // The colour scheme globals are reloaded from those empty settings.
        DialogRegistry::clear();
        zp::Dialogs::clear();
        env.clearSettings();
        LoadColorScheme();
    }

    void commandsPassTheirSetupAndRefresh_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QVariantList>("args");
        QTest::addColumn<int>("drinkId");
        QTest::addColumn<QStringList>("calls");
        const QStringList none;
        const QStringList page{"showCurrentDrink"};
        const QStringList list{"listAgain(keep drink)"};
        const QStringList listAndPage{"listAgain(keep drink)", "showCurrentDrink"};
        QTest::newRow("1 import") << 1 << 3 << true << QVariantList{} << 0 << listAndPage;
        QTest::newRow("2 exchange export") << 2 << 3 << true << QVariantList{1} << 0 << none;
        QTest::newRow("3 point-of-sale export") << 3 << 3 << true << QVariantList{2} << 0 << none;
        QTest::newRow("8 xml export") << 8 << 3 << true << QVariantList{3} << 0 << none;
        QTest::newRow("4 print list") << 4 << 3 << true << QVariantList{false} << 0 << none;
        // A dialog returning false still counts as opened once. Printing refreshes nothing either
        // way.
        QTest::newRow("5 print marked, nothing to print") << 5 << 3 << false << QVariantList{true} << 0 << none;
        QTest::newRow("7 updates") << 7 << 0 << true << QVariantList{} << 0 << listAndPage;
        // With 0 rows, add sends 0 as the drink even though currentId is 42, and it relists only,
        // without showing a page.
        QTest::newRow("101 add, empty list") << 101 << 0 << true << QVariantList{false, false, 0} << 0 << list;
        QTest::newRow("102 edit") << 102 << 3 << true << QVariantList{true, false, 42} << 42 << page;
        QTest::newRow("103 copy") << 103 << 3 << true << QVariantList{true, true, 42} << 42 << list;
        // A completed search passes its own command number, switches search mode on, relists
        // without keeping the drink and then shows the page. Row 306 shows that the same happens
        // on an empty list. Row 307 shows that a false result stops all of it.
        QTest::newRow("301 search ran") << 301 << 3 << true << QVariantList{301} << 42
                                        << QStringList{"setSearchActive(true)", "listAgain", "showCurrentDrink"};
        QTest::newRow("306 search on an empty list") << 306 << 0 << true << QVariantList{306} << 0
                                        << QStringList{"setSearchActive(true)", "listAgain", "showCurrentDrink"};
        QTest::newRow("307 search cancelled") << 307 << 3 << false << QVariantList{307} << 42 << none;
        QTest::newRow("404 convert to category") << 404 << 3 << true << QVariantList{} << 0 << page;
        // Only a finished cabinet dialog forwards command 206; a cancelled one does nothing.
        QTest::newRow("501 cabinet done") << 501 << 3 << true << QVariantList{} << 0 << QStringList{"doCommand(206)"};
        QTest::newRow("501 cabinet cancelled") << 501 << 3 << false << QVariantList{} << 0 << none;
        QTest::newRow("502 shopping list") << 502 << 3 << true << QVariantList{} << 0 << none;
        QTest::newRow("503 ingredients") << 503 << 3 << true << QVariantList{} << 0 << none;
        QTest::newRow("504 ingredient types") << 504 << 3 << true << QVariantList{} << 0 << none;
        QTest::newRow("505 drink prices") << 505 << 3 << true << QVariantList{false} << 0 << none;
        QTest::newRow("506 drink categories") << 506 << 3 << true << QVariantList{} << 0 << page;
        QTest::newRow("507 unit conversions") << 507 << 3 << true << QVariantList{} << 0 << none;
    }
    // The handler is registered under the command number and returns the row's result, so both the
    // success and the cancel paths of Run are driven from the table.
    void commandsPassTheirSetupAndRefresh()
    {
        QFETCH(int, command);
        QFETCH(int, rows);
        QFETCH(bool, result);
        QFETCH(QVariantList, args);
        QFETCH(int, drinkId);
        QFETCH(QStringList, calls);

        Recorder rec;
        QWidget window;
        rec.mainWindow = &window;
        rec.rows = rows;
        rec.currentId = 42;
        Seen seen;
        DialogRegistry::registerCommand(command, [&](const DialogRequest &r) {
            ++seen.count;
            seen.request = r;
            return result;
        });

        // Run answers true for every command in the table, including those whose dialog returned
        // false. Its result therefore tells whether the command was handled, not how the dialog
        // ended.
        QVERIFY(DialogCommands::Run(qint16(command), rec.host()));
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.request.args, args);
        QCOMPARE(seen.request.drinkId, drinkId);
        // The request's parent must be the host's parent widget, i.e. the main window.
        QCOMPARE(seen.request.parent, &window);
        QCOMPARE(rec.calls, calls);
    }

    void editAndCopyNeedADrink_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("102 edit") << 102;
        QTest::newRow("103 copy") << 103;
    }
    // The Recorder leaves currentId at 0 here. Edit and copy still count as handled, but the
    // dialog never opens and nothing is refreshed. The handler returns ++opened > 0 only so that
    // it counts its calls.
    void editAndCopyNeedADrink()
    {
        QFETCH(int, command);
        Recorder rec;
        int opened = 0;
        DialogRegistry::registerCommand(command, [&](const DialogRequest &) { return ++opened > 0; });
        QVERIFY(DialogCommands::Run(qint16(command), rec.host()));
        QCOMPARE(opened, 0);
        QVERIFY(rec.calls.isEmpty());
    }

    // Handlers registered by form name receive the same setup values as those registered by
    // command. Trace with rows 2 and currentId 7: 3 gives {2}, 8 gives {3}, 103 gives {true, true,
    // 7}, 304 gives {304} and 505 gives {false}. One frmDXExport handler serves both 3 and 8, and
    // FormNameOf(2) names the same form. FormNameOf(104) is empty because 104 has no dialog.
    void aDialogRegisteredByFormNameGetsItsSetupValues()
    {
        Recorder rec;
        rec.rows = 2;
        rec.currentId = 7;
        QList<QVariantList> seen;
        const auto handler = [&](const DialogRequest &r) {
            seen << r.args;
            return true;
        };
        DialogRegistry::registerDialog("frmDXExport", handler);
        DialogRegistry::registerDialog("frmAddEdit", handler);
        DialogRegistry::registerDialog("RunSearch", handler);
        DialogRegistry::registerDialog("frmDrinkPrices", handler);
        for (qint16 c : {3, 8, 103, 304, 505})
            DialogCommands::Run(c, rec.host());
        QCOMPARE(seen, (QList<QVariantList>{{2}, {3}, {true, true, 7}, {304}, {false}}));
        QCOMPARE(DialogCommands::FormNameOf(2), QString("frmDXExport"));
        QCOMPARE(DialogCommands::FormNameOf(509), QString("frmColorScheme"));
        QCOMPARE(DialogCommands::FormNameOf(104), QString());
    }

    // Commands whose dialog has no handler are still claimed with true. They refresh nothing and
    // show no message.
    void aDialogNotBuiltYetDoesNothing()
    {
        Recorder rec;
        rec.rows = 3;
        for (qint16 c : {1, 7, 101, 301, 404, 501, 506})
            QVERIFY(DialogCommands::Run(c, rec.host()));
        QVERIFY(rec.calls.isEmpty());
        QVERIFY(zp::Dialogs::shown().isEmpty());
    }

    // Numbers outside the dialog commands make Run return false without calling the host.
    void otherCommandsAreNotDialogCommands()
    {
        Recorder rec;
        for (qint16 c : {0, 6, 104, 105, 201, 207, 308, 401, 601, 999})
            QVERIFY(!DialogCommands::Run(c, rec.host()));
        QVERIFY(rec.calls.isEmpty());
    }

    // Both a DbError and a std::runtime_error thrown by a dialog are caught. Their messages are
    // shown in the order the commands ran, Run still returns true, and no refresh follows.
    void aFailingDialogIsReportedAndNothingRefreshes()
    {
        Recorder rec;
        rec.rows = 3;
        DialogRegistry::registerCommand(1, [](const DialogRequest &) -> bool {
            throw DbError("disk I/O error");
        });
        DialogRegistry::registerCommand(506, [](const DialogRequest &) -> bool {
            throw std::runtime_error("out of memory");
        });
        QVERIFY(DialogCommands::Run(1, rec.host()));
        QVERIFY(DialogCommands::Run(506, rec.host()));
        QCOMPARE(zp::Dialogs::shownTexts(), (QStringList{"disk I/O error", "out of memory"}));
        QVERIFY(rec.calls.isEmpty());
    }

    // These dialogs run for real, so each row names the button that closes it. The colour dialog
    // reapplies the main colours and shows the page even when cancelled. The about box refreshes
    // nothing.
    void ownDialogsRefreshAfterClosing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("508 options") << 508 << "Cancel" << QStringList{"showCurrentDrink"};
        QTest::newRow("509 colours, cancelled") << 509 << "cmdCancel"
                                                << QStringList{"applyMainColors", "showCurrentDrink"};
        QTest::newRow("510 templates") << 510 << "cmdCancel" << QStringList{"showCurrentDrink"};
        QTest::newRow("605 about") << 605 << "Done" << QStringList{};
    }
    // whenModal must be armed before Run, because Run only returns after the dialog has closed. A
    // non-empty title proves a dialog appeared. A null active modal widget afterwards proves it
    // closed.
    void ownDialogsRefreshAfterClosing()
    {
        QFETCH(int, command);
        QFETCH(QString, button);
        QFETCH(QStringList, calls);
        Recorder rec;
        QWidget window;
        rec.mainWindow = &window;
        QString title;
        whenModal([&](QWidget *dialog) {
            title = dialog->windowTitle();
            clickIn(dialog, button.toLatin1().constData());
        });
        QVERIFY(DialogCommands::Run(qint16(command), rec.host()));
        QVERIFY(!title.isEmpty());
        QCOMPARE(rec.calls, calls);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Choosing Midnight and OK stores "2" as the ColorScheme setting. textColorAtApply then shows
    // that the new scheme's globals were loaded before applyMainColors ran. The window's palette
    // shows that ApplyColorScheme recoloured it.
    void choosingASchemeRecoloursTheMainWindow()
    {
        Recorder rec;
        QWidget window;
        rec.mainWindow = &window;
        // The starting scheme is applied first, so the palette checked at the end is the one the
        // dialog's outcome produced.
        ApplyColorScheme(&window);
        whenModal([](QWidget *dialog) {
            auto *list = dialog->findChild<QListWidget *>("lstColor");
            list->setCurrentItem(list->findItems("Midnight", Qt::MatchExactly).first());
            clickIn(dialog, "cmdOK");
        });
        DialogCommands::Run(509, rec.host());
        QCOMPARE(rec.calls, (QStringList{"applyMainColors", "showCurrentDrink"}));
        QCOMPARE(CLocalConfig().Load("Settings", "ColorScheme", ""), QString("2"));
        QCOMPARE(rec.textColorAtApply, 15132390u);
        QCOMPARE(window.palette().color(QPalette::Window), ResolveColor(2564382u));
    }

    // showCurrentDrink is replaced to capture gUseMetric at the moment the page is shown. This
    // proves the options reached the globals before the page refresh, not only the stored
    // settings.
    void optionsTakeEffectBeforeThePageIsShownAgain()
    {
        Recorder rec;
        bool metricAtShow = false;
        DialogCommandHost host = rec.host();
        host.showCurrentDrink = [&] { metricAtShow = gUseMetric; };
        // The global is set explicitly because globals carry over between tests, and the check
        // needs a starting value of false.
        gUseMetric = false;
        whenModal([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QWidget *>("optMetric"), Qt::LeftButton);
            clickIn(dialog, "OK");
        });
        DialogCommands::Run(508, host);
        QVERIFY(metricAtShow);
        QCOMPARE(CLocalConfig().Load("Settings", "UseMetric", ""), QString("Y"));
    }
};

QTEST_MAIN(tst_dialogcommands)
#include "tst_dialogcommands.moc"
