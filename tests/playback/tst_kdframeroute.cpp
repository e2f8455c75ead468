#include "playback/kdframeroute.h"

#include "deliverframe.h"

#include <QTest>

#include <cstring>

namespace {

// Keeps what reached it, and checks that pictures come one at a time.
class RecordingSink : public KdFrameSink
{
public:
    void *lockFrame(int width, int height, int bytes) override
    {
        if (writing)
            overlapped = true;
        writing = true;
        buffer.resize(bytes);
        sizes << QSize(width, height);
        return buffer.data();
    }
    void unlockFrame() override
    {
        writing = false;
        pictures << buffer;
    }
    QByteArray buffer;
    QList<QByteArray> pictures;
    QList<QSize> sizes;
    bool writing = false;
    bool overlapped = false;
};

// A 4 x 2 I420 picture filled with value.
QByteArray picture(char value)
{
    return QByteArray(12, value);
}

} // namespace

class TestKdFrameRoute : public QObject
{
    Q_OBJECT

private slots:
    void passingRouteHandsEveryPicture();
    void heldPictureIsHandedOverOnRelease_data();
    void heldPictureIsHandedOverOnRelease();
    void heldAgainKeepsTheLatestBack();
};

void TestKdFrameRoute::passingRouteHandsEveryPicture()
{
    RecordingSink sink;
    KdFrameRoute route(&sink, false);
    deliverFrame(route, picture('a'), 4, 2);
    deliverFrame(route, picture('b'), 4, 2);
    QCOMPARE(sink.pictures, (QList<QByteArray>{picture('a'), picture('b')}));
    QVERIFY(route.takeFirstPicture());
    QVERIFY(!route.takeFirstPicture());
}

void TestKdFrameRoute::heldPictureIsHandedOverOnRelease_data()
{
    QTest::addColumn<QByteArray>("heldValues");
    QTest::addColumn<bool>("releasedWhileWriting");
    QTest::addColumn<QByteArray>("reachingSink");
    // After the release 'z' is decoded: it follows whatever was handed over.
    QTest::newRow("nothing held yet") << QByteArray() << false << QByteArray("z");
    QTest::newRow("the only picture") << QByteArray("a") << false << QByteArray("az");
    QTest::newRow("the latest of several") << QByteArray("abc") << false << QByteArray("cz");
    QTest::newRow("the one being written, once complete") << QByteArray("ab") << true << QByteArray("bz");
}

void TestKdFrameRoute::heldPictureIsHandedOverOnRelease()
{
    QFETCH(QByteArray, heldValues);
    QFETCH(bool, releasedWhileWriting);
    QFETCH(QByteArray, reachingSink);

    RecordingSink sink;
    KdFrameRoute route(&sink, true);
    for (int i = 0; i < heldValues.size(); ++i) {
        const bool last = i == heldValues.size() - 1;
        void *frame = route.lockFrame(4, 2, 12);
        std::memcpy(frame, picture(heldValues.at(i)).constData(), 12);
        if (last && releasedWhileWriting) {
            route.release();
            QVERIFY(sink.pictures.isEmpty());
        }
        route.unlockFrame();
        // Announced once, at the first picture held back.
        QCOMPARE(route.takeFirstPicture(), i == 0);
    }
    // Handed over by the decoder's unlock when released meanwhile.
    QCOMPARE(sink.pictures.size(), releasedWhileWriting ? 1 : 0);
    route.release();
    deliverFrame(route, picture('z'), 4, 2);

    QList<QByteArray> expected;
    for (char value : reachingSink)
        expected << picture(value);
    QCOMPARE(sink.pictures, expected);
    QVERIFY(!sink.overlapped);
    for (const QSize &size : qAsConst(sink.sizes))
        QCOMPARE(size, QSize(4, 2));
}

// As a paused player's route: the pictures after hold() stay back, and the
// release hands the latest over before the next one.
void TestKdFrameRoute::heldAgainKeepsTheLatestBack()
{
    RecordingSink sink;
    KdFrameRoute route(&sink, false);
    deliverFrame(route, picture('a'), 4, 2);
    route.hold();
    deliverFrame(route, picture('b'), 4, 2);
    deliverFrame(route, picture('c'), 4, 2);
    QCOMPARE(sink.pictures, (QList<QByteArray>{picture('a')}));
    route.release();
    deliverFrame(route, picture('z'), 4, 2);
    QCOMPARE(sink.pictures, (QList<QByteArray>{picture('a'), picture('c'), picture('z')}));
    QVERIFY(!sink.overlapped);
}

QTEST_APPLESS_MAIN(TestKdFrameRoute)
#include "tst_kdframeroute.moc"
