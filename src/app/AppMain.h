#pragma once
#include <QStringList>

class QApplication;

namespace zestora {
// Prepares the data folder, opens the recipe database and runs the main
// window. Returns the process exit status (non-zero when start-up failed).
int runApplication(QApplication &app, const QStringList &arguments);
// The first steps only: data folder and database. Returns 0 when the program
// can go on, else the exit status, after telling the user why.
int prepareStart();
// The program's arguments as the one command-line text the switches read.
QString commandLineOf(const QStringList &arguments);
} // namespace zestora
