// Drives the Windows program from outside, as a player would, and checks what it shows and writes:
// its message boxes, its window and controls, and the list's bytes. Runs under Wine in the tests.
// Usage: window_driver trulvane.exe [SCENARIO... | --without-item-dialog | --at-144-dpi]
// Without scenarios it runs every one but those that need another Windows, which run when named or
// with that Windows' option: the folder browser's, which need one without the item dialog (as 2000
// and XP are), and the screen at 144 dpi, which needs one whose screen was set to 144 dpi before it
// started.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

int failures = 0;
const char* scenario = "";

std::string utf8(const std::wstring& text) {
    std::string bytes(static_cast<std::size_t>(::WideCharToMultiByte(
                          CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
                      '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

std::string printable(const std::string& bytes) {
    std::string text;
    for (const char c : bytes)
        text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return text;
}

void check(bool ok, const std::string& what) {
    if (ok) return;
    ++failures;
    std::printf("FAILED [%s] %s\n", scenario, what.c_str());
    std::fflush(stdout);
}

template <class Value>
void checkEqual(const Value& actual, const Value& expected, const std::string& what) {
    check(actual == expected, what + ": got " + std::to_string(actual) + ", expected " + std::to_string(expected));
}

void checkText(const std::string& actual, const std::string& expected, const std::string& what) {
    check(actual == expected, what + ": got \"" + printable(actual) + "\", expected \"" + printable(expected) + "\"");
}

// Waits for the condition, answering meanwhile what the system asks of the driver's own window.
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds = 15000) {
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (condition()) return true;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
        ::Sleep(50);
    }
    return condition();
}

std::wstring windowText(HWND window) {
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

std::wstring className(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// Visits each top-level window, or each child of a window, through a callback in the system's
// calling convention (a lambda has another one in a 32-bit program).
using WindowVisitor = std::function<void(HWND)>;
BOOL CALLBACK visitWindow(HWND window, LPARAM visitor) {
    (*reinterpret_cast<const WindowVisitor*>(visitor))(window);
    return TRUE;
}
void forEachWindow(const WindowVisitor& visit) { ::EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&visit)); }
void forEachChild(HWND parent, const WindowVisitor& visit) {
    ::EnumChildWindows(parent, visitWindow, reinterpret_cast<LPARAM>(&visit));
}

std::wstring temporaryFolder() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return temp;
}

// A fresh working folder for the program, removed again at the end.
class Folder {
public:
    explicit Folder(const std::wstring& suffix = L"", const std::wstring& parent = temporaryFolder()) {
        static int count = 0;
        path_ = parent + L"trulvane-window-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(++count) + suffix;
        ::CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~Folder() {
        for (const auto& name : contents()) {
            const std::wstring file = path_ + L"\\" + name;
            ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            ::DeleteFileW(file.c_str());
        }
        ::RemoveDirectoryW(path_.c_str());
    }
    const std::wstring& path() const { return path_; }
    std::wstring patch() const { return path_ + L"\\patch"; }

    void write(const std::string& bytes) const {
        HANDLE file =
            ::CreateFileW(patch().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
    }
    std::optional<std::string> read() const {
        HANDLE file = ::CreateFileW(patch().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return std::nullopt;
        std::string bytes(65536, '\0');
        DWORD count = 0;
        ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr);
        ::CloseHandle(file);
        bytes.resize(count);
        return bytes;
    }
    std::vector<std::wstring> contents() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = ::FindFirstFileW((path_ + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
        return names;
    }
    void expectUntouched(const std::string& when) const {
        check(contents().empty(), when + ": the program wrote into its folder");
    }
    void expectList(const std::string& bytes, const std::string& when) const {
        const auto list = read();
        check(list.has_value(), when + ": the list is missing");
        if (list) checkText(*list, bytes, when + ": the list");
        check(contents() == std::vector<std::wstring>{L"patch"}, when + ": the folder holds more than the list");
    }

private:
    std::wstring path_;
};

// A message box of the program, as the player sees it.
struct Box {
    HWND window = nullptr;
    std::string caption;
    std::string text;
    bool hasIcon = false;
    std::vector<std::string> buttons;
};

// The program, started in a folder with the given command-line arguments; it is closed through
// its window at the end, or ends by itself.
class Program {
public:
    Program(const std::wstring& executable, const Folder& folder, const std::wstring& arguments = L"") {
        std::wstring commandLine = L"\"" + executable + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // Wine on a busy machine now and then fails to start a process; the program has not run
        // then, so another try says nothing about it. The failure is still shown.
        for (int attempt = 1; attempt <= 5; ++attempt) {
            started_ = ::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        folder.path().c_str(), &startup, &process_);
            if (started_) break;
            std::printf("note [%s] starting the program failed, system error %lu (try %d)\n", scenario,
                        ::GetLastError(), attempt);
            std::fflush(stdout);
            ::Sleep(1000);
        }
        check(started_, "the program did not start");
        // Once a run: whether the program runs under WoW64, a 32-bit program on a 64-bit Windows
        // (or in a 64-bit Wine prefix, as Proton's are).
        static bool reported = false;
        BOOL wow64 = FALSE;
        if (started_ && !reported && ::IsWow64Process(process_.hProcess, &wow64)) {
            reported = true;
            std::printf("the program runs %s\n", wow64 ? "under WoW64" : "without WoW64");
        }
    }
    ~Program() {
        if (!started_) return;
        if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.hProcess, 1);
        ::CloseHandle(process_.hThread);
        ::CloseHandle(process_.hProcess);
    }

    std::vector<HWND> windows(bool boxes) const {
        std::vector<HWND> found;
        forEachWindow([&](HWND window) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == process_.dwProcessId && ::IsWindowVisible(window) && (className(window) == L"#32770") == boxes)
                found.push_back(window);
        });
        return found;
    }

    HWND mainWindow() const {
        HWND main = nullptr;
        waitFor([&] {
            const auto found = windows(false);
            main = found.empty() ? nullptr : found.front();
            return main != nullptr;
        });
        check(main != nullptr, "the main window was not shown");
        return main;
    }

    Box messageBox() const {
        Box box;
        waitFor([&] {
            const auto found = windows(true);
            box.window = found.empty() ? nullptr : found.front();
            return box.window != nullptr;
        });
        check(box.window != nullptr, "no message box was shown");
        if (!box.window) return box;
        box.caption = utf8(windowText(box.window));
        wchar_t text[1024] = {};
        ::GetDlgItemTextW(box.window, 0xFFFF, text, 1024);
        box.text = utf8(text);
        for (HWND child = ::GetWindow(box.window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child)) continue;
            const LONG style = ::GetWindowLongW(child, GWL_STYLE);
            if (_wcsicmp(className(child).c_str(), L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON &&
                ::SendMessageW(child, STM_GETICON, 0, 0) != 0)
                box.hasIcon = true;
            if (_wcsicmp(className(child).c_str(), L"Button") == 0) box.buttons.push_back(utf8(windowText(child)));
        }
        return box;
    }

    // Checks the box, then presses its OK button.
    void expectBox(const std::string& text, bool errorIcon, const std::string& when) const {
        const Box box = messageBox();
        if (!box.window) return;
        checkText(box.caption, "Trulvane", when + ": the box's caption");
        checkText(box.text, text, when + ": the box's text");
        check(box.hasIcon == errorIcon, when + (errorIcon ? ": the error icon is missing" : ": the box has an icon"));
        check(box.buttons == std::vector<std::string>{"OK"}, when + ": the box has other buttons than OK");
        ::PostMessageW(::GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0);
        check(waitFor([&] { return !::IsWindow(box.window); }), when + ": the box did not close");
    }

    bool noBoxFollows() const {
        return !waitFor([&] { return !windows(true).empty(); }, 1500);
    }

    void close(HWND main) {
        ::PostMessageW(main, WM_CLOSE, 0, 0);
        check(::WaitForSingleObject(process_.hProcess, 20000) == WAIT_OBJECT_0, "the program did not end when closed");
        DWORD code = 1;
        ::GetExitCodeProcess(process_.hProcess, &code);
        checkEqual<unsigned long>(code, 0, "the program's exit code");
    }

    DWORD thread() const { return process_.dwThreadId; }

    // Waits for the program to end by itself and checks its exit code.
    void expectEnd(DWORD expectedCode, const std::string& when) const {
        check(::WaitForSingleObject(process_.hProcess, 20000) == WAIT_OBJECT_0, when + ": the program did not end");
        DWORD code = 1;
        ::GetExitCodeProcess(process_.hProcess, &code);
        checkEqual<unsigned long>(code, expectedCode, when + ": the exit code");
    }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The window as designed at 96 ppi, in keyboard order after the label.
struct ControlDesign {
    const wchar_t* windowClass;
    const char* caption;
    RECT bounds;  // left, top, width, height
    LONG type;    // the BS_/SS_ type bits
    bool tabStop;
};

const ControlDesign Controls[] = {
    {L"Static", "Программа активизации модов для FlatOut 2", {8, 8, 226, 13}, SS_LEFTNOWORDWRAP, false},
    {L"Button", "MultiplayerOptions", {8, 35, 113, 17}, BS_AUTOCHECKBOX, true},
    {L"Button", "Realistic_Dynamic_Objects", {8, 60, 153, 17}, BS_AUTOCHECKBOX, true},
    {L"Button", "BOOMmod", {8, 85, 97, 17}, BS_AUTOCHECKBOX, true},
    {L"Button", "OK", {8, 113, 226, 25}, BS_PUSHBUTTON, true},
};

struct Window {
    HWND main = nullptr;
    std::vector<HWND> controls;  // in creation order: label, the three boxes, OK
    HWND box(int row) const { return controls.at(static_cast<std::size_t>(row) + 1); }
    HWND ok() const { return controls.at(4); }
};

int scaled(int pixels, int dpi) { return ::MulDiv(pixels, dpi, 96); }

HWND focusOf(DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

Window checkWindow(const Program& program, int dpi) {
    Window window{program.mainWindow(), {}};
    HWND main = window.main;
    if (!main) return window;
    checkText(utf8(windowText(main)), "Trulvane", "the window's caption");
    const LONG style = ::GetWindowLongW(main, GWL_STYLE);
    check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU), "the window lacks its caption or close box");
    check(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME)),
          "the window can be minimised, maximised or sized");
    // A point of the client area that no control covers, read off the screen.
    POINT background{scaled(200, dpi), scaled(45, dpi)};
    ::ClientToScreen(main, &background);
    HDC screen = ::GetDC(nullptr);
    COLORREF colour = CLR_INVALID;
    waitFor([&] { return (colour = ::GetPixel(screen, background.x, background.y)) == ::GetSysColor(COLOR_BTNFACE); },
            3000);
    ::ReleaseDC(nullptr, screen);
    checkEqual<unsigned long>(colour, ::GetSysColor(COLOR_BTNFACE), "the window's colour");
    RECT outer{}, client{};
    ::GetWindowRect(main, &outer);
    ::GetClientRect(main, &client);
    checkEqual<long>(outer.left, 0, "the window's left");
    checkEqual<long>(outer.top, 0, "the window's top");
    checkEqual<long>(client.right, scaled(242, dpi), "the client width");
    checkEqual<long>(client.bottom, scaled(152, dpi), "the client height");

    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        window.controls.push_back(child);
    checkEqual<std::size_t>(window.controls.size(), std::size(Controls), "the number of controls");
    if (window.controls.size() != std::size(Controls)) return window;
    for (std::size_t index = 0; index < std::size(Controls); ++index) {
        const ControlDesign& design = Controls[index];
        HWND control = window.controls[index];
        const std::string name = design.caption;
        check(_wcsicmp(className(control).c_str(), design.windowClass) == 0, name + ": the control's class");
        checkText(utf8(windowText(control)), design.caption, name + ": the caption");
        RECT bounds{};
        ::GetWindowRect(control, &bounds);
        ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&bounds), 2);
        checkEqual<long>(bounds.left, scaled(design.bounds.left, dpi), name + ": left");
        checkEqual<long>(bounds.top, scaled(design.bounds.top, dpi), name + ": top");
        if (design.type == SS_LEFTNOWORDWRAP) {
            // One line, at least as wide as designed, grown where the font is wider (Wine's is),
            // never past the window.
            check(bounds.right - bounds.left >= scaled(design.bounds.right, dpi), name + ": narrower than designed");
            check(bounds.right <= client.right, name + ": wider than the window: " + std::to_string(bounds.right));
        } else {
            checkEqual<long>(bounds.right - bounds.left, scaled(design.bounds.right, dpi), name + ": width");
        }
        checkEqual<long>(bounds.bottom - bounds.top, scaled(design.bounds.bottom, dpi), name + ": height");
        const LONG controlStyle = ::GetWindowLongW(control, GWL_STYLE);
        const LONG typeMask = design.windowClass == std::wstring(L"Static") ? SS_TYPEMASK : BS_TYPEMASK;
        checkEqual<long>(controlStyle & typeMask, design.type, name + ": the control's kind");
        check(((controlStyle & WS_TABSTOP) != 0) == design.tabStop, name + ": the tab stop");
    }
    return window;
}

