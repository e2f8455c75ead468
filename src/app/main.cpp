#include "app/platformsetup.h"
#include "app/translator.h"
#include "mainwindow/pelmoramainwindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    prepareApplicationPlatform();

    QApplication app(argc, argv);

    followLanguageSetting();

    auto *window = new PelmoraMainWindow(nullptr);
    window->show();
    // Recordings named on the command line, as "Open with" passes them.
    window->openFiles(QCoreApplication::arguments().mid(1));

    const int code = app.exec();
    delete window;
    return code;
}
