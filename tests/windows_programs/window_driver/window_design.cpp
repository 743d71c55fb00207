/*
 * Holds a running program's window against a fixed table of five controls laid out at 96 dpi, then
 * reads and operates those controls through window messages. checkWindow comes first: it finds the
 * window and collects the child handles that the tick, click and OK helpers later reach by
 * position. Failed expectations are recorded without stopping the test, so those helpers do
 * nothing when the number of controls is wrong. Design pixels pass through one rounding function
 * before they are compared.
 */
#include "window_design.h"

#include <gtest/gtest.h>

#include <iterator>

namespace driver {

namespace {

// The window as designed at 96 ppi, in keyboard order after the label.
struct ControlDesign {
    const wchar_t* windowClass;
    const char* caption;
    RECT bounds;  // left, top, width, height
    LONG type;    // the BS_/SS_ type bits
    bool tabStop;
};

// The order matters: checkWindow pairs entries with child windows by index, box() skips the first
// entry and ok() takes the last. Five entries thus give three boxes, rows 0 to 2.
const ControlDesign Controls[] = {
    {L"Static", "Программа активизации модов для FlatOut 2", {8, 8, 226, 13}, SS_LEFTNOWORDWRAP, false},
    {L"Button", "MultiplayerOptions", {8, 35, 113, 17}, BS_AUTOCHECKBOX, true},
    {L"Button", "Realistic_Dynamic_Objects", {8, 60, 153, 17}, BS_AUTOCHECKBOX, true},
    {L"Button", "BOOMmod", {8, 85, 97, 17}, BS_AUTOCHECKBOX, true},
    {L"Button", "OK", {8, 113, 226, 25}, BS_PUSHBUTTON, true},
};

// The boxes, between the label and OK.
constexpr int BoxCount = static_cast<int>(std::size(Controls)) - 2;

}  // namespace

bool Window::complete() const { return controls.size() == std::size(Controls); }
HWND Window::ok() const { return controls.at(std::size(Controls) - 1); }

// MulDiv rounds to the nearest integer, halves upwards here: 17 at 144 dpi is 25.5 and gives 26.
int scaled(int pixels, int dpi) { return ::MulDiv(pixels, dpi, 96); }

Window checkWindow(const Program& program, int dpi) {
    Window window{program.mainWindow(), {}};
    HWND main = window.main;
    if (!main) return window;
    EXPECT_EQ(utf8(windowText(main)), "Trulvane") << "the window's caption";
    const LONG style = ::GetWindowLongW(main, GWL_STYLE);
    EXPECT_TRUE((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU))
        << "the window lacks its caption or close box";
    EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME))
        << "the window can be minimised, maximised or sized";
    // A point of the client area that no control covers, read off the screen.
    POINT background{scaled(200, dpi), scaled(45, dpi)};
    ::ClientToScreen(main, &background);
    HDC screen = ::GetDC(nullptr);
    COLORREF colour = CLR_INVALID;
    // Each pixel read stays in colour, so the expectation after the wait reports the last one
    // seen.
    waitFor([&] { return (colour = ::GetPixel(screen, background.x, background.y)) == ::GetSysColor(COLOR_BTNFACE); },
            3000);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(colour, ::GetSysColor(COLOR_BTNFACE)) << "the window's colour";
    RECT outer{}, client{};
    ::GetWindowRect(main, &outer);
    ::GetClientRect(main, &client);
    EXPECT_EQ(outer.left, 0) << "the window's left";
    EXPECT_EQ(outer.top, 0) << "the window's top";
    EXPECT_EQ(client.right, scaled(242, dpi)) << "the client width";
    EXPECT_EQ(client.bottom, scaled(152, dpi)) << "the client height";

    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        window.controls.push_back(child);
    EXPECT_EQ(window.controls.size(), std::size(Controls)) << "the number of controls";
    // The table and the handles can be paired only when their counts match. The caller still gets
    // the main handle, enough to close the program.
    if (!window.complete()) return window;
    for (std::size_t index = 0; index < std::size(Controls); ++index) {
        const ControlDesign& design = Controls[index];
        HWND control = window.controls[index];
        const std::string name = design.caption;
        EXPECT_TRUE(isClass(control, design.windowClass)) << name << ": the control's class";
        EXPECT_EQ(utf8(windowText(control)), design.caption) << name << ": the caption";
        RECT bounds{};
        ::GetWindowRect(control, &bounds);
        ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&bounds), 2);
        EXPECT_EQ(bounds.left, scaled(design.bounds.left, dpi)) << name << ": left";
        EXPECT_EQ(bounds.top, scaled(design.bounds.top, dpi)) << name << ": top";
        // The label starts at 8 and is 226 wide, so at 96 dpi its right edge may grow from 234 to
        // 242, the client width.
        if (design.type == SS_LEFTNOWORDWRAP) {
            // One line, at least as wide as designed, grown where the font is wider (Wine's is),
            // never past the window.
            EXPECT_GE(bounds.right - bounds.left, scaled(design.bounds.right, dpi))
                << name << ": narrower than designed";
            EXPECT_LE(bounds.right, client.right) << name << ": wider than the window";
        } else {
            EXPECT_EQ(bounds.right - bounds.left, scaled(design.bounds.right, dpi)) << name << ": width";
        }
        // Position and size are rounded separately: at 144 dpi a top of 85 gives 128 and a height
        // of 17 gives 26, so the bottom is 154, whereas scaling the edge 102 would give 153.
        EXPECT_EQ(bounds.bottom - bounds.top, scaled(design.bounds.bottom, dpi)) << name << ": height";
        const LONG controlStyle = ::GetWindowLongW(control, GWL_STYLE);
        // The kind is a number in the low style bits, not a flag, and BS_PUSHBUTTON is 0, so the
        // masked value must be compared whole.
        const LONG typeMask = design.windowClass == std::wstring(L"Static") ? SS_TYPEMASK : BS_TYPEMASK;
        EXPECT_EQ(controlStyle & typeMask, design.type) << name << ": the control's kind";
        EXPECT_EQ((controlStyle & WS_TABSTOP) != 0, design.tabStop) << name << ": the tab stop";
    }
    return window;
}

void expectTicks(const Window& window, const std::vector<bool>& expected, const std::string& when) {
    if (!window.complete()) return;
    std::vector<bool> ticked;
    for (int row = 0; row < BoxCount; ++row)
        ticked.push_back(::SendMessageW(window.box(row), BM_GETCHECK, 0, 0) == BST_CHECKED);
    EXPECT_EQ(ticked, expected) << when << ": the boxes' ticks";
}

// Sent, so the box has handled the click when this returns. Row must be 0 to 2: row 3 would reach
// OK.
void click(const Window& window, int row) {
    if (window.complete()) ::SendMessageW(window.box(row), BM_CLICK, 0, 0);
}

void pressOk(const Window& window) {
    if (window.complete()) ::PostMessageW(window.ok(), BM_CLICK, 0, 0);
}

// Bit 24 marks an extended key, such as the keypad's Enter; the release also sets bits 30 and 31,
// for a key that was down and is going up. The keys are posted even if the focus check fails.
void pressKey(const Program& program, HWND focus, WPARAM key, bool extended) {
    EXPECT_TRUE(program.waitFor([&] { return focusOf(program.thread()) == focus; }))
        << "the focus is not on " << utf8(windowText(focus));
    ::PostMessageW(focus, WM_KEYDOWN, key, extended ? 1 << 24 : 0);
    ::PostMessageW(focus, WM_KEYUP, key, (extended ? 1 << 24 : 0) | 0xC0000000);
}

}  // namespace driver
