#pragma once
// The modal dialog protocol: the opener loads the dialog (constructs it),
// prepares it with Setup or properties, shows it modally, reads WasCanceled
// and its results, then unloads it. A dialog that returns results only hides
// itself on OK or Cancel; one that returns nothing may unload itself, after
// which the opener must not read it.
#include <QDialog>
#include <QPointer>
#include <QSize>
#include <memory>
#include <utility>

class ZForm : public QDialog {
    Q_OBJECT
public:
    explicit ZForm(QWidget *parent = nullptr);
    ~ZForm() override;

    // Shows the dialog modally and returns when it is hidden or unloaded.
    int showModal();
    // Hides the dialog and marks it unloaded.
    void Unload();
    bool isUnloaded() const { return m_unloaded; }

protected:
    // The window's close box counts as Cancel: subclasses route it to their
    // Cancel handler by overriding this (the default hides the dialog).
    virtual void closeRequested();
    void closeEvent(QCloseEvent *e) override;
    void reject() override; // Escape key: same as the close box
    // Fits the dialog to its screen each time it opens; subclasses that
    // override this call it first.
    void showEvent(QShowEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // Every dialog opens within the free area of its screen, frame
    // included: at its design size where that fits, otherwise as large as
    // fits. Where even its smallest size does not fit, the form's body
    // scrolls and its command buttons (the layout named "buttonRow", or
    // "buttonColumn" for buttons beside the body) stay in view below it
    // (or beside it).
    void FitToScreen();
    // The form's smallest size holds every control whole: what its layout
    // needs, also where the design set a smaller size, and the lines its
    // wrapped labels take at that width (a layout alone gives a window only
    // what its controls need at their narrowest).
    void KeepControlsWhole();
    void ScrollBody();
    void ShowFocusedControl(QWidget *now);

    bool m_unloaded = false;
    bool m_fitted = false;        // the design size and smallest size are known
    QSize m_designSize;           // the size the dialog opens at where there is room
    QSize m_designMinimum;        // its smallest size then
    QSize m_designMaximum;
    QSize m_ownMinimum;           // the smallest size its layout and .ui gave it
    QPointer<QWidget> m_scroller; // the body's scroll area, once it scrolls
    bool m_followingFocus = false; // the keyboard's focus is watched for
};

// Owns one loaded dialog for the length of a command: deletes it when the
// command ends, whether the dialog unloaded itself or not.
template <class F> class FormHandle {
public:
    template <class... Args> explicit FormHandle(Args &&...args)
        : m_form(new F(std::forward<Args>(args)...)) {}
    ~FormHandle() { delete m_form.data(); }
    FormHandle(const FormHandle &) = delete;
    FormHandle &operator=(const FormHandle &) = delete;
    F *operator->() const { return m_form.data(); }
    F *get() const { return m_form.data(); }
    // False once the dialog unloaded itself: its results are gone.
    bool loaded() const { return m_form && !m_form->isUnloaded(); }

private:
    QPointer<F> m_form;
};
