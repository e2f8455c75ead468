// Per-frame cost of the video path on this machine's OpenGL: a new picture
// written into the renderer (the copy libVLC makes) against a plain memcpy
// of the same bytes, the same picture handed over again (as libVLC does
// while paused), and a new picture with its paint.
#include "playback/voopenglwidget.h"
#include "playback/vovideowindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

struct Timing {
    double medianMs;
    double meanMs;
};

Timing measure(int iterations, const std::function<void()> &step)
{
    step(); // warm-up: first allocation, texture storage, shader state
    std::vector<double> samples;
    samples.reserve(size_t(iterations));
    QElapsedTimer timer;
    for (int i = 0; i < iterations; ++i) {
        timer.start();
        step();
        samples.push_back(timer.nsecsElapsed() / 1e6);
    }
    double sum = 0;
    for (double s : samples)
        sum += s;
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], sum / samples.size()};
}

QByteArray makeFrame(int width, int height)
{
    QByteArray frame(width * height * 3 / 2, Qt::Uninitialized);
    for (int i = 0; i < frame.size(); ++i)
        frame[i] = char((i * 31) ^ (i >> 9));
    return frame;
}

void waitExposed(QWidget &widget)
{
    QElapsedTimer timer;
    timer.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void report(const char *what, const Timing &t)
{
    std::printf("  %-28s median %8.3f ms  mean %8.3f ms  -> %7.1f fps\n", what, t.medianMs, t.meanMs,
                1000.0 / t.medianMs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    // The renderer writes a diagnostic line per frame.
    QLoggingCategory::setFilterRules(QStringLiteral("pelmora.playback.warning=false"));

    struct Case {
        int width;
        int height;
        int iterations;
    };
    const Case cases[] = {{1280, 720, 200}, {1920, 1080, 120}, {3840, 2160, 40}};

    VoOpenGLWidget hidden; // never shown: a picture is written and requests nothing
    VoOpenGLWidget shown;
    shown.resize(1280, 720);
    shown.show();
    waitExposed(shown);

    VoVideoWindow *surface = shown.videoWindow();
    const QOpenGLContext *ctx = surface->context();
    std::printf("GL: %s, widget %dx%d\n",
                ctx ? reinterpret_cast<const char *>(ctx->functions()->glGetString(GL_RENDERER)) : "none",
                shown.width(), shown.height());

    for (const Case &c : cases) {
        const QByteArray frame = makeFrame(c.width, c.height);
        QByteArray other = frame;
        other[0] = char(~other[0]);
        const QByteArray *pictures[] = {&frame, &other};
        int next = 0;
        // Alternates two pictures, so that each is a new one.
        auto deliver = [&](VoOpenGLWidget &sink, bool fresh) {
            const QByteArray &picture = *pictures[fresh ? next ^= 1 : next];
            std::memcpy(sink.lockFrame(c.width, c.height, picture.size()), picture.constData(),
                        size_t(picture.size()));
            sink.unlockFrame();
        };
        QByteArray target(frame.size(), char(0));
        std::printf("%dx%d (%.2f MB per frame)\n", c.width, c.height, frame.size() / 1e6);

        const Timing plain = measure(c.iterations * 2, [&] {
            std::memcpy(target.data(), frame.constData(), size_t(frame.size()));
        });
        const Timing copy = measure(c.iterations * 2, [&] { deliver(hidden, true); });
        const Timing same = measure(c.iterations * 2, [&] { deliver(hidden, false); });
        const Timing full = measure(c.iterations, [&] {
            bool swapped = false;
            const QMetaObject::Connection done =
                QObject::connect(surface, &QOpenGLWindow::frameSwapped, [&] { swapped = true; });
            deliver(shown, true);
            while (!swapped)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QObject::disconnect(done);
        });
        report("memcpy", plain);
        report("new picture", copy);
        report("same picture again", same);
        report("new picture + paint", full);
        std::printf("  new picture / memcpy: %.2f\n", copy.medianMs / plain.medianMs);
    }
    return 0;
}
