// Drink exchange files (.ZDX): the reader on its own, then the import into
// the recipe database through the import dialog, undone after each input.
#include "FuzzWorld.h"

#include "Database.h"
#include "TextUtil.h"
#include "ZdxReader.h"
#include "frmDXImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &world = FuzzWorld::get();
    const QByteArray input = FuzzWorld::bytes(data, size);

    ZdxReader::Header header = ZdxReader::Header::Empty;
    bool broken = false;
    const QList<ZdxDrink> drinks = ZdxReader::readAll(input, &header, &broken);
    FUZZ_CHECK(header == ZdxReader::Header::Ok || drinks.isEmpty());
    // Names lose their blanks at both ends (other white space is the
    // name's own: a CR in a file of LF lines stays).
    for (const ZdxDrink &d : drinks)
        FUZZ_CHECK(d.name == TextUtil::trimBlanks(d.name));

    // The import reads the file from disk as the user's import does.
    static frmDXImport *dialog = new frmDXImport; // one for the run, as the online update keeps one
    static const int drinksBefore = sqlScalar(QStringLiteral("SELECT count(*) FROM Drinks")).toInt();
    const QString file = world.scratchFile(QStringLiteral("input.zdx"));
    FuzzWorld::place(file, input);
    {
        Transaction scratch; // rolled back: every input meets the same database
        dialog->ImportZDXFile(file);
    }
    // Every savepoint of the import was closed, so the rollback took it all.
    FUZZ_CHECK(sqlScalar(QStringLiteral("SELECT count(*) FROM Drinks")).toInt() == drinksBefore);
    FuzzWorld::endInput();
    return 0;
}
