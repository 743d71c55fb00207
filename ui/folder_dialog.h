// The desktop's own folder chooser, for a player who starts the program from the desktop and
// names the game folder there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The chooser with this caption, opened on the game where Steam has it (on Linux: native, Flatpak
// or Snap Steam; on Windows: the Steam that the registry names), in the first of Steam's libraries
// that holds it, else on the first library's games, else on the home folder (Linux) or the
// program's folder (Windows). On Windows a program folder that holds the list comes first.
// Returns the chosen folder, or nothing when cancelled. Needs Application.Initialize().
std::optional<std::string> SelectDirectory(std::string_view caption);

}  // namespace ui
