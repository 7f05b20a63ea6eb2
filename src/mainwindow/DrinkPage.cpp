/*
 * Wraps the single CDrinkFacade kept in modZestora::gFacade: creating, deleting and testing it,
 * giving it the HTML template path and root, and passing page, plain-text and mark requests for
 * one drink identifier on to it.
 */
#include "DrinkPage.h"
#include "CDrinkFacade.h"
#include "modZestora.h"

namespace DrinkPage {

void CreateFacade()
{
    // Any earlier object is deleted first, so calling this twice leaves only the newest.
    DestroyFacade();
    modZestora::gFacade = new CDrinkFacade();
}

void DestroyFacade()
{
    delete modZestora::gFacade;
    modZestora::gFacade = nullptr;
}

bool HaveFacade() { return modZestora::IsObjectSet(modZestora::gFacade); }

void SetTemplate(const QString &templatePath, const QString &templateRoot)
{
    modZestora::gFacade->currentHTMLTemplatePath(templatePath);
    modZestora::gFacade->currentHTMLTemplateRoot(templateRoot);
}

QString Html(qint32 drinkId) { return modZestora::gFacade->drinkAsHTML(drinkId); }
QString PlainText(qint32 drinkId) { return modZestora::gFacade->drinkAsPlainText(drinkId); }
void SetMark(bool mark, qint32 drinkId) { modZestora::gFacade->SetDrinkMark(mark, drinkId); }

} // namespace DrinkPage
