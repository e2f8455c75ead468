// Per-frame cost of the video path on this machine's OpenGL: the frame copy
// alone against a plain memcpy of the same bytes, and the copy plus one paint.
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

    VoOpenGLWidget hidden; // never shown: showFrame copies and requests nothing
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
        QByteArray target(frame.size(), char(0));
        std::printf("%dx%d (%.2f MB per frame)\n", c.width, c.height, frame.size() / 1e6);

        const Timing plain = measure(c.iterations * 2, [&] {
            std::memcpy(target.data(), frame.constData(), size_t(frame.size()));
        });
        const Timing copy = measure(c.iterations * 2, [&] { hidden.showFrame(frame.constData(), c.width, c.height); });
        const Timing full = measure(c.iterations, [&] {
            bool swapped = false;
            const QMetaObject::Connection done =
                QObject::connect(surface, &QOpenGLWindow::frameSwapped, [&] { swapped = true; });
            shown.showFrame(frame.constData(), c.width, c.height);
            while (!swapped)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QObject::disconnect(done);
        });
        report("memcpy", plain);
        report("showFrame copy", copy);
        report("showFrame + paint", full);
        std::printf("  copy / memcpy: %.2f\n", copy.medianMs / plain.medianMs);
    }
    return 0;
}
