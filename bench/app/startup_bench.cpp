// Start-up time of the application: from the moment the process is started to the moment
// its main window is mapped on the X server. Runs the program several times on the display
// in DISPLAY, closes each window as a user would (WM_DELETE_WINDOW) and checks exit code 0.
// Prints every run and the minimum, median and maximum in milliseconds.
//   startup_bench OXTRELL [RUNS]
#include "tests/support/x11_close.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool isOxtrellWindow(Display* dpy, Window w)
{
    XClassHint hint{};
    if (!XGetClassHint(dpy, w, &hint))
        return false;
    const bool ok = hint.res_class && std::strcmp(hint.res_class, "oxtrell") == 0;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return ok;
}

// Waits for the next event, at most until `deadline`. False on time-out.
bool nextEvent(Display* dpy, XEvent* ev, Clock::time_point deadline)
{
    while (!XPending(dpy)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left.count()));
    }
    XNextEvent(dpy, ev);
    return true;
}

void closeWindow(Display* dpy, Window w)
{
    testing_support::sendDeleteWindow(dpy, w);
    XFlush(dpy);
}

// Waits up to 10 s for the child to end; its exit code, or -1.
int reap(pid_t pid)
{
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// One run: milliseconds to the main window, or a negative value on failure.
double oneRun(Display* dpy, const char* program)
{
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, True);  // drop events of earlier runs

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    double ms = -1;
    Window shown = 0;
    XEvent ev;
    const auto deadline = start + std::chrono::seconds(20);
    while (nextEvent(dpy, &ev, deadline)) {
        if (ev.type == MapNotify && !ev.xmap.override_redirect &&
            isOxtrellWindow(dpy, ev.xmap.window)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            shown = ev.xmap.window;
            break;
        }
    }
    if (shown)
        closeWindow(dpy, shown);
    else
        kill(pid, SIGTERM);
    const int code = reap(pid);
    if (code != 0) {
        std::fprintf(stderr, "run ended with exit code %d\n", code);
        return -1;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bench OXTRELL [RUNS]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    // One run first, not counted: it warms the file cache and the font cache.
    if (oneRun(dpy, argv[1]) < 0)
        return 1;
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = oneRun(dpy, argv[1]);
        if (ms < 0)
            return 1;
        times.push_back(ms);
        std::printf("run %2d: %7.1f ms\n", i + 1, ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times.size() % 2 ? times[times.size() / 2]
                                            : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
    std::printf("start to main window shown, %zu runs: min %.1f ms, median %.1f ms, max %.1f ms "
                "(target 250 ms)\n",
                times.size(), times.front(), median, times.back());
    XCloseDisplay(dpy);
    return 0;
}
