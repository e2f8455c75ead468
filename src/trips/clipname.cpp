/*
 * Reads what a clip's path alone tells: channel, event mark, clock time, and the key and folder
 * that clips of one moment share. recogniseClipName takes the time and the channel suffix from the
 * file name first, then walks up to three folders for whatever the name left open. What marks the
 * channel is cut from both key and folder, so that paths differing only there compare equal.
 */
#include "trips/clipname.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// A channel letter ending the name, after a separator or a digit, with the
// mode letter some cameras put before it (N normal, E event, P parking,
// M manual): "…083045F", "…_R", "…_NF", "…-B".
const QRegularExpression &channelSuffix()
{
    // The character before the letters must not be a letter, so "shelf" has no channel while
    // "083045F" and "_NF" do. Group 1 is the mode letter, possibly empty, and group 2 the channel.
    static const QRegularExpression re(QStringLiteral("(?:^|[^a-z])([nepm]?)([friab])$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &eventWord()
{
    // "event" counts anywhere, even within "events"; the other words must stand between
    // non-letters, so "unlocked" and "clock" do not match "locked" or "lock".
    static const QRegularExpression re(
        QStringLiteral("event|(?:^|[^a-z])(?:evt|emr|emergency|lock|locked|protect|protected|sos)(?:[^a-z]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

ClipChannel channelOfLetter(QChar letter)
{
    switch (letter.toLower().toLatin1()) {
    case 'f':
    case 'a':
        return ClipChannel::Front;
    case 'r':
    case 'b':
        return ClipChannel::Rear;
    case 'i':
        return ClipChannel::Inside;
    default:
        return ClipChannel::Unknown;
    }
}

ClipChannel channelOfFolder(const QString &folder)
{
    const QString name = folder.toLower();
    if (name == QLatin1String("front") || name == QLatin1String("f"))
        return ClipChannel::Front;
    if (name == QLatin1String("rear") || name == QLatin1String("r"))
        return ClipChannel::Rear;
    if (name == QLatin1String("inside"))
        return ClipChannel::Inside;
    return ClipChannel::Unknown;
}

QDateTime timeOf(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    return date.isValid() && time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

QDateTime clockTimeOfName(const QString &stem)
{
    // The digit guards at both ends keep a match from starting or ending inside a longer run of
    // digits. "20240131083045F" gives 2024, 01, 31, 08, 30, 45.
    static const QRegularExpression longYear(QStringLiteral(
        "(?<!\\d)((?:19|20)\\d\\d)[-_ ]?(\\d\\d)[-_ ]?(\\d\\d)[-_ T]?(\\d\\d)[-_ ]?(\\d\\d)[-_ ]?(\\d\\d)(?!\\d)"));
    // Here the separator between date and time is required; "240131-083045" reads as 2024-01-31
    // 08:30:45 once 2000 is added to the year.
    static const QRegularExpression shortYear(
        QStringLiteral("(?<!\\d)(\\d\\d)(\\d\\d)(\\d\\d)[-_ T](\\d\\d)(\\d\\d)(\\d\\d)(?!\\d)"));
    for (const QRegularExpression *re : {&longYear, &shortYear}) {
        QRegularExpressionMatchIterator matches = re->globalMatch(stem);
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            const int year = m.captured(1).toInt();
            const QDateTime time = timeOf(year < 100 ? 2000 + year : year, m.captured(2).toInt(),
                                          m.captured(3).toInt(), m.captured(4).toInt(), m.captured(5).toInt(),
                                          m.captured(6).toInt());
            // Digits that form no real date or time, such as month 13, are passed over and the
            // search goes on with the next match.
            if (time.isValid())
                return time;
        }
    }
    return QDateTime();
}

} // namespace

ClipName recogniseClipName(const QString &path)
{
    ClipName clip;
    const QFileInfo info(path);
    const QString stem = info.completeBaseName();
    clip.clockTime = clockTimeOfName(stem);

    QString key = stem;
    const QRegularExpressionMatch suffix = channelSuffix().match(stem);
    if (suffix.hasMatch()) {
        clip.channel = channelOfLetter(suffix.captured(2).at(0));
        clip.event = suffix.captured(1).compare(QLatin1String("e"), Qt::CaseInsensitive) == 0;
        // Cutting at group 1 drops the mode letter along with the channel: "083045_NF" becomes
        // "083045_", and the loop below takes off the separator, leaving "083045".
        key.truncate(suffix.capturedStart(1));
    }
    while (key.endsWith(QLatin1Char('_')) || key.endsWith(QLatin1Char('-')) || key.endsWith(QLatin1Char(' ')))
        key.chop(1);
    clip.momentKey = key.toLower();
    clip.event = clip.event || eventWord().match(stem).hasMatch();

    QStringList folders = QDir::fromNativeSeparators(info.absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int nearest = qMax(0, folders.size() - 3);
    // Going from the nearest folder upwards lets the nearest channel folder win, and keeps the
    // indexes still to be visited valid when one is removed.
    for (int i = folders.size() - 1; i >= nearest; --i) {
        const ClipChannel folderChannel = channelOfFolder(folders.at(i));
        if (clip.channel == ClipChannel::Unknown)
            clip.channel = folderChannel;
        clip.event = clip.event || eventWord().match(folders.at(i)).hasMatch();
        // Removed even when the name already gave the channel: "card/Front" and "card/Rear" both
        // become "card". Event folders stay, so they keep moments apart.
        if (folderChannel != ClipChannel::Unknown)
            folders.removeAt(i);
    }
    clip.momentFolder = folders.join(QLatin1Char('/')).toLower();
    return clip;
}

QString clipChannelName(ClipChannel channel)
{
    switch (channel) {
    case ClipChannel::Front:
        return QStringLiteral("front");
    case ClipChannel::Rear:
        return QStringLiteral("rear");
    case ClipChannel::Inside:
        return QStringLiteral("inside");
    case ClipChannel::Unknown:
        break;
    }
    // Empty, not null: the catalogue keeps it in a NOT NULL column.
    return QStringLiteral("");
}

ClipChannel clipChannelFromName(const QString &name)
{
    // Reverses clipChannelName by comparing with its own results, so the two cannot drift apart;
    // the match is case-sensitive, and other text gives Unknown.
    for (ClipChannel channel : {ClipChannel::Front, ClipChannel::Rear, ClipChannel::Inside}) {
        if (name == clipChannelName(channel))
            return channel;
    }
    return ClipChannel::Unknown;
}
