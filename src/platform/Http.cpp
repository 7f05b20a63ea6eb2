/*
 * Runs one HTTP GET to its end inside a local event loop, putting the body in memory for get or
 * into a caller's device for download, both through transfer. transfer checks the address, then
 * builds a fresh network manager whose proxy factory sends localhost and loopback hosts direct.
 * Handlers for readyRead and metaDataChanged and a 50 ms poll timer share flags that record a
 * cancel, an oversize body or a failed write. After the loop those flags, the HTTP status and the
 * network error are mapped to one Http::Status, in that order of priority. Any result that is not
 * Ok has its data cleared.
 */
#include "Http.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace zp {

namespace {

// A status of 0 (none received yet) is not a success either.
bool isSuccess(int httpStatus) { return httpStatus >= 200 && httpStatus <= 299; }

// The server could not be reached at all, which is reported as NoConnection; any other network
// error becomes Failed.
bool isConnectionError(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
        return true;
    default:
        return false;
    }
}

// The system's proxy settings, as the program always used them; this
// machine's own addresses are never sent through a proxy.
class SystemProxies : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        const QHostAddress address(host);
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || (!address.isNull() && address.isLoopback()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

// Runs one GET. The body goes to file when given, else to result.data.
Http::Result transfer(const QUrl &url, const Http::Options &o, QIODevice *file)
{
    Http::Result r;
    // Refused before any network object exists; user info is stripped from the shown address, so a
    // password in it never reaches the message.
    if (!Http::isAllowedUrl(url)) {
        r.status = Http::Status::BadAddress;
        r.errorText = QStringLiteral("The address %1 is not an http or https address.")
                          .arg(url.toDisplayString(QUrl::RemoveUserInfo));
        return r;
    }

    // A new manager for each call, gone on return, so no manager state carries over from one
    // transfer to the next.
    QNetworkAccessManager nam;
    nam.setProxyFactory(new SystemProxies); // the manager owns it
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, o.userAgent);
    // Always from the server, never from a cache.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed, but never from https down to http.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    // A zero or negative timeout falls back to 30 s; this timeout counts time without data, not
    // the length of the whole transfer.
    req.setTransferTimeout(o.timeoutMs > 0 ? o.timeoutMs : 30000);

    QPointer<QNetworkReply> reply = nam.get(req);
    QEventLoop loop;
    bool canceled = false;
    bool tooLarge = false;
    bool writeFailed = false;

    const auto statusNow = [&]() {
        return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    };
    // Runs on every readyRead and once more after the loop. Bytes are counted before the status
    // check, so an oversized error page is stopped too: with maxBytes 100 and chunks of 60 and 50,
    // bytes reaches 110 and the transfer ends as TooLarge.
    const auto drain = [&]() {
        if (!reply || !reply->isOpen())
            return; // aborted
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        r.bytes += chunk.size();
        if (r.bytes > o.maxBytes) {
            tooLarge = true;
            reply->abort();
            return;
        }
        // An error page is not the file asked for: it is read and dropped.
        if (!isSuccess(statusNow()))
            return;
        if (file) {
            // A short write aborts the transfer; the result then carries the device's own
            // errorString.
            if (file->write(chunk) != chunk.size()) {
                writeFailed = true;
                reply->abort();
            }
        } else {
            r.data.append(chunk);
        }
    };

    QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&]() {
        // A body announced larger than the limit is not fetched at all.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // Only for a 2xx answer, so an error status still ends as HttpError rather than TooLarge.
        if (length.isValid() && length.toLongLong() > o.maxBytes && isSuccess(statusNow())) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    QTimer poll;
    poll.setInterval(50);
    // A missing canceled callback is never called; a finished reply is not aborted.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&]() {
        if (o.canceled && o.canceled() && reply && !reply->isFinished()) {
            canceled = true;
            reply->abort();
        }
    });
    poll.start();
    // A reply that has already finished has already sent finished, and exec would then never
    // return.
    if (!reply->isFinished())
        loop.exec();
    poll.stop();
    // Picks up whatever was still buffered when finished arrived.
    drain();

    r.httpStatus = statusNow();
    const QNetworkReply::NetworkError err = reply->error();
    const QString errText = reply->errorString();
    reply->deleteLater();

    // Our own flags come first, because each of our aborts also leaves OperationCanceledError and
    // must not read as a timeout or network failure.
    if (canceled) {
        r.status = Http::Status::Canceled;
        r.errorText = QStringLiteral("The download was cancelled.");
    } else if (tooLarge) {
        r.status = Http::Status::TooLarge;
        r.errorText = QStringLiteral("The file is larger than %1 bytes.").arg(o.maxBytes);
    } else if (writeFailed) {
        r.status = Http::Status::WriteFailed;
        r.errorText = file ? file->errorString() : QString();
    } else if (r.httpStatus != 0 && !isSuccess(r.httpStatus)) {
        r.status = Http::Status::HttpError;
        r.errorNumber = r.httpStatus;
        const QString phrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        r.errorText = phrase.isEmpty() ? QStringLiteral("HTTP status %1").arg(r.httpStatus) : phrase;
    } else if (err == QNetworkReply::OperationCanceledError || err == QNetworkReply::TimeoutError) {
        // Our own aborts are told apart above, so this is the stall timer.
        r.status = Http::Status::Timeout;
        r.errorNumber = static_cast<int>(QNetworkReply::TimeoutError);
        r.errorText = QStringLiteral("The server did not answer in time.");
    } else if (err != QNetworkReply::NoError) {
        r.status = isConnectionError(err) ? Http::Status::NoConnection : Http::Status::Failed;
        r.errorNumber = static_cast<int>(err);
        r.errorText = errText;
    } else if (r.httpStatus == 0) {
        r.status = Http::Status::Failed;
        r.errorText = QStringLiteral("The server sent no answer.");
    } else {
        r.status = Http::Status::Ok;
    }
    // Callers never see part of a body from a failed get; a device given to download is neither
    // rewound nor truncated here.
    if (!r.ok())
        r.data.clear();
    return r;
}

} // namespace

bool Http::isAllowedUrl(const QUrl &url)
{
    // Lower-cased so that HTTP and HTTPS pass; an address without a host still fails.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

Http::Result Http::get(const QUrl &url, const Options &options)
{
    return transfer(url, options, nullptr);
}

// dest must already be open for writing; each chunk goes into it as it arrives.
Http::Result Http::download(const QUrl &url, QIODevice *dest, const Options &options)
{
    return transfer(url, options, dest);
}

} // namespace zp
