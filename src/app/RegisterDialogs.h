#pragma once

namespace zestora {
// Puts every subsystem's dialogs into the dialog registry, so the main
// window's menus and the dialogs that open one another find them.
void registerDialogs();
} // namespace zestora
