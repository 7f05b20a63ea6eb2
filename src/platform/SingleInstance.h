#pragma once
// One running copy of the program per user and data folder takes the command
// lines of later copies. The channel is a local socket in the user's private
// runtime folder: the running copy listens, a later copy connects, waits for
// the running copy to greet it, sends its command line and waits for the
// receipt. A copy that does not greet in time (hung or gone) is taken as not
// running, and nothing has been sent to it.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace zp {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // key names the channel; copies with the same key find each other.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket path for a key, in the user's private runtime folder.
    static QString serverName(const QString &key);
    // A key for a folder: copies working on the same folder share it.
    static QString keyForFolder(const QString &folder);

    // Hands the command line to a running copy. True when a running copy
    // took it; false when none listens, or it did not answer within
    // timeoutMs (each of the greeting and the receipt gets that long).
    static bool sendToRunning(const QString &key, const QString &commandLine, int timeoutMs = 3000);

    // Starts listening. A socket left behind by a copy that crashed is
    // removed first. False when another copy listens already.
    bool listen();
    bool isListening() const;

signals:
    // A later copy's command line, emitted once per command line received.
    void commandReceived(const QString &commandLine);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QString m_key;
    QLocalServer *m_server = nullptr;
};

} // namespace zp
