// The window on a screen at 144 dpi (the At144Dpi suite): scaled from the 96-dpi design. The
// screen's dpi is set before Wine (or Windows) starts, not by the driver: Wine 10 reads it only
// then.
#include "window_design.h"

#include <gtest/gtest.h>

namespace driver {
namespace {

TEST(At144Dpi, screen_at_144_dpi) {
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    ASSERT_EQ(dpi, 144) << "the screen's dpi (this scenario runs where it was set to 144 before Wine started)";
    Folder folder;
    folder.write("patch1.bfs\r\nmultiplayeroptions.bfs");
    Program program(tool(), folder);
    const Window window = checkWindow(program, 144);
    if (!window.main) return;
    RECT client{};
    ::GetClientRect(window.main, &client);
    EXPECT_EQ(client.right, 363) << "the client width at 144 dpi";
    EXPECT_EQ(client.bottom, 228) << "the client height at 144 dpi";
    expectTicks(window, {true, false, false}, "at start-up");
    program.close(window.main);
}

}  // namespace
}  // namespace driver
