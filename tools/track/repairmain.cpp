// pelmora-repair: pelmora-track --repair, in a program that loads only Qt
// Core and libavcodec, so that the repair's memory is its own.
// pelmora-track checks the arguments and hands them on to it unchanged.

#include <QCommandLineParser>
#include <QCoreApplication>

#include "repaircommand.h"
#include "trackoptions.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    processTrackToolArguments(app, &parser);
    return runRepairCommand(parser.value("repair"), parser.value("reference"), parser.value("output"));
}
