#pragma once
// Helpers for tests that drive dialogs which the code under test shows
// modally.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "IDrinkList.h"
#include "modZestora.h"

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

// Shows a window and waits until it has the keyboard focus.
inline void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// The line edit of an item view's open label or cell editor.
inline QLineEdit *openLineEditor(QAbstractItemView *view)
{
    const auto edits = view->viewport()->findChildren<QLineEdit *>();
    for (QLineEdit *e : edits)
        if (e->isVisible())
            return e;
    return nullptr;
}

// Replaces the text of an open editor as the user would, then presses key.
inline void typeInto(QLineEdit *e, const QString &text, Qt::Key key)
{
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    if (!text.isEmpty())
        QTest::keyClicks(e, text);
    QTest::keyClick(e, key);
    // Enter hands the text over on the next pass of the event loop.
    QCoreApplication::processEvents();
}

// The names the main window's drink list shows, in order.
inline QStringList listedNames()
{
    QStringList out;
    const IDrinkList *l = modZestora::gDrinkList;
    for (int r = 0; l && r < l->Rows(); ++r)
        out << l->TextMatrix(r, 1);
    return out;
}
