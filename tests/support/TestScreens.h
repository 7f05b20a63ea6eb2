#pragma once
// Screens for the tests of windows on small screens and with large text.
// The platform takes its screens once per process, so each screen runs in
// its own process: ZESTORA_TEST_SCREEN names it (CTest registers one test
// for each) and the test's main() hands the offscreen platform a
// description of that screen before the application starts.
#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>
#include <cstdio>

struct ScreenCase {
    const char *name;
    int width, height;       // the screen in device pixels
    int logicalDpi, baseDpi; // what the desktop says, and its 100 %
    // What the windows should see.
    QSize logicalSize;
    qreal dpr;
    int dpi;
};

// A 1024 x 768 screen at 150 %: scaled by Qt, or only its fonts at 144 dpi;
// an 800 x 600 screen at 100 % and at 150 %; and a screen with room for
// every design size.
inline const ScreenCase kScreenCases[] = {
    {"scaled", 1024, 768, 144, 96, QSize(683, 512), 1.5, 96},
    {"fontdpi", 1024, 768, 144, 144, QSize(1024, 768), 1.0, 144},
    {"small", 800, 600, 96, 96, QSize(800, 600), 1.0, 96},
    {"tiny", 800, 600, 144, 96, QSize(533, 400), 1.5, 96},
    {"large", 1600, 1000, 96, 96, QSize(1600, 1000), 1.0, 96},
};

// The screen that ZESTORA_TEST_SCREEN names, null (with a message) when it
// names none.
inline const ScreenCase *screenFromEnvironment()
{
    const QByteArray which = qgetenv("ZESTORA_TEST_SCREEN");
    for (const ScreenCase &c : kScreenCases)
        if (which == c.name)
            return &c;
    std::fprintf(stderr, "ZESTORA_TEST_SCREEN must be scaled, fontdpi, small, tiny or large\n");
    return nullptr;
}

// Points the offscreen platform at a description of the screen, written
// into dir, which must outlive the application's start.
inline bool describeScreen(const ScreenCase &c, const QTemporaryDir &dir)
{
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QStringLiteral(R"({"screens": [{"name": "%1", "x": 0, "y": 0, "width": %2, "height": %3,)"
                           R"( "logicalDpi": %4, "logicalBaseDpi": %5}]})")
                .arg(QString::fromLatin1(c.name))
                .arg(c.width)
                .arg(c.height)
                .arg(c.logicalDpi)
                .arg(c.baseDpi)
                .toUtf8());
    f.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    return true;
}

// The test's main(): runs the test on the screen that ZESTORA_TEST_SCREEN
// names, which it leaves in chosen for the test to read.
template <class Test> int runOnScreenFromEnvironment(int argc, char *argv[], const ScreenCase *&chosen)
{
    chosen = screenFromEnvironment();
    QTemporaryDir dir;
    if (!chosen || !describeScreen(*chosen, dir))
        return 2;
    // As the program starts: Qt's own scaling, the desktop's resolution.
    QApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
