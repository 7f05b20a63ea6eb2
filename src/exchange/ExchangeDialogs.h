#pragma once
// Registers the exchange dialogs with the dialog registry; start-up calls
// it once:
//   command 1,  form "frmDXImport"  - import of a drink exchange file;
//   command 2,  form "frmDXExport"  - export, Setup(1): exchange file;
//   command 3                       - export, Setup(2): Maitre'D recipe file;
//   command 8                       - export, Setup(3): XML file;
//   command 7,  form "frmWebImport" - the online updates.
// Each is loaded, shown modally and unloaded; none gives anything back
// (all return true). The form "frmDXExport" takes the kind as its first
// argument (1 when none is given). The main window lists its drinks again
// after commands 1 and 7.
void registerExchangeDialogs();
