// pelmora-track-media: the commands of pelmora-track that work on the
// pictures and sound of recordings (--clip, --verify; --repair is
// pelmora-repair's). pelmora-track checks the arguments and hands them on to
// it unchanged.

#include <QCommandLineParser>
#include <QCoreApplication>

#include "clipcommands.h"
#include "trackoptions.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    processTrackToolArguments(app, &parser);
    if (parser.isSet("verify"))
        return runVerifyCommand(parser.value("verify"));
    return runClipCommand(parser.value("clip"), parser.value("output"), parser.positionalArguments());
}
