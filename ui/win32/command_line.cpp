// The command line on Win32: the Unicode command line split by the system's own rules, options
// read after GNU conventions, and the answers in message boxes, since a windowed program has no
// console.
#include "command_line.h"
#include "native.h"

#include <shellapi.h>

#include <algorithm>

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

std::string helpText(const CommandLineSyntax& syntax) {
    std::vector<std::pair<std::string, std::string_view>> options{{"-h, --help", command_line::HelpDescription},
                                                                  {"-v, --version", command_line::VersionDescription}};
    for (const CommandLineOption& option : syntax.options)
        options.emplace_back("--" + std::string(option.name), option.description);
    std::size_t width = syntax.argument.size();
    for (const auto& [names, description] : options) width = std::max(width, names.size());
    const auto row = [width](std::string_view names, std::string_view description) {
        return "  " + std::string(names) + std::string(width - names.size() + 2, ' ') + std::string(description) + '\n';
    };
    std::string text = command_line::usageLine(syntax) + '\n' + std::string(syntax.description) + "\n\nOptions:\n";
    for (const auto& [names, description] : options) text += row(names, description);
    return text + "\nArguments:\n" + row(syntax.argument, syntax.argumentDescription);
}

}  // namespace

CommandLine ReadCommandLine(int /*argc*/, char** /*argv*/, const CommandLineSyntax& syntax) {
    CommandLine commandLine;
    bool help = false, version = false, optionsEnded = false;
    std::vector<std::string> unknown, positional;
    for (const std::string& argument : unicodeArguments()) {
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            positional.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.starts_with("--")) {
            const std::string name = argument.substr(2);
            const bool known = std::any_of(syntax.options.begin(), syntax.options.end(),
                                           [&name](const CommandLineOption& option) { return option.name == name; });
            if (name == "help") help = true;
            else if (name == "version") version = true;
            else if (known) commandLine.options.push_back(name);
            else unknown.push_back(name);
        } else {
            // Short options may be run together, as in -hv.
            for (const char letter : argument.substr(1)) {
                if (letter == 'h' || letter == '?') help = true;
                else if (letter == 'v') version = true;
                else unknown.emplace_back(1, letter);
            }
        }
    }
    if (unknown.size() == 1) {
        commandLine.error = "Unknown option '" + unknown.front() + "'.";
    } else if (!unknown.empty()) {
        commandLine.error = "Unknown options: " + unknown.front();
        for (std::size_t index = 1; index < unknown.size(); ++index) commandLine.error += ", " + unknown[index];
        commandLine.error += '.';
    } else if (positional.size() > 1) {
        commandLine.error = command_line::tooManyArguments(syntax, positional.size());
    }
    if (!commandLine.error.empty()) {
        commandLine.options.clear();
        return commandLine;
    }

    if (help) commandLine.answer = helpText(syntax);
    else if (version) commandLine.answer = command_line::versionText(syntax);
    if (!positional.empty()) commandLine.argument = positional.front();
    return commandLine;
}

void ShowUsage(std::string_view text) { win32::showBox(text, 0); }

void ShowUsageError(std::string_view text) { win32::showBox(text, MB_ICONERROR); }

}  // namespace ui
