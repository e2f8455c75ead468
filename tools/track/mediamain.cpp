// pelmora-track-media: the commands of pelmora-track that work on the
// pictures and sound of recordings (--clip, --verify, --repair). pelmora-track
// checks the arguments and hands them on to it unchanged.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLoggingCategory>

#include "clipcommands.h"
#include "repaircommand.h"
#include "trackoptions.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmora-track"));
    QCommandLineParser parser;
    addTrackToolOptions(&parser);
    parser.process(app);
    QLoggingCategory::setFilterRules(parser.isSet("verbose") ? QStringLiteral("pelmora.track.debug=true")
                                                             : QStringLiteral("pelmora.track.warning=false"));
    if (parser.isSet("verify"))
        return runVerifyCommand(parser.value("verify"));
    if (parser.isSet("repair"))
        return runRepairCommand(parser.value("repair"), parser.value("reference"), parser.value("output"));
    return runClipCommand(parser.value("clip"), parser.value("output"), parser.positionalArguments());
}