std::vector<bool> ticks(const Window& window) {
    std::vector<bool> ticked;
    for (int row = 0; row < 3; ++row)
        ticked.push_back(::SendMessageW(window.box(row), BM_GETCHECK, 0, 0) == BST_CHECKED);
    return ticked;
}

void expectTicks(const Window& window, std::vector<bool> expected, const std::string& when) {
    if (window.controls.size() != std::size(Controls)) return;
    check(ticks(window) == expected, when + ": the boxes' ticks");
}

void click(const Window& window, int row) {
    if (window.controls.size() == std::size(Controls)) ::SendMessageW(window.box(row), BM_CLICK, 0, 0);
}

// Posted: the click runs a handler that shows a modal box, which the driver then answers.
void pressOk(const Window& window) {
    if (window.controls.size() == std::size(Controls)) ::PostMessageW(window.ok(), BM_CLICK, 0, 0);
}

const std::string Done = "Готово!";

void listAbsent(const std::wstring& tool) {
    scenario = "list absent";
    Folder folder;
    Program program(tool, folder);
    const Box box = program.messageBox();
    check(program.windows(false).empty(), "the window was shown before the message");
    if (box.window) program.expectBox("Файл patch не существует", false, "at start-up");
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, false}, "at start-up");

    // The keyboard order starts at the first box and runs through the boxes to OK and around.
    check(waitFor([&] { return focusOf(program.thread()) == window.box(0); }, 3000), "the first box has no focus");
    for (const HWND next : {window.box(1), window.box(2), window.ok(), window.box(0)}) {
        ::PostMessageW(focusOf(program.thread()), WM_KEYDOWN, VK_TAB, 0);
        check(waitFor([&] { return focusOf(program.thread()) == next; }, 3000),
              "Tab did not move to " + utf8(windowText(next)));
    }

    click(window, 1);
    pressOk(window);
    program.expectBox(Done, false, "first save");
    check(waitFor([&] { return focusOf(program.thread()) == window.ok(); }, 3000),
          "OK does not have the focus back after the message");
    folder.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs", "first save");
    click(window, 2);
    pressOk(window);
    program.expectBox(Done, false, "second save");
    folder.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs", "second save");
    program.close(window.main);
}

