#ifndef TRACKOPTIONS_H
#define TRACKOPTIONS_H

class QCommandLineParser;

// The options of pelmora-track, for it and for the program that runs its
// media commands.
void addTrackToolOptions(QCommandLineParser *parser);

#endif
