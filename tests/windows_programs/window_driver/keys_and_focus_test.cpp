// The keyboard and the focus: which keys press OK, and where the focus and the messages are when
// the player comes back from another program.
#include "window_design.h"

#include <gtest/gtest.h>

namespace driver {
namespace {

// OK is neither the default nor the cancel button: Enter presses it only while it has the focus,
// as any focused push button, and Esc never does.
TEST(Window, keyboard) {
    Folder folder;
    folder.write("patch1.bfs");
    Program program(tool(), folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    click(window, 2);
    for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) pressKey(program, window.box(2), key);
    pressKey(program, window.box(2), VK_RETURN, true);
    EXPECT_TRUE(program.noBoxFollows()) << "Enter or Esc on a box pressed OK";
    folder.expectList("patch1.bfs", "Enter and Esc on a box");

    pressKey(program, window.box(2), VK_TAB);
    pressKey(program, window.ok(), VK_ESCAPE);
    EXPECT_TRUE(program.noBoxFollows()) << "Esc on OK pressed it";
    folder.expectList("patch1.bfs", "Esc on OK");
    pressKey(program, window.ok(), VK_RETURN);
    program.expectBox(Done, false, "Enter on OK");
    folder.expectList("patch1.bfs\r\nBOOMmod.bfs", "Enter on OK");

    // A click leaves the focus on the box clicked.
    const auto toggleFirstBoxAndTabToOk = [&] {
        click(window, 0);
        for (const int row : {0, 1, 2}) pressKey(program, window.box(row), VK_TAB);
        EXPECT_TRUE(program.waitFor([&] { return focusOf(program.thread()) == window.ok(); }))
            << "Tab did not reach OK";
    };
    toggleFirstBoxAndTabToOk();
    pressKey(program, window.ok(), VK_RETURN, true);
    program.expectBox(Done, false, "the keypad's Enter on OK");
    folder.expectList("patch1.bfs\r\nmultiplayeroptions.bfs\r\nBOOMmod.bfs", "the keypad's Enter on OK");

    // Where the dialog manager makes no focused push button the default one, Enter reaches the
    // window as IDOK with no control: that too presses OK only while it has the focus.
    toggleFirstBoxAndTabToOk();
    ::PostMessageW(window.main, WM_COMMAND, IDOK, 0);
    program.expectBox(Done, false, "IDOK with OK focused");
    folder.expectList("patch1.bfs\r\nBOOMmod.bfs", "IDOK with OK focused");
    pressKey(program, window.ok(), VK_TAB);
    EXPECT_TRUE(program.waitFor([&] { return focusOf(program.thread()) == window.box(0); }))
        << "Tab did not reach the first box";
    ::PostMessageW(window.main, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(program.noBoxFollows()) << "IDOK with a box focused pressed OK";
    program.close(window.main);
}

// A window of the driver's own, standing for another program that the player brings to the front.
class OtherProgram {
public:
    OtherProgram()
        : window_(::CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 300, 200,
                                    100, nullptr, nullptr, nullptr, nullptr)) {}
    ~OtherProgram() { ::DestroyWindow(window_); }
    void bringToFront() const {
        ::SetForegroundWindow(window_);
        EXPECT_TRUE(waitFor([&] { return ::GetForegroundWindow() == window_; }, 3000))
            << "the driver's own window did not come to the front";
    }

private:
    HWND window_;
};

// With another program in front, the program's message still comes to the front, where the player
// sees it; back in the window, the focus is on the control that had it.
TEST(Window, another_program_in_front) {
    Folder folder;
    folder.write("patch1.bfs");
    Program program(tool(), folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    pressKey(program, window.box(0), VK_TAB);
    EXPECT_TRUE(program.waitFor([&] { return focusOf(program.thread()) == window.box(1); }))
        << "Tab did not reach the second box";
    const OtherProgram other;
    other.bringToFront();
    ::SetForegroundWindow(window.main);
    EXPECT_TRUE(waitFor([&] { return ::GetForegroundWindow() == window.main; }, 3000))
        << "the window did not come back to the front";
    EXPECT_TRUE(waitFor([&] { return focusOf(program.thread()) == window.box(1); }, 3000))
        << "the focus did not come back to the second box with the window";

    other.bringToFront();
    click(window, 1);
    pressOk(window);
    const Box box = program.messageBox();
    EXPECT_TRUE(box.window && waitFor([&] { return ::GetForegroundWindow() == box.window; }, 3000))
        << "the message did not come to the front";
    program.expectBox(Done, false, "save");
    folder.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs", "save");
    program.close(window.main);
}

}  // namespace
}  // namespace driver