void listPresent(const std::wstring& tool) {
    scenario = "list present";
    Folder folder;
    folder.write("x.bfs\r\nBOOMmod.bfs\r\n\r\nmultiplayeroptions.bfs");
    Program program(tool, folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    check(program.windows(true).empty(), "a message was shown at start-up");
    expectTicks(window, {true, false, true}, "at start-up");
    click(window, 1);
    pressOk(window);
    program.expectBox(Done, false, "save with all ticked");
    folder.expectList("x.bfs\r\n\r\nmultiplayeroptions.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs",
                      "save with all ticked");
    for (const int row : {0, 1, 2}) click(window, row);
    pressOk(window);
    program.expectBox(Done, false, "save with none ticked");
    folder.expectList("x.bfs\r\n", "save with none ticked");
    program.close(window.main);
}

// A key pressed while `focus` has the focus, as the keyboard delivers it.
void pressKey(const Program& program, HWND focus, WPARAM key, bool extended = false) {
    check(waitFor([&] { return focusOf(program.thread()) == focus; }, 3000),
          "the focus is not on " + utf8(windowText(focus)));
    ::PostMessageW(focus, WM_KEYDOWN, key, extended ? 1 << 24 : 0);
    ::PostMessageW(focus, WM_KEYUP, key, (extended ? 1 << 24 : 0) | 0xC0000000);
}

// OK is neither the default nor the cancel button: Enter presses it only while it has the focus,
// as any focused push button, and Esc never does.
void keyboard(const std::wstring& tool) {
    scenario = "keyboard";
    Folder folder;
    folder.write("patch1.bfs");
    Program program(tool, folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    click(window, 2);
    for (const WPARAM key : {VK_RETURN, VK_ESCAPE}) pressKey(program, window.box(2), key);
    pressKey(program, window.box(2), VK_RETURN, true);
    check(program.noBoxFollows(), "Enter or Esc on a box pressed OK");
    folder.expectList("patch1.bfs", "Enter and Esc on a box");

    pressKey(program, window.box(2), VK_TAB);
    pressKey(program, window.ok(), VK_ESCAPE);
    check(program.noBoxFollows(), "Esc on OK pressed it");
    folder.expectList("patch1.bfs", "Esc on OK");
    pressKey(program, window.ok(), VK_RETURN);
    program.expectBox(Done, false, "Enter on OK");
    folder.expectList("patch1.bfs\r\nBOOMmod.bfs", "Enter on OK");

    // A click leaves the focus on the box clicked.
    const auto toggleFirstBoxAndTabToOk = [&] {
        click(window, 0);
        for (const int row : {0, 1, 2}) pressKey(program, window.box(row), VK_TAB);
        check(waitFor([&] { return focusOf(program.thread()) == window.ok(); }, 3000), "Tab did not reach OK");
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
    check(waitFor([&] { return focusOf(program.thread()) == window.box(0); }, 3000), "Tab did not reach the first box");
    ::PostMessageW(window.main, WM_COMMAND, IDOK, 0);
    check(program.noBoxFollows(), "IDOK with a box focused pressed OK");
    program.close(window.main);
}

void readOnlyList(const std::wstring& tool) {
    scenario = "read-only list";
    Folder folder;
    const std::string list = "a.bfs\r\nBOOMmod.bfs";
    folder.write(list);
    ::SetFileAttributesW(folder.patch().c_str(), FILE_ATTRIBUTE_READONLY);
    Program program(tool, folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, true}, "at start-up");
    click(window, 0);
    pressOk(window);
    const Box box = program.messageBox();
    check(box.text.find("\"patch\"") != std::string::npos && box.text.find("read-only") != std::string::npos,
          "the error report does not say that \"patch\" is read-only: " + box.text);
    program.expectBox(box.text, true, "save");
    check(box.text.ends_with("."), "the error report does not end with a full stop");
    check(program.noBoxFollows(), Done + " was shown after a failed save");
    folder.expectList(list, "after the failed save");
    program.close(window.main);
}

void listHeldOpen(const std::wstring& tool) {
    scenario = "list held open by another writer";
    Folder folder;
    const std::string list = "BOOMmod.bfs\r\nb.bfs";
    folder.write(list);
    HANDLE writer = ::CreateFileW(folder.patch().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    check(writer != INVALID_HANDLE_VALUE, "the list could not be held open");
    Program program(tool, folder);
    const Box box = program.messageBox();
    check(box.text.starts_with("Cannot open file \"patch\": "), "the error report does not name the list: " + box.text);
    check(program.windows(false).empty(), "the window was shown before the error report");
    program.expectBox(box.text, true, "at start-up");
    ::CloseHandle(writer);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, false}, "at start-up");
    pressOk(window);
    const Box refusal = program.messageBox();
    check(refusal.text.find("could not be read") != std::string::npos, "the save was not refused: " + refusal.text);
    program.expectBox(refusal.text, true, "save");
    check(program.noBoxFollows(), Done + " was shown after a refused save");
    folder.expectList(list, "after the refused save");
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
        check(waitFor([&] { return ::GetForegroundWindow() == window_; }, 3000),
              "the driver's own window did not come to the front");
    }

private:
    HWND window_;
};

