// HTTP downloads against a server inside the test on 127.0.0.1: what counts
// as success, and that a failed download never leaves a file behind or
// spoils an earlier one.
#include "ExchangeCommon.h"
#include "ExchangeTestSupport.h"
#include "Http.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

using zp::Http;

// Test class whose slots run in declaration order against one local server and one temporary
// directory, both shared by every slot.
class tst_http : public QObject {
    Q_OBJECT
    LocalHttpServer server;
    // Shared by failures and the replacement test; failures runs first, so its listing still shows
    // only dest.bin.
    QTemporaryDir dir;

    // A 1000 ms timeout and a 1000-byte cap, so the 5000-byte routes exceed the cap and a stalled
    // request ends long before the 5000 ms checks.
    Http::Options quick() const
    {
        Http::Options o;
        o.timeoutMs = 1000;
        o.maxBytes = 1000;
        return o;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // The route never answers, so only the timeout or cancellation can end a request to it.
        LocalHttpServer::Route hang;
        hang.hang = true;
        server.route("/hang", hang);
        server.route("/file.zdx", "new contents");
        server.route("/big", QByteArray(5000, 'x'));
        // The same size as /big but without an announced length, so the cap has to be caught while
        // the body arrives rather than from the header.
        LocalHttpServer::Route bigNoLength;
        bigNoLength.body = QByteArray(5000, 'y');
        bigNoLength.noLength = true;
        server.route("/big-stream", bigNoLength);
        server.route("/error", "server trouble", 500);
    }

    void getsTheBody()
    {
        const Http::Result r = Http::get(QUrl(server.url("/file.zdx")), quick());
        QCOMPARE(r.status, Http::Status::Ok);
        QCOMPARE(r.httpStatus, 200);
        QCOMPARE(r.data, QByteArray("new contents"));
        QCOMPARE(server.requested().last(), QString("/file.zdx"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("status");
        // An expected HTTP code, or -1 when the row has none and failures skips that check.
        QTest::addColumn<int>("number");
        QTest::newRow("404") << server.url("/missing") << int(Http::Status::HttpError) << 404;
        QTest::newRow("500") << server.url("/error") << int(Http::Status::HttpError) << 500;
        QTest::newRow("stalls") << server.url("/hang") << int(Http::Status::Timeout) << -1;
        QTest::newRow("announced too large") << server.url("/big") << int(Http::Status::TooLarge) << -1;
        QTest::newRow("grows too large") << server.url("/big-stream") << int(Http::Status::TooLarge) << -1;
        QTest::newRow("ftp") << QString("ftp://127.0.0.1/file.zdx") << int(Http::Status::BadAddress) << -1;
        QTest::newRow("file") << QString("file:///etc/passwd") << int(Http::Status::BadAddress) << -1;
    }
    void failures()
    {
        QFETCH(QString, url);
        QFETCH(int, status);
        QFETCH(int, number);
        // Each row rewrites the same file with known contents, so a partial or failed write would
        // show in the comparison below.
        const QString dest = dir.filePath("dest.bin");
        writeBytes(dest, "earlier download");
        QElapsedTimer t;
        t.start();
        const Http::Result r = Exchange::downloadFile(QUrl(url), dest, quick());
        QCOMPARE(int(r.status), status);
        if (number >= 0)
            QCOMPARE(r.errorNumber, number);
        QVERIFY(!r.errorText.isEmpty());
        QVERIFY(t.elapsed() < 5000);
        // The earlier file is untouched and nothing else is left beside it.
        QCOMPARE(readBytes(dest), QByteArray("earlier download"));
        // Hidden files are listed too, so any leftover temporary or partial file beside dest.bin
        // fails the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"dest.bin"}));
    }

    void aRefusedConnection()
    {
        LocalHttpServer closed;
        // The address is taken before closing, so it names a port where nothing listens and the
        // connection is refused.
        const QString url = closed.url("/file.zdx");
        closed.close();
        const Http::Result r = Http::get(QUrl(url), quick());
        QCOMPARE(r.status, Http::Status::NoConnection);
    }

    void aDownloadReplacesTheFileWhenComplete()
    {
        const QString dest = dir.filePath("done.zdx");
        writeBytes(dest, "old");
        const Http::Result r = Exchange::downloadFile(QUrl(server.url("/file.zdx")), dest, quick());
        QVERIFY(r.ok());
        QCOMPARE(readBytes(dest), QByteArray("new contents"));
        // No sibling whose name starts with done.zdx. may remain after the replacement.
        QVERIFY(!QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(',').contains("done.zdx."));
    }

    void cancelEndsTheTransfer()
    {
        bool cancel = false;
        Http::Options o = quick();
        // Raised so that only cancellation can end the request within 5000 ms; the timer can fire
        // after 100 ms only if events are processed while get waits.
        o.timeoutMs = 20000;
        o.canceled = [&cancel] { return cancel; };
        QTimer::singleShot(100, this, [&cancel] { cancel = true; });
        QElapsedTimer t;
        t.start();
        const Http::Result r = Http::get(QUrl(server.url("/hang")), o);
        QCOMPARE(r.status, Http::Status::Canceled);
        QVERIFY(t.elapsed() < 5000);
    }
};

QTEST_MAIN(tst_http)
#include "tst_http.moc"
