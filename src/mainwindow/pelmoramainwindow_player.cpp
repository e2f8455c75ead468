#include "mainwindow/pelmoramainwindow.h"

#include <vlc/vlc.h>

PelmoraMainWindow *g_mainWindow = nullptr;

void PelmoraMainWindow::createVlcInstance()
{
    const char *const arguments[] = {"--verbose=2"};
    m_vlcInstance = libvlc_new(1, arguments);
}
