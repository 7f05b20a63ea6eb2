#pragma once
// HTTP downloads over QNetworkAccessManager: the update list into memory,
// update files into a device (the program's file writer). A call returns
// when the transfer has ended; meanwhile the window's events keep running
// (so the caller must disable whatever could start another transfer) and a
// Cancel button can stop it through Options::canceled.
//
// Only http and https addresses are fetched. A status other than 2xx is a
// failure, and so is a transfer that stalls longer than the timeout or grows
// beyond the size limit. A download's device is a temporary file that the
// caller puts in the destination's place only when the result is Ok, so a
// failed download never leaves a partial file and never spoils an earlier
// one. Nothing downloaded is ever run.
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QIODevice;

namespace zp {

enum class HttpStatus {
    Ok = 0,
    BadAddress,   // not an http or https address with a host
    NoConnection, // the server could not be reached (no handle, in the old terms)
    HttpError,    // the server answered with a status other than 2xx
    Timeout,      // no data arrived for HttpOptions::timeoutMs
    TooLarge,     // the data grew beyond HttpOptions::maxBytes
    WriteFailed,  // the file could not be written
    Canceled,     // HttpOptions::canceled answered true
    Failed,       // any other failure while reading
};

struct HttpOptions {
    int timeoutMs = 30000;               // a stall this long ends the transfer
    qint64 maxBytes = 64LL * 1024 * 1024;
    QString userAgent = QStringLiteral("Zestora 6.0");
    std::function<bool()> canceled;      // polled while the transfer runs
};

struct HttpResult {
    HttpStatus status = HttpStatus::Failed;
    int httpStatus = 0;  // the server's status code; 0 when none came
    int errorNumber = 0; // the HTTP status for HttpError, else the network error's code
    QString errorText;   // what went wrong, for the user
    QByteArray data;     // get(): the body
    qint64 bytes = 0;    // bytes received
    bool ok() const { return status == HttpStatus::Ok; }
};

class Http {
public:
    using Status = HttpStatus;
    using Options = HttpOptions;
    using Result = HttpResult;

    // The body of the address, in memory.
    static Result get(const QUrl &url, const Options &options = Options());
    // The body of the address written into dest (open for writing). Only
    // an Ok result leaves the whole body there.
    static Result download(const QUrl &url, QIODevice *dest, const Options &options = Options());

    // http or https with a host name.
    static bool isAllowedUrl(const QUrl &url);
};

} // namespace zp
