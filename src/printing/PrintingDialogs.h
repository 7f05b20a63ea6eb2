#pragma once
// Registers the printing dialogs with the dialog registry; start-up calls
// it once:
//   commands 4 and 5, form "frmPrint" - the print dialog for the drinks of
//       the main window's list (4) or the marked drinks (5; by form name the
//       first Setup value says which). It is shown only when Setup found
//       drinks to print; the handler returns what Setup returned.
//   command 502, form "frmShopList"  - the shopping list; returns true.
void registerPrintingDialogs();
