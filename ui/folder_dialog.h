// The desktop's own folder chooser, for a player who starts the program from the desktop and
// names the game folder there.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The chooser with this caption, opened where the player's games usually are: Steam's library of
// games (native or Flatpak Steam) or else the home folder on Linux, the folder of the program on
// Windows. Returns the chosen folder, or nothing when cancelled. Needs Application.Initialize().
std::optional<std::string> SelectDirectory(std::string_view caption);

}  // namespace ui
