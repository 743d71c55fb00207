// Starts a program, times it until its first top-level window maps, closes that window the way
// a close box does and reports the time and the program's peak memory.
// Usage: startup_probe PROGRAM   (on the display in DISPLAY, in the current folder)
// Prints: milliseconds-to-map peak-resident-kilobytes
#include "close_request.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_probe PROGRAM\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    // Top-level windows are the root window's children: their mapping is reported here.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    Window mapped = 0;
    while (!mapped) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) mapped = event.xmap.window;
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;

    askToClose(display, mapped);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    XCloseDisplay(display);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_probe: %s did not end normally\n", argv[1]);
        return 1;
    }
    std::printf("%.2f %ld\n", std::chrono::duration<double, std::milli>(elapsed).count(), usage.ru_maxrss);
    return 0;
}
