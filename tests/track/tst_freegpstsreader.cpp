// freeGPS records in transport streams: hand-built packets of each shape
// the recorders write and of damaged ones, and fixture streams.

#include <QTemporaryDir>
#include <QTest>

#include "track/gpsextraction.h"
#include "trackfixtures.h"
#include "transportstreamfixture.h"

using namespace TrackFixtures;

namespace {

const QByteArray line = "A20230115083045,3541.250000,N,13945.500000,E,12.25,90.00,12,-34,256\n";

QByteArray le32(qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return QByteArray(bytes, 4);
}

// The record's first 44 bytes and its G at 44.
QByteArray tsRecord(char status = 'A')
{
    // The coordinates are exact as floats, so the expected line shows them without rounding. With
    // its three G words the record is 56 bytes long.
    const FixtureRecord r = record(status, 3541.25f, 13945.5f, 12.25f);
    return encodeGpsRecord(r).left(44) + le32(r.gx) + le32(r.gy) + le32(r.gz);
}

QByteArray privateStream2(const QByteArray &data)
{
    // A start code with stream id 0xBF and a 16-bit big-endian length, after which the data
    // follows at once. The explicit 4 is needed because the literal begins with zero bytes.
    return QByteArray("\0\0\1\xbf", 4) + char(data.size() >> 8) + char(data.size() & 0xff) + data;
}

// Private stream 1 has the optional PES header (here 5 bytes of a time stamp).
QByteArray privateStream1(const QByteArray &data)
{
    // The second 0x80 says that a time stamp is present and the 5 gives its size. A reader has to
    // step over these 8 bytes to find the record.
    const QByteArray header = QByteArray("\x80\x80\x05", 3) + QByteArray("\x21\0\1\0\1", 5);
    // The length counts the optional header as well: 8 + 56 = 64 for a full record.
    const int length = header.size() + data.size();
    return QByteArray("\0\0\1\xbd", 4) + char(length >> 8) + char(length & 0xff) + header + data;
}

// Packets of 188 bytes carrying payload on pid, the first marked as a
// start; the last filled up by adaptation-field stuffing.
QByteArray packets(int pid, const QByteArray &payload, const QByteArray &timeCode = QByteArray())
{
    QByteArray out;
    // The second condition gives one packet, all stuffing, even for an empty payload.
    for (int at = 0, counter = 0; at < payload.size() || at == 0; at += 184, ++counter) {
        const QByteArray piece = payload.mid(at, 184);
        QByteArray packet = timeCode;
        packet += char(0x47);
        // 0x40 marks the start of a PES packet; the low bits are the top of the PID. PID 0x300
        // with a start gives 0x43 and then 0x00.
        packet += char((at == 0 ? 0x40 : 0) | pid >> 8);
        packet += char(pid & 0xff);
        if (piece.size() == 184) {
            // 0x10 means payload only; the counter has four bits and goes from 15 back to 0.
            packet += char(0x10 | (counter & 15)) + piece;
        } else {
            // The length byte itself takes one place. For a 62-byte piece the field is 121 long,
            // and 4 + 1 + 121 + 62 = 188. A 183-byte piece leaves a field of length 0, the length
            // byte alone.
            const int adaptation = 184 - piece.size() - 1;
            packet += char(0x30 | (counter & 15));
            packet += char(adaptation);
            // The first byte of the field holds its flags, all clear here; 0xff fills the rest.
            if (adaptation > 0)
                packet += char(0) + QByteArray(adaptation - 1, char(0xff));
            packet += piece;
        }
        out += packet;
    }
    return out;
}

// A few packets of another PID, as the video around the GPS packets.
QByteArray video(const QByteArray &timeCode = QByteArray())
{
    // 409 bytes make three packets. The PES length of 0 means unbounded, which is allowed for
    // video.
    QByteArray pes = QByteArray("\0\0\1\xe0\0\0\x80\0\0", 9) + QByteArray(400, '\x11');
    return packets(0x100, pes, timeCode);
}

} // namespace

class TestFreeGpsTsReader : public QObject
{
    Q_OBJECT

private slots:
    void packetShapes_data();
    void packetShapes();
    void fixtureStreams_data();
    void fixtureStreams();

private:
    // One directory for the whole run, removed with the test object; the packetShapes rows all
    // write rec.ts in it.
    QTemporaryDir m_dir;
};

