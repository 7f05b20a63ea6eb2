#pragma once
// The program's message box. Its text is shown, selected and copied exactly
// as given: a run too long for the box (a file's path, an address) wraps at
// the box's edge, where it would otherwise widen the box past the screen,
// and no character is added to the text to make it wrap.
#include "Dialogs.h"

#include <QDialog>
#include <QList>
#include <QString>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace zp {

class MessageText;

class MessageBox : public QDialog {
    Q_OBJECT
public:
    // owner: the window the box belongs to, which it opens centred over
    // (null: the middle of the screen).
    MessageBox(const QString &text, Buttons buttons, const QString &title, Icon icon, QWidget *owner);
    ~MessageBox() override;

    // Shows the box modally and returns the answer of the button pressed.
    // The Escape key and the close box answer the refusal. A box deleted
    // while it is open (with the window it belongs to) answers the refusal
    // too: the caller must then not touch the box again.
    Answer ask();
    // The answer that agrees to nothing: Cancel where the box offers it,
    // else No, else its only button.
    Answer refusal() const;

    QString text() const { return m_text; }
    Icon icon() const { return m_icon; }
    // The answers of its buttons, and the button of one.
    QList<Answer> offered() const { return m_offered; }
    QAbstractButton *button(Answer a) const;
    // The box's first answer is its answer: once answered, it ignores
    // every later one.
    void done(int r) override;

protected:
    // Copy (Ctrl+C) with nothing selected copies the whole message; a
    // letter pressed alone (no Alt, Ctrl or Meta) clicks the button whose
    // underlined letter it is, at once.
    void keyPressEvent(QKeyEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void FitText();

    QString m_text;
    Icon m_icon;
    QList<Answer> m_offered;
    QList<QPushButton *> m_buttonOf; // the button of each offered answer
    QLabel *m_picture = nullptr; // the icon, where the box has one
    MessageText *m_body = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    bool m_answered = false; // while asking: an answer has been given
};

} // namespace zp
