/*
 * Appends the resource sheet to a menu's own sheet, which stays alone if the resource cannot be
 * opened.
 */
#include "mainwindow/menusheet.h"

#include <QFile>
#include <QMenu>

void applyMenuSheet(QMenu *menu)
{
    QFile sheet(QStringLiteral(":/images/images/appMenuSheet.css"));
    if (sheet.open(QIODevice::ReadOnly))
        menu->setStyleSheet(menu->styleSheet() + QString::fromLatin1(sheet.readAll()));
}
