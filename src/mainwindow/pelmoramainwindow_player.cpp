#include "mainwindow/pelmoramainwindow.h"

#include "mainwindow/mainwindowlog.h"

#include <vlc/vlc.h>

#include <cstdarg>
#include <cstdio>

PelmoraMainWindow *g_mainWindow = nullptr;

namespace {

// Runs on libVLC's threads. Its verbose log is developer output: it goes to
// the debug level, so a terminal stays quiet unless debug is asked for.
void onVlcLog(void *, int level, const libvlc_log_t *, const char *format, va_list args)
{
    if (!lcMainWindow().isDebugEnabled())
        return;
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    qCDebug(lcMainWindow, "libvlc(%d): %s", level, text);
}

} // namespace

void PelmoraMainWindow::createVlcInstance()
{
    const char *const arguments[] = {"--verbose=2"};
    m_vlcInstance = libvlc_new(1, arguments);
    if (m_vlcInstance)
        libvlc_log_set(m_vlcInstance, onVlcLog, nullptr);
}