// With another program in front, the program's message still comes to the front, where the player
// sees it; back in the window, the focus is on the control that had it.
void anotherProgramInFront(const std::wstring& tool) {
    scenario = "another program in front";
    Folder folder;
    folder.write("patch1.bfs");
    Program program(tool, folder);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    pressKey(program, window.box(0), VK_TAB);
    check(waitFor([&] { return focusOf(program.thread()) == window.box(1); }, 3000),
          "Tab did not reach the second box");
    const OtherProgram other;
    other.bringToFront();
    ::SetForegroundWindow(window.main);
    check(waitFor([&] { return ::GetForegroundWindow() == window.main; }, 3000),
          "the window did not come back to the front");
    check(waitFor([&] { return focusOf(program.thread()) == window.box(1); }, 3000),
          "the focus did not come back to the second box with the window");

    other.bringToFront();
    click(window, 1);
    pressOk(window);
    const Box box = program.messageBox();
    check(box.window && waitFor([&] { return ::GetForegroundWindow() == box.window; }, 3000),
          "the message did not come to the front");
    program.expectBox(Done, false, "save");
    folder.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs", "save");
    program.close(window.main);
}

// The screen's dpi is set before Wine (or Windows) starts, not by the driver: Wine 10 reads it only
// then.
void screenAt144Dpi(const std::wstring& tool) {
    scenario = "screen at 144 dpi";
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSX);
    ::ReleaseDC(nullptr, screen);
    checkEqual(dpi, 144, "the screen's dpi (this scenario runs where it was set to 144 before Wine started)");
    if (dpi != 144) return;
    Folder folder;
    folder.write("patch1.bfs\r\nmultiplayeroptions.bfs");
    Program program(tool, folder);
    const Window window = checkWindow(program, 144);
    if (!window.main) return;
    RECT client{};
    ::GetClientRect(window.main, &client);
    checkEqual<long>(client.right, 363, "the client width at 144 dpi");
    checkEqual<long>(client.bottom, 228, "the client height at 144 dpi");
    expectTicks(window, {true, false, false}, "at start-up");
    program.close(window.main);
}

