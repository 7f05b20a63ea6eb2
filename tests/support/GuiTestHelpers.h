#pragma once
// Helpers for tests that drive dialogs which the code under test shows
// modally.
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs f once on the widget that find() gives, as soon as it gives one while
// a dialog loop deeper than the caller's runs. Waiting for that loop matters:
// a dialog that pumps events while it is being shown would otherwise be
// closed before its loop starts, and that loop would then wait for ever.
// The returned timer runs until then; a test that may never see the widget
// deletes the timer itself.
inline QTimer *whenFound(std::function<QWidget *()> find, std::function<void(QWidget *)> f)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    const int level = QThread::currentThread()->loopLevel();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, find, f, level] {
        if (QThread::currentThread()->loopLevel() <= level)
            return;
        QWidget *w = find();
        if (!w)
            return;
        timer->stop();
        timer->deleteLater();
        f(w);
    });
    timer->start();
    return timer;
}

// Runs f on the first visible top-level window of type T once it shows, so
// a test can answer a dialog that another dialog shows modally.
template <class T> QTimer *whenShown(std::function<void(T *)> f)
{
    return whenFound(
        []() -> QWidget * {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
                    return d;
            return nullptr;
        },
        [f](QWidget *w) { f(static_cast<T *>(w)); });
}

// Runs f on the application's active modal dialog: the dialog shown last,
// also while the dialog that opened it is still on the screen.
inline QTimer *whenModal(std::function<void(QWidget *)> f)
{
    return whenFound(
        []() -> QWidget * {
            QWidget *d = QApplication::activeModalWidget();
            return d && d->isVisible() ? d : nullptr;
        },
        f);
}
