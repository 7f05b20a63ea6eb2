#pragma once
// Registers the ingredient dialogs with the dialog registry; start-up calls
// it once:
//   command 503, form "frmIngMaint"  - ingredient maintenance ("Edit
//                                      Ingredients"), loaded, shown modally,
//                                      unloaded;
//   command 504, form "frmIngTypes"  - the ingredient type tree ("Edit
//                                      Ingredient Types"), the same way.
// Neither takes arguments or gives anything back; both return true.
//
// For an opener that is itself editing ingredient lines (the drink editor's
// "Edit Ingredients" button): while maintenance is open the user may merge
// or remove ingredients, rename them, or change types. Every such change is
// in the database when DialogRegistry::runDialog("frmIngMaint", ...)
// returns, and lines the opener holds may now name an ingredient that no
// longer exists (merged into another, or removed together with its drink
// lines). So after the call the opener must:
//   1. rebuild its ingredient tree (IngredientTree::Fill);
//   2. reload its ingredient lines: for a drink already stored, read its
//      lines again from DrinkIngredients (WHERE DrinkID = ? ORDER BY Seq),
//      which already follow merges and have lost removed ingredients; for
//      lines not yet saved, look each line's ingredient id up in
//      Ingredients and, where it is gone, look the name up again (a merged
//      ingredient's lines belong to the ingredient it was merged into, which
//      the stored lines show) or drop the line;
//   3. recompute the line costs and the drink cost from the fresh prices.
// It must never write a line whose IngID it has not seen in Ingredients
// after the dialog closed.
void registerIngredientDialogs();
