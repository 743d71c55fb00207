// The fixtures of the window's scenarios: a working folder for the program, the program started in
// it as a player starts it, its message boxes as the player sees them, and the waits for what it
// shows.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace driver {

// The program under test, as the driver's command line names it.
const std::wstring& tool();
void setTool(const std::wstring& path);

std::string utf8(const std::wstring& text);
std::wstring windowText(HWND window);
std::wstring className(HWND window);
bool isClass(HWND window, const wchar_t* name);

// Visits each top-level window, or each child of a window.
using WindowVisitor = std::function<void(HWND)>;
void forEachWindow(const WindowVisitor& visit);
void forEachChild(HWND parent, const WindowVisitor& visit);

// Waits for the condition for at most `milliseconds`, answering meanwhile what the system asks of
// the driver's own windows: for what the system does at its own pace (the front window, drawing).
bool waitFor(const std::function<bool()>& condition, DWORD milliseconds);

// The control that has the keyboard focus in the thread.
HWND focusOf(DWORD thread);

// A file's bytes, written anew; or read, nothing where it cannot be opened.
void writeFile(const std::wstring& path, const std::string& bytes);
std::optional<std::string> readFile(const std::wstring& path);

// A fresh working folder for the program, removed again at the end.
class Folder {
public:
    explicit Folder(const std::wstring& suffix = L"", const std::wstring& parent = L"");
    ~Folder();
    const std::wstring& path() const { return path_; }
    std::wstring patch() const { return path_ + L"\\patch"; }

    void write(const std::string& bytes) const;
    std::optional<std::string> read() const;
    std::vector<std::wstring> contents() const;
    void expectUntouched(const std::string& when) const;
    // The list holds exactly these bytes, and the folder nothing else.
    void expectList(const std::string& bytes, const std::string& when) const;

private:
    std::wstring path_;
};

// A message box of the program, as the player sees it.
struct Box {
    HWND window = nullptr;
    HWND owner = nullptr;
    std::string caption;
    std::string text;
    bool hasIcon = false;
    std::vector<std::string> buttons;
};

// The program, started in a folder with the given command-line arguments; it is closed through
// its window at the end, or ends by itself.
class Program {
public:
    Program(const std::wstring& executable, const Folder& folder, const std::wstring& arguments = L"");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The program's visible windows: its message boxes and dialogs, or the others.
    std::vector<HWND> windows(bool boxes) const;
    HWND mainWindow() const;
    Box messageBox() const;
    // Checks the box (its owner too: the window where it is shown, else none, so that the box has
    // a taskbar button of its own), then presses its OK button.
    void expectBox(const std::string& text, bool errorIcon, const std::string& when) const;
    // The same in two steps: the box checked and its OK pressed, then the box gone.
    HWND answerBox(const std::string& text, bool errorIcon, const std::string& when) const;
    void expectClosed(HWND box, const std::string& when) const;
    bool noBoxFollows() const;
    void close(HWND main);
    // Waits for the program to end by itself and checks its exit code.
    void expectEnd(DWORD expectedCode, const std::string& when) const;
    DWORD thread() const { return process_.dwThreadId; }

    // Waits for the condition while the program works: until it holds, or until the program has
    // handled all it was sent and waited for input a short while without it holding (so that what
    // never comes fails in seconds).
    bool waitFor(const std::function<bool()>& condition) const;
    // Waits until the program has handled all it was sent and waits for input: for what a dialog
    // does once it is up (the folder browser selects its first folder then).
    void settle() const;

private:
    bool ended() const;
    bool waitingForInput() const;

    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

}  // namespace driver
