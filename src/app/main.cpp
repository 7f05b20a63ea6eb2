/*
 * Runs the program with its arguments, leaving out the program's own name.
 */
#include "AppMain.h"
#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return zestora::runApplication(app, app.arguments().mid(1));
}
