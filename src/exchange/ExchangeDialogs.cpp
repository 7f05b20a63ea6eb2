/*
 * Maps numbered commands and form names onto functions that open the import, export and web-import
 * forms modally through FormHandle, each returning true once the form closes. Export commands 2, 3
 * and 8 fix the export kind at 1, 2 and 3, while the form name reads the kind from the request's
 * first argument.
 */
#include "ExchangeDialogs.h"

#include "DialogRegistry.h"
#include "frmDXExport.h"
#include "frmDXImport.h"
#include "frmWebImport.h"

namespace {

bool showImport(const DialogRequest &r)
{
    FormHandle<frmDXImport> f(r.parent);
    f->showModal();
    return true;
}

bool showExport(const DialogRequest &r, qint16 kind)
{
    FormHandle<frmDXExport> f(r.parent);
    f->Setup(kind);
    f->showModal();
    return true;
}

bool showExportWithArgs(const DialogRequest &r)
{
    // An argument that does not read as a number gives toInt() 0, which Setup turns into kind 3,
    // the XML export; no argument at all gives 1.
    const qint16 kind = r.args.isEmpty() ? qint16(1) : static_cast<qint16>(r.args.first().toInt());
    return showExport(r, kind);
}

bool showWebImport(const DialogRequest &r)
{
    FormHandle<frmWebImport> f(r.parent);
    f->showModal();
    return true;
}

} // namespace

void registerExchangeDialogs()
{
    DialogRegistry::registerCommand(1, showImport);
    DialogRegistry::registerCommand(2, [](const DialogRequest &r) { return showExport(r, 1); });
    DialogRegistry::registerCommand(3, [](const DialogRequest &r) { return showExport(r, 2); });
    DialogRegistry::registerCommand(8, [](const DialogRequest &r) { return showExport(r, 3); });
    DialogRegistry::registerCommand(7, showWebImport);
    DialogRegistry::registerDialog(QStringLiteral("frmDXImport"), showImport);
    DialogRegistry::registerDialog(QStringLiteral("frmDXExport"), showExportWithArgs);
    DialogRegistry::registerDialog(QStringLiteral("frmWebImport"), showWebImport);
}
