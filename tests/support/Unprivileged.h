#pragma once
// For tests of files a user may not read or write. Root reads and writes
// every file whatever its permissions say, and the tests run as root in CI:
// there the part of a test that meets such a file runs in a child process
// that has given up root for good, so that the program's own refusal is
// what the test sees, as it is for anyone else.
#include <QByteArray>
#include <QFile>
#include <QTest>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testfiles {

// The user a root test gives its unprivileged part to.
inline uid_t unprivilegedUser()
{
    const passwd *p = ::getpwnam("nobody");
    return p ? p->pw_uid : 65534;
}
inline gid_t unprivilegedGroup()
{
    const passwd *p = ::getpwnam("nobody");
    return p ? p->pw_gid : 65534;
}

// Lets the unprivileged part reach a test folder: the folder becomes the
// unprivileged user's when this process is root, so that only the modes of
// the files in it decide. Folders above it must let that user through
// (passThrough); their owner stays. False when that cannot be arranged.
inline bool openToUnprivileged(const QString &folder, const QStringList &passThrough = {})
{
    for (const QString &f : passThrough)
        if (::chmod(QFile::encodeName(f).constData(), 0711) != 0)
            return false;
    if (::geteuid() != 0)
        return true;
    return ::chown(QFile::encodeName(folder).constData(), unprivilegedUser(), unprivilegedGroup()) == 0;
}

// Runs part as this process when it is not root. Under root, part runs in a
// child process that has dropped root for the unprivileged user (real,
// effective and saved identities alike, so even access() answers for that
// user) and ends when part returns; what part changes in the process (the
// dialogs it drives, the messages recorded) ends with it, and only files
// stay. Checks inside part fail the test as usual. True when part passed
// all of its checks.
inline bool runUnprivileged(const std::function<void()> &part)
{
    if (::geteuid() != 0) {
        part();
        return !QTest::currentTestFailed();
    }
    // Only the forking thread goes on in the child: the pool's idle threads
    // would be gone there while the pool still counts on them (painting
    // hands work to them and waits), so they end first.
    QThreadPool::globalInstance()->waitForDone();
    const pid_t parent = ::getpid();
    // A child of a process with threads may, rarely, wait for ever on a
    // lock that was taken when it was forked. Its part takes well under a
    // second; one that has not ended in a minute is ended and run once more
    // in a new child.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::fflush(nullptr); // or the child writes out what this process has buffered
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            const uid_t uid = unprivilegedUser();
            const gid_t gid = unprivilegedGroup();
            int code = 3;
            if (::setgroups(0, nullptr) == 0 && ::setresgid(gid, gid, gid) == 0 && ::setresuid(uid, uid, uid) == 0
                && ::geteuid() != 0 && ::setresuid(0, 0, 0) != 0
                // A test run stopped from outside takes the child with it
                // (set after the change of user, which clears it).
                && ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent) {
                part();
                code = QTest::currentTestFailed() ? 1 : 0;
            } else {
                std::fprintf(stderr, "could not give up root: %s\n", std::strerror(errno));
            }
            std::fflush(nullptr);
            ::_exit(code); // nothing of this process is torn down twice
        }
        int status = 0;
        pid_t ended = 0;
        for (int waited = 0; waited < 60000 && ended == 0; waited += 20) {
            ended = ::waitpid(pid, &status, WNOHANG);
            if (ended < 0 && errno == EINTR)
                ended = 0;
            if (ended == 0)
                ::usleep(20000);
        }
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (ended < 0)
            return false;
        std::fprintf(stderr, "the unprivileged part did not end within a minute: it runs once more\n");
    }
    return false;
}

} // namespace testfiles
