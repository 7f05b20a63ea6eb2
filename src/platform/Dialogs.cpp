#include "Dialogs.h"
#include "MessageBox.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zp {

namespace {
struct State {
    bool testMode = false;
    QList<Answer> answers;
    QList<QString> texts;
    QList<QColor> colors;
    QList<QPair<QFont, QColor>> fonts;
    QList<ShownMessage> shown;
};
State &state()
{
    static State s;
    return s;
}

Answer firstButton(Buttons b)
{
    switch (b) {
    case Buttons::OK:
    case Buttons::OKCancel: return Answer::OK;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    case Buttons::RetryCancel: return Answer::Retry;
    }
    return Answer::OK;
}

QString nextText(bool *cancelled)
{
    auto &s = state();
    if (s.texts.isEmpty()) {
        *cancelled = true;
        return QString();
    }
    QString t = s.texts.takeFirst();
    *cancelled = t.isNull();
    return t;
}

// The window a box belongs to, which it opens over: the window of the
// widget given, or where that is not shown yet (a form telling why it
// cannot open), the nearest shown window that opens it; else the active
// window.
QWidget *ownerOf(QWidget *parent)
{
    for (QWidget *w = parent; w; w = w->parentWidget()) {
        w = w->window();
        if (w->isVisible())
            return w;
    }
    return QApplication::activeWindow();
}

// A box that belongs to a window, which may be deleted while the box is
// open (a form closed from under it): the box then goes with it, exec()
// answers Rejected, and nothing here touches it again. A box still there
// goes with its holder.
template <class Box> class OwnedBox {
public:
    template <class... Args> explicit OwnedBox(Args &&...args) : m_box(new Box(std::forward<Args>(args)...)) {}
    ~OwnedBox() { delete m_box.data(); }
    OwnedBox(const OwnedBox &) = delete;
    OwnedBox &operator=(const OwnedBox &) = delete;
    Box *operator->() const { return m_box.data(); }
    Box *get() const { return m_box.data(); }
    // True when the box was accepted and is still there to be read.
    bool accepted() { return m_box->exec() == QDialog::Accepted && m_box; }

private:
    QPointer<Box> m_box;
};

} // namespace

QString answerName(Answer a)
{
    switch (a) {
    case Answer::OK: return QStringLiteral("OK");
    case Answer::Cancel: return QStringLiteral("Cancel");
    case Answer::Abort: return QStringLiteral("Abort");
    case Answer::Retry: return QStringLiteral("Retry");
    case Answer::Ignore: return QStringLiteral("Ignore");
    case Answer::Yes: return QStringLiteral("Yes");
    case Answer::No: return QStringLiteral("No");
    case Answer::None: break;
    }
    return QString();
}

Answer Dialogs::message(const QString &text, Buttons buttons, const QString &title, Icon icon,
                        QWidget *parent)
{
    auto &s = state();
    Answer a;
    if (s.testMode) {
        a = s.answers.isEmpty() ? firstButton(buttons) : s.answers.takeFirst();
    } else {
        // Texts carry names read from files and downloads: never markup.
        // A box that goes with its window answers the refusal.
        const OwnedBox<MessageBox> box(text, buttons, title, icon, ownerOf(parent));
        a = box->ask();
    }
    s.shown.append({ShownMessage::Message, text, title, buttons, icon, answerName(a)});
    return a;
}

QString Dialogs::input(const QString &prompt, const QString &title, const QString &defaultText,
                       bool *ok, QWidget *parent)
{
    auto &s = state();
    bool cancelled = false;
    QString result;
    if (s.testMode) {
        result = nextText(&cancelled);
    } else {
        bool accepted = false;
        result = QInputDialog::getText(ownerOf(parent), title, prompt, QLineEdit::Normal,
                                       defaultText, &accepted);
        cancelled = !accepted;
    }
    if (cancelled)
        result.clear();
    if (ok)
        *ok = !cancelled;
    s.shown.append({ShownMessage::Input, prompt, title, Buttons::OKCancel, Icon::None, result});
    return result;
}

namespace {
// The open and the save file dialog: ask() shows it (in test mode the next
// answer stands in for it), and what was shown is recorded, with whether
// the dialog asked before replacing the file answered.
QString chooseFile(ShownMessage::Kind kind, const QString &caption, const std::function<QString()> &ask,
                   const std::function<bool(const QString &answer)> &askedBeforeReplacing)
{
    auto &s = state();
    bool cancelled = false;
    QString result = s.testMode ? nextText(&cancelled) : ask();
    if (cancelled)
        result.clear();
    ShownMessage shown{kind, caption, caption, Buttons::OKCancel, Icon::None, result};
    shown.asksBeforeReplacing = askedBeforeReplacing(result);
    s.shown.append(shown);
    return result;
}

// Qt's own save dialog, which asks whether to replace an existing file as
// its Save is pressed, unless the caller refuses that file: then the
// dialog ends without the question, and the caller says why.
class CheckedSaveDialog : public QFileDialog {
public:
    CheckedSaveDialog(QWidget *parent, const QString &caption, const QString &dir, const QString &filter,
                      std::function<bool(const QString &)> refused)
        : QFileDialog(parent, caption, dir, filter), m_refused(std::move(refused))
    {
        setAcceptMode(AcceptSave);
        setFileMode(AnyFile);
        setSupportedSchemes({QStringLiteral("file")});
        // A box of the system's would ask its question before accept().
        setOption(DontUseNativeDialog);
    }

    void accept() override
    {
        const QString chosen = selectedFiles().value(0);
        setOption(DontConfirmOverwrite, !chosen.isEmpty() && m_refused(chosen));
        QFileDialog::accept();
    }

private:
    std::function<bool(const QString &)> m_refused;
};
} // namespace

