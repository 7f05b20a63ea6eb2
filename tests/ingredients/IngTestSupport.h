#pragma once
// Small helpers shared by the ingredient dialog tests.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "GuiTestHelpers.h"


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
