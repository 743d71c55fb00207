// The program's message boxes on Windows, read inside the program as each opens, then closed with
// OK: the error report and a refused command line show the error icon, a message and the usage
// none. (Another process could read only that a box has an icon, not which.)
#include "command_line.h"
#include "native.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

struct ShownBox {
    bool shown = false;
    HICON icon = nullptr;
};

ShownBox* watched = nullptr;

// Called as the box becomes active: its controls exist by then, though none is shown yet.
LRESULT CALLBACK readBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && watched && !watched->shown) {
        const auto box = reinterpret_cast<HWND>(wParam);
        watched->shown = true;
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (const LONG style = ::GetWindowLongW(child, GWL_STYLE);
                (style & SS_TYPEMASK) == SS_ICON && (style & WS_VISIBLE))
                watched->icon = reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0));
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

ShownBox shown(const std::function<void()>& show) {
    ShownBox box;
    watched = &box;
    const HHOOK hook = ::SetWindowsHookExW(WH_CBT, readBox, nullptr, ::GetCurrentThreadId());
    show();
    ::UnhookWindowsHookEx(hook);
    watched = nullptr;
    return box;
}

struct BoxCase {
    const char* name;
    std::function<void()> show;
    LPCWSTR icon;  // the system's icon, or none
};

}  // namespace

TEST(MessageBoxes, ShowTheErrorIconForErrorsAndNoneOtherwise) {
    ui::Application.Title = "Trulvane";
    const BoxCase cases[] = {
        {"the error report", [] { ui::Application.ShowException(std::runtime_error("Cannot save file")); }, IDI_ERROR},
        {"a refused command line", [] { ui::ShowUsageError("Unknown option 'x'."); }, IDI_ERROR},
        {"a message", [] { ui::ShowMessage("Готово!"); }, nullptr},
        {"the usage", [] { ui::ShowUsage("Usage: trulvane"); }, nullptr},
    };
    for (const BoxCase& example : cases) {
        const ShownBox box = shown(example.show);
        ASSERT_TRUE(box.shown) << example.name << ": no box was shown";
        EXPECT_EQ(box.icon, example.icon ? ::LoadIconW(nullptr, example.icon) : nullptr) << example.name;
    }
}
