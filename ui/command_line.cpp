// The parts of the command line that are the same on every backend.
#include "command_line.h"

#include <algorithm>

namespace ui {

bool CommandLine::has(std::string_view option) const {
    return std::find(options.begin(), options.end(), option) != options.end();
}

namespace command_line {

std::string usageLine(const CommandLineSyntax& syntax) {
    return "Usage: " + std::string(syntax.program) + " [OPTION]... [" + std::string(syntax.argument) + "]";
}

std::string versionText(const CommandLineSyntax& syntax) {
    return std::string(syntax.program) + ' ' + std::string(syntax.version);
}

std::string tooManyArguments(const CommandLineSyntax& syntax, std::size_t count) {
    return "Only one " + std::string(syntax.argument) + " can be given, not " + std::to_string(count) + '.';
}

}  // namespace command_line
}  // namespace ui
