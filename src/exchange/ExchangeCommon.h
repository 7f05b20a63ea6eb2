#pragma once
// What the export, the import and the online updates share: their settings,
// the folder downloads go to, the test for a plain file name and the
// reporting of a failure in a handler.
#include "Http.h"

#include <QElapsedTimer>
#include <QString>
#include <exception>

class QWidget;

namespace Exchange {

// The product's web host, named in the XML file's header and, by default,
// the host of the update list.
inline constexpr const char *kWebHost = "www.zestora.com";

// Settings (section "Settings"):
//   UpdateListURL        the update list's address,
//                        default "http://www.zestora.com/ZDX/update.txt";
//   UpdateTimeoutSeconds how long a download may stall, default 30.
inline constexpr const char *kUpdateListUrlKey = "UpdateListURL";
inline constexpr const char *kUpdateTimeoutKey = "UpdateTimeoutSeconds";
QString defaultUpdateListUrl();
QString updateListUrl();
// The host name of the update list's address, for the messages.
QString updateHost();
int downloadTimeoutMs();

// Downloaded update files live in this folder of the data folder, so that
// no name an update list gives can replace the database, the picture
// archives or the templates. Created when missing.
QString downloadFolder();

// The body of the address into destFile, through the program's file
// writer: the file takes that name only when the whole body is in, and an
// earlier file of the name stays as it was on any failure.
zp::Http::Result downloadFile(const QUrl &url, const QString &destFile, const zp::Http::Options &options);

// A name that can only mean a file in the folder it is joined to: not
// empty, not "." or "..", not hidden, no folder separators, no drive
// colon, no control characters.
bool isPlainFileName(const QString &name);

// A file name typed by the user: "~/" is the home folder, and a relative
// name is taken inside the data folder.
QString resolveUserPath(const QString &typed);

// The text of a failure for a message box.
QString failureText(const std::exception &e);
// The number of a failure (the ZError number, 0 for others).
qint32 failureNumber(const std::exception &e);

// Lets pending window events run from inside a long loop: at once on the
// first call, then at most every few milliseconds, so that the window
// stays responsive and a Cancel click is seen without the loop spending
// its time on repainting counters.
class EventPump {
public:
    void operator()();
    void reset() { m_since.invalidate(); }

private:
    QElapsedTimer m_since;
};

} // namespace Exchange
