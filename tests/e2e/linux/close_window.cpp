// Asks an X window to close the way a window manager's close box does (WM_DELETE_WINDOW).
// Usage: close_window WINDOW_ID (decimal or 0x hex), on the display in DISPLAY.
#include "close_request.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: close_window WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 1;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    askToClose(display, window);
    XCloseDisplay(display);
    return 0;
}
