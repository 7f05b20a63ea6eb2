#include "ZForm.h"
#include "ScreenFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

namespace {

// The scroll area of a form whose body scrolls. Qt's own scroll area
// centres a control that the Tab key reaches when it is larger than the
// view; the form brings controls into view itself (ShowFocusedControl).
class FitScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

// Where the view must start along one axis so that the target [start,
// start + length) is in view, moving it as little as possible: a target
// that fits is brought wholly into view, with up to margin to spare; one
// longer than the view is brought in only until it covers the view.
int scrolledTo(int viewStart, int viewLength, int start, int length, int margin)
{
    if (length <= viewLength) {
        const int spare = qMin(margin, (viewLength - length) / 2);
        start -= spare;
        length += 2 * spare;
        if (start < viewStart)
            return start;
        if (start + length > viewStart + viewLength)
            return start + length - viewLength;
        return viewStart;
    }
    if (start > viewStart)
        return start;
    if (start + length < viewStart + viewLength)
        return start + length - viewLength;
    return viewStart;
}

} // namespace

ZForm::ZForm(QWidget *parent) : QDialog(parent)
{
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

ZForm::~ZForm()
{
    // The controls give up the focus as they are destroyed, after this
    // part of the form is gone.
    if (m_followingFocus)
        qApp->removeEventFilter(this);
}

int ZForm::showModal()
{
    m_unloaded = false;
    return exec();
}

void ZForm::Unload()
{
    m_unloaded = true;
    if (isVisible())
        done(QDialog::Rejected);
    else
        hide();
}

void ZForm::closeRequested() { hide(); }

void ZForm::closeEvent(QCloseEvent *e)
{
    // Let the dialog decide what its close box means; it hides or unloads
    // itself, which ends the modal loop.
    e->ignore();
    closeRequested();
    if (!isVisible())
        e->accept();
}

void ZForm::reject()
{
    closeRequested();
}

void ZForm::showEvent(QShowEvent *e)
{
    if (e->spontaneous()) {
        QDialog::showEvent(e);
        return;
    }
    FitToScreen();
    // Qt centres the dialog over its parent; then the frame is kept on the
    // screen, which moves nothing where it already fits.
    QDialog::showEvent(e);
    move(zp::ScreenFit::keptOnScreen(this, pos(), size()));
}

void ZForm::FitToScreen()
{
    // What the form asks for settles once its layout has taken in what its
    // Form_Load and Setup changed.
    if (QLayout *l = layout())
        l->activate();
    KeepControlsWhole();
    if (!m_fitted) {
        m_fitted = true;
        m_designSize = size();
        m_designMinimum = minimumSize();
        m_designMaximum = maximumSize();
    }
    const QSize room = zp::ScreenFit::room(this);
    const QSize smallest = m_scroller ? m_designMinimum : minimumSize();
    if (smallest.width() > room.width() || smallest.height() > room.height())
        ScrollBody();
    if (m_scroller) {
        // The body scrolls, so the form can be as small as the screen
        // needs; never larger than it allowed before, nor than the buttons.
        const QSize buttons = layout() ? layout()->totalMinimumSize() : QSize();
        const QSize least = m_designMinimum.boundedTo(room).expandedTo(buttons.boundedTo(room));
        setMinimumSize(least);
        const QSize wanted = m_designSize.boundedTo(room).expandedTo(least);
        setMaximumSize(m_designMaximum.expandedTo(room));
        resize(wanted);
        // A body too wide for the screen needs a scroll bar below it, and
        // then the height the bar takes; one too tall, the width of its bar.
        // Grow the form by what the body still lacks, as far as the screen
        // allows, so that it does not scroll both ways for want of a bar.
        if (auto *scroller = qobject_cast<QScrollArea *>(m_scroller.data()); scroller && scroller->widget()) {
            layout()->activate();
            const QSize body = scroller->widget()->minimumSizeHint();
            const QSize view = scroller->viewport()->size();
            const QSize grown(width() + qMax(0, body.width() - view.width()),
                              height() + qMax(0, body.height() - view.height()));
            resize(grown.boundedTo(room).expandedTo(wanted));
        }
        setMaximumSize(m_designMaximum.expandedTo(size()));
    } else if (size().width() > room.width() || size().height() > room.height()) {
        resize(size().boundedTo(room));
    }
}

void ZForm::ScrollBody()
{
    QLayout *body = layout();
    if (m_scroller || !body)
        return;
    // Moving the controls to another parent rebuilds the focus chain in
    // layout order; the Tab key must keep the form's own order.
    QList<QPointer<QWidget>> tabOrder;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        tabOrder << w;
    // Take the command buttons out of the body first, wherever they sit in
    // it, so that they stay outside the scrolled part.
    QLayout *buttons = findChild<QLayout *>(QStringLiteral("buttonRow"));
    bool beside = false;
    if (!buttons) {
        buttons = findChild<QLayout *>(QStringLiteral("buttonColumn"));
        beside = buttons != nullptr;
    }
    if (buttons == body)
        buttons = nullptr;
    if (buttons) {
        // A row that sets no spacing of its own takes its holder's, or the
        // style's: keep what it has there, or the buttons would take the
        // outer layout's none and touch.
        buttons->setSpacing(buttons->spacing());
        if (auto *holder = qobject_cast<QLayout *>(buttons->parent()))
            holder->removeItem(buttons);
        buttons->setParent(nullptr);
    }
    const QMargins margins = body->contentsMargins();
    const int spacing = qMax(0, body->spacing());

    // The body's layout moves, with every control it holds, onto a page
    // inside the scroll area.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pnlFitPage"));
    page->setLayout(body);
    auto *scroller = new FitScrollArea(this);
    scroller->setObjectName(QStringLiteral("scrFitBody"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus); // the Tab key passes over it
    scroller->setWidgetResizable(true);
    scroller->setWidget(page);
    m_scroller = scroller;

    auto *outer = new QBoxLayout(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroller, 1);
    if (buttons) {
        if (beside)
            buttons->setContentsMargins(spacing, margins.top(), margins.right(), margins.bottom());
        else
            buttons->setContentsMargins(margins.left(), spacing, margins.right(), margins.bottom());
        outer->addLayout(buttons);
    }
    scroller->show();

    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        if (tabOrder[i - 1] && tabOrder[i])
            QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // A control the keyboard reaches scrolls into view (eventFilter).
    qApp->installEventFilter(this);
    m_followingFocus = true;
    outer->activate();
}

void ZForm::KeepControlsWhole()
{
    QLayout *l = layout();
    if (m_scroller || !l)
        return; // a scrolled page gets the room it needs from its scroll area
    if (!m_ownMinimum.isValid())
        m_ownMinimum = minimumSize();
    // A smallest size set in the form's design holds only while its
    // controls fit in it: larger text needs more.
    QSize least = l->totalMinimumSize().expandedTo(m_ownMinimum);
    // At its narrowest the form's wrapped text takes the most lines; a
    // wider form needs no more height than that.
    if (l->hasHeightForWidth())
        least.setHeight(qMax(least.height(), l->totalMinimumHeightForWidth(least.width())));
    if (least != minimumSize())
        setMinimumSize(least);
}

bool ZForm::event(QEvent *e)
{
    const bool done = QDialog::event(e);
    // A control's text changed while the form is open: its layout has
    // settled again by now.
    if (e->type() == QEvent::LayoutRequest && isVisible())
        KeepControlsWhole();
    return done;
}

bool ZForm::eventFilter(QObject *watched, QEvent *e)
{
    // Only the keyboard moves the body: a click must never move what lies
    // under the pointer, nor must a control that the program itself gives
    // the focus to after a click.
    if (e->type() == QEvent::FocusIn && watched->isWidgetType()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            ShowFocusedControl(static_cast<QWidget *>(watched));
    }
    return QDialog::eventFilter(watched, e);
}

void ZForm::ShowFocusedControl(QWidget *now)
{
    auto *scroller = qobject_cast<QScrollArea *>(m_scroller.data());
    QWidget *page = scroller ? scroller->widget() : nullptr;
    if (!page || !now || !page->isAncestorOf(now))
        return;
    const QSize view = scroller->viewport()->size();
    QRect target(now->mapTo(page, QPoint(0, 0)), now->size());
    // Of a list or grid larger than the view, the row it stands on.
    if (target.width() > view.width() || target.height() > view.height()) {
        QAbstractItemView *items = qobject_cast<QAbstractItemView *>(now);
        if (!items && now->parentWidget())
            items = qobject_cast<QAbstractItemView *>(now->parentWidget()->parentWidget());
        if (items && items->currentIndex().isValid()) {
            const QRect row = items->visualRect(items->currentIndex()) & items->viewport()->rect();
            if (!row.isEmpty())
                target = QRect(items->viewport()->mapTo(page, row.topLeft()), row.size());
        }
    }
    const QRect seen(-page->pos(), view);
    const int margin = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this);
    const int x = scrolledTo(seen.x(), seen.width(), target.x(), target.width(), qMax(0, margin));
    const int y = scrolledTo(seen.y(), seen.height(), target.y(), target.height(), qMax(0, margin));
    scroller->horizontalScrollBar()->setValue(x);
    scroller->verticalScrollBar()->setValue(y);
}
