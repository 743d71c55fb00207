// The command line on Win32: the Unicode command line split by the system's own rules, then read
// after GNU conventions, and the answers in message boxes, since a windowed program has no
// console.
#include "command_line.h"
#include "native.h"

#include <shellapi.h>

namespace ui {

namespace {

// The arguments after the program's own name, as UTF-8.
std::vector<std::string> unicodeArguments() {
    int count = 0;
    LPWSTR* list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 1; list && index < count; ++index) arguments.push_back(win32::narrow(list[index]));
    if (list) ::LocalFree(list);
    return arguments;
}

}  // namespace

CommandLine ReadCommandLine(int /*argc*/, char** /*argv*/, const CommandLineSyntax& syntax) {
    // The usage, the version and the refusals name the program as its file is named (Trulvane.exe).
    const std::wstring path = win32::programPath();
    const std::string name = win32::narrow(path.substr(path.find_last_of(L'\\') + 1));
    CommandLineSyntax asNamedHere = syntax;
    if (!name.empty()) asNamedHere.program = name;
    return command_line::readArguments(unicodeArguments(), asNamedHere);
}

void ShowUsage(std::string_view text) { win32::showBox(text, 0); }

void ShowUsageError(std::string_view text) { win32::showBox(text, MB_ICONERROR); }

}  // namespace ui
