#pragma once
// What the main window asks of the current-drink object gFacade: create it,
// give it the display template, and render, copy and mark drinks.
#include <QString>
#include <QtGlobal>

namespace DrinkPage {

// Replaces the one current-drink object with a new one on the open database.
void CreateFacade();
void DestroyFacade();
bool HaveFacade();

void SetTemplate(const QString &templatePath, const QString &templateRoot);

// The drink's page; an identifier that is no drink gives the blank page.
QString Html(qint32 drinkId);
// The drink as plain text; "" for an identifier that is no drink.
QString PlainText(qint32 drinkId);
// Marks or unmarks one drink; an identifier that is no drink changes nothing.
void SetMark(bool mark, qint32 drinkId);

} // namespace DrinkPage
