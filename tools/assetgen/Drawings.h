#pragma once
#include <QColor>
#include <QImage>

// The 24 glasses of the shipped Glassware table, drawn on white.
// glassId 1..24; anything else draws the neutral "any glass".
QImage drawGlassPicture(int glassId, int width, int height);

// The pictures of the five starter drinks that ship with one (000001..000005).
QImage drawDrinkPicture(int number, int width, int height);

// The page's mark pictures (gold star, grey outline star) on transparency.
QImage drawMarkPicture(bool marked, int size);
