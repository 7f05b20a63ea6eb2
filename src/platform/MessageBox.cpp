#include "MessageBox.h"
#include "ScreenFit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QStyle>
#include <QTextEdit>
#include <QtMath>
#include <memory>

namespace zp {

// The message's text: read-only, selectable by mouse and keyboard, wrapped
// at word boundaries where it can be and anywhere within a run longer than
// a line. What is copied from it is the message's own text.
class MessageText : public QTextEdit {
public:
    MessageText(const QString &text, QWidget *parent) : QTextEdit(parent), m_text(text)
    {
        setObjectName(QStringLiteral("txtMessage"));
        setReadOnly(true);
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The Tab key goes from button to button; a click selects.
        setFocusPolicy(Qt::ClickFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        viewport()->setBackgroundRole(QPalette::Window);
        document()->setDocumentMargin(0);
        setPlainText(text);
    }

    // The message's text from one place of the shown text to another. The
    // shown text differs from the message only where a line break of two
    // characters ("\r\n") became one.
    QString original(int from, int to) const
    {
        qsizetype start = -1, at = 0;
        for (int shown = 0; at < m_text.size() && shown < to; ++shown) {
            if (shown == from)
                start = at;
            at += m_text.mid(at, 2) == QLatin1String("\r\n") ? 2 : 1;
        }
        if (start < 0)
            start = at;
        return m_text.mid(start, at - start);
    }

    void setHint(QSize s)
    {
        m_hint = s;
        updateGeometry();
    }
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint; }

protected:
    QMimeData *createMimeDataFromSelection() const override
    {
        auto *data = new QMimeData;
        const QTextCursor c = textCursor();
        data->setText(original(c.selectionStart(), c.selectionEnd()));
        return data;
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        // Nothing selected: the box copies the whole message.
        if (e->matches(QKeySequence::Copy) && !textCursor().hasSelection()) {
            e->ignore();
            return;
        }
        QTextEdit::keyPressEvent(e);
    }

private:
    QString m_text;
    QSize m_hint;
};

namespace {

struct Offer {
    Answer answer;
    QDialogButtonBox::StandardButton button;
};

QList<Offer> offersOf(Buttons b)
{
    using B = QDialogButtonBox;
    switch (b) {
    case Buttons::OK: return {{Answer::OK, B::Ok}};
    case Buttons::OKCancel: return {{Answer::OK, B::Ok}, {Answer::Cancel, B::Cancel}};
    case Buttons::YesNo: return {{Answer::Yes, B::Yes}, {Answer::No, B::No}};
    case Buttons::YesNoCancel: return {{Answer::Yes, B::Yes}, {Answer::No, B::No}, {Answer::Cancel, B::Cancel}};
    case Buttons::RetryCancel: return {{Answer::Retry, B::Retry}, {Answer::Cancel, B::Cancel}};
    }
    return {{Answer::OK, B::Ok}};
}

QStyle::StandardPixmap pixmapOf(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QStyle::SP_MessageBoxInformation;
    case Icon::Warning: return QStyle::SP_MessageBoxWarning;
    case Icon::Critical: return QStyle::SP_MessageBoxCritical;
    case Icon::Question: return QStyle::SP_MessageBoxQuestion;
    case Icon::None: break;
    }
    return QStyle::SP_CustomBase;
}

int ceiled(qreal v) { return qCeil(v - 0.001); }

} // namespace

