#pragma once
// Keys as the window system hands them over: queued for a window, to be
// handled on a later pass of the event loop, where a quick typist's keys
// arrive together and the first is handled before the next is looked at.
// (QTest's key clicks are handled at once, one by one.)
#include <QCoreApplication>
#include <QKeyCombination>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// The text a key types, as the keyboard gives it.
inline QString typedText(QKeyCombination k)
{
    const int key = k.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        const QChar c(u'a' + (key - Qt::Key_A));
        return k.keyboardModifiers() & Qt::ShiftModifier ? c.toUpper() : c;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Space: return QStringLiteral(" ");
    default: return QString();
    }
}

// Queues a press and a release of k for w's window.
inline void queueKeyClick(QWidget *w, QKeyCombination k)
{
    QWindow *window = w->window()->windowHandle();
    const QString text = typedText(k);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(window, new QKeyEvent(type, k.key(), k.keyboardModifiers(), text));
}

// A quick typist's two keys for w's window: the second together with the
// first (gap < 0), or gap ms later and then only while w is still open.
inline void queueQuickKeys(QWidget *w, QKeyCombination first, QKeyCombination second, int gap)
{
    queueKeyClick(w, first);
    if (gap < 0) {
        queueKeyClick(w, second);
        return;
    }
    QTimer::singleShot(gap, w, [w, second] {
        if (w->isVisible())
            queueKeyClick(w, second);
    });
}
