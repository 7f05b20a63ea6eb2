// The map file (Zestora.map) in the data folder, read when the program is
// started with "/MAP=<key>": looked up through the real main window, once
// with a fixed key and once with the key the input's first line ends in, so
// that the found path is reached as often as the missing one.
#include "FuzzWorld.h"

#include "DataFolder.h"
#include "frmMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld::get();
    static frmMain *window = [] {
        auto *w = new frmMain; // one for the run
        if (!w->Form_Load())
            qFatal("the main window did not start");
        return w;
    }();
    const QByteArray input = FuzzWorld::bytes(data, size);
    FuzzWorld::place(DataFolder::file(QStringLiteral("Zestora.map")), input);

    const QByteArray firstLine = input.left(input.indexOf('\n'));
    const QString key = QString::fromUtf8(firstLine.mid(firstLine.lastIndexOf(';') + 1)).left(200);
    for (const QString &k : {QStringLiteral("K7"), key})
        window->ReceiveCommandLine(QStringLiteral("/MAP=") + k);
    FuzzWorld::endInput();
    return 0;
}