void TestFreeGpsTsReader::packetShapes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("lines");

    const int read = int(TrackStatus::Read);
    const int none = int(TrackStatus::NoGpsData);
    const QByteArray gps = packets(0x300, privateStream2(tsRecord()));
    QTest::newRow("private stream 2") << video() + gps + video() << read << line;
    QTest::newRow("private stream 1 with its header") << video() + packets(0x301, privateStream1(tsRecord())) + video()
                                                      << read << line;
    QTest::newRow("two records of one PID") << video() + gps + video() + gps << read << line + line;
    QTest::newRow("void record kept as void")
        << video() + packets(0x300, privateStream2(tsRecord('V'))) + video() << int(TrackStatus::NoFix)
        << QByteArray(line).replace(0, 1, "V");
    // The prefix puts the record across two packets.
    QTest::newRow("record after a 164-byte prefix")
        << video() + packets(0x300, privateStream2(QByteArray(164, '\x01') + tsRecord())) + video() << read << line;
    // The same 12 bytes could be read as three 32-bit counts, the first being 131073. The expected
    // G is 0,0,0, not a number made of two halves.
    const QByteArray noG = tsRecord().left(44) + QByteArray("\1\0\2\0\3\0\4\0\5\0\6\0", 12);
    QTest::newRow("G of 1, 2, 3, 4, 5, 6 as int16 is none")
        << video() + packets(0x300, privateStream2(noG)) << read << QByteArray(line).replace("12,-34,256", "0,0,0");
    // 44 bytes are enough for a record, whose G then reads as zero; the row with 43 bytes further
    // down gives nothing.
    QTest::newRow("record without G") << video() + packets(0x300, privateStream2(tsRecord().left(44))) << read
                                      << QByteArray(line).replace("12,-34,256", "0,0,0");
    // Four bytes before each packet make 192, so the sync bytes stand 192 apart.
    const QByteArray timeCode("\0\1\2\3", 4);
    QTest::newRow("192-byte packets with time codes")
        << video(timeCode) + packets(0x300, privateStream2(tsRecord()), timeCode) + video(timeCode) << read << line;
    // The sync bytes among the lost ones cost the packet after them.
    QTest::newRow("out of step: bytes lost and bytes added")
        << video() + QByteArray(37, '\x47') + video() + gps + video().mid(5) + video() + gps << read << line + line;
    // The stuffing comes before the record in its packet, so the first 100 bytes do not reach the
    // record at all.
    QTest::newRow("a packet cut by the end of the stream is not read")
        << video() + gps + video() + gps.left(100) << read << line;
    // Byte 4 is the adaptation length, here 200 where at most 183 can fit. That packet is dropped
    // and the intact one after it gives the single line.
    QTest::newRow("adaptation field longer than the packet")
        << video() + QByteArray(gps).replace(4, 1, "\xc8") + gps << read << line;
    QTest::newRow("record cut short is not read") << video() + packets(0x300, privateStream2(tsRecord().left(43)))
                                                  << none << QByteArray();
    // The PID is the one used for GPS in other rows; the stream id 0xE0 is what rules the record
    // out.
    QTest::newRow("record in a video stream is not read")
        << video() + packets(0x300, QByteArray("\0\0\1\xe0\0\0", 6) + tsRecord()) << none << QByteArray();
    // The packet has its start flag, but the payload does not begin with the bytes 0, 0, 1.
    QTest::newRow("record without a PES start is not read") << video() + packets(0x300, tsRecord()) << none
                                                            << QByteArray();
    // 'A' at 44, hemispheres at 52 and 60 each before three zeros: a
    // position in a cipher no one has published.
    QByteArray ciphered(84, '\0');
    ciphered[44] = 'A';
    ciphered[52] = 'N';
    ciphered[60] = 'E';
    QTest::newRow("ciphered records are a format this version cannot read")
        << video() + packets(0x300, privateStream2(ciphered)) << int(TrackStatus::UnknownFormat) << QByteArray();
}

void TestFreeGpsTsReader::packetShapes()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(QByteArray, lines);
    const QString path = m_dir.filePath("rec.ts");
    writeFile(path, file);
    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    QCOMPARE(int(result.status), status);
    QCOMPARE(QByteArray::fromStdString(result.lines), lines);
    // The format name is empty only when no GPS data was found. Ciphered records give no lines
    // either, yet the format is still named.
    QCOMPARE(QByteArray::fromStdString(result.format), QByteArray(lines.isEmpty() && status == int(TrackStatus::NoGpsData) ? "" : "freeGPS/TS"));
}

void TestFreeGpsTsReader::fixtureStreams_data()
{
    QTest::addColumn<QString>("name");
    // The same stream under an .MP4 name must read the same, so the choice of reader cannot rest
    // on the extension.
    QTest::addRow("named .ts") << "rec.ts";
    QTest::addRow("named .MP4") << "rec.MP4";
}

// The fixture writes every record in a packet of its own, the video
// around it untouched, whatever the file is called.
void TestFreeGpsTsReader::fixtureStreams()
{
    QFETCH(QString, name);
    FixtureOptions options;
    options.layout = FixtureLayout::TransportStream;
    // 2232.4 and 11403.6 have no exact float. The nearest ones are what six decimals show below:
    // 2232.399902 and 11403.599609.
    FixtureRecord later = record('A', 2232.4f, 11403.6f, 30.0f);
    // Coordinates stay positive in the record; the letters alone carry south and west.
    later.northSouth = 'S';
    later.eastWest = 'W';
    later.second = 47;
    const QString path = makeRecording(m_dir.filePath(name), {record('A', 3541.25f, 13945.5f, 12.25f), record('V', 0, 0), later},
                                       options);
    const GpsReadResult result = readGpsLog(QFile::encodeName(path).constData());
    QCOMPARE(QByteArray::fromStdString(result.format), QByteArray("freeGPS/TS"));
    QCOMPARE(int(result.status), int(TrackStatus::Read));
    QCOMPARE(QByteArray::fromStdString(result.lines),
             line + "V20230115083045,0.000000,N,0.000000,E,0.00,90.00,12,-34,256\n"
                 + "A20230115083047,2232.399902,S,11403.599609,W,30.00,90.00,12,-34,256\n");
}

QTEST_GUILESS_MAIN(TestFreeGpsTsReader)
#include "tst_freegpstsreader.moc"
