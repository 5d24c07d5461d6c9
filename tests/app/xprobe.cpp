// Helper of the test of the real program under Xvfb.
//   ox_xprobe menubar-height   the height Qt gives the application's menu bar above a
//                              648-wide content area on this X server (needs DISPLAY)
//   ox_xprobe close WINDOW     asks the window to close as a window manager's close button
//                              does: a WM_DELETE_WINDOW message
//   ox_xprobe hints WINDOW     prints the window's minimum and maximum size: "MINxMIN MAXxMAX"
#include "app/menubar1.h"

#include <QApplication>
#include "tests/support/x11_close.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int menuBarHeight(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMenuBar* bar = MenuBar1::instance();
    bar->ensurePolished();
    // As a main window's layout sizes its menu bar for the window's width.
    int h = bar->heightForWidth(648);
    if (h < 0)
        h = bar->sizeHint().height();
    std::printf("%d\n", h);
    std::fflush(stdout);
    delete bar;
    return 0;
}

int withWindow(const char* command, const char* id)
{
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    const Window w = std::strtoul(id, nullptr, 0);
    int rc = 0;
    if (std::strcmp(command, "close") == 0) {
        testing_support::sendDeleteWindow(dpy, w);
        XSync(dpy, False);
    } else if (std::strcmp(command, "hints") == 0) {
        XSizeHints hints{};
        long supplied = 0;
        if (!XGetWMNormalHints(dpy, w, &hints, &supplied) ||
            !(hints.flags & PMinSize) || !(hints.flags & PMaxSize)) {
            std::printf("none\n");
        } else {
            std::printf("%dx%d %dx%d\n", hints.min_width, hints.min_height, hints.max_width,
                        hints.max_height);
        }
    } else {
        rc = 2;
    }
    XCloseDisplay(dpy);
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "menubar-height") == 0)
        return menuBarHeight(argc, argv);
    if (argc == 3)
        return withWindow(argv[1], argv[2]);
    std::fprintf(stderr, "usage: ox_xprobe menubar-height | close WINDOW | hints WINDOW\n");
    return 2;
}
