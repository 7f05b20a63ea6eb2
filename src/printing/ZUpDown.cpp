/*
 * Two auto-repeating arrow buttons stacked with no margin or spacing. Each click first steps the
 * buddy text box, when one is set, and then emits UpClick or DownClick. Without setBuddy the
 * buttons only emit, and whoever handles the signals changes the value. The buddy is held through
 * a QPointer, so once the buddy is destroyed step does nothing.
 */
#include "ZUpDown.h"

#include "Numbers.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

ZUpDown::ZUpDown(QWidget *parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (QToolButton *b : {m_up, m_down}) {
        b->setAutoRepeat(true);
        // The arrows never take focus, so clicking them leaves the focus in the text box.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        b->setIconSize(QSize(8, 5));
        layout->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_up, &QToolButton::clicked, this, [this] {
        step(1);
        emit UpClick();
    });
    connect(m_down, &QToolButton::clicked, this, [this] {
        step(-1);
        emit DownClick();
    });
}

void ZUpDown::setBuddy(QLineEdit *buddy, int minimum, int maximum)
{
    m_buddy = buddy;
    m_min = minimum;
    m_max = maximum;
}

void ZUpDown::step(int delta)
{
    if (!m_buddy)
        return;
    // The leading number is rounded, delta is added and the result is clamped. "3.6" rounds to 4
    // and steps up to 5; with a range of 1 to 10, "10" stays 10 when stepped up.
    const double v = std::nearbyint(Numbers::leading(m_buddy->text()));
    const double next = std::clamp(v + delta, static_cast<double>(m_min), static_cast<double>(m_max));
    m_buddy->setText(QString::number(static_cast<int>(next)));
}
