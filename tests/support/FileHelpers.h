#pragma once
// Small file helpers for tests that check what a writer left on disk.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>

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
