#pragma once
// Small helpers shared by the ingredient dialog tests.
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#include "GuiTestHelpers.h"


