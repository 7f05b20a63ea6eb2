#pragma once
// Small file helpers for tests that check what a writer left on disk.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <utility>
#include <unistd.h>

namespace testfiles {

// The file's bytes; a file that cannot be read gives a text no test writes.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A digest of the file's bytes, empty when it cannot be read: enough to
// tell that a file the program must not touch is as it was.
inline QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Writes the bytes as a plain file, making its folder where needed.
inline void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every name in the folder, hidden ones too: a temporary file left behind
// shows up here.
inline QStringList namesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What stands at the name, a link not followed: "nothing", "file", "folder",
// "link", "pipe", "socket" or "device".
inline QString kindAt(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    return QStringLiteral("device");
}

// A named pipe at the name, as mkfifo(1) makes one.
inline void makePipe(const QString &path)
{
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
}

// Symbolic links that lead to no file, the first at the name and the
// others beside it, as ln -s makes them: "a link to itself", "two links in
// a loop", "three links in a loop", or "a chain too long": 41 links, one
// more than the system follows, the last to a file that is there. Answers
// every link made with what it reads.
inline QList<std::pair<QString, QByteArray>> makeLinksLeadingNowhere(const QString &name, const QString &kind)
{
    const QString folder = QFileInfo(name).absolutePath() + QLatin1Char('/');
    QStringList names{QFileInfo(name).fileName()};
    if (kind == QLatin1String("two links in a loop"))
        names << QStringLiteral("b");
    else if (kind == QLatin1String("three links in a loop"))
        names << QStringLiteral("b") << QStringLiteral("c");
    else if (kind == QLatin1String("a chain too long"))
        for (int i = 1; i <= 40; ++i)
            names << QStringLiteral("hop%1").arg(i);
    const bool loop = kind != QLatin1String("a chain too long");
    if (!loop)
        writeAll(folder + QStringLiteral("end.txt"), "the end of the chain\n");
    QList<std::pair<QString, QByteArray>> made;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString next = i + 1 < names.size() ? names.at(i + 1) : loop ? names.first() : QStringLiteral("end.txt");
        const QByteArray target = QFile::encodeName(next);
        const QString link = folder + names.at(i);
        if (::symlink(target.constData(), QFile::encodeName(link).constData()) != 0)
            qFatal("cannot make the link %s", qPrintable(link));
        made.append({link, target});
    }
    return made;
}

// What the folder of the links made holds when nothing else was left
// there: the links and the file at the end of a chain, sorted.
inline QStringList namesMade(const QList<std::pair<QString, QByteArray>> &made)
{
    QStringList names;
    for (const auto &[link, target] : made) {
        names << QFileInfo(link).fileName();
        if (target == "end.txt")
            names << QStringLiteral("end.txt");
    }
    names.sort();
    return names;
}

// The links that do not read what they were made to read (or are no
// longer links), by name: empty when all stand as they were made.
inline QStringList linksChanged(const QList<std::pair<QString, QByteArray>> &made)
{
    QStringList changed;
    for (const auto &[link, target] : made) {
        char buffer[4096];
        const ssize_t n = ::readlink(QFile::encodeName(link).constData(), buffer, sizeof buffer);
        if (n < 0 || QByteArray(buffer, n) != target)
            changed << link;
    }
    return changed;
}

// A Unix socket bound at the name; the socket is closed again, its name
// stays. The name must fit a socket address (about 100 bytes).
inline void makeSocket(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    QVERIFY2(size_t(native.size()) < sizeof addr.sun_path, native.constData());
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&addr), sizeof addr);
    ::close(fd);
    QCOMPARE(bound, 0);
}

// A reader waiting at a named pipe, as a program reading the user's
// output would. It opens the pipe without waiting for a writer and drains
// it on a thread of its own, so a writer is never held up by a full pipe;
// after the time allowed it closes its end, so a writer stuck at the pipe
// fails rather than hangs the test.
class PipeReader {
public:
    explicit PipeReader(const QString &path, std::chrono::milliseconds allowed = std::chrono::seconds(60))
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        m_thread = std::thread([this, until = std::chrono::steady_clock::now() + allowed] {
            while (!m_stop && std::chrono::steady_clock::now() < until) {
                if (!drain())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            ::close(m_fd);
            m_fd = -1;
        });
    }
    ~PipeReader() { stop(); }
    PipeReader(const PipeReader &) = delete;
    PipeReader &operator=(const PipeReader &) = delete;

