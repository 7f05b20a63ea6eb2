// A later copy of the program hands its command line to the running copy:
// a real second process, a copy that is busy in a dialog, one that hangs,
// and the socket a crashed copy left behind.
#include "MainWindowFixture.h"
#include "TestEnv.h"

#include "DataFolder.h"
#include "Dialogs.h"
#include "PageView.h"
#include "SingleInstance.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTest>
#include <atomic>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// Sends from another thread, so this thread's event loop can answer.
class Sender : public QThread {
public:
    Sender(QString key, QString commandLine) : m_key(std::move(key)), m_cmd(std::move(commandLine)) {}
    std::atomic<int> result{-1};

protected:
    void run() override { result = zp::SingleInstance::sendToRunning(m_key, m_cmd) ? 1 : 0; }

private:
    QString m_key, m_cmd;
};

// A socket file that nobody listens on, as a crashed copy leaves it.
bool makeStaleSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    if (p.size() >= int(sizeof(addr.sun_path))) {
        ::close(fd);
        return false;
    }
    memcpy(addr.sun_path, p.constData(), p.size());
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0;
    ::close(fd);
    return ok && QFile::exists(path);
}
} // namespace

class tst_handoff : public QObject {
    Q_OBJECT
    TestEnv env;
    std::unique_ptr<frmMain> w;

    void start()
    {
        w.reset();
        env.openWith(QString::fromUtf8(kFixtureSql));
        QVERIFY(DataFolder::prepare(nullptr));
        w = std::make_unique<frmMain>();
        QVERIFY(w->StartCommandServer());
        QVERIFY(w->Form_Load());
    }

private slots:
    void init()
    {
        env.clearSettings();
        zp::Dialogs::clear();
    }
    void cleanup() { w.reset(); }

