/*
 * Maximises, restores and first fits frameless windows by setting their geometry. The title bar
 * carries the old geometry from maximiseWindow to restoreWindow.
 */
#include "chrome/windowgeometry.h"

#include "chrome/votitlebar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void maximiseWindow(QWidget *window, VoTitleBar *titleBar)
{
    titleBar->saveRestoreInfo(window->pos(), window->size());
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(maximisedGeometry(screen->availableGeometry()));
}

void restoreWindow(QWidget *window, VoTitleBar *titleBar)
{
    QPoint pos;
    QSize size;
    titleBar->getRestoreInfo(pos, size);
    window->setGeometry(QRect(pos, size));
}

void fitIntoScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    // A 1280x800 window with a minimum of 1100x600 opens at 1100x768 on a 1024x768 area.
    if (screen)
        window->resize(openingSize(window->size(), window->minimumSizeHint(), screen->availableGeometry().size()));
}