const std::string TryHelp = "\nTry 'trulvane --help' for more information.";

struct CommandLineCase {
    const char* name;
    std::wstring arguments;
    DWORD exitCode;
    std::string textStart;  // the box's text starts with this ...
    std::string textEnd;    // ... and ends with this
    bool errorIcon;
};

// Answers and refusals come in a message box, since a windowed program has no console, and the
// program ends without showing its window or touching its folder.
void commandLines(const std::wstring& tool) {
    scenario = "command line";
    const std::string usage = "Usage: trulvane [OPTION]... [GAME_FOLDER]\n";
    const CommandLineCase cases[] = {
        {"--help", L"--help", 0, usage, "where \"patch\" is (default: the current folder).\n", false},
        {"-h", L"-h", 0, usage, "", false},
        {"-?", L"-?", 0, usage, "", false},
        {"--version", L"--version", 0, "trulvane " TRULVANE_VERSION, "trulvane " TRULVANE_VERSION, false},
        {"-v", L"-v", 0, "trulvane " TRULVANE_VERSION, "trulvane " TRULVANE_VERSION, false},
        {"unknown option", L"--bogus", 2, "Unknown option 'bogus'." + TryHelp, "", true},
        {"unknown letter", L"-x", 2, "Unknown option 'x'." + TryHelp, "", true},
        {"two folders", L"a b", 2, "Only one GAME_FOLDER can be given, not 2." + TryHelp, "", true},
        {"missing folder", L"\"no such folder\"", 2, "Cannot open folder \"no such folder\": ", "", true},
        {"a file for a folder", L"\"" + tool + L"\"", 2, "Cannot open folder \"", "", true},
    };
    for (const CommandLineCase& example : cases) {
        const std::string name = example.name;
        Folder folder;
        Program program(tool, folder, example.arguments);
        const Box box = program.messageBox();
        if (!box.window) continue;
        check(box.text.starts_with(example.textStart) && box.text.ends_with(example.textEnd),
              name + ": the box says \"" + printable(box.text) + "\"");
        check(program.windows(false).empty(), name + ": the main window was shown");
        program.expectBox(box.text, example.errorIcon, name);
        program.expectEnd(example.exitCode, name);
        folder.expectUntouched(name);
    }
}