    void secondProcessHandsItsCommandLineOver()
    {
        start();
        w->showMinimized();
        QProcess second;
        second.setProgram(QStringLiteral(ZESTORA_EXE));
        second.setArguments({QStringLiteral("/ID=5")});
        second.start();
        QVERIFY(second.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(statusCount(w.get()), QStringLiteral("Drink ID 5"), 20000);
        QCOMPARE(w->shownDrinkID(), 5);
        QVERIFY(!w->isMinimized());
        QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(child<QPushButton>(w.get(), "cmdDummy")->text(), QStringLiteral("Ready for command"));
    }

    // Ctrl+M after a command line showed drink 5 (B-52) marks drink 5; then
    // the status line and the page are the list's again, on the shipped
    // drinks in view A, so the next Ctrl+M marks the list's first drink,
    // Americano (1).
    void markAfterACommandLineFollowsTheList_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("started with /ID=5") << false;
        QTest::newRow("handed over by a later copy") << true;
    }
    void markAfterACommandLineFollowsTheList()
    {
        QFETCH(bool, handedOver);
        env.openShipped();
        QVERIFY(DataFolder::prepare(nullptr));
        w = std::make_unique<frmMain>();
        QVERIFY(w->StartCommandServer());
        if (handedOver) {
            QVERIFY(w->Form_Load());
            QCOMPARE(statusCount(w.get()), QStringLiteral("Drink 1 of 57"));
            QProcess second;
            second.setProgram(QStringLiteral(ZESTORA_EXE));
            second.setArguments({QStringLiteral("/ID=5")});
            second.start();
            QVERIFY(second.waitForStarted());
            QTRY_COMPARE_WITH_TIMEOUT(second.state(), QProcess::NotRunning, 20000);
            QCOMPARE(second.exitCode(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(statusCount(w.get()), QStringLiteral("Drink ID 5"), 20000);
        } else {
            QVERIFY(w->Form_Load(QStringLiteral("/ID=5")));
        }
        QCOMPARE(statusCount(w.get()), QStringLiteral("Drink ID 5"));
        QCOMPARE(w->shownDrinkID(), 5);
        const QString markedSql = QStringLiteral("SELECT ID FROM Drinks WHERE Marked <> 0 ORDER BY ID");
        QCOMPARE(column(markedSql), QStringList());

        auto *page = child<zp::PageView>(w.get(), "wbMain");
        QVERIFY(page->toPlainText().contains(QStringLiteral("B-52")));
        QTest::keyClick(w.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(column(markedSql), QStringList{"5"});
        QCOMPARE(statusCount(w.get()), QStringLiteral("Drink 1 of 57"));
        QCOMPARE(w->shownDrinkID(), 1);
        QVERIFY(page->toPlainText().contains(QStringLiteral("Americano")));
        QVERIFY(!page->toPlainText().contains(QStringLiteral("B-52")));

        QTest::keyClick(w.get(), Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(column(markedSql), (QStringList{"1", "5"}));
        QCOMPARE(statusCount(w.get()), QStringLiteral("Drink 1 of 57"));
        QCOMPARE(w->shownDrinkID(), 1);
    }

    void busyCopyRunsTheCommandLineWhenItsDialogCloses()
    {
        start();
        QDialog dialog(w.get());
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
        Sender s(frmMain::InstanceKey(), QStringLiteral("/ID=6"));
        s.start();
        QTRY_COMPARE(s.result.load(), 1);
        s.wait();
        QTest::qWait(300);
        QCOMPARE(statusCount(w.get()), QStringLiteral("Drink 1 of 11"));
        dialog.close();
        QTRY_COMPARE(statusCount(w.get()), QStringLiteral("Drink ID 6"));
    }

    void hungCopyIsGivenUpAndNeverRunsItLater()
    {
        const QString key = zp::SingleInstance::keyForFolder(env.tempPath("hung"));
        zp::SingleInstance first(key);
        QVERIFY(first.listen());
        QStringList received;
        connect(&first, &zp::SingleInstance::commandReceived, this, [&](const QString &c) { received << c; });
        // This thread does not answer while it waits: the first copy is hung.
        QElapsedTimer t;
        t.start();
        QVERIFY(!zp::SingleInstance::sendToRunning(key, QStringLiteral("/ID=5"), 300));
        QVERIFY(t.elapsed() < 5000);
        // Awake again, it finds the later copy gone and nothing to run.
        QTest::qWait(500);
        QVERIFY(received.isEmpty());
        // And it still takes the next command line.
        Sender s(key, QStringLiteral("/ID=7"));
        s.start();
        QTRY_COMPARE(s.result.load(), 1);
        s.wait();
        QCOMPARE(received, QStringList{"/ID=7"});
    }

    void staleSocketOfACrashedCopyIsTakenOver()
    {
        const QString key = zp::SingleInstance::keyForFolder(env.tempPath("crashed"));
        const QString path = zp::SingleInstance::serverName(key);
        QFile::remove(path);
        QVERIFY(makeStaleSocket(path));
        QVERIFY(!zp::SingleInstance::sendToRunning(key, QStringLiteral("/ID=5"), 1000));
        zp::SingleInstance next(key);
        QVERIFY(next.listen());
        QStringList received;
        connect(&next, &zp::SingleInstance::commandReceived, this, [&](const QString &c) { received << c; });
        Sender s(key, QStringLiteral("/MAP=\"odd\" key; with ünïcode"));
        s.start();
        QTRY_COMPARE(s.result.load(), 1);
        s.wait();
        QCOMPARE(received, QStringList{"/MAP=\"odd\" key; with ünïcode"});
        // A second listener on the same key is refused while the first runs.
        zp::SingleInstance other(key);
        QVERIFY(!other.listen());
    }

    void noRunningCopyMeansStartHere()
    {
        const QString key = zp::SingleInstance::keyForFolder(env.tempPath("nobody"));
        QFile::remove(zp::SingleInstance::serverName(key));
        QVERIFY(!zp::SingleInstance::sendToRunning(key, QStringLiteral("/ID=5"), 1000));
    }
};

QTEST_MAIN(tst_handoff)
#include "tst_handoff.moc"