    // Whether the pipe could be opened for reading.
    bool isOpen() const { return m_opened; }
    // Everything that reached the reader: it stops reading first.
    QByteArray received()
    {
        stop();
        return m_bytes;
    }

private:
    // Takes what has arrived; false when nothing had.
    bool drain()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        bool any = false;
        char buf[4096];
        for (ssize_t n; m_fd >= 0 && (n = ::read(m_fd, buf, sizeof buf)) > 0; any = true)
            m_bytes.append(buf, n);
        return any;
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    int m_fd;
    const bool m_opened = m_fd >= 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    QByteArray m_bytes;
    std::thread m_thread;
};

// An unnamed pipe, as a shell makes one for "zestora | reader": the
// program's end has no name in any folder and is reached only as
// /proc/self/fd/N, a link the system reads as "pipe:[n]" (what /dev/stdout
// is then). A PipeReader drains the other end, which the test itself does
// not hold open, so a writer stuck at the pipe fails once the reader gives
// up rather than hangs the test.
class UnnamedPipe {
public:
    UnnamedPipe()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_reader = std::make_unique<PipeReader>(fdName(fds[0]));
        ::close(fds[0]);
        m_writeEnd = fds[1];
    }
    ~UnnamedPipe()
    {
        m_reader.reset();
        if (m_writeEnd >= 0)
            ::close(m_writeEnd);
    }
    UnnamedPipe(const UnnamedPipe &) = delete;
    UnnamedPipe &operator=(const UnnamedPipe &) = delete;

    // Whether the pipe was made and its reader waits at it.
    bool isOpen() const { return m_writeEnd >= 0 && m_reader && m_reader->isOpen(); }
    // The name of the writing end: /proc/self/fd/N.
    QString name() const { return fdName(m_writeEnd); }
    // Everything that reached the reader: it stops reading first.
    QByteArray received() { return m_reader ? m_reader->received() : QByteArray("<no reader>"); }

private:
    static QString fdName(int fd) { return QStringLiteral("/proc/self/fd/") + QString::number(fd); }

    int m_writeEnd = -1;
    std::unique_ptr<PipeReader> m_reader;
};

// Bytes that no compressor shrinks, so sizes stay as written.
inline QByteArray noise(qsizetype size, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(size, Qt::Uninitialized);
    for (char &c : b)
        c = static_cast<char>(gen.generate() & 0xFF);
    return b;
}

// Overwrites the pages of the drink table and its indexes, leaving the
// header and the table list whole: the file still looks like a recipe
// database until a drink is read. A caller checks
// QTest::currentTestFailed() before it goes on.
inline void damageDrinkTable(const QString &file)
{
    QList<int> roots;
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    QCOMPARE(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE tbl_name = 'Drinks'", -1, &st, nullptr),
             SQLITE_OK);
    while (sqlite3_step(st) == SQLITE_ROW)
        roots << sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    QVERIFY(roots.size() > 1);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadWrite));
    const QByteArray head = f.read(18);
    // The page size: two bytes at offset 16, big-endian, 1 for 65536.
    const int field = uchar(head[16]) << 8 | uchar(head[17]);
    const int size = field == 1 ? 65536 : field;
    QVERIFY(size >= 512);
    for (const int page : std::as_const(roots)) {
        QVERIFY(page > 1);
        QVERIFY(f.seek(qint64(page - 1) * size));
        QCOMPARE(f.write(QByteArray(size, '\xff')), qint64(size));
    }
}

// A limit on the size of the files this process writes, while it lives.
// Past it a write fails with EFBIG instead of the process being killed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit l = m_saved;
        l.rlim_cur = static_cast<rlim_t>(bytes);
        m_ok = ::setrlimit(RLIMIT_FSIZE, &l) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

// Moves the test into a mount namespace of its own whose mounts stay
// private, so that nothing it mounts is left behind however it ends. Why it
// could not (the system refuses it to an unprivileged user, or in some
// sandboxes), or an empty text.
inline QString enterPrivateMounts()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("unshare: ") + QString::fromLocal8Bit(std::strerror(errno));
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("private mounts: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

} // namespace testfiles
