#pragma once
// What every fuzz target stands on: a Qt application on the offscreen
// platform, the en_US locale, message boxes that never block, temporary data
// and settings folders with the shipped files copied in, and the shipped
// recipe database opened. Made on the first input and kept for the run, so
// that an input costs only the reader it is fed to.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

class FuzzWorld {
public:
    static FuzzWorld &get();

    // The input as bytes.
    static QByteArray bytes(const uint8_t *data, size_t size)
    {
        return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    }
    // A file outside the data folder for the target's own use.
    QString scratchFile(const QString &name) const;
    // Puts the input where the reader finds it (the harness's own plain
    // write, not the program's writer under test).
    static void place(const QString &path, const QByteArray &bytes);
    // Forgets what the message boxes recorded, so a long run does not grow.
    static void endInput();

private:
    FuzzWorld();
};

// A rule the reader promises whatever its input; a broken one stops the
// run like a crash, with the input kept.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: broken rule: %s\n", __FILE__, __LINE__, #cond);           \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
