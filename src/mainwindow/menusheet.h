#pragma once

class QMenu;

// Gives a context menu the window's menu look: its own style sheet followed
// by the resource sheet ":/images/images/appMenuSheet.css".
void applyMenuSheet(QMenu *menu);
