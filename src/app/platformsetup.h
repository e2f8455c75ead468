#ifndef PLATFORMSETUP_H
#define PLATFORMSETUP_H

// What the process needs before its QApplication exists so that the map's
// web engine and the OpenGL video widget can run side by side, and the map
// pages' URL scheme is known to the web engine.
void prepareApplicationPlatform();

#endif
