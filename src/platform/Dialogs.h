#pragma once
// One thin facade for every message box, input box and file dialog the
// program shows. Tests switch it to test mode, queue the answers the user
// would give and read back what was shown, so no modal box ever blocks a test.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace zp {

enum class Buttons { OK, OKCancel, YesNo, YesNoCancel, RetryCancel };
enum class Icon { None, Information, Warning, Critical, Question };
// The values are those the original message box returned, kept so that
// logs and tests read the same numbers.
enum class Answer { None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct ShownMessage {
    enum Kind { Message, Input, OpenFile, SaveFile, Beep, Color, Font } kind = Message;
    QString text;   // message text, input prompt or file dialog caption
    QString title;
    Buttons buttons = Buttons::OK;
    Icon icon = Icon::None;
    QString answer; // what the user answered, as text ("Yes", typed text, file name)
    // Save file dialogs: whether the dialog itself asks before replacing the
    // file answered (never for a file the caller refuses).
    bool asksBeforeReplacing = false;
};

class Dialogs {
public:
    static Answer message(const QString &text, Buttons buttons = Buttons::OK,
                          const QString &title = QString(), Icon icon = Icon::None,
                          QWidget *parent = nullptr);
    // Returns the typed text; *ok is false (and the text empty) on Cancel.
    static QString input(const QString &prompt, const QString &title,
                         const QString &defaultText = QString(), bool *ok = nullptr,
                         QWidget *parent = nullptr);
    // Empty result: the user cancelled.
    static QString openFile(const QString &caption, const QString &dir,
                            const QString &filter, QWidget *parent = nullptr);
    // The dialog asks before a chosen file is replaced, unless the caller
    // asks its own question (askBeforeReplacing false). A file that
    // refused() answers true for is one the caller will refuse to write:
    // the dialog returns it without asking, for the caller to say why.
    static QString saveFile(const QString &caption, const QString &dir,
                            const QString &filter, QWidget *parent = nullptr,
                            bool askBeforeReplacing = true,
                            const std::function<bool(const QString &file)> &refused = {});
    static void beep();
    // The colour picker. Returns an invalid QColor when the user cancelled.
    static QColor color(const QColor &initial = QColor(), const QString &title = QString(),
                        QWidget *parent = nullptr);
    // The font chooser (scalable fonts only) with the text colour beside
    // it. Returns false when the user cancelled; font and colour are then
    // left as they were.
    static bool font(QFont &font, QColor &color, const QString &title = QString(),
                     QWidget *parent = nullptr);

    // ---- test hooks ----
    // In test mode nothing is shown: each call takes the next queued answer
    // (messages: the first button when the queue is empty; input and file
    // dialogs: Cancel) and is recorded.
    static void setTestMode(bool on);
    static bool testMode();
    static void pushAnswer(Answer a);
    static void pushText(const QString &text); // for input and file dialogs; a null QString cancels
    static void pushColor(const QColor &c);    // for the colour picker; an invalid QColor cancels
    // For the font chooser: the font and colour chosen (an invalid colour
    // keeps the colour); an empty queue cancels.
    static void pushFont(const QFont &f, const QColor &c = QColor());
    static const QList<ShownMessage> &shown();
    static QStringList shownTexts(); // the texts of the recorded messages, in order
    static void clear();             // forget queued answers and the record
};

QString answerName(Answer a);

} // namespace zp
