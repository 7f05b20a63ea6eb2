#pragma once
// Another program writing to the recipe database, for the tests of what the
// program does while a write of someone else's is under way.
#include "Database.h"
#include "Dialogs.h"

#include <QByteArray>
#include <QStringList>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <sqlite3.h>
#include <thread>

// Another program writing to the recipe database: a connection of its own,
// on a thread of its own, takes the write lock (BEGIN IMMEDIATE) and keeps
// it. Unless it is told to hold until let go, it lets go about a second
// after the program's connection has begun to write (a statement that
// changes data, or the start of a transaction), so that the program meets
// the lock whatever it does before writing. What it wrote is undone, unless
// it is told to keep it: then it commits its change as it lets go.
class OtherWriter {
public:
    enum Until { SecondAfterProgramWrites, LetGo };
    enum Ending { Undo, Keep };
    explicit OtherWriter(Until until = SecondAfterProgramWrites,
                         const QByteArray &change = "INSERT INTO Build (Name) VALUES ('Other program');",
                         Ending ending = Undo)
        : m_until(until), m_change(change), m_ending(ending)
    {
    }
    ~OtherWriter() { letGo(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    // Returns once the other program holds the write lock.
    void hold()
    {
        m_program = Database::sqliteHandle();
        sqlite3_trace_v2(m_program, SQLITE_TRACE_STMT, &OtherWriter::starting, this);
        const QByteArray path = Database::filePath().toUtf8();
        std::promise<bool> holding;
        std::future<bool> started = holding.get_future();
        m_thread = std::thread([this, path, &holding] {
            sqlite3 *db = nullptr;
            const bool ok = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                            && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK
                            && sqlite3_exec(db, m_change.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_holding = ok;
            }
            holding.set_value(ok);
            if (ok) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_changed.wait(lock, [this] {
                    return m_release || (m_until == SecondAfterProgramWrites && m_programWrote);
                });
                const bool wait = m_programWrote && m_until == SecondAfterProgramWrites;
                lock.unlock();
                if (wait)
                    std::this_thread::sleep_for(std::chrono::seconds(1));
                lock.lock();
                m_holding = false;
                lock.unlock();
                m_letGoCleanly = sqlite3_exec(db, m_ending == Keep ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr)
                                 == SQLITE_OK;
            }
            sqlite3_close(db);
        });
        m_tookLock = started.get();
    }

    // Lets go now (after the second, for the other kind) and ends the thread.
    void letGo()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_program)
            sqlite3_trace_v2(m_program, 0, nullptr, nullptr);
        m_program = nullptr;
    }

    // It held the lock and let go without trouble.
    bool heldAndLetGo() const { return m_tookLock && m_letGoCleanly; }
    // The program began to write while the lock was held.
    bool metTheProgram() const { return m_programWrote; }

    // What came of an action run while another program held the write lock.
    struct Outcome {
        bool programBeganToWrite = false; // while the lock was held
        bool heldAndLetGo = false;        // the other program, without trouble
    };
    // Runs action while another program holds the write lock past the
    // program's wait, then lets go.
    template <typename Action>
    static Outcome whileHolding(Action &&action)
    {
        OtherWriter other(LetGo);
        other.hold();
        action();
        const bool began = other.metTheProgram();
        other.letGo();
        return {began, other.heldAndLetGo()};
    }

private:
    static int starting(unsigned, void *ctx, void *stmt, void *sqlText)
    {
        auto *self = static_cast<OtherWriter *>(ctx);
        const QByteArray sql = QByteArray(static_cast<const char *>(sqlText)).trimmed().toUpper();
        // A table of the connection's own (temp.) lies outside the database
        // file: writing it takes no lock there.
        const bool ownTable = sql.startsWith("CREATE TEMP ") || sql.contains(" TEMP.");
        const bool writes =
            (!sqlite3_stmt_readonly(static_cast<sqlite3_stmt *>(stmt)) && !sql.startsWith("PRAGMA") && !ownTable)
            || sql.startsWith("BEGIN") || sql.startsWith("SAVEPOINT");
        if (writes) {
            const std::lock_guard<std::mutex> lock(self->m_mutex);
            if (self->m_holding && !self->m_programWrote) {
                self->m_programWrote = true;
                self->m_changed.notify_all();
            }
        }
        return 0;
    }

    Until m_until;
    QByteArray m_change;
    Ending m_ending;
    sqlite3 *m_program = nullptr;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_programWrote = false;
    bool m_release = false;
    bool m_tookLock = false;
    bool m_letGoCleanly = false;
};

// Exactly one message was shown, and it says the database is locked. On
// failure the caller returns: if (QTest::currentTestFailed()) return;
inline void verifyOneLockedMessage()
{
    const QStringList shown = zp::Dialogs::shownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains("database is locked"), qPrintable(shown.first()));
}
