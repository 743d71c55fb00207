// Where Steam keeps FlatOut 2: Steam's own folders, the libraries each lists in its
// libraryfolders.vdf, and the game's folder in each library that has it. Only reads, and never
// fails: a folder or file that is missing, unreadable, too big or not of Steam's format is passed
// over, as if it were not there. Paths are UTF-8, their parts joined with '/'.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace steam {

// FlatOut 2's app id in Steam, which names its manifest, and the folder Steam installs it in.
inline constexpr std::string_view AppId = "2990";
inline constexpr std::string_view GameFolderName = "FlatOut 2";

// Steam's own folders on Linux under `home`, in the order looked at: the native installs
// (~/.steam/steam, the link that Debian's Steam makes too, then ~/.local/share/Steam), Flatpak's
// and Snap's.
std::vector<std::string> linuxSteamFolders(const std::string& home);

// The libraries of the given Steam folders, each once: a Steam folder itself, then the libraries
// its libraryfolders.vdf lists, in their order.
std::vector<std::string> libraries(const std::vector<std::string>& steamFolders);

// The game's folder in `library`: the one its app manifest names, else steamapps/common/FlatOut 2;
// nothing where the library has neither.
std::optional<std::string> gameFolder(const std::string& library);

// Where the folder chooser opens: the game's folder in the first library that has it, else the
// first library's folder of games, else nothing (the chooser's own default then).
std::optional<std::string> chooserStart(const std::vector<std::string>& steamFolders);

}  // namespace steam
