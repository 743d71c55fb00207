// The command line as Windows reads it (GNU conventions on the Unicode arguments), on its own:
// what each form of it gives, and the help's columns.
#include "command_line.h"

#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace {

// Only the long name is declared, without its dashes; -h, -v and their long forms aren't listed
// here, yet Help expects them. "FOLDER" comes back in the usage line, the Arguments section and
// the error for too many folders.
const ui::CommandLineSyntax Syntax{
    .program = "tool",
    .version = "1.2",
    .description = "Does things.",
    .options = {{"choose-folder", "Ask for the folder."}},
    .argument = "FOLDER",
    .argumentDescription = "Where.",
};

// The whole text is compared, so a change to Syntax needs the same change here. The built-in
// options come before the declared ones, and -? gives this help without being listed in it.
const std::string Help =
    "Usage: tool [OPTION]... [FOLDER]\n"
    "Does things.\n"
    "\n"
    "Options:\n"
    "-h, --help\n"
    "    Display this help and exit.\n"
    "-v, --version\n"
    "    Output version information and exit.\n"
    "--choose-folder\n"
    "    Ask for the folder.\n"
    "\n"
    "Arguments:\n"
    "FOLDER\n"
    "    Where.\n";

// An empty error or answer means there is none, and no row expects both. For the argument, nullopt
// means that none was given.
struct ReadCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
    std::string answer;
    std::vector<std::string> options;
    std::optional<std::string> argument;
    friend void PrintTo(const ReadCase& example, std::ostream* out) { *out << example.name; }
};

class ReadArguments : public ::testing::TestWithParam<ReadCase> {};

// All the fields are compared in every row, so a refusal must also leave the rest empty:
// {"--bogus", "--choose-folder"} reports bogus and expects no options, though the second one is
// known.
TEST_P(ReadArguments, GivesTheOptionsTheArgumentTheAnswerOrTheError) {
    const auto& example = GetParam();
    const ui::CommandLine read = ui::command_line::readArguments(example.arguments, Syntax);
    EXPECT_EQ(read.program, "tool");
    EXPECT_EQ(read.error, example.error);
    EXPECT_EQ(read.answer, example.answer);
    EXPECT_EQ(read.options, example.options);
    EXPECT_EQ(read.argument, example.argument);
}

// Several rows fix which outcome wins. "-hx" gives the error for x, not the help; "-vh" gives the
// help, though v comes first; "a b -x" reports x, not the two folders.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadArguments,
    ::testing::Values(
        ReadCase{"Nothing", {}, "", "", {}, std::nullopt}, ReadCase{"Folder", {"Ф 2"}, "", "", {}, "Ф 2"},
        ReadCase{"OptionAndFolder", {"--choose-folder", "x"}, "", "", {"choose-folder"}, "x"},
        ReadCase{"Help", {"--help"}, "", Help, {}, std::nullopt},
        ReadCase{"ShortHelp", {"-h"}, "", Help, {}, std::nullopt},
        ReadCase{"QuestionMark", {"-?"}, "", Help, {}, std::nullopt},
        ReadCase{"Version", {"--version"}, "", "tool 1.2", {}, std::nullopt},
        ReadCase{"ShortVersion", {"-v"}, "", "tool 1.2", {}, std::nullopt},
        ReadCase{"HelpBeforeVersion", {"-vh"}, "", Help, {}, std::nullopt},
        ReadCase{"DashIsAnArgument", {"-"}, "", "", {}, "-"},
        ReadCase{"DoubleDashEndsTheOptions", {"--", "--help"}, "", "", {}, "--help"},
        ReadCase{"UnknownLong", {"--bogus", "--choose-folder"}, "Unknown option 'bogus'.", "", {}, std::nullopt},
        ReadCase{"UnknownLetter", {"-hx"}, "Unknown option 'x'.", "", {}, std::nullopt},
        ReadCase{"UnknownSeveral", {"-x", "--bogus", "-y"}, "Unknown options: x, bogus, y.", "", {}, std::nullopt},
        ReadCase{"ValueGiven", {"--choose-folder=x"}, "Unknown option 'choose-folder=x'.", "", {}, std::nullopt},
        ReadCase{"TwoFolders", {"a", "b"}, "Only one FOLDER can be given, not 2.", "", {}, std::nullopt},
        ReadCase{"UnknownBeforeTooMany", {"a", "b", "-x"}, "Unknown option 'x'.", "", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
