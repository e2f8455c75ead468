#ifndef TRACKOPTIONS_H
#define TRACKOPTIONS_H

class QCommandLineParser;
class QCoreApplication;

// The arguments of pelmora-track, for it and for the programs that run its
// media commands, read from app's: its options (help and usage errors exit
// here, in the name of pelmora-track), and the track layer's tracing with
// --verbose, else none of its warnings, as the problems worth a line are
// reported once per recording.
void processTrackToolArguments(const QCoreApplication &app, QCommandLineParser *parser);

#endif
