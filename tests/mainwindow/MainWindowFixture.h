#pragma once
// A small recipe world for the main window: names on both sides of every
// alphabet border, in both letter cases, marked and unmarked, makeable and
// not, and one drink that uses an ingredient twice and sits in a category
// twice.
#include "DrinkListModel.h"
#include "GuiTestHelpers.h"
#include "IDrinkList.h"
#include "ZPanel.h"
#include "frmMain.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>

inline const char *kFixtureSql = R"sql(
INSERT INTO Glassware (GlassID, Name) VALUES (1, 'Cocktail'), (2, 'Highball'), (24, 'Other');
INSERT INTO Ingredients (ID, Ingredient) VALUES (1, 'Gin'), (2, 'Lime Juice'), (3, 'Nobody Uses Me');
INSERT INTO DrinkTypes (TypeID, Type) VALUES (0, 'Unknown / Other'), (1, 'Sours'), (2, 'Classics');
INSERT INTO Drinks (ID, Name, GlassType, Marked, LiqCab) VALUES
  (1, '7 and 7', 2, 0, 0),
  (2, 'Aviation', 1, 1, 1),
  (3, 'apple martini', 1, 0, 1),
  (4, 'Bramble', 2, 0, 0),
  (5, 'Gimlet', 1, 1, 0),
  (6, 'Zombie', 2, 1, 1),
  (7, 'zesty lemon', 1, 0, 0),
  (8, 'Yellow Bird', 2, 0, 0),
  (9, '#1 Cup', 1, 0, 0),
  (10, '"Quoted" Punch', 2, 0, 0),
  (11, 'O''Brien', 1, 0, 0);
INSERT INTO DrinkRel (DrinkID, IngID, seq, amount, measure) VALUES
  (5, 1, 1, '1 oz', 1), (5, 1, 2, '1 oz', 1), (5, 2, 3, '0.5 oz', 0.5), (2, 1, 1, '2 oz', 2);
INSERT INTO DrinkTypeRel (DrinkID, DrinkTypeID) VALUES (5, 1), (5, 1), (2, 2);
)sql";


template <class W> W *child(QWidget *w, const char *name)
{
    W *c = w->findChild<W *>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// A member of a control array by its index.
inline ZPanel *arrayItem(QWidget *w, const char *name, int index)
{
    const auto all = w->findChildren<ZPanel *>(QString::fromLatin1(name));
    for (ZPanel *p : all)
        if (p->index == index)
            return p;
    qFatal("no %s(%d)", name, index);
    return nullptr;
}

inline QString statusCount(QWidget *w) { return child<QLabel>(w, "sbCount")->text(); }