MessageBox::MessageBox(const QString &text, Buttons buttons, const QString &title, Icon icon, QWidget *owner)
    : QDialog(owner, Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint),
      m_text(text), m_icon(icon)
{
    setObjectName(QStringLiteral("zpMessageBox"));
    setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    setModal(true);

    auto *grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int column = 0;
    if (icon != Icon::None) {
        m_picture = new QLabel(this);
        m_picture->setObjectName(QStringLiteral("lblIcon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        m_picture->setPixmap(
            style()->standardIcon(pixmapOf(icon), nullptr, this).pixmap(QSize(size, size), devicePixelRatio()));
        m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(m_picture, 0, column++, Qt::AlignTop);
    }
    m_body = new MessageText(text, this);
    grid->addWidget(m_body, 0, column);

    m_buttons = new QDialogButtonBox(this);
    for (const Offer &o : offersOf(buttons)) {
        QPushButton *b = m_buttons->addButton(o.button);
        m_offered << o.answer;
        m_buttonOf << b;
        connect(b, &QPushButton::clicked, this, [this, a = o.answer] { done(int(a)); });
        b->installEventFilter(this);
    }
    grid->addWidget(m_buttons, 1, 0, 1, column + 1);
    // The first button answers Enter, and has the focus.
    m_buttonOf.first()->setDefault(true);
    m_buttonOf.first()->setFocus();
}

MessageBox::~MessageBox() = default;

QAbstractButton *MessageBox::button(Answer a) const
{
    const qsizetype i = m_offered.indexOf(a);
    return i < 0 ? nullptr : m_buttonOf.at(i);
}

Answer MessageBox::ask()
{
    ensurePolished();
    FitText();
    // Sized before it is shown, so that it opens centred over its owner.
    adjustSize();
    const Answer refused = refusal();
    const QPointer<MessageBox> alive(this);
    m_answered = false;
    // Every way out of the box ends it with an answer's number.
    const int answer = exec();
    return alive ? Answer(answer) : refused;
}

Answer MessageBox::refusal() const
{
    for (Answer a : {Answer::Cancel, Answer::No})
        if (m_offered.contains(a))
            return a;
    return m_offered.first();
}

void MessageBox::reject() { done(int(refusal())); }

void MessageBox::done(int r)
{
    // The first answer stands. Keys typed quickly after it (N, then Enter
    // for the default Yes) can arrive with the first, before the box's
    // window is gone, and would otherwise click another button of the
    // closed box and change its answer.
    if (m_answered)
        return;
    m_answered = true;
    QDialog::done(r);
}

bool MessageBox::eventFilter(QObject *watched, QEvent *e)
{
    // Watching the box's buttons only: Alt with a button's letter clicks it
    // at once. Qt's own shortcut shows the button pressed for 100 ms first,
    // and a key typed in that time (Enter) would answer instead.
    if (e->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(e)->isAmbiguous()) {
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void MessageBox::keyPressEvent(QKeyEvent *e)
{
    if (e->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(m_text);
        e->accept();
        return;
    }
    // As the system's boxes do: N answers No where No is "&No", the moment
    // it is pressed. Shift counts as the same letter; with Alt it is the
    // button's own shortcut (see eventFilter).
    if (!(e->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))) {
        for (QPushButton *b : std::as_const(m_buttonOf)) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(b->text());
            if (!mnemonic.isEmpty() && mnemonic[0].key() == Qt::Key(e->key())) {
                e->accept();
                b->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(e);
}

void MessageBox::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
#if QT_CONFIG(accessibility)
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
#endif
}

void MessageBox::FitText()
{
    auto *grid = static_cast<QGridLayout *>(layout());
    const QMargins margins = grid->contentsMargins();
    const int hSpacing = qMax(0, grid->horizontalSpacing());
    const int vSpacing = qMax(0, grid->verticalSpacing());
    int besideText = margins.left() + margins.right();
    if (m_picture)
        besideText += m_picture->sizeHint().width() + hSpacing;
    const int belowText = margins.top() + margins.bottom() + vSpacing + m_buttons->sizeHint().height();

    const QSize room = ScreenFit::room(this);
    const int widest = qMax(1, room.width() - besideText);
    const int tallest = qMax(1, room.height() - belowText);
    // Like the platform's own boxes: a short text keeps its width, a longer
    // one wraps at half the screen (500 pixels at most), widened as far as
    // the screen allows for its longest word. Past that a word breaks.
    const int soft = qMin(ScreenFit::freeArea(this).width() / 2, 500);

    // Measured on a copy: the box's own text view lays its text out at its
    // own width whenever it likes.
    const std::unique_ptr<QTextDocument> probe(m_body->document()->clone());
    probe->setDefaultFont(m_body->font());
    probe->setDocumentMargin(0);
    QTextOption option = probe->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    probe->setDefaultTextOption(option);
    probe->setTextWidth(-1);
    int width = ceiled(probe->idealWidth());
    if (width > soft) {
        probe->setTextWidth(soft);
        width = qMax(soft, ceiled(probe->idealWidth()));
    }
    width = qBound(1, width, widest);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    probe->setDefaultTextOption(option);
    probe->setTextWidth(width);
    int height = ceiled(probe->size().height());
    if (height > tallest) {
        // Too long for the screen: it scrolls, beside a scroll bar.
        const int bar = m_body->verticalScrollBar()->sizeHint().width();
        if (width + bar > widest)
            width = qMax(1, widest - bar);
        height = tallest;
        m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_body->setHint(QSize(width + bar, height));
    } else {
        m_body->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_body->setHint(QSize(width, height));
    }
}

} // namespace zp
