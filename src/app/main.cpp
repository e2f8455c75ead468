#include "app/translator.h"
#include "mainwindow/pelmoramainwindow.h"
#include "settings/kddefaultsettings.h"

#include <QApplication>

#include <unistd.h>

int main(int argc, char **argv)
{
    // Chromium refuses to run as root with its sandbox; ordinary users keep it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The map's web engine and the OpenGL video widget share one GL context group.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    QApplication app(argc, argv);

    loadTranslator(KdDefaultSettings::instance()->language());
    QCoreApplication::installTranslator(&g_translator);

    auto *window = new PelmoraMainWindow(nullptr);
    window->show();

    const int code = app.exec();
    delete window;
    return code;
}
