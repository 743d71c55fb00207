// The program's command line on Linux, run as a player runs it: each good and bad form, with its
// exit status and what it writes. None of these may open a window: the program runs with no
// display, where a window would abort it.
#include "temp_folder.h"
#include "unprivileged.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace {

const std::string TryHelp = "Try 'trulvane --help' for more information.\n";

struct Outcome {
    int status = -1;
    std::string out, err;
};

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    std::string out;
    std::string err;
    friend void PrintTo(const CommandLineCase& example, std::ostream* stream) { *stream << example.name; }
};

const std::string Usage =
    "Usage: trulvane [OPTION]... [GAME_FOLDER]\n"
    "Switches FlatOut 2 mods on and off in the game's list file \"patch\".\n";

}  // namespace

// Each test runs the program in a fresh temporary folder.
class ProgramRun : public InTempFolder {
protected:
    // Runs the program in the working directory with `arguments`, optionally as an unprivileged user.
    static Outcome run(const std::vector<std::string>& arguments, bool unprivileged = false,
                       const fs::path& program = TRULVANE_PROGRAM) {
        const fs::path out = fs::temp_directory_path() / ("trulvane-out-" + std::to_string(::getpid()));
        const fs::path err = fs::temp_directory_path() / ("trulvane-err-" + std::to_string(::getpid()));
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDOUT_FILENO);
            ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), STDERR_FILENO);
            ::unsetenv("DISPLAY");
            ::unsetenv("WAYLAND_DISPLAY");
            ::unsetenv("QT_QPA_PLATFORM");
            if (unprivileged && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(126);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), readBytes(out),
                        readBytes(err)};
        fs::remove(out);
        fs::remove(err);
        return outcome;
    }
};

class CommandLine : public ProgramRun, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLine, AnswersOrRefusesWithoutAWindowAndLeavesTheFolderAlone) {
    writeBytes("a file", "");
    const CommandLineCase& example = GetParam();
    const Outcome outcome = run(example.arguments);
    EXPECT_EQ(outcome.status, example.status);
    if (example.out == Usage) {
        EXPECT_THAT(outcome.out, ::testing::StartsWith(Usage));
        EXPECT_THAT(outcome.out, ::testing::HasSubstr("\n  --choose-folder  "));
    } else {
        EXPECT_EQ(outcome.out, example.out);
    }
    EXPECT_EQ(outcome.err, example.err);
    EXPECT_THAT(folderContents(), ::testing::ElementsAre("a file"));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLine,
    ::testing::Values(
        CommandLineCase{"Help", {"--help"}, 0, Usage, ""},
        CommandLineCase{"ShortHelpWithAFolder", {"-h", "somewhere"}, 0, Usage, ""},
        CommandLineCase{"Version", {"--version"}, 0, "trulvane " TRULVANE_VERSION "\n", ""},
        CommandLineCase{"ShortVersion", {"-v"}, 0, "trulvane " TRULVANE_VERSION "\n", ""},
        CommandLineCase{"UnknownOption", {"--bogus"}, 2, "", "Unknown option 'bogus'.\n" + TryHelp},
        CommandLineCase{"UnknownOptions", {"-x", "--bogus"}, 2, "", "Unknown options: x, bogus.\n" + TryHelp},
        CommandLineCase{
            "OptionWithAValue", {"--choose-folder=x"}, 2, "", "Unexpected value after '--choose-folder'.\n" + TryHelp},
        CommandLineCase{"TwoFolders", {"one", "two"}, 2, "", "Only one GAME_FOLDER can be given, not 2.\n" + TryHelp},
        CommandLineCase{"MissingFolder",
                        {"no such folder"},
                        2,
                        "",
                        "Cannot open folder \"no such folder\": No such file or directory\n"},
        CommandLineCase{"FileForAFolder", {"a file"}, 2, "", "Cannot open folder \"a file\": Not a directory\n"},
        CommandLineCase{
            "DashAfterTheEndOfOptions", {"--", "-v"}, 2, "", "Cannot open folder \"-v\": No such file or directory\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramRun, FolderThatCannotBeEnteredIsRefused) {
    fs::permissions(folder_, fs::perms(0755));
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms::owner_all);
    // The unprivileged user runs a copy from here: the build folder may lie where only root may go
    // (a checkout in root's home).
    const fs::path program = folder_ / "trulvane";
    fs::copy_file(TRULVANE_PROGRAM, program);
    const Outcome outcome = run({"locked"}, true, program);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err, "Cannot open folder \"locked\": Permission denied\n");
}
