// Process start to first picture: starts a program and watches the X
// screen until the magenta square of the benchmark recording shows.
//
//   bench_firstpicture TIMEOUT_MS PROGRAM [ARGS...]
//
// Prints the milliseconds from the fork to the first screen grab that holds
// the square, or "timeout", then ends the program. The recordings of
// first-picture.sh carry a 400 x 400 square of pure magenta in the middle of
// the picture: nothing else on the screen (the viewer's own window, a black
// video area, the map) has that colour.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// A displayed magenta pixel: the square survives scaling and the limited
// range of H.264 as roughly (235, 16, 235).
bool magenta(unsigned long pixel)
{
    const unsigned r = (pixel >> 16) & 0xff;
    const unsigned g = (pixel >> 8) & 0xff;
    const unsigned b = pixel & 0xff;
    return r > 180 && b > 180 && g < 80;
}

// Enough of the square to tell it from a stray pixel: the square covers 400
// x 400 of a 1920 x 1080 picture, so at a 700-pixel-wide video area it still
// spans about 145 x 145 screen pixels.
bool showsSquare(Display *display, Window root, int width, int height)
{
    XImage *image = XGetImage(display, root, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    int hits = 0;
    for (int y = 0; y < height; y += 6) {
        for (int x = 0; x < width; x += 6) {
            if (magenta(XGetPixel(image, x, y)))
                ++hits;
        }
    }
    XDestroyImage(image);
    return hits >= 100;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: bench_firstpicture TIMEOUT_MS PROGRAM [ARGS...]\n");
        return 2;
    }
    const int timeoutMs = atoi(argv[1]);
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    double found = -1;
    for (;;) {
        const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (showsSquare(display, root, attributes.width, attributes.height)) {
            found = elapsed;
            break;
        }
        if (elapsed > timeoutMs || waitpid(child, nullptr, WNOHANG) == child)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (found >= 0)
        printf("%.0f\n", found);
    else
        printf("timeout\n");
    kill(-child, SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return found >= 0 ? 0 : 1;
}
