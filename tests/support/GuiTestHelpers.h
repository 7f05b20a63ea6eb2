#pragma once
// Helpers for tests that drive dialogs which the code under test shows
// modally.
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs f on the first visible top-level window of type T once it shows, so
// a test can answer a dialog that another dialog shows modally. It waits
// for the dialog's own event loop: a dialog that pumps events while it is
// being shown would otherwise be closed before its loop starts, and that
// loop would then wait for ever. The returned timer runs until the dialog
// shows; a test that may never see it deletes the timer itself.
template <class T> QTimer *whenShown(std::function<void(T *)> f)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, f, level] {
        if (QThread::currentThread()->loopLevel() <= level)
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible()) {
                timer->stop();
                timer->deleteLater();
                f(d);
                return;
            }
        }
    });
    timer->start();
    return timer;
}

// Runs f on the application's active modal dialog once a dialog loop deeper
// than the caller's runs: the dialog shown last, also while the dialog that
// opened it is still on the screen. The returned timer runs until then.
inline QTimer *whenModal(std::function<void(QWidget *)> f)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, f, level] {
        if (QThread::currentThread()->loopLevel() <= level)
            return;
        QWidget *d = QApplication::activeModalWidget();
        if (!d || !d->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        f(d);
    });
    timer->start();
    return timer;
}
