// Asks an X window to close the way a window manager's close box does (WM_DELETE_WINDOW).
// Usage: close_window WINDOW_ID (decimal or 0x hex), on the display in DISPLAY.
// The install tests run it in a clean Debian 12 wherever it was built: the id is read with
// from_chars, which needs nothing of the C library, as newer headers point strtoul at a symbol
// that Debian 12's C library lacks.
#include "close_request.h"

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    std::string_view id = argc == 2 ? argv[1] : "";
    int base = 10;
    if (id.starts_with("0x")) {
        id.remove_prefix(2);
        base = 16;
    }
    Window window = 0;
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), window, base);
    if (id.empty() || error != std::errc() || end != id.data() + id.size()) {
        std::fprintf(stderr, "usage: close_window WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "close_window: cannot open the display\n");
        return 1;
    }
    askToClose(display, window);
    XCloseDisplay(display);
    return 0;
}
