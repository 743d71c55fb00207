/*
 * Starts a program in a temporary folder and watches it from another process, by polling its
 * windows and reading the files it leaves. The checks on windows and boxes rest on
 * Program::waitFor, which gives up once the program has stayed idle for a while, whereas the free
 * waitFor knows only a time limit. Failed checks are recorded without stopping the scenario, so
 * handles are tested for null before use. A Folder must outlive the Program that runs in it,
 * because its destructor deletes the files and the directory.
 */
#include "program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>

namespace driver {

namespace {

// One string shared by tool and setTool, created on first use. It is empty until setTool has been
// called.
std::wstring& toolPath() {
    static std::wstring path;
    return path;
}

// The second argument carries the address of the caller's visitor. The enumeration ends before the
// caller returns, so the visitor is still alive in each call.
BOOL CALLBACK visitWindow(HWND window, LPARAM visitor) {
    (*reinterpret_cast<const WindowVisitor*>(visitor))(window);
    // TRUE asks for the next window, so a visitor cannot stop early; one that wants the first
    // match has to ignore the later ones.
    return TRUE;
}

// Takes what is waiting and returns without blocking. Without it a window of the driver's own
// would seem hung to the system and to programs that send it messages.
void answerOwnMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
}

// The system's path ends in a backslash, so a name can be appended directly. A parent given to
// Folder needs that ending too.
std::wstring temporaryFolder() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    return temp;
}

}  // namespace

const std::wstring& tool() { return toolPath(); }
void setTool(const std::wstring& path) { toolPath() = path; }

// The first call measures, the second fills. The length is passed explicitly, so no terminator is
// counted: one Cyrillic letter gives a string of 2 bytes, and an empty text gives an empty string.
std::string utf8(const std::wstring& text) {
    std::string bytes(static_cast<std::size_t>(::WideCharToMultiByte(
                          CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr)),
                      '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, nullptr);
    return bytes;
}

// For a window of another process this reads the caption kept by the system and sends no message,
// so a busy program cannot block it. Longer texts are cut to 511 characters.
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

// Ignores case, as the system does when it looks up window classes.
bool isClass(HWND window, const wchar_t* name) { return _wcsicmp(className(window).c_str(), name) == 0; }

// Through a callback in the system's calling convention (a lambda has another one in a 32-bit
// program).
void forEachWindow(const WindowVisitor& visit) { ::EnumWindows(visitWindow, reinterpret_cast<LPARAM>(&visit)); }
void forEachChild(HWND parent, const WindowVisitor& visit) {
    ::EnumChildWindows(parent, visitWindow, reinterpret_cast<LPARAM>(&visit));
}

// Only the sleeps count towards the limit: 3000 gives 60 rounds of 50 ms, plus whatever the
// condition itself takes. With 0 the condition is still tried once, by the last line.
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds) {
    for (DWORD waited = 0; waited < milliseconds; waited += 50) {
        if (condition()) return true;
        answerOwnMessages();
        ::Sleep(50);
    }
    return condition();
}

HWND focusOf(DWORD thread) {
    GUITHREADINFO info{};
    // The call fails unless the size is filled in first. It can look into another process's
    // thread, which GetFocus cannot.
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

Folder::Folder(const std::wstring& suffix, const std::wstring& parent) {
    // The process id keeps parallel runs apart and the count keeps the folders of one run apart:
    // the second folder of process 1234 ends in 1234-2, then the suffix.
    static int count = 0;
    path_ = (parent.empty() ? temporaryFolder() : parent) + L"trulvane-window-" +
            std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++count) + suffix;
    ::CreateDirectoryW(path_.c_str(), nullptr);
}

Folder::~Folder() {
    // A read-only file cannot be deleted, so the attributes are reset first. Subfolders are not
    // emptied, and the directory goes only if nothing is left in it.
    for (const auto& name : contents()) {
        const std::wstring file = path_ + L"\\" + name;
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileW(file.c_str());
    }
    ::RemoveDirectoryW(path_.c_str());
}

void writeFile(const std::wstring& path, const std::string& bytes) {
    // Replaces any earlier content. Nothing is shared, so no other program can open the file half
    // written.
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
}

std::optional<std::string> readFile(const std::wstring& path) {
    // Sharing both reading and writing lets this succeed while another program has the file open,
    // if that one shares reading.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    // At most 65536 bytes are read; the string is then cut to what arrived. An empty file gives an
    // empty string, not nullopt.
    std::string bytes(65536, '\0');
    DWORD count = 0;
    ::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr);
    ::CloseHandle(file);
    bytes.resize(count);
    return bytes;
}

