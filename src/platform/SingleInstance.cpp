#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <unistd.h>

namespace zp {
namespace {
// Greeting from the running copy, then receipt of the command line.
constexpr char kHello[] = "ZESTORA-READY\n";
constexpr char kReceipt[] = "ZESTORA-TAKEN\n";
// A command line is text typed on a command line: anything longer is not
// one of ours, and the connection is dropped.
constexpr qint64 kMaxCommandBytes = 64 * 1024;

QString runtimeFolder()
{
    // The user's runtime folder is private to the user; without one, a
    // folder of our own in the temporary folder, readable by the user only.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString dir = QDir(QDir::tempPath()).filePath(QStringLiteral("zestora-%1").arg(::getuid()));
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir;
}

bool readExactly(QLocalSocket &s, const QByteArray &expected, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    QByteArray got;
    while (got.size() < expected.size()) {
        if (s.bytesAvailable() == 0) {
            const int left = timeoutMs - static_cast<int>(t.elapsed());
            if (left <= 0 || !s.waitForReadyRead(left))
                return false;
        }
        got += s.read(expected.size() - got.size());
        if (!expected.startsWith(got))
            return false;
    }
    return true;
}
} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), m_key(key) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::serverName(const QString &key)
{
    return QDir(runtimeFolder()).filePath(QStringLiteral("zestora-%1.sock").arg(key));
}

QString SingleInstance::keyForFolder(const QString &folder)
{
    const QByteArray h = QCryptographicHash::hash(QDir::cleanPath(folder).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(h.toHex().left(16));
}

bool SingleInstance::sendToRunning(const QString &key, const QString &commandLine, int timeoutMs)
{
    QLocalSocket s;
    s.connectToServer(serverName(key));
    if (!s.waitForConnected(timeoutMs))
        return false;
    // Nothing is sent until the running copy shows it is alive, so a copy
    // that was hung and wakes up later finds no command line to run twice.
    if (!readExactly(s, QByteArray(kHello), timeoutMs))
        return false;
    // A length in four bytes (big-endian), then the text in UTF-8.
    const QByteArray text = commandLine.toUtf8().left(static_cast<int>(kMaxCommandBytes));
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << static_cast<quint32>(text.size());
    payload += text;
    s.write(payload);
    if (!s.waitForBytesWritten(timeoutMs))
        return false;
    const bool taken = readExactly(s, QByteArray(kReceipt), timeoutMs);
    s.disconnectFromServer();
    return taken;
}

bool SingleInstance::listen()
{
    if (isListening())
        return true;
    const QString name = serverName(m_key);
    QDir().mkpath(QFileInfo(name).absolutePath());
    // Two copies starting at the same moment must not both decide that the
    // socket is stale and take it from each other.
    QLockFile lock(name + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000))
        return false;

    // Someone answering on the socket is a running copy. Nobody answering
    // means no copy runs, or one crashed and left its socket behind.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            return false;
        }
    }
    QLocalServer::removeServer(name);
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
}

bool SingleInstance::isListening() const { return m_server && m_server->isListening(); }

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *s = m_server->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] { onReadyRead(s); });
        s->write(kHello);
        s->flush();
    }
}

void SingleInstance::onReadyRead(QLocalSocket *s)
{
    if (s->property("zestoraDone").toBool()) {
        s->readAll();
        return;
    }
    if (s->bytesAvailable() < 4)
        return;
    const QByteArray head = s->peek(4);
    const quint32 size = (quint32(quint8(head[0])) << 24) | (quint32(quint8(head[1])) << 16)
                         | (quint32(quint8(head[2])) << 8) | quint32(quint8(head[3]));
    if (size > kMaxCommandBytes) {
        s->abort();
        return;
    }
    if (s->bytesAvailable() < 4 + qint64(size))
        return; // wait for the rest
    s->read(4);
    const QString commandLine = QString::fromUtf8(s->read(size));
    s->setProperty("zestoraDone", true);
    s->write(kReceipt);
    s->flush();
    emit commandReceived(commandLine);
}

} // namespace zp
