/*
 * Declares one set of options and parses the command line with it, for pelmora-track and the two
 * programs it replaces itself with through execv. As they receive the same argv, each parses it
 * again, and the shared declaration keeps an option from being accepted by one and refused by the
 * next.
 */
#include "trackoptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

void processTrackToolArguments(const QCoreApplication &app, QCommandLineParser *parser)
{
    QCoreApplication::setApplicationName(QStringLiteral("pelmora-track"));
    parser->setApplicationDescription(QStringLiteral("Writes the GPS tracks of dash-cam recordings."));
    parser->addHelpOption();
    // A default makes value() answer even when the option is absent, so isSet() is what tells the
    // two cases apart: main() uses it to give --trips json where format would read cache.
    parser->addOptions({
        {"format", "Output format: cache, json, gpx, kml or csv (default cache).", "format", "cache"},
        {{"o", "output"}, "Write to FILE instead of standard output.", "FILE"},
        {"verbose", "Trace the extraction of every record on standard error."},
        {"clip", "Save START-END (seconds from the start of the first recording) of the recordings, in order, "
                 "untouched to the -o file, with its GPX, CSV and manifest beside it.", "START-END"},
        {"verify", "Check the clip and the recordings that MANIFEST lists against their checksums.", "MANIFEST"},
        {"trips", "Group the recordings into trips and write those (JSON, or one track per trip)."},
        {"gap", "Longest gap between the clips of one trip, in seconds (default 60).", "seconds", "60"},
        {"repair", "Rebuild the recording CUT, cut short, into the file given by -o.", "CUT"},
        {"reference", "A healthy recording of the same camera, for --repair (default: the nearest one "
                      "beside CUT).", "GOOD"},
    });
    parser->addPositionalArgument("recording", "MP4 or MOV recordings, or folders: the recordings below them.",
                                 "RECORDING...");
    parser->process(app);
    // Comes after process(), as isSet() needs the parsed arguments.
    QLoggingCategory::setFilterRules(parser->isSet("verbose") ? QStringLiteral("pelmora.track.debug=true")
                                                              : QStringLiteral("pelmora.track.warning=false"));
}

