// The program's entry: the command line and the game folder, then the application object, its
// title, the main window and the event loop.
#include "Unit1.h"

#include "command_line.h"
#include "folder_dialog.h"
#include "patch_list.h"

#include <exception>
#include <optional>
#include <string>

namespace {

const ui::CommandLineSyntax Syntax{
    .program = "trulvane",
    .version = TRULVANE_VERSION,
    .description = "Switches FlatOut 2 mods on and off in the game's list file \"patch\".",
    .options = {{"choose-folder", "Without GAME_FOLDER, ask for it in a folder chooser."}},
    .argument = "GAME_FOLDER",
    .argumentDescription = "The game folder, where \"patch\" is (default: the current folder).",
};

constexpr int BadUsage = 2;

int refuse(const std::string& reason) {
    ui::ShowUsageError(reason);
    return BadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    ui::Application.Title = "Trulvane";
    const ui::CommandLine commandLine = ui::ReadCommandLine(argc, argv, Syntax);
    if (!commandLine.error.empty())
        return refuse(commandLine.error + "\nTry '" + commandLine.program + " --help' for more information.");
    if (!commandLine.answer.empty()) {
        ui::ShowUsage(commandLine.answer);
        return 0;
    }

    // Started from the desktop, the player sees only windows: the chooser, and errors in a box.
    const bool fromDesktop = commandLine.has("choose-folder");
    if (fromDesktop) ui::Application.Initialize();
    std::optional<std::string> gameFolder = commandLine.argument;
    try {
        if (!gameFolder && fromDesktop) {
            gameFolder = ui::SelectDirectory("Выберите папку FlatOut 2 / Choose the FlatOut 2 folder");
            if (!gameFolder) return 0;
        }
        if (gameFolder) modactivation::enterListFolder(*gameFolder);
    } catch (const std::exception& error) {
        return refuse(error.what());
    }
    if (!fromDesktop) ui::Application.Initialize();
    ui::Application.CreateForm(Form1);
    ui::Application.Run();
    return 0;
}
