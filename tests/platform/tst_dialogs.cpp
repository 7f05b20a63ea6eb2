// The real boxes behind the dialog facade: each is answered by clicking its
// own button (found by its standard button, never by position) from inside
// its event loop, and the facade must return what was clicked.
#include "TestEnv.h"
#include "WindowKeys.h"

#include "Dialogs.h"
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;
using zp::Answer;
using zp::Buttons;
using zp::Icon;

Q_DECLARE_METATYPE(zp::Buttons)
Q_DECLARE_METATYPE(zp::Answer)
Q_DECLARE_METATYPE(zp::Icon)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The kinds of message box, by name.
const struct BoxKind {
    const char *name;
    Buttons buttons;
} kBoxKinds[] = {{"OK", Buttons::OK},
                 {"OK/Cancel", Buttons::OKCancel},
                 {"Yes/No", Buttons::YesNo},
                 {"Yes/No/Cancel", Buttons::YesNoCancel},
                 {"Retry/Cancel", Buttons::RetryCancel}};

// Runs f once on the visible modal box of type T, from inside the event
// loop of that box (a loop deeper than the one the watch was made in).
// The watch ends with its scope.
template <class T> class WhenModal {
public:
    explicit WhenModal(std::function<void(T *)> f) : m_level(QThread::currentThread()->loopLevel())
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, f] {
            if (QThread::currentThread()->loopLevel() <= m_level)
                return;
            auto *box = qobject_cast<T *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            m_timer.stop();
            m_fired = true;
            f(box);
        });
        m_timer.start();
    }
    bool fired() const { return m_fired; }

private:
    int m_level;
    bool m_fired = false;
    QTimer m_timer;
};

QPushButton *dialogButton(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    // The button box the user sees, not the hidden one of a dialog
    // embedded in it.
    for (auto *bb : dialog->findChildren<QDialogButtonBox *>())
        if (bb->isVisible() && bb->button(which))
            return bb->button(which);
    return nullptr;
}

// The file name as the user enters it in the dialog's name box. (Selecting
// it in code does not reach the box while the box has the focus.)
void typeFileName(QFileDialog *fd, const QString &path)
{
    if (auto *edit = fd->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(path);
}

} // namespace

