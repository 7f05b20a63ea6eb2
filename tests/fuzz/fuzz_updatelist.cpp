// The update list (update.txt) as a server sends it: the parser, and the
// names the online update derives from its addresses and archive entries,
// which must never name anything but a plain file.
#include "FuzzWorld.h"

#include "ExchangeCommon.h"
#include "UpdateList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld::get();
    const QByteArray input = FuzzWorld::bytes(data, size);
    const QList<UpdateListLine> lines = UpdateList::parse(input);
    for (const UpdateListLine &l : lines) {
        FUZZ_CHECK(!l.name.isEmpty());
        FUZZ_CHECK(l.date.isValid());
        const QString file = UpdateList::downloadFileName(l.url);
        FUZZ_CHECK(file.isEmpty() || Exchange::isPlainFileName(file));
        UpdateList::isExchangeFile(file);
        // Names and descriptions stand in for archive entries too.
        for (const QString &entry : {l.name, l.description, l.url}) {
            const QString picture = UpdateList::JpgEntryName(entry);
            FUZZ_CHECK(picture.isEmpty() || Exchange::isPlainFileName(picture));
            const qint32 drink = UpdateList::pictureDrinkID(picture);
            FUZZ_CHECK(drink >= 0);
        }
    }
    // Every line of its own, as a date.
    for (const QByteArray &line : input.split('\n'))
        UpdateList::parseDate(QString::fromUtf8(line.left(64)));
    FuzzWorld::endInput();
    return 0;
}
