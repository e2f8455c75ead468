#include "app/platformsetup.h"

#include "mappages/mapscheme.h"

#include <QCoreApplication>

#include <unistd.h>

void prepareApplicationPlatform()
{
    // Chromium refuses to run as root with its sandbox; ordinary users keep it.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web engine and the OpenGL video widget share one GL context group.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    registerMapUrlScheme();
}