class tst_dialogs : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    void initTestCase()
    {
        // Nothing pre-answered: every call shows its real box.
        zp::Dialogs::setTestMode(false);
        QApplication::setApplicationDisplayName(u"Zestora"_s);
    }
    void cleanupTestCase() { zp::Dialogs::setTestMode(true); }
    void init() { zp::Dialogs::clear(); }

    void messageBoxAnswersTheButtonClicked_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<QList<Answer>>("offered"); // the box's buttons
        QTest::addColumn<Answer>("click");          // None: the Escape key
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<Icon>("icon");
        const QList<Answer> ok{Answer::OK}, okCancel{Answer::OK, Answer::Cancel}, yesNo{Answer::Yes, Answer::No},
            yesNoCancel{Answer::Yes, Answer::No, Answer::Cancel}, retryCancel{Answer::Retry, Answer::Cancel};
        const Answer esc = Answer::None;
        QTest::newRow("OK: OK") << Buttons::OK << ok << Answer::OK << Answer::OK << Icon::None;
        QTest::newRow("OK: Escape") << Buttons::OK << ok << esc << Answer::OK << Icon::Information;
        QTest::newRow("OK/Cancel: OK") << Buttons::OKCancel << okCancel << Answer::OK << Answer::OK << Icon::Question;
        QTest::newRow("OK/Cancel: Cancel") << Buttons::OKCancel << okCancel << Answer::Cancel << Answer::Cancel << Icon::Question;
        QTest::newRow("OK/Cancel: Escape") << Buttons::OKCancel << okCancel << esc << Answer::Cancel << Icon::Warning;
        QTest::newRow("Yes/No: Yes") << Buttons::YesNo << yesNo << Answer::Yes << Answer::Yes << Icon::Question;
        QTest::newRow("Yes/No: No") << Buttons::YesNo << yesNo << Answer::No << Answer::No << Icon::Critical;
        QTest::newRow("Yes/No: Escape") << Buttons::YesNo << yesNo << esc << Answer::No << Icon::Critical;
        QTest::newRow("Yes/No/Cancel: Yes") << Buttons::YesNoCancel << yesNoCancel << Answer::Yes << Answer::Yes << Icon::Critical;
        QTest::newRow("Yes/No/Cancel: No") << Buttons::YesNoCancel << yesNoCancel << Answer::No << Answer::No << Icon::Warning;
        QTest::newRow("Yes/No/Cancel: Cancel") << Buttons::YesNoCancel << yesNoCancel << Answer::Cancel << Answer::Cancel << Icon::Information;
        QTest::newRow("Yes/No/Cancel: Escape") << Buttons::YesNoCancel << yesNoCancel << esc << Answer::Cancel << Icon::None;
        QTest::newRow("Retry/Cancel: Retry") << Buttons::RetryCancel << retryCancel << Answer::Retry << Answer::Retry << Icon::Critical;
        QTest::newRow("Retry/Cancel: Cancel") << Buttons::RetryCancel << retryCancel << Answer::Cancel << Answer::Cancel << Icon::Warning;
        QTest::newRow("Retry/Cancel: Escape") << Buttons::RetryCancel << retryCancel << esc << Answer::Cancel << Icon::None;
    }
    void messageBoxAnswersTheButtonClicked()
    {
        QFETCH(Buttons, buttons);
        QFETCH(QList<Answer>, offered);
        QFETCH(Answer, click);
        QFETCH(Answer, answer);
        QFETCH(Icon, icon);

        const QString text = u"<b>Delete</b> \"Mai Tai\"?\r\nThis cannot be undone."_s;
        struct {
            QList<Answer> buttons;
            QStringList captions;
            Icon icon = Icon::None;
            bool iconShown = false;
            QString text, shown, title;
            bool clicked = false;
        } seen;
        WhenModal<zp::MessageBox> watch([&](zp::MessageBox *box) {
            seen.buttons = box->offered();
            for (Answer a : seen.buttons)
                seen.captions << box->button(a)->text().remove(u'&');
            seen.icon = box->icon();
            seen.iconShown = box->findChild<QLabel *>(u"lblIcon"_s) != nullptr;
            seen.text = box->text();
            seen.shown = box->findChild<QTextEdit *>(u"txtMessage"_s)->toPlainText();
            seen.title = box->windowTitle();
            if (click == Answer::None) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            QAbstractButton *b = box->button(click);
            if (!b) {
                box->done(-1); // the button is missing: end the box, fail below
                return;
            }
            seen.clicked = true;
            QTest::mouseClick(b, Qt::LeftButton);
        });
        const Answer got = zp::Dialogs::message(text, buttons, u"Delete Drink"_s, icon);

        QVERIFY(watch.fired());
        QCOMPARE(seen.buttons, offered);
        QStringList captions;
        for (Answer a : offered)
            captions << zp::answerName(a);
        QCOMPARE(seen.captions, captions);
        QVERIFY(click == Answer::None || seen.clicked);
        QCOMPARE(got, answer);
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.iconShown, icon != Icon::None);
        QCOMPARE(seen.text, text);
        // Shown as it stands: names from files are never markup.
        QCOMPARE(seen.shown, u"<b>Delete</b> \"Mai Tai\"?\nThis cannot be undone."_s);
        QCOMPARE(seen.title, u"Delete Drink"_s);
        QCOMPARE(zp::Dialogs::shown().size(), 1);
        QCOMPARE(zp::Dialogs::shown().first().answer, zp::answerName(answer));
    }

    // The keyboard: Enter answers the first button, Escape the refusal
    // (never Yes), and a letter pressed alone clicks the button whose
    // underlined letter it is (Y for "&Yes", N for "&No", with or without
    // Shift, also where the text has the focus); Alt with it is the
    // button's own shortcut. A letter that names no button, or one with
    // Ctrl, leaves the box open.
    void messageBoxAnswersItsKeys_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("inText"); // pressed where the message's text has the focus
        QTest::addColumn<Answer>("answer"); // None: the box stays open
        // Each kind's answer to Enter, Escape, Y and N.
        const Answer enter[] = {Answer::OK, Answer::OK, Answer::Yes, Answer::Yes, Answer::Retry};
        const Answer escape[] = {Answer::OK, Answer::Cancel, Answer::No, Answer::Cancel, Answer::Cancel};
        const Answer y[] = {Answer::None, Answer::None, Answer::Yes, Answer::Yes, Answer::None};
        const Answer n[] = {Answer::None, Answer::None, Answer::No, Answer::No, Answer::None};
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        for (size_t i = 0; i < std::size(kBoxKinds); ++i) {
            const auto row = [&](const char *what, int key, Qt::KeyboardModifiers mods, bool inText, Answer a) {
                QTest::addRow("%s: %s", kBoxKinds[i].name, what) << kBoxKinds[i].buttons << key << mods << inText << a;
            };
            row("Enter", Qt::Key_Return, none, false, enter[i]);
            row("keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, enter[i]);
            row("Enter in the text", Qt::Key_Return, none, true, enter[i]);
            row("Escape", Qt::Key_Escape, none, false, escape[i]);
            row("Y", Qt::Key_Y, none, false, y[i]);
            row("N", Qt::Key_N, none, false, n[i]);
            row("Shift+N", Qt::Key_N, Qt::ShiftModifier, false, n[i]);
            row("N in the text", Qt::Key_N, none, true, n[i]);
            row("Y in the text", Qt::Key_Y, none, true, y[i]);
            row("Alt+N", Qt::Key_N, Qt::AltModifier, false, n[i]);
            row("Ctrl+N", Qt::Key_N, Qt::ControlModifier, false, Answer::None);
            row("Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, false, Answer::None);
            for (const auto &[letter, key] : {std::pair{"O", Qt::Key_O}, {"C", Qt::Key_C}, {"R", Qt::Key_R}, {"X", Qt::Key_X}})
                row(letter, key, none, false, Answer::None);
        }
    }
    void messageBoxAnswersItsKeys()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, inText);
        QFETCH(Answer, answer);

        bool open = false;
        Answer refusal = Answer::None;
        WhenModal<zp::MessageBox> watch([&](zp::MessageBox *box) {
            refusal = box->refusal();
            // Keys go to the window that has the keyboard (on a real
            // screen that comes a moment after the box shows).
            QVERIFY(QTest::qWaitForWindowActive(box));
            QWidget *at = QApplication::focusWidget();
            if (inText) {
                auto *body = box->findChild<QTextEdit *>(u"txtMessage"_s);
                QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
                at = body;
            }
            if (!at || at->window() != box)
                at = box;
            QTest::keyClick(at, Qt::Key(key), modifiers);
            // A key that answers closes the box as it is pressed; one that
            // does not is given time to show it would not.
            open = answer == Answer::None ? !QTest::qWaitFor([box] { return !box->isVisible(); }, 250)
                                          : box->isVisible();
            if (open)
                QTest::keyClick(box, Qt::Key_Escape);
        });
        const Answer got = zp::Dialogs::message(u"Are you sure you want to delete \"Mai Tai\"?"_s, buttons,
                                                u"Delete Drink"_s, Icon::Question);
        QVERIFY(watch.fired());
        QCOMPARE(open, answer == Answer::None);
        QCOMPARE(got, answer == Answer::None ? refusal : answer);
        // Nothing the keyboard does agrees to what the box asks unasked.
        QVERIFY(refusal != Answer::Yes);
    }

    // A quick typist's second key changes nothing: the first answers as it
    // is pressed. The two keys are queued for the box's window as the window
    // system queues them, together (both arrive before either is handled)
    // or the second 20 ms later, and then only while the box is still open.
    void aKeyAfterTheAnswerChangesNothing_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<int>("first");  // a key with its modifiers
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("gap");    // ms; -1: together
        QTest::addColumn<Answer>("answer");
        const struct {
            const char *keys;
            QKeyCombination first, second;
            Answer answer;
        } pairs[] = {{"N, Enter", Qt::Key_N, Qt::Key_Return, Answer::No},
                     {"Shift+N, Enter", Qt::ShiftModifier | Qt::Key_N, Qt::Key_Return, Answer::No},
                     {"N, Y", Qt::Key_N, Qt::Key_Y, Answer::No},
                     {"N, Space", Qt::Key_N, Qt::Key_Space, Answer::No},
                     {"Alt+N, Enter", Qt::AltModifier | Qt::Key_N, Qt::Key_Return, Answer::No},
                     {"Y, Escape", Qt::Key_Y, Qt::Key_Escape, Answer::Yes}};
        for (const BoxKind &kind : kBoxKinds) {
            if (kind.buttons != Buttons::YesNo && kind.buttons != Buttons::YesNoCancel)
                continue;
            for (const auto &p : pairs)
                for (int gap : {-1, 20})
                    QTest::addRow("%s: %s, %s", kind.name, p.keys, gap < 0 ? "together" : "20 ms apart")
                        << kind.buttons << p.first.toCombined() << p.second.toCombined() << gap << p.answer;
        }
    }
    void aKeyAfterTheAnswerChangesNothing()
    {
        QFETCH(Buttons, buttons);
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, gap);
        QFETCH(Answer, answer);

        WhenModal<zp::MessageBox> watch([&](zp::MessageBox *box) {
            QVERIFY(QTest::qWaitForWindowActive(box));
            queueQuickKeys(box, QKeyCombination::fromCombined(first), QKeyCombination::fromCombined(second), gap);
        });
        const Answer got = zp::Dialogs::message(u"Are you sure you want to delete \"Mai Tai\"?"_s, buttons,
                                                u"Delete Drink"_s, Icon::Question);
        QVERIFY(watch.fired());
        QCOMPARE(got, answer);
        QCOMPARE(zp::Dialogs::shown().size(), 1);
        QCOMPARE(zp::Dialogs::shown().first().answer, zp::answerName(answer));
    }

    // A box whose window goes away while it is open (a form closed from
    // under it) goes with it: its call returns the answer that agrees to
    // nothing, and nothing is deleted twice. Every box of the facade, given
    // the form or a control of it.
    void boxesGoWithTheirWindow_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("fromAControl"); // the box is given a control of the form, not the form
        QTest::addColumn<QString>("answer");    // as recorded: a message's refusal, else nothing chosen
        QTest::newRow("OK") << u"OK"_s << false << u"OK"_s;
        QTest::newRow("OK/Cancel") << u"OK/Cancel"_s << false << u"Cancel"_s;
        QTest::newRow("Yes/No") << u"Yes/No"_s << false << u"No"_s;
        QTest::newRow("Yes/No, from a control") << u"Yes/No"_s << true << u"No"_s;
        QTest::newRow("Yes/No/Cancel") << u"Yes/No/Cancel"_s << false << u"Cancel"_s;
        QTest::newRow("Retry/Cancel") << u"Retry/Cancel"_s << true << u"Cancel"_s;
        for (const char *other : {"open", "save", "save, asking", "save, refusing", "colour", "font", "input"})
            QTest::newRow(other) << QString::fromLatin1(other) << false << QString();
    }
    void boxesGoWithTheirWindow()
    {
        QFETCH(QString, box);
        QFETCH(bool, fromAControl);
        QFETCH(QString, answer);
        QPointer<QDialog> form = new QDialog;
        auto *control = new QPushButton(u"&Delete"_s, form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QWidget *parent = fromAControl ? static_cast<QWidget *>(control) : form.data();
        QPointer<QWidget> shown;
        WhenModal<QDialog> watch([&](QDialog *d) {
            shown = d;
            delete form.data();
        });
        const BoxKind *message = nullptr;
        for (const BoxKind &k : kBoxKinds)
            if (box == QLatin1String(k.name))
                message = &k;
        const QString dir = env.tempPath(u"out"_s);
        QVERIFY(QDir().mkpath(dir));
        bool chosen = true;
        if (message) {
            const Answer got = zp::Dialogs::message(u"Are you sure you want to delete \"Mai Tai\"?"_s,
                                                    message->buttons, u"Delete Drink"_s, Icon::Question, parent);
            QCOMPARE(zp::answerName(got), answer);
            chosen = false;
        } else if (box == u"open"_s) {
            chosen = !zp::Dialogs::openFile(u"Open List"_s, dir, u"Lists (*.lst)"_s, parent).isEmpty();
        } else if (box.startsWith(u"save"_s)) {
            const auto refused = [](const QString &) { return false; };
            chosen = !zp::Dialogs::saveFile(u"Export Drinks"_s, dir, u"Drink exchange files (*.zdx)"_s, parent,
                                            box != u"save"_s,
                                            box == u"save, refusing"_s ? refused
                                                                      : std::function<bool(const QString &)>())
                          .isEmpty();
        } else if (box == u"colour"_s) {
            chosen = zp::Dialogs::color(QColor(1, 2, 3), u"Text Colour"_s, parent).isValid();
        } else if (box == u"font"_s) {
            QFont font(u"Serif"_s, 9);
            QColor colour(Qt::red);
            chosen = zp::Dialogs::font(font, colour, u"Card Font"_s, parent);
            QCOMPARE(font, QFont(u"Serif"_s, 9));
            QCOMPARE(colour, QColor(Qt::red));
        } else {
            bool ok = true;
            const QString typed =
                zp::Dialogs::input(u"Name for this search:"_s, u"Save Search"_s, u"My Search"_s, &ok, parent);
            chosen = ok || !typed.isEmpty();
        }
        QVERIFY(watch.fired());
        QVERIFY(form.isNull());
        QVERIFY(shown.isNull());
        QVERIFY(!chosen);
        QCOMPARE(zp::Dialogs::shown().size(), 1);
        QCOMPARE(zp::Dialogs::shown().first().answer, answer);
    }

    // A box without a title of its own bears the program's name.
    void untitledBoxBearsTheProgramName()
    {
        QString title;
        WhenModal<zp::MessageBox> watch([&](zp::MessageBox *box) {
            title = box->windowTitle();
            QTest::mouseClick(box->button(Answer::OK), Qt::LeftButton);
        });
        QCOMPARE(zp::Dialogs::message(u"Done."_s), Answer::OK);
        QVERIFY(watch.fired());
        QCOMPARE(title, u"Zestora"_s);
    }

    // What the user copies from a box is the message, character for
    // character: the whole of it with Ctrl+C, all of its text selected, or
    // a part selected with the keyboard (the long path, which the box shows
    // wrapped over several lines). A run longer than a line wraps, and the
    // box stays within the screen.
    void copiedTextIsTheMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part"); // a part of it to select
        QTest::addColumn<bool>("longer"); // longer than a line of the box
        const QString path = u"/home/someone/"_s + QString(150, u'a') + u"/Drinks to print/cards.pdf"_s;
        QTest::newRow("a long path") << u"The document could not be saved as "_s + path
                                            + u".  It is not a regular file."_s
                                     << path << true;
        QTest::newRow("two lines") << u"Are you sure you want to delete \"Mai\u00A0Tai\"?\r\nThis cannot be undone."_s
                                   << u"\"Mai\u00A0Tai\"?\r\nThis"_s << false;
        QTest::newRow("an address") << u"The update list could not be read from https://updates.example.com/"_s
                                           + QString(120, u'x') + u"?list=1&since=2026-12-01"_s
                                    << u"https://updates.example.com/"_s + QString(120, u'x') + u"?list=1&since=2026-12-01"_s
                                    << true;
    }
    void copiedTextIsTheMessage()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        QFETCH(bool, longer);
        QClipboard *clipboard = QApplication::clipboard();
        QString whole, all, selected, shown;
        bool fits = false, wrapped = false, withinScreen = false;
        int lineWidth = 0, halfScreen = 0;
        WhenModal<zp::MessageBox> watch([&](zp::MessageBox *box) {
            auto *body = box->findChild<QTextEdit *>(u"txtMessage"_s);
            shown = body->document()->toRawText();
            // Every line within the view, and every line in it.
            fits = body->document()->size().width() <= body->viewport()->width()
                   && body->document()->size().height() <= body->viewport()->height();
            wrapped = body->document()->size().height() > 2.5 * body->fontMetrics().lineSpacing();
            withinScreen = box->screen()->availableGeometry().contains(box->frameGeometry());
            lineWidth = body->viewport()->width();
            halfScreen = qMin(box->screen()->availableGeometry().width() / 2, 500);

            clipboard->clear();
            QTest::keyClick(box->button(Answer::OK), Qt::Key_C, Qt::ControlModifier);
            whole = clipboard->text();

            clipboard->clear();
            QTest::mouseClick(body->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
            QTest::keyClick(body, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
            all = clipboard->text();

            // The part, selected with the keyboard from where it starts.
            clipboard->clear();
            QTest::keyClick(body, Qt::Key_Home, Qt::ControlModifier);
            const QString before = text.left(text.indexOf(part));
            for (qsizetype i = 0; i < before.size() - before.count(u"\r\n"_s); ++i)
                QTest::keyClick(body, Qt::Key_Right);
            for (qsizetype i = 0; i < part.size() - part.count(u"\r\n"_s); ++i)
                QTest::keyClick(body, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
            selected = clipboard->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        zp::Dialogs::message(text, Buttons::OK, QString(), Icon::Warning);
        QVERIFY(watch.fired());
        QCOMPARE(whole, text);
        QCOMPARE(all, text);
        QCOMPARE(selected, part);
        QString rawText = text;
        rawText.replace(u"\r\n"_s, QString(QChar::ParagraphSeparator));
        QCOMPARE(shown, rawText); // nothing added to what is shown
        QVERIFY(fits);
        QVERIFY(withinScreen);
        if (longer) {
            QVERIFY(wrapped);
            // Long texts wrap at half the screen's width or wider, as the
            // platform's own boxes do: never in a narrow column.
            QVERIFY2(lineWidth >= halfScreen, qPrintable(u"lines %1 wide"_s.arg(lineWidth)));
        }
    }

    void inputBoxReturnsTheTypedText_data()
    {
        QTest::addColumn<QString>("typed"); // typed after emptying the box
        QTest::addColumn<int>("press");     // the button clicked; 0: the Escape key
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("result");
        QTest::newRow("OK with a new text") << u"Tiki Night"_s << int(QDialogButtonBox::Ok) << true << u"Tiki Night"_s;
        QTest::newRow("OK with the default") << QString() << int(QDialogButtonBox::Ok) << true << u"My Search"_s;
        QTest::newRow("OK with the box emptied") << u""_s << int(QDialogButtonBox::Ok) << true << QString();
        QTest::newRow("Cancel after typing") << u"Tiki Night"_s << int(QDialogButtonBox::Cancel) << false << QString();
        QTest::newRow("Escape") << u"Tiki Night"_s << 0 << false << QString();
    }
    void inputBoxReturnsTheTypedText()
    {
        QFETCH(QString, typed);
        QFETCH(int, press);
        QFETCH(bool, ok);
        QFETCH(QString, result);

        QString prompt, title, shownDefault;
        WhenModal<QInputDialog> watch([&](QInputDialog *box) {
            title = box->windowTitle();
            const auto labels = box->findChildren<QLabel *>();
            for (QLabel *l : labels)
                if (!l->text().isEmpty())
                    prompt = l->text();
            auto *edit = box->findChild<QLineEdit *>();
            shownDefault = edit->text();
            if (!typed.isNull()) {
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Backspace);
                QTest::keyClicks(edit, typed);
            }
            if (press == 0)
                QTest::keyClick(edit, Qt::Key_Escape);
            else
                QTest::mouseClick(dialogButton(box, QDialogButtonBox::StandardButton(press)), Qt::LeftButton);
        });
        bool accepted = !ok;
        const QString got = zp::Dialogs::input(u"Name for this search:"_s, u"Save Search"_s, u"My Search"_s, &accepted);
        QVERIFY(watch.fired());
        QCOMPARE(title, u"Save Search"_s);
        QCOMPARE(prompt, u"Name for this search:"_s);
        QCOMPARE(shownDefault, u"My Search"_s);
        QCOMPARE(accepted, ok);
        QCOMPARE(got, result);
        QCOMPARE(zp::Dialogs::shown().first().kind, zp::ShownMessage::Input);
    }

    void fontDialogReturnsTheChoice_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<bool>("pickColour");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << false << true;
        QTest::newRow("OK after a colour") << int(QDialogButtonBox::Ok) << true << true;
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << false << false;
        QTest::newRow("Cancel after a colour") << int(QDialogButtonBox::Cancel) << true << false;
    }
    void fontDialogReturnsTheChoice()
    {
        QFETCH(int, press);
        QFETCH(bool, pickColour);
        QFETCH(bool, chosen);

        QStringList scalable;
        for (const QString &family : QFontDatabase::families())
            if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
                scalable << family;
        if (scalable.isEmpty())
            QSKIP("no scalable font on this machine");
        QFont wanted(scalable.last());
        wanted.setPointSize(17);
        wanted.setItalic(true);
        const QColor newColour(12, 34, 56);

        QString title;
        bool scalableOnly = false;
        bool colourBoxShown = false;
        WhenModal<QDialog> watch([&](QDialog *dlg) {
            title = dlg->windowTitle();
            auto *fd = dlg->findChild<QFontDialog *>();
            scalableOnly = fd && fd->testOption(QFontDialog::ScalableFonts);
            if (fd)
                fd->setCurrentFont(wanted);
            if (pickColour) {
                QPushButton *colourButton = nullptr;
                for (auto *b : dlg->findChildren<QPushButton *>())
                    if (b->text() == u"&Colour..."_s)
                        colourButton = b;
                // The colour box opens inside the font box's loop.
                WhenModal<QColorDialog> colourWatch([&](QColorDialog *cd) {
                    colourBoxShown = true;
                    cd->setCurrentColor(newColour);
                    QTest::mouseClick(dialogButton(cd, QDialogButtonBox::Ok), Qt::LeftButton);
                });
                if (colourButton)
                    QTest::mouseClick(colourButton, Qt::LeftButton);
            }
            QTest::mouseClick(dialogButton(dlg, QDialogButtonBox::StandardButton(press)), Qt::LeftButton);
        });
        QFont font(u"Serif"_s, 9);
        const QFont before = font;
        QColor colour(Qt::red);
        const bool got = zp::Dialogs::font(font, colour, u"Card Font"_s);

        QVERIFY(watch.fired());
        QCOMPARE(title, u"Card Font"_s);
        QVERIFY(scalableOnly);
        QCOMPARE(colourBoxShown, pickColour);
        QCOMPARE(got, chosen);
        if (chosen) {
            QCOMPARE(font.family(), wanted.family());
            QCOMPARE(font.pointSize(), 17);
            QVERIFY(font.italic());
            QCOMPARE(colour, pickColour ? newColour : QColor(Qt::red));
        } else {
            QCOMPARE(font, before);
            QCOMPARE(colour, QColor(Qt::red));
        }
    }

    void colourDialogReturnsTheChoice_data()
    {
        QTest::addColumn<int>("press");
        QTest::addColumn<QColor>("result");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << QColor(200, 100, 50);
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QColor();
    }
    void colourDialogReturnsTheChoice()
    {
        QFETCH(int, press);
        QFETCH(QColor, result);
        QColor initial;
        WhenModal<QColorDialog> watch([&](QColorDialog *cd) {
            initial = cd->currentColor();
            cd->setCurrentColor(QColor(200, 100, 50));
            QTest::mouseClick(dialogButton(cd, QDialogButtonBox::StandardButton(press)), Qt::LeftButton);
        });
        const QColor got = zp::Dialogs::color(QColor(1, 2, 3), u"Text Colour"_s);
        QVERIFY(watch.fired());
        QCOMPARE(initial, QColor(1, 2, 3));
        QCOMPARE(got, result);
    }

    // The save dialog asks before it replaces a file unless the caller
    // asks its own question.
    void saveDialogAsksBeforeReplacing_data()
    {
        QTest::addColumn<bool>("askBeforeReplacing");
        QTest::addColumn<int>("replyToQuestion"); // 0: no question expected
        QTest::addColumn<bool>("chosen");
        QTest::newRow("asks, Yes") << true << int(QMessageBox::Yes) << true;
        QTest::newRow("asks, No") << true << int(QMessageBox::No) << false;
        QTest::newRow("caller asks") << false << 0 << true;
    }
    void saveDialogAsksBeforeReplacing()
    {
        QFETCH(bool, askBeforeReplacing);
        QFETCH(int, replyToQuestion);
        QFETCH(bool, chosen);

        const QString dir = env.tempPath(u"out"_s);
        QVERIFY(QDir().mkpath(dir));
        const QString existing = QDir(dir).filePath(u"drinks.zdx"_s);
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        bool asked = false;
        WhenModal<QFileDialog> watch([&](QFileDialog *fd) {
            typeFileName(fd, existing);
            // A "No" leaves the file dialog open: it is cancelled then.
            WhenModal<QMessageBox> question([&](QMessageBox *box) {
                asked = true;
                QTest::mouseClick(box->button(QMessageBox::StandardButton(replyToQuestion ? replyToQuestion
                                                                                         : QMessageBox::No)),
                                  Qt::LeftButton);
            });
            QTest::mouseClick(dialogButton(fd, QDialogButtonBox::Save), Qt::LeftButton);
            if (fd->isVisible())
                QTest::mouseClick(dialogButton(fd, QDialogButtonBox::Cancel), Qt::LeftButton);
        });
        const QString got = zp::Dialogs::saveFile(u"Export Drinks"_s, dir, u"Drink exchange files (*.zdx)"_s,
                                                  nullptr, askBeforeReplacing);
        QVERIFY(watch.fired());
        QCOMPARE(asked, replyToQuestion != 0);
        QCOMPARE(got, chosen ? existing : QString());
        QCOMPARE(zp::Dialogs::shown().first().asksBeforeReplacing, askBeforeReplacing);
    }

    void openDialogReturnsTheFileChosen()
    {
        const QString dir = env.tempPath(u"in"_s);
        QVERIFY(QDir().mkpath(dir));
        const QString file = QDir(dir).filePath(u"list.lst"_s);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        for (const bool open : {true, false}) {
            zp::Dialogs::clear();
            WhenModal<QFileDialog> watch([&](QFileDialog *fd) {
                typeFileName(fd, file);
                QTest::mouseClick(dialogButton(fd, open ? QDialogButtonBox::Open : QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
                if (fd->isVisible())
                    fd->reject(); // the button did nothing: end the box, fail below
            });
            const QString got = zp::Dialogs::openFile(u"Open List"_s, dir, u"Lists (*.lst)"_s);
            QVERIFY(watch.fired());
            QCOMPARE(got, open ? file : QString());
        }
    }
};

QTEST_MAIN(tst_dialogs)
#include "tst_dialogs.moc"