void Folder::write(const std::string& bytes) const { writeFile(patch(), bytes); }

std::optional<std::string> Folder::read() const { return readFile(patch()); }

std::vector<std::wstring> Folder::contents() const {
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

void Folder::expectUntouched(const std::string& when) const {
    EXPECT_TRUE(contents().empty()) << when << ": the program wrote into its folder";
}

void Folder::expectList(const std::string& bytes, const std::string& when) const {
    const auto list = read();
    EXPECT_TRUE(list.has_value()) << when << ": the list is missing";
    // The failed check above does not leave the function, so the value must be guarded here.
    if (list) {
        EXPECT_EQ(*list, bytes) << when << ": the list";
    }
    EXPECT_EQ(contents(), std::vector<std::wstring>{L"patch"}) << when << ": the folder holds more than the list";
}

Program::Program(const std::wstring& executable, const Folder& folder, const std::wstring& arguments) {
    // The quotes keep a path with spaces together as the program's first argument. The string is
    // not const because CreateProcessW may write into the buffer.
    std::wstring commandLine = L"\"" + executable + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Wine on a busy machine now and then fails to start a process; the program has not run
    // then, so another try says nothing about it. The failure is still shown.
    for (int attempt = 1; attempt <= 5; ++attempt) {
        started_ = ::CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    folder.path().c_str(), &startup, &process_);
        if (started_) break;
        std::printf("note: starting the program failed, system error %lu (try %d)\n", ::GetLastError(), attempt);
        std::fflush(stdout);
        ::Sleep(1000);
    }
    EXPECT_TRUE(started_) << "the program did not start";
    // Once a run: whether the program runs under WoW64, a 32-bit program on a 64-bit Windows
    // (or in a 64-bit Wine prefix, as Proton's are).
    static bool reported = false;
    BOOL wow64 = FALSE;
    if (started_ && !reported && ::IsWow64Process(process_.hProcess, &wow64)) {
        reported = true;
        std::printf("the program runs %s\n", wow64 ? "under WoW64" : "without WoW64");
        std::fflush(stdout);
    }
}

Program::~Program() {
    if (!started_) return;
    // A scenario that returned early leaves the program running; it is ended here so that it does
    // not linger into the next one.
    if (!ended()) ::TerminateProcess(process_.hProcess, 1);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(process_.hProcess);
}

// A program that never started counts as ended, so waits on it finish after the grace and not at
// the full limit.
bool Program::ended() const { return !started_ || ::WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }

// The system says the program is idle, and its main thread answers a message twice in a row: once
// as it takes its next message, once when it has handled it and asks for more.
bool Program::waitingForInput() const {
    if (::WaitForInputIdle(process_.hProcess, 0) == WAIT_TIMEOUT) return false;
    HWND window = nullptr;
    forEachWindow([&](HWND candidate) {
        // Hidden windows count too, since only the thread matters here. The test for null keeps
        // the first one found.
        if (!window && ::GetWindowThreadProcessId(candidate, nullptr) == process_.dwThreadId) window = candidate;
    });
    if (!window) return false;
    for (int round = 0; round < 2; ++round) {
        DWORD_PTR result = 0;
        if (!::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 250, &result)) return false;
    }
    return true;
}

bool Program::waitFor(const std::function<bool()>& condition) const {
    // The grace covers a box that its thread shows just after answering (while it waits for
    // Wine's own processes in making the box); the limit, a program that never waits for input.
    constexpr DWORD Grace = 500, Limit = 15000;
    // The unsigned differences stay right even when the tick count wraps around to 0.
    const DWORD start = ::GetTickCount();
    std::optional<DWORD> idleSince;
    while (::GetTickCount() - start < Limit) {
        if (condition()) return true;
        if (ended() || waitingForInput()) {
            // The idle time must be unbroken: a program idle for 400 ms, then busy, then idle
            // again starts a new 500 ms. An ended program passes through the same grace.
            if (!idleSince) idleSince = ::GetTickCount();
            else if (::GetTickCount() - *idleSince >= Grace) break;
        } else {
            idleSince.reset();
        }
        answerOwnMessages();
        ::Sleep(50);
    }
    // One last try, for a condition that came true after the check in the final round.
    return condition();
}

void Program::settle() const {
    // The condition never holds, so only the grace or the limit ends the wait; the result says
    // nothing and is dropped.
    waitFor([] { return false; });
}

