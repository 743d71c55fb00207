// The program's command line: its syntax as data, read with each platform's own conventions
// (GNU-style options, "--" ending them; -h/--help and -v/--version always there), and the
// answers and refusals shown where a player sees them. ui/qt and ui/win32 read and show it;
// ui/command_line.cpp holds the texts that are the same on both, ui/gnu_command_line.cpp the
// reading that Windows, which has no reader of its own, uses.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct CommandLineOption {
    std::string_view name;  // the long name, without the dashes
    std::string_view description;
};

struct CommandLineSyntax {
    std::string_view program;  // the command's name, as the usage line shows it
    std::string_view version;
    std::string_view description;
    std::vector<CommandLineOption> options;
    // The one positional argument, which may be left out.
    std::string_view argument;
    std::string_view argumentDescription;
};

struct CommandLine {
    std::string program;               // the program's name as its usage gives it
    std::string error;                 // bad usage: what is wrong; nothing else is set then
    std::string answer;                // the text that --help or --version asks for
    std::vector<std::string> options;  // the given options of the syntax, by name
    std::optional<std::string> argument;
    bool has(std::string_view option) const;
};

// Reads the command line the program was started with, as main() received it; needs no display.
// On Windows the backend reads the Unicode command line instead, so that every name comes
// through whatever the system's code page (names are UTF-8 there).
CommandLine ReadCommandLine(int argc, char** argv, const CommandLineSyntax& syntax);

// The answer to --help or --version: on standard output, or in a message box where a windowed
// program has no console (Windows).
void ShowUsage(std::string_view text);

// Bad usage: on standard error, or in a message box with the error icon where a windowed program
// has no console (Windows). Once Initialize() has run, also in that box on Linux, since a
// program started from the desktop has nobody reading its standard error.
void ShowUsageError(std::string_view text);

// The texts that both backends give alike.
namespace command_line {

inline constexpr const char* HelpDescription = "Display this help and exit.";
inline constexpr const char* VersionDescription = "Output version information and exit.";

std::string usageLine(const CommandLineSyntax& syntax);
std::string versionText(const CommandLineSyntax& syntax);
// The refusal of more than one positional argument.
std::string tooManyArguments(const CommandLineSyntax& syntax, std::size_t count);

// The arguments after the program's name, as UTF-8, read after GNU conventions: long options,
// short ones run together (-hv), "--" ending the options, "-" an argument. Windows reads its
// command line with it; it needs nothing of the system.
CommandLine readArguments(const std::vector<std::string>& arguments, const CommandLineSyntax& syntax);

// --help's answer where no library lays it out, for a message box: the usage line, the
// description, then each option and the argument on a line, its description indented below.
std::string helpText(const CommandLineSyntax& syntax);

}  // namespace command_line
}  // namespace ui
