// How far two channels of one moment drift apart while the controller plays
// them in step: both recordings carry their frame number as a strip of
// blocks (pelmora-fixture channel), read from every picture as it arrives.
//   bench_channeldrift FRONT REAR [SECONDS] [--busy]
// Prints the frames between the two pictures at the end and the most at
// any time after both showed their first picture, with a line every 10 s.
// With --busy a user acts every 5 s in turn: a seek, a pause of a second, a
// rate change and back; the figures then count from 1.5 s after each act
// (the settling a user sees once).
// Run by channel-drift.sh, which makes the recordings.
#include "framestrip.h"
#include "playback/kdframesink.h"
#include "playback/playbackcontroller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QTimer>
#include <QVector>

#include <cstdio>

namespace {

// Reads the strip of every picture from its luma plane, on the decoder's thread.
class StripSink : public KdFrameSink
{
public:
    void *lockFrame(int width, int height, int bytes) override
    {
        m_width = width;
        m_height = height;
        m_buffer.resize(bytes);
        return m_buffer.data();
    }
    void unlockFrame() override
    {
        const uchar *luma = reinterpret_cast<const uchar *>(m_buffer.constData());
        const int number = readFrameStrip([&](double x, double y) {
            return int(luma[int(y * m_height) * m_width + int(x * m_width)]);
        });
        QMutexLocker lock(&m_lock);
        m_latest = number;
    }
    int latest()
    {
        QMutexLocker lock(&m_lock);
        return m_latest;
    }

private:
    QByteArray m_buffer;
    int m_width = 0;
    int m_height = 0;
    // Guards the latest number: the decoder's thread writes it, the sampler reads it.
    QMutex m_lock;
    int m_latest = -1;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: bench_channeldrift FRONT REAR [SECONDS]\n");
        return 2;
    }
    const int seconds = arguments.value(3, QStringLiteral("300")).toInt();
    const bool busy = arguments.contains(QStringLiteral("--busy"));
    StripSink front;
    StripSink rear;
    PlaybackController playback(&front);
    playback.addChannel(&rear);
    if (!playback.open(arguments.at(1), {arguments.at(2)}))
        return 1;

    int most = 0;
    int last = 0;
    int samples = 0;
    QVector<int> histogram(4, 0);
    QElapsedTimer wall;
    wall.start();
    qint64 settledAt = 0;
    QTimer acts;
    int act = 0;
    QObject::connect(&acts, &QTimer::timeout, [&] {
        switch (act++ % 4) {
        case 0:
            playback.seek((act * 7919) % qMax<qint64>(1, playback.length() - 10000));
            break;
        case 1:
            playback.pause();
            QTimer::singleShot(1000, &playback, [&] { playback.resume(); });
            break;
        case 2:
            playback.setRate(1.5f);
            break;
        default:
            playback.setRate(1.0f);
            break;
        }
        std::printf("%5.0f s: act %d\n", wall.elapsed() / 1000.0, (act - 1) % 4);
        settledAt = wall.elapsed() + (act % 4 == 2 ? 2500 : 1500);
    });
    if (busy)
        acts.start(5000);
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const int a = front.latest();
        const int b = rear.latest();
        if (a < 0 || b < 0 || wall.elapsed() < settledAt)
            return;
        last = qAbs(a - b);
        most = qMax(most, last);
        ++histogram[qMin(last, 3)];
        if (last > 2)
            std::printf("%7.2f s: front %d rear %d, %d frames apart\n", wall.elapsed() / 1000.0, a, b, last);
        else if (++samples % 200 == 0)
            std::printf("%5.0f s: front %d rear %d, %d frames apart\n", wall.elapsed() / 1000.0, a, b, last);
    });
    sampler.start(50);
    QObject::connect(&playback, &PlaybackController::stopPlaySignal, &app, &QCoreApplication::quit);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("drift: %d frames at the end, %d at most; samples 0/1/2/3+ frames apart: %d %d %d %d\n", last, most,
                histogram[0], histogram[1], histogram[2], histogram[3]);
    return 0;
}
