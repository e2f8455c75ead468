#ifndef TRACKOPTIONS_H
#define TRACKOPTIONS_H

class QCommandLineParser;

// The options of pelmora-track, for it and for the program that runs its
// media commands.
void addTrackToolOptions(QCommandLineParser *parser);
// The track layer's tracing with --verbose, else none of its warnings: the
// problems worth a line are reported once per recording.
void setTrackToolLogging(const QCommandLineParser &parser);

#endif
