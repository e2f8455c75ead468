/*
 * Checks how clips recorded at the same time on different channels are grouped into one moment.
 * Table rows give paths with optional start times and the expected grouping as a single text, so
 * membership, clip order and moment order are compared together. Another test writes small movie
 * files and lets channelCandidate() read the start times that decide the pairing. The last one
 * asks momentOf() for the group of a single path within a longer list. Only the movie test writes
 * files; the others work from made-up paths.
 */
#include <QTest>

#include "trips/channelpairing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

// Each clip as "path" or "path@seconds" (its start, seconds after a fixed
// moment); the moments as paths joined by "+", moments by " | ".
class TestChannelPairing : public QObject
{
    Q_OBJECT

private slots:
    void pairs_data();
    void pairs();
    void startComesFromTheMovieHeader();
    void momentOfOneClipAmongMany();
};

void TestChannelPairing::pairs_data()
{
    QTest::addColumn<QStringList>("clips");
    QTest::addColumn<QString>("moments");

    QTest::newRow("trailing F and R") << QStringList{"/c/20230115_083045F.MP4", "/c/20230115_083045R.MP4"}
                                      << "/c/20230115_083045F.MP4+/c/20230115_083045R.MP4";
    QTest::newRow("rear given first, front is main")
        << QStringList{"/c/20230115_083045R.MP4", "/c/20230115_083045F.MP4"}
        << "/c/20230115_083045F.MP4+/c/20230115_083045R.MP4";
    QTest::newRow("three channels F, R, I")
        << QStringList{"/c/20230115_083045I.MP4", "/c/20230115_083045R.MP4", "/c/20230115_083045F.MP4"}
        << "/c/20230115_083045F.MP4+/c/20230115_083045R.MP4+/c/20230115_083045I.MP4";
    QTest::newRow("A and B") << QStringList{"/c/FILE230115-083045A.MOV", "/c/FILE230115-083045B.MOV"}
                             << "/c/FILE230115-083045A.MOV+/c/FILE230115-083045B.MOV";
    QTest::newRow("_F and _R with mode letters")
        << QStringList{"/c/20230115_083045_NF.mp4", "/c/20230115_083045_NR.mp4"}
        << "/c/20230115_083045_NF.mp4+/c/20230115_083045_NR.mp4";
    // The file names are equal, so the folder alone carries the channel. Pairing has to leave that
    // folder out when it compares places, or /c/Front and /c/Rear would count as different ones.
    QTest::newRow("Front and Rear folders")
        << QStringList{"/c/Front/20230115_083045.mp4", "/c/Rear/20230115_083045.mp4"}
        << "/c/Front/20230115_083045.mp4+/c/Rear/20230115_083045.mp4";
    QTest::newRow("F and R folders below the event folder")
        << QStringList{"/c/Event/F/20230115_083045.mp4", "/c/Event/R/20230115_083045.mp4"}
        << "/c/Event/F/20230115_083045.mp4+/c/Event/R/20230115_083045.mp4";
    QTest::newRow("Inside folder beside Front")
        << QStringList{"/c/Front/MOVI0007.MOV", "/c/Inside/MOVI0007.MOV"}
        << "/c/Front/MOVI0007.MOV+/c/Inside/MOVI0007.MOV";
    // One second of difference still joins two clips, while the two seconds of the next row split
    // them. Folders and file names are the same in both rows, so only the start decides.
    QTest::newRow("starts within a second") << QStringList{"/c/F/MOVI0001.MOV@10", "/c/R/MOVI0001.MOV@11"}
                                            << "/c/F/MOVI0001.MOV+/c/R/MOVI0001.MOV";
    QTest::newRow("starts two seconds apart") << QStringList{"/c/F/MOVI0001.MOV@10", "/c/R/MOVI0001.MOV@12"}
                                              << "/c/F/MOVI0001.MOV | /c/R/MOVI0001.MOV";
    QTest::newRow("same minute, other second")
        << QStringList{"/c/20230115_083045F.MP4", "/c/20230115_083046R.MP4"}
        << "/c/20230115_083045F.MP4 | /c/20230115_083046R.MP4";
    QTest::newRow("one channel missing")
        << QStringList{"/c/20230115_083045F.MP4", "/c/20230115_083045R.MP4", "/c/20230115_084045F.MP4"}
        << "/c/20230115_083045F.MP4+/c/20230115_083045R.MP4 | /c/20230115_084045F.MP4";
    QTest::newRow("two fronts of one name in two folders")
        << QStringList{"/a/20230115_083045F.MP4", "/b/20230115_083045F.MP4"}
        << "/a/20230115_083045F.MP4 | /b/20230115_083045F.MP4";
    // Two clips claim the front, one by its folder and one by its trailing F. The first one given
    // takes the rear, and the other forms a moment of its own instead of being dropped.
    QTest::newRow("same channel twice: the second stays alone")
        << QStringList{"/c/F/20230115_083045.MP4", "/c/20230115_083045F.MP4", "/c/20230115_083045R.MP4"}
        << "/c/F/20230115_083045.MP4+/c/20230115_083045R.MP4 | /c/20230115_083045F.MP4";
    QTest::newRow("other card's rear") << QStringList{"/a/20230115_083045F.MP4", "/b/20230115_083045R.MP4"}
                                       << "/a/20230115_083045F.MP4 | /b/20230115_083045R.MP4";
    QTest::newRow("no channel marker") << QStringList{"/c/20230115_083045.MP4", "/c/20230115_083045R.MP4"}
                                       << "/c/20230115_083045.MP4 | /c/20230115_083045R.MP4";
    // Moments are not sorted by time: the 08:40:45 clip was given first and stays ahead of the
    // 08:30:45 pair.
    QTest::newRow("moments keep the order given")
        << QStringList{"/c/20230115_084045F.MP4", "/c/20230115_083045R.MP4", "/c/20230115_083045F.MP4"}
        << "/c/20230115_084045F.MP4 | /c/20230115_083045F.MP4+/c/20230115_083045R.MP4";
}

