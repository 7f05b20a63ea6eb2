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
// loop would then wait for ever.
template <class T> void whenShown(std::function<void(T *)> f)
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
}