std::vector<HWND> Program::windows(bool boxes) const {
    std::vector<HWND> found;
    forEachWindow([&](HWND window) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        // Message boxes and other standard dialogs share this window class, which is how the two
        // kinds are told apart. Hidden windows belong to neither.
        if (owner == process_.dwProcessId && ::IsWindowVisible(window) && (className(window) == L"#32770") == boxes)
            found.push_back(window);
    });
    return found;
}

HWND Program::mainWindow() const {
    HWND main = nullptr;
    waitFor([&] {
        const auto found = windows(false);
        // Set anew in each round, so after the wait it holds what the last look found, null
        // included.
        main = found.empty() ? nullptr : found.front();
        return main != nullptr;
    });
    EXPECT_NE(main, nullptr) << "the main window was not shown";
    return main;
}

Box Program::messageBox() const {
    Box box;
    waitFor([&] {
        const auto found = windows(true);
        box.window = found.empty() ? nullptr : found.front();
        return box.window != nullptr;
    });
    EXPECT_NE(box.window, nullptr) << "no message box was shown";
    if (!box.window) return box;
    box.owner = ::GetWindow(box.window, GW_OWNER);
    box.caption = utf8(windowText(box.window));
    wchar_t text[1024] = {};
    ::GetDlgItemTextW(box.window, 0xFFFF, text, 1024);
    box.text = utf8(text);
    // Walks the direct children one by one. The mask leaves only the static control's type, free
    // of other style bits, and an icon control that holds no icon does not count.
    for (HWND child = ::GetWindow(box.window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child)) continue;
        const LONG style = ::GetWindowLongW(child, GWL_STYLE);
        if (isClass(child, L"Static") && (style & SS_TYPEMASK) == SS_ICON &&
            ::SendMessageW(child, STM_GETICON, 0, 0) != 0)
            box.hasIcon = true;
        if (isClass(child, L"Button")) box.buttons.push_back(utf8(windowText(child)));
    }
    return box;
}

void Program::expectBox(const std::string& text, bool errorIcon, const std::string& when) const {
    // A null handle means that messageBox has already recorded the failure, so there is nothing to
    // wait for.
    if (const HWND box = answerBox(text, errorIcon, when)) expectClosed(box, when);
}

HWND Program::answerBox(const std::string& text, bool errorIcon, const std::string& when) const {
    const Box box = messageBox();
    if (!box.window) return nullptr;
    const auto shown = windows(false);
    const HWND window = shown.empty() ? nullptr : shown.front();
    EXPECT_EQ(box.owner, window) << when << ": the box's owner, the window where it is shown ("
                                 << (window ? "shown" : "none shown") << ")";
    EXPECT_EQ(box.caption, "Trulvane") << when << ": the box's caption";
    EXPECT_EQ(box.text, text) << when << ": the box's text";
    EXPECT_EQ(box.hasIcon, errorIcon) << when << (errorIcon ? ": the error icon is missing" : ": the box has an icon");
    // The click that follows is sent even if these checks failed, so that the program can go on.
    // It is posted, not sent, so the driver does not wait for the box to handle it.
    EXPECT_EQ(box.buttons, std::vector<std::string>{"OK"}) << when << ": the box has other buttons than OK";
    ::PostMessageW(::GetDlgItem(box.window, IDOK), BM_CLICK, 0, 0);
    return box.window;
}

void Program::expectClosed(HWND box, const std::string& when) const {
    EXPECT_TRUE(waitFor([&] { return !::IsWindow(box); })) << when << ": the box did not close";
}

bool Program::noBoxFollows() const {
    // The previous box must be gone before this is called, or it would be taken for a new one. A
    // true result costs at least the 500 ms of grace.
    return !waitFor([&] { return !windows(true).empty(); });
}

void Program::close(HWND main) {
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0) << "the program did not end when closed";
    // Starts as a failure, so that a code that could not be read does not pass for 0.
    DWORD code = 1;
    ::GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, 0UL) << "the program's exit code";
}

void Program::expectEnd(DWORD expectedCode, const std::string& when) const {
    // Sends nothing itself: whatever makes the program end must have happened before.
    EXPECT_EQ(::WaitForSingleObject(process_.hProcess, 20000), WAIT_OBJECT_0) << when << ": the program did not end";
    DWORD code = 1;
    ::GetExitCodeProcess(process_.hProcess, &code);
    EXPECT_EQ(code, expectedCode) << when << ": the exit code";
}

}  // namespace driver