// A folder named on the command line, with a space and Cyrillic letters, is where the list is.
void gameFolderArgument(const std::wstring& tool) {
    scenario = "game folder argument";
    Folder elsewhere;
    Folder game(L" ФлэтАут 2");
    game.write("patch1.bfs\r\nBOOMmod.bfs");
    Program program(tool, elsewhere, L"\"" + game.path() + L"\"");
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, true}, "at start-up");
    click(window, 1);
    pressOk(window);
    program.expectBox(Done, false, "save");
    game.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs", "save");
    elsewhere.expectUntouched("save");
    program.close(window.main);
}

const std::string ChooserCaption = "Выберите папку FlatOut 2 / Choose the FlatOut 2 folder";

// The chooser that the program shows instead of its window, checked for its caption.
HWND chooserOf(const Program& program) {
    HWND chooser = nullptr;
    waitFor([&] {
        const auto found = program.windows(true);
        chooser = found.empty() ? nullptr : found.front();
        return chooser != nullptr;
    });
    check(chooser != nullptr, "no folder chooser was shown");
    if (!chooser) return nullptr;
    checkText(utf8(windowText(chooser)), ChooserCaption, "the chooser's caption");
    check(program.windows(false).empty(), "the main window was shown beside the chooser");
    return chooser;
}

