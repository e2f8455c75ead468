#ifndef CHANNELPAIRING_H
#define CHANNELPAIRING_H

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "trips/clipname.h"

class VoFileInfoModel;

// A clip that may be one channel of a moment.
struct ChannelCandidate {
    QString path;
    // When the camera started it (the movie header's clock, else the name's);
    // invalid when unknown.
    QDateTime start;
};

// The clips one camera recorded of one moment, one per channel, the main
// one (front, else rear, else inside) first. A clip without partners is a
// moment of its own.
struct ChannelMoment {
    QStringList paths;
    QVector<ClipChannel> channels;
};

// Channels of one moment are clips of different channels whose names are
// the same but for the channel marker (letter, suffix or channel folder),
// started within a second of the main one where both starts are known.
// Every candidate lands in exactly one moment; moments follow the order in
// which their first clip was given.
QVector<ChannelMoment> pairChannels(const QVector<ChannelCandidate> &clips);
// The same with each clip's name recognised already (names[i] of clips[i]),
// for callers that keep them.
QVector<ChannelMoment> pairChannels(const QVector<ChannelCandidate> &clips, const QVector<ClipName> &names);

// The candidate of the file at path: its start read from the movie header.
ChannelCandidate channelCandidate(const QString &path);

// The moment of path among paths (path itself need not be among them):
// only the files that share its name but for the channel marker are opened
// for their starts, so a card of thousands costs a few reads.
ChannelMoment momentOf(const QString &path, const QStringList &paths);

// Of a moment's channels (main first), the one whose track stands for the
// moment: the first whose track has a fix, or one still being read before
// it (to be waited for); the main one when none has a fix. Null for none.
VoFileInfoModel *channelWithTrack(const QList<VoFileInfoModel *> &channels);

#endif
