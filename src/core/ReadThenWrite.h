#pragma once
// Changes decided by reading first. Many changes often turn out to change
// nothing (a search that finds what is listed already, a save of what is
// stored); reading tells that outside any transaction, so such a change
// takes no write lock and another program's long write cannot fail it.
// But a read outside the change can be overtaken: another program may
// commit while the change waits for its write lock. So what is written is
// the answer of the database as it is inside the change: when another
// program has committed since the read began, the read runs again there,
// where no one else can write, and its second answer is the one written -
// nothing at all when it no longer asks for a change.
//
// A read returns what the change is to write: false, an empty list or no
// value when nothing must change. It may fill tables of the connection's
// own (temp.), which lie outside the recipe database and take no lock, and
// it may run twice.
#include "Database.h"

#include <optional>
#include <type_traits>

namespace Database {

namespace detail {
template <typename Answer>
bool asksForChange(const Answer &answer)
{
    if constexpr (requires { answer.isEmpty(); })
        return !answer.isEmpty();
    else
        return static_cast<bool>(answer);
}
} // namespace detail

// Runs read and, when its answer asks for a change, opens change (taking
// the write lock) and returns the answer of the database as it is inside
// the change. On return change is open exactly when that answer asks for a
// change. When change is open already, the read is inside it and runs once.
// Throws what read throws, and DbError when the change cannot be opened
// (another program's write outlasting the wait for the lock).
template <typename Read>
auto readThenBegin(std::optional<Transaction> &change, Read &&read)
{
    if (change)
        return read();
    const qint64 before = dataVersion();
    auto answer = read();
    if (!detail::asksForChange(answer))
        return answer;
    change.emplace();
    if (dataVersion() != before) {
        answer = read();
        if (!detail::asksForChange(answer)) {
            change->commit();
            change.reset();
        }
    }
    return answer;
}

// The whole change: read, and when the answer asks for a change, write it
// from inside the change and commit. write is called with the answer, or
// with nothing when it takes no argument. Returns the answer written, or
// the one that asked for nothing. Throws as readThenBegin does, and what
// write and the commit throw; the change is then undone.
template <typename Read, typename Write>
auto readThenWrite(Read &&read, Write &&write)
{
    std::optional<Transaction> change;
    auto answer = readThenBegin(change, read);
    if (change) {
        if constexpr (std::is_invocable_v<Write &, decltype(answer) &>)
            write(answer);
        else
            write();
        change->commit();
    }
    return answer;
}

} // namespace Database