// What tells the two choosers apart: the item dialog shows a folder's contents (the shell's
// folder view), the folder browser only a tree of folders.
struct ChooserParts {
    bool folderView = false;
    bool folderTree = false;
    std::vector<std::string> buttons;
};

ChooserParts partsOf(HWND chooser) {
    ChooserParts parts;
    forEachChild(chooser, [&](HWND child) {
        if (!::IsWindowVisible(child)) return;
        if (className(child) == L"SHELLDLL_DefView") parts.folderView = true;
        if (className(child) == L"SysTreeView32") parts.folderTree = true;
        if (_wcsicmp(className(child).c_str(), L"Button") == 0) parts.buttons.push_back(utf8(windowText(child)));
    });
    return parts;
}

// Where Windows has the item dialog, that is the chooser.
HWND itemDialogOf(const Program& program) {
    const HWND dialog = chooserOf(program);
    if (dialog) check(partsOf(dialog).folderView, "the chooser is not the item dialog: it shows no folder's contents");
    return dialog;
}

// The shell's folder browser, which stands in for the item dialog where Windows has none (2000,
// XP): a tree of folders with OK and Cancel, under the chooser's caption.
HWND folderBrowserOf(const Program& program) {
    const HWND browser = chooserOf(program);
    if (!browser) return nullptr;
    const ChooserParts parts = partsOf(browser);
    check(parts.folderTree && !parts.folderView, "the chooser is not the folder browser, a tree of folders alone");
    std::string buttons;
    for (const auto& button : parts.buttons) buttons += " [" + button + "]";
    std::printf("the folder browser: \"%s\",%s\n", utf8(windowText(browser)).c_str(), buttons.c_str());
    const auto has = [&](const char* caption) {
        return std::find(parts.buttons.begin(), parts.buttons.end(), caption) != parts.buttons.end();
    };
    check(has("OK") && has("Cancel"), "the folder browser lacks OK or Cancel:" + buttons);
    return browser;
}

// Another folder selected in the folder browser, by the message the program selects its own with.
// The browser reads the path from the program's memory, so the driver puts it there. Not clicked in
// the tree: on a slow machine Wine's tree shows the desktop again after the program selected its
// folder, though that folder stays the one chosen.
void selectFolder(HWND browser, const std::wstring& path) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(browser, &processId);
    const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    const SIZE_T size = (path.size() + 1) * sizeof(wchar_t);
    void* const remote = process ? ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    const bool written = remote && ::WriteProcessMemory(process, remote, path.c_str(), size, nullptr);
    check(written, "the folder's path could not be handed to the folder browser");
    if (written) ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote));
    if (remote) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    if (process) ::CloseHandle(process);
}

// In the item dialog, "." for the name: the folder it shows is the one chosen. (The folder browser
// has no name to type; it chooses the folder selected.)
void nameTheFolderShown(HWND chooser) {
    HWND name = nullptr;
    forEachChild(chooser, [&](HWND child) {
        if (!name && _wcsicmp(className(child).c_str(), L"Edit") == 0 && ::IsWindowVisible(child)) name = child;
    });
    if (name) ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"."));
}

// The game folder chosen, then a save there. The chooser opens on the program's folder: a player
// who put the program beside the game only presses OK; one who put it in a folder of its own inside
// the game folder first chooses the game folder (`goUp`, in the folder browser).
void gameFolderChosen(const std::wstring& tool, HWND (*shownChooser)(const Program&), bool goUp) {
    Folder elsewhere;
    // Not under the temporary folder: that lies in a hidden one (AppData), and the browser's tree
    // shows no hidden folders, so it could not open there.
    Folder game(L" ФлэтАут 2", L"C:\\");
    game.write("patch1.bfs\r\nBOOMmod.bfs");
    const Folder own(L" tools", game.path() + L"\\");
    const std::wstring copy = (goUp ? own.path() : game.path()) + L"\\Trulvane.exe";
    check(::CopyFileW(tool.c_str(), copy.c_str(), TRUE), "the program could not be put in its folder");
    Program program(copy, elsewhere, L"--choose-folder");
    const HWND chooser = shownChooser(program);
    if (!chooser) return;
    if (goUp) selectFolder(chooser, game.path());
    else nameTheFolderShown(chooser);
    ::PostMessageW(chooser, WM_COMMAND, IDOK, 0);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, true}, "at start-up");
    click(window, 0);
    pressOk(window);
    program.expectBox(Done, false, "save");
    const auto list = game.read();
    checkText(list.value_or("(none)"), "patch1.bfs\r\nmultiplayeroptions.bfs\r\nBOOMmod.bfs", "save: the list");
    elsewhere.expectUntouched("save");
    program.close(window.main);
}

