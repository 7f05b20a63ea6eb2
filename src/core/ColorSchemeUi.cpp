/*
 * Paints a form and its descendants from the scheme globals by changing their palettes. Text,
 * background and highlight are resolved once. The form itself gets window colours and auto-fill so
 * its background is drawn. findChildren then walks every descendant: item views are coloured only
 * when marked as scheme grids, and a fixed set of label, button, group, splitter and plain-frame
 * types get the text and background colours.
 */
#include "ColorScheme.h"
#include "modZestora.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QWidget>

namespace modZestora {

namespace {
bool keepsOwnColors(const QWidget *w)
{
    return w->property("zestoraKeepColors").toBool();
}

void colorTextAndBack(QWidget *w, const QColor &text, const QColor &back)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Button, back);
    w->setPalette(p);
}

void colorGrid(QAbstractItemView *v, const QColor &text, const QColor &back, const QColor &high)
{
    QPalette p = v->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::AlternateBase, back);
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Highlight, high);
    // Selected text takes the inverse of the current text colour, or the palette's highlighted
    // text for the default system text colour.
    p.setColor(QPalette::HighlightedText, ResolveColor(GridSelectedTextColor()));
    p.setColor(QPalette::Text, text);
    v->setPalette(p);
    // Grid lines are drawn in the background colour, so they blend with the cell background.
    if (auto *t = qobject_cast<QTableView *>(v))
        t->setStyleSheet(QStringLiteral("QTableView { gridline-color: #%1; }").arg(HtmlColor(gBackgroundColor)));
}
} // namespace

void ApplyColorScheme(QWidget *frm)
{
    if (!frm)
        return;
    const QColor text = ResolveColor(gTextColor);
    const QColor back = ResolveColor(gBackgroundColor);
    const QColor high = ResolveColor(gHighlightColor);
    {
        QPalette p = frm->palette();
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::WindowText, text);
        frm->setPalette(p);
        frm->setAutoFillBackground(true);
    }
    const auto children = frm->findChildren<QWidget *>();
    for (QWidget *w : children) {
        // Only the direct parent's mark is checked, so a grandchild of a marked widget is still
        // coloured unless it is marked itself.
        if (keepsOwnColors(w) || (w->parentWidget() && keepsOwnColors(w->parentWidget())))
            continue;
        if (auto *grid = qobject_cast<QAbstractItemView *>(w)) {
            // Read-only grids take the scheme; editable grids, lists and
            // trees keep their own colours.
            if (grid->property("zestoraSchemeGrid").toBool())
                colorGrid(grid, text, back, high);
            continue;
        }
        if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w)
            || qobject_cast<QPushButton *>(w) || qobject_cast<QGroupBox *>(w)
            || qobject_cast<QSplitter *>(w)
            || (qobject_cast<QFrame *>(w) && w->metaObject() == &QFrame::staticMetaObject)) {
            colorTextAndBack(w, text, back);
        }
    }
}

} // namespace modZestora