void TestChannelPairing::pairs()
{
    QFETCH(QStringList, clips);
    QFETCH(QString, moments);

    const QDateTime origin(QDate(2023, 1, 15), QTime(8, 30), Qt::UTC);
    QVector<ChannelCandidate> candidates;
    for (const QString &clip : clips) {
        const QStringList parts = clip.split(QLatin1Char('@'));
        // A clip without "@" gets a null QDateTime, so its row tests pairing by path alone. With
        // "@10" the start is 08:30:10.
        candidates.append({parts.first(), parts.size() > 1 ? origin.addSecs(parts.at(1).toInt()) : QDateTime()});
    }
    QStringList found;
    for (const ChannelMoment &moment : pairChannels(candidates)) {
        QCOMPARE(moment.channels.size(), moment.paths.size());
        found << moment.paths.join(QLatin1Char('+'));
    }
    QCOMPARE(found.join(QStringLiteral(" | ")), moments);
}

// A file's own header decides, not its name: counter names carry no time.
void TestChannelPairing::startComesFromTheMovieHeader()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto writeMovie = [](const QString &path, quint32 created) {
        // These 100 bytes are the body of a version 0 mvhd box. The five fields fill the first 20:
        // version and flags, creation time, modification time, time scale and duration, where 5000
        // units at 1000 per second make 5 seconds.
        QByteArray mvhd(100, '\0');
        const quint32 fields[] = {0, created, created, 1000, 5000};
        for (int i = 0; i < 5; ++i)
            qToBigEndian(fields[i], mvhd.data() + 4 * i);
        // A box size counts its own 8-byte header, so it is patched in once the box is assembled:
        // 108 for mvhd, then 116 for moov. The placeholder comes from fromHex because a plain
        // string literal would end at its first zero byte.
        QByteArray moov = QByteArray::fromHex("00000000") + "mvhd" + mvhd;
        qToBigEndian(quint32(moov.size()), moov.data());
        moov.prepend(QByteArray::fromHex("00000000") + "moov");
        qToBigEndian(quint32(moov.size()), moov.data());
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(moov) == moov.size();
    };
    // Seconds since 1904 of 2023-01-15 08:30:00.
    const quint32 at = quint32(QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC)
                                   .secsTo(QDateTime(QDate(2023, 1, 15), QTime(8, 30), Qt::UTC)));
    const QString front = dir.filePath("F/MOVI0001.MOV");
    const QString rear = dir.filePath("R/MOVI0001.MOV");
    const QString lateRear = dir.filePath("R/MOVI0002.MOV");
    const QString lateFront = dir.filePath("F/MOVI0002.MOV");
    QVERIFY(writeMovie(front, at) && writeMovie(rear, at + 1));
    QVERIFY(writeMovie(lateFront, at + 60) && writeMovie(lateRear, at + 63));

    QCOMPARE(channelCandidate(front).start, QDateTime(QDate(2023, 1, 15), QTime(8, 30), Qt::UTC));
    const QVector<ChannelMoment> moments = pairChannels(
        {channelCandidate(front), channelCandidate(rear), channelCandidate(lateFront), channelCandidate(lateRear)});
    // The first two clips start one second apart and join. The later two start three seconds
    // apart, so they stay separate although both are named MOVI0002.
    QCOMPARE(moments.size(), 3);
    QCOMPARE(moments.at(0).paths, QStringList({front, rear}));
    QCOMPARE(moments.at(0).channels, QVector<ClipChannel>({ClipChannel::Front, ClipChannel::Rear}));
}

void TestChannelPairing::momentOfOneClipAmongMany()
{
    const QStringList card{"/c/20230115_083045F.MP4", "/c/20230115_083045R.MP4", "/c/20230115_083145F.MP4",
                           "/c/20230115_083145R.MP4", "/c/20230115_083245F.MP4"};
    // Asking for the rear clip returns the whole moment with the front first, so the requested
    // path is not necessarily the first entry.
    const ChannelMoment rear = momentOf(card.at(3), card);
    QCOMPARE(rear.paths, QStringList({card.at(2), card.at(3)}));
    QCOMPARE(rear.channels, QVector<ClipChannel>({ClipChannel::Front, ClipChannel::Rear}));
    QCOMPARE(momentOf(card.at(4), card).paths, QStringList{card.at(4)});
    // A path that is not in the list still gets a moment holding just itself, not an empty result.
    QCOMPARE(momentOf(QStringLiteral("/c/MOVI0001.MOV"), card).paths, QStringList{"/c/MOVI0001.MOV"});
}

QTEST_APPLESS_MAIN(TestChannelPairing)
#include "tst_channelpairing.moc"