void folderChooserPicked(const std::wstring& tool) {
    scenario = "folder chooser picked";
    gameFolderChosen(tool, itemDialogOf, false);
}

void folderBrowserPicked(const std::wstring& tool) {
    scenario = "folder browser picked";
    gameFolderChosen(tool, folderBrowserOf, false);
}

void folderBrowserUpToTheGame(const std::wstring& tool) {
    scenario = "folder browser, up to the game folder";
    gameFolderChosen(tool, folderBrowserOf, true);
}

// Cancel in the chooser ends the program, with nothing touched.
void chooserCancelled(const std::wstring& tool, HWND (*shownChooser)(const Program&)) {
    Folder folder;
    Program program(tool, folder, L"--choose-folder");
    const HWND chooser = shownChooser(program);
    if (!chooser) return;
    ::PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    program.expectEnd(0, "after Cancel");
    folder.expectUntouched("after Cancel");
}

void folderChooserCancelled(const std::wstring& tool) {
    scenario = "folder chooser cancelled";
    chooserCancelled(tool, itemDialogOf);
}

void folderBrowserCancelled(const std::wstring& tool) {
    scenario = "folder browser cancelled";
    chooserCancelled(tool, folderBrowserOf);
}

struct Scenario {
    const char* name;
    void (*run)(const std::wstring&);
    const char* windows;  // the option of the other Windows that it needs, or ""
};

const Scenario Scenarios[] = {
    {"list absent", listAbsent, ""},
    {"list present", listPresent, ""},
    {"read-only list", readOnlyList, ""},
    {"list held open by another writer", listHeldOpen, ""},
    {"screen at 144 dpi", screenAt144Dpi, "--at-144-dpi"},
    {"command line", commandLines, ""},
    {"game folder argument", gameFolderArgument, ""},
    {"folder chooser cancelled", folderChooserCancelled, ""},
    {"folder chooser picked", folderChooserPicked, ""},
    {"keyboard", keyboard, ""},
    {"another program in front", anotherProgramInFront, ""},
    {"folder browser picked", folderBrowserPicked, "--without-item-dialog"},
    {"folder browser, up to the game folder", folderBrowserUpToTheGame, "--without-item-dialog"},
    {"folder browser cancelled", folderBrowserCancelled, "--without-item-dialog"},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::printf("usage: window_driver trulvane.exe [SCENARIO... | --without-item-dialog | --at-144-dpi]\n");
        return 2;
    }
    // Another Windows' option, or the scenarios by name.
    const std::string windows = argc == 3 && utf8(argv[2]).starts_with("--") ? utf8(argv[2]) : "";
    std::vector<const Scenario*> chosen;
    for (int index = 2; index < argc && windows.empty(); ++index) {
        const auto named = std::find_if(std::begin(Scenarios), std::end(Scenarios),
                                        [&](const Scenario& entry) { return utf8(argv[index]) == entry.name; });
        if (named == std::end(Scenarios)) {
            std::printf("no scenario named \"%s\"\n", utf8(argv[index]).c_str());
            return 2;
        }
        chosen.push_back(named);
    }
    if (chosen.empty())
        for (const Scenario& entry : Scenarios)
            if (windows == entry.windows) chosen.push_back(&entry);
    if (chosen.empty()) {
        std::printf("no scenario needs the Windows of %s\n", windows.c_str());
        return 2;
    }
    // Real pixels, as the program (which is dpi-aware) sees them.
    ::SetProcessDPIAware();
    // Under Wine, a Unix path from the test command is the same path on drive Z:.
    std::wstring given = argv[1];
    if (given.starts_with(L"/")) given = L"Z:" + given;
    wchar_t tool[MAX_PATH] = {};
    ::GetFullPathNameW(given.c_str(), MAX_PATH, tool, nullptr);
    for (const Scenario* entry : chosen) {
        const int before = failures;
        entry->run(tool);
        std::printf("%s: %s\n", failures == before ? "passed" : "FAILED", entry->name);
        std::fflush(stdout);
    }
    std::printf("%d failed check(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
