#include "modZestoraSearch.h"

#include "CDrinkFacade.h"
#include "ZForm.h"
#include "frmAdvSearch.h"
#include "frmSearch.h"
#include "modZestora.h"

#include <QComboBox>
#include <QLineEdit>

namespace modZestora {

namespace {

// Similar drinks: one row "Ingredient / Contains the word(s) / name" for
// each of the current drink's first five ingredients, joined by And. A
// drink without lines (or no current drink) leaves the dialog empty.
void PrefillSimilar(frmAdvSearch *f)
{
    QList<DrinkIngredientLine> lines;
    if (IsObjectSet(gFacade) && gFacade->hasCurrentDrink()) {
        try {
            lines = gFacade->currentDrinkIngredients();
        } catch (const std::exception &) {
            lines.clear();
        }
    }
    if (lines.isEmpty())
        return;
    f->cmdClear_Click();
    for (int n = 1; n <= frmAdvSearch::kRows && n <= lines.size(); ++n) {
        f->cmbField(n)->setCurrentIndex(SearchQueries::kIngredientField);
        f->txtVal(n)->setText(lines[n - 1].Ingredient);
    }
}

} // namespace

bool RunSearch(qint32 cmd, QWidget *parent)
{
    std::unique_ptr<ZForm> form;
    IZSForm *zs = nullptr;
    if (cmd >= 301 && cmd <= 305) {
        auto *f = new frmSearch(parent);
        form.reset(f);
        zs = f;
        zs->Setup(cmd);
    } else if (cmd == 306 || cmd == 307) {
        auto *f = new frmAdvSearch(parent);
        form.reset(f);
        zs = f;
        if (cmd == 307)
            PrefillSimilar(f);
    } else {
        return false;
    }
    form->showModal();
    const bool searched = !zs->WasCanceled();
    form->Unload();
    return searched;
}

} // namespace modZestora