QString Dialogs::openFile(const QString &caption, const QString &dir, const QString &filter,
                          QWidget *parent)
{
    return chooseFile(
        ShownMessage::OpenFile, caption,
        [&] {
            OwnedBox<QFileDialog> box(ownerOf(parent), caption, dir, filter);
            box->setFileMode(QFileDialog::ExistingFile);
            box->setSupportedSchemes({QStringLiteral("file")});
            return box.accepted() ? box->selectedFiles().value(0) : QString();
        },
        [](const QString &) { return false; });
}

QString Dialogs::saveFile(const QString &caption, const QString &dir, const QString &filter,
                          QWidget *parent, bool askBeforeReplacing,
                          const std::function<bool(const QString &file)> &refused)
{
    const bool checked = askBeforeReplacing && refused;
    const auto ask = [&] {
        if (!checked) {
            OwnedBox<QFileDialog> box(ownerOf(parent), caption, dir, filter);
            box->setAcceptMode(QFileDialog::AcceptSave);
            box->setFileMode(QFileDialog::AnyFile);
            box->setSupportedSchemes({QStringLiteral("file")});
            box->setOption(QFileDialog::DontConfirmOverwrite, !askBeforeReplacing);
            return box.accepted() ? box->selectedFiles().value(0) : QString();
        }
        OwnedBox<CheckedSaveDialog> box(ownerOf(parent), caption, dir, filter, refused);
        return box.accepted() ? box->selectedFiles().value(0) : QString();
    };
    // A file the caller refuses is returned unasked.
    return chooseFile(ShownMessage::SaveFile, caption, ask, [&](const QString &answer) {
        return askBeforeReplacing && (!checked || answer.isEmpty() || !refused(answer));
    });
}

void Dialogs::beep()
{
    auto &s = state();
    if (!s.testMode)
        QApplication::beep();
    s.shown.append({ShownMessage::Beep, QString(), QString(), Buttons::OK, Icon::None, QString()});
}

QColor Dialogs::color(const QColor &initial, const QString &title, QWidget *parent)
{
    auto &s = state();
    QColor result;
    if (s.testMode) {
        // An empty queue cancels, as for the other pickers.
        if (!s.colors.isEmpty())
            result = s.colors.takeFirst();
    } else {
        OwnedBox<QColorDialog> box(initial.isValid() ? initial : QColor(Qt::white), ownerOf(parent));
        box->setWindowTitle(title);
        if (box.accepted())
            result = box->selectedColor();
    }
    s.shown.append({ShownMessage::Color, title, title, Buttons::OKCancel, Icon::None,
                    result.isValid() ? result.name() : QString()});
    return result;
}

namespace {
// The colour button of the font chooser shows the chosen colour.
void paintSwatch(QPushButton *b, const QColor &c)
{
    QPixmap px(16, 16);
    px.fill(c.isValid() ? c : QColor(Qt::black));
    b->setIcon(QIcon(px));
}
} // namespace

bool Dialogs::font(QFont &font, QColor &color, const QString &title, QWidget *parent)
{
    auto &s = state();
    bool chosen = false;
    if (s.testMode) {
        if (!s.fonts.isEmpty()) {
            const auto f = s.fonts.takeFirst();
            font = f.first;
            if (f.second.isValid())
                color = f.second;
            chosen = true;
        }
    } else {
        OwnedBox<QDialog> box(ownerOf(parent));
        QDialog *dlg = box.get();
        dlg->setWindowTitle(title.isEmpty() ? QStringLiteral("Font") : title);
        auto *layout = new QVBoxLayout(dlg);
        auto *fd = new QFontDialog(font, dlg);
        fd->setOptions(QFontDialog::NoButtons | QFontDialog::ScalableFonts | QFontDialog::DontUseNativeDialog);
        fd->setWindowFlags(Qt::Widget);
        layout->addWidget(fd);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dlg);
        QColor chosenColor = color;
        auto *colorButton = buttons->addButton(QStringLiteral("&Colour..."), QDialogButtonBox::ActionRole);
        paintSwatch(colorButton, chosenColor);
        QObject::connect(colorButton, &QPushButton::clicked, dlg, [&] {
            const QColor c = Dialogs::color(chosenColor, QStringLiteral("Colour"), dlg);
            if (c.isValid()) {
                chosenColor = c;
                paintSwatch(colorButton, c);
            }
        });
        QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
        layout->addWidget(buttons);
        if (box.accepted()) {
            font = fd->currentFont();
            color = chosenColor;
            chosen = true;
        }
    }
    s.shown.append({ShownMessage::Font, title, title, Buttons::OKCancel, Icon::None,
                    chosen ? font.toString() : QString()});
    return chosen;
}

void Dialogs::pushFont(const QFont &f, const QColor &c) { state().fonts.append({f, c}); }

void Dialogs::setTestMode(bool on) { state().testMode = on; }
bool Dialogs::testMode() { return state().testMode; }
void Dialogs::pushAnswer(Answer a) { state().answers.append(a); }
void Dialogs::pushText(const QString &text) { state().texts.append(text); }
void Dialogs::pushColor(const QColor &c) { state().colors.append(c); }
const QList<ShownMessage> &Dialogs::shown() { return state().shown; }

QStringList Dialogs::shownTexts()
{
    QStringList out;
    for (const auto &m : state().shown)
        if (m.kind == ShownMessage::Message)
            out << m.text;
    return out;
}

void Dialogs::clear()
{
    auto &s = state();
    s.answers.clear();
    s.texts.clear();
    s.colors.clear();
    s.fonts.clear();
    s.shown.clear();
}

} // namespace zp
