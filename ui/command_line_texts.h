// The command line's own texts, the same on every backend: the usage line, the version, the
// descriptions of -h and -v, and the refusal of a second argument.
#pragma once

#include "forms.h"

#include <cstddef>
#include <string>

namespace ui::command_line {

inline constexpr const char* HelpDescription = "Display this help and exit.";
inline constexpr const char* VersionDescription = "Output version information and exit.";

inline std::string usageLine(const CommandLineSyntax& syntax) {
    return "Usage: " + std::string(syntax.program) + " [OPTION]... [" + std::string(syntax.argument) + "]";
}

inline std::string versionText(const CommandLineSyntax& syntax) {
    return std::string(syntax.program) + ' ' + std::string(syntax.version);
}

inline std::string tooManyArguments(const CommandLineSyntax& syntax, std::size_t count) {
    return "Only one " + std::string(syntax.argument) + " can be given, not " + std::to_string(count) + '.';
}

}  // namespace ui::command_line
