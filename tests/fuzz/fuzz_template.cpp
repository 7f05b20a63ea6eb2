// Display templates (.zst), which users trade and the program fills with a
// drink: rendered by the page renderer for a few drinks of the shipped
// database (with and without a picture, and a drink that is not there), and
// read for the template list's description.
#include "FuzzWorld.h"

#include "CDrinkFacade.h"
#include "DataFolder.h"
#include "frmTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzWorld &world = FuzzWorld::get();
    static CDrinkFacade *facade = [] {
        auto *f = new CDrinkFacade; // one for the run, as the main window keeps one
        f->currentHTMLTemplateRoot(DataFolder::file(QStringLiteral("Templates")));
        return f;
    }();
    const QString file = world.scratchFile(QStringLiteral("input.zst"));
    FuzzWorld::place(file, FuzzWorld::bytes(data, size));

    facade->currentHTMLTemplatePath(file);
    for (const qint32 drink : {1, 32, 0, 999999})
        facade->drinkAsHTML(drink);
    frmTemplates::ReadTemplateDescription(file);
    FuzzWorld::endInput();
    return 0;
}
