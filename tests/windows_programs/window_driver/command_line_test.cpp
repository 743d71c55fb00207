// The command line: answers and refusals, and the game folder it names.
#include "window_design.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace driver {
namespace {

struct CommandLineCase {
    const char* name;
    std::wstring arguments;
    DWORD exitCode;
    std::string textStart;  // the box's text starts with this ...
    std::string textEnd;    // ... and ends with this
    bool errorIcon;
};

// Answers and refusals come in a message box, since a windowed program has no console, and the
// program ends without showing its window or touching its folder. The help, the version and the
// refusals name the program as its file is named; the help gives each option on a line of its own, its
// description indented below, since the box's letters are not all of one width.
TEST(Window, command_line) {
    const std::string file = utf8(tool().substr(tool().find_last_of(L"\\/") + 1));
    const std::string usage = "Usage: " + file + " [OPTION]... [GAME_FOLDER]\n";
    const std::string help = usage +
                             "Switches FlatOut 2 mods on and off in the game's list file \"patch\".\n"
                             "\n"
                             "Options:\n"
                             "-h, --help\n"
                             "    Display this help and exit.\n"
                             "-v, --version\n"
                             "    Output version information and exit.\n"
                             "--choose-folder\n"
                             "    Without GAME_FOLDER, ask for it in a folder chooser.\n"
                             "\n"
                             "Arguments:\n"
                             "GAME_FOLDER\n"
                             "    The game folder, where \"patch\" is (default: the current folder).\n";
    const std::string version = file + " " TRULVANE_VERSION;
    const std::string TryHelp = "\nTry '" + file + " --help' for more information.";
    const CommandLineCase cases[] = {
        {"--help", L"--help", 0, help, help, false},  // the whole text, line by line
        {"-h", L"-h", 0, usage, "", false},
        {"-?", L"-?", 0, usage, "", false},
        {"--version", L"--version", 0, version, version, false},
        {"-v", L"-v", 0, version, version, false},
        {"unknown option", L"--bogus", 2, "Unknown option 'bogus'." + TryHelp, "", true},
        {"unknown letter", L"-x", 2, "Unknown option 'x'." + TryHelp, "", true},
        {"two folders", L"a b", 2, "Only one GAME_FOLDER can be given, not 2." + TryHelp, "", true},
        {"missing folder", L"\"no such folder\"", 2, "Cannot open folder \"no such folder\": ", "", true},
        {"a file for a folder", L"\"" + tool() + L"\"", 2, "Cannot open folder \"", "", true},
    };
    // All started, then all answered, then each waited for: Wine takes its time to start a program
    // and to take a box away.
    std::vector<std::unique_ptr<Folder>> folders;
    std::vector<std::unique_ptr<Program>> programs;
    for (const CommandLineCase& example : cases) {
        folders.push_back(std::make_unique<Folder>());
        programs.push_back(std::make_unique<Program>(tool(), *folders.back(), example.arguments));
    }
    std::vector<HWND> boxes;
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const CommandLineCase& example = cases[index];
        const std::string name = example.name;
        const Box box = programs[index]->messageBox();
        boxes.push_back(box.window);
        if (!box.window) continue;
        EXPECT_TRUE(box.text.starts_with(example.textStart) && box.text.ends_with(example.textEnd))
            << name << ": the box says \"" << box.text << "\"";
        EXPECT_TRUE(programs[index]->windows(false).empty()) << name << ": the main window was shown";
        programs[index]->answerBox(box.text, example.errorIcon, name);
    }
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        if (!boxes[index]) continue;
        const std::string name = cases[index].name;
        programs[index]->expectClosed(boxes[index], name);
        programs[index]->expectEnd(cases[index].exitCode, name);
        folders[index]->expectUntouched(name);
    }
}

// A folder named on the command line, with a space and Cyrillic letters, is where the list is.
TEST(Window, game_folder_argument) {
    Folder elsewhere;
    Folder game(L" ФлэтАут 2");
    game.write("patch1.bfs\r\nBOOMmod.bfs");
    Program program(tool(), elsewhere, L"\"" + game.path() + L"\"");
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, true}, "at start-up");
    click(window, 1);
    pressOk(window);
    program.expectBox(Done, false, "save");
    game.expectList("patch1.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs", "save");
    elsewhere.expectUntouched("save");
    program.close(window.main);
}

}  // namespace
}  // namespace driver
