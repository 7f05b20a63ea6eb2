#pragma once
// Registers the drink editor's dialogs with the dialog registry: commands
// 101 (add), 102 (edit the list's current drink), 103 (copy it), 404
// (convert the marked drinks to a category) and 506 (drink categories), and
// the form names "frmAddEdit" (arguments: bEditMode, bIsCopy, lID),
// "frmConvToCat" and "frmDrinkCats". Start-up calls it once.
void registerEditorDialogs();
