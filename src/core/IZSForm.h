#pragma once
#include <QtGlobal>

// What the search launcher needs of a search dialog without knowing which
// one it holds.
class IZSForm {
public:
    virtual ~IZSForm() = default;
    // True when the user left with Cancel or the close box instead of
    // completing the dialog's action.
    virtual bool WasCanceled() { return false; }
    // Prepares the dialog for one of its modes before it is shown.
    virtual void Setup(qint32 &mode) { Q_UNUSED(mode); }
};
