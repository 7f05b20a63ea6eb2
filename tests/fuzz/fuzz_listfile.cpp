// Shopping list files (.LST): the reader on its own, then opened through the
// shopping list dialog's Open command, which picks the named drinks, takes
// the number and makes the list from the recipe database.
#include "FuzzWorld.h"

#include "Dialogs.h"
#include "ShoppingList.h"
#include "frmShopList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &world = FuzzWorld::get();
    static frmShopList *dialog = new frmShopList; // one for the run
    const QString file = world.scratchFile(QStringLiteral("input.lst"));
    FuzzWorld::place(file, FuzzWorld::bytes(data, size));

    ShoppingList::ListFile list;
    QString reason;
    ShoppingList::ReadListFile(file, &list, &reason);

    zp::Dialogs::pushText(file);
    dialog->Command1_Click();
    FuzzWorld::endInput();
    return 0;
}
