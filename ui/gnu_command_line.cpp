// The command line read after GNU conventions, where the system has no reader of its own
// (Windows), and --help's text laid out for a message box. Portable, so that it is tested natively; a
// backend that does not use it leaves it out of the program.
#include "command_line.h"

#include <algorithm>

namespace ui::command_line {

CommandLine readArguments(const std::vector<std::string>& arguments, const CommandLineSyntax& syntax) {
    CommandLine commandLine;
    commandLine.program = syntax.program;
    bool help = false, version = false, optionsEnded = false;
    std::vector<std::string> unknown, positional;
    for (const std::string& argument : arguments) {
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
        commandLine.error = tooManyArguments(syntax, positional.size());
    }
    if (!commandLine.error.empty()) {
        commandLine.options.clear();
        return commandLine;
    }

    if (help) commandLine.answer = helpText(syntax);
    else if (version) commandLine.answer = versionText(syntax);
    if (!positional.empty()) commandLine.argument = positional.front();
    return commandLine;
}

std::string helpText(const CommandLineSyntax& syntax) {
    // Each option on a line of its own and its description indented under it: a message box's
    // letters are of different widths, so columns made of spaces would not line up there.
    const auto entry = [](std::string_view names, std::string_view description) {
        return std::string(names) + "\n    " + std::string(description) + '\n';
    };
    std::string text = usageLine(syntax) + '\n' + std::string(syntax.description) + "\n\nOptions:\n";
    text += entry("-h, --help", HelpDescription) + entry("-v, --version", VersionDescription);
    for (const CommandLineOption& option : syntax.options)
        text += entry("--" + std::string(option.name), option.description);
    return text + "\nArguments:\n" + entry(syntax.argument, syntax.argumentDescription);
}

}  // namespace ui::command_line
