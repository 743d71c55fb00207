// Homes as players have them, each with its Steam, and the folder that the chooser must open on
// there: the game where a library holds it, else the first library's games, else the home folder.
// Shared by the finder's tests and the window's.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct SteamHome {
    const char* name;
    // Under the fixture's root: a name ending in '/' is a folder, any other a file with this text,
    // where "@" stands for the root.
    std::vector<std::pair<std::string, std::string>> files;
    // Under the root: a link and its target.
    std::vector<std::pair<std::string, std::string>> links;
    std::string opensOn;  // under the root
    std::filesystem::path opensOnUnder(const std::filesystem::path& root) const {
        const auto path = root / opensOn;
        return path.has_filename() ? path : path.parent_path();
    }
    friend void PrintTo(const SteamHome& home, std::ostream* out) { *out << home.name; }
};

inline std::string withRoot(std::string text, const std::filesystem::path& root) {
    for (auto at = text.find('@'); at != std::string::npos; at = text.find('@', at + root.string().size()))
        text.replace(at, 1, root.string());
    return text;
}

// Makes `home` under `root`; the player's home folder is root/home.
inline void makeSteamHome(const std::filesystem::path& root, const SteamHome& home) {
    std::filesystem::create_directories(root / "home");
    for (const auto& [name, text] : home.files) {
        const auto path = root / name;
        std::filesystem::create_directories(name.ends_with('/') ? path : path.parent_path());
        if (!name.ends_with('/')) std::ofstream(path, std::ios::binary) << withRoot(text, root);
    }
    for (const auto& [link, target] : home.links) {
        std::filesystem::create_directories((root / link).parent_path());
        std::filesystem::create_symlink(withRoot(target, root), root / link);
    }
}

namespace steam_homes {

inline const std::string Steam = "home/.local/share/Steam/";
inline const std::string Games = Steam + "steamapps/common/";
inline const std::string List = Steam + "steamapps/libraryfolders.vdf";
inline const std::string SecondLibrary = "mnt/games/SteamLibrary/";
inline const std::string GameInSecondLibrary = SecondLibrary + "steamapps/common/FlatOut 2/";

// Today's form of the list: the Steam folder itself, then a library on another disk.
inline std::string listOf(const std::string& library) {
    return "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"@/" + Steam +
           "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"1\"\n\t\t}\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"@/" +
           library + "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"2990\"\t\t\"123\"\n\t\t}\n\t}\n}\n";
}

// Blocks in blocks, `depth` deep, that never end.
inline std::string nested(int depth) {
    std::string text;
    for (int level = 0; level < depth; ++level) text += "\"a\" {";
    return text;
}

// A second library that holds the game, listed by `list`: where the list is not Steam's, the
// chooser opens on the first library's games, as if there were no list.
inline SteamHome withList(const char* name, std::optional<std::string> list, bool read) {
    SteamHome home{name, {{Games, ""}, {GameInSecondLibrary, ""}}, {}, read ? GameInSecondLibrary : Games};
    if (list) home.files.emplace_back(List, std::move(*list));
    return home;
}

inline std::vector<SteamHome> all() {
    return {
        {"NoSteam", {}, {}, "home"},
        {"SteamWithoutLibrary", {{Steam, ""}}, {}, "home"},
        {"SteamWithoutTheGame", {{Games + "Other Game/", ""}}, {}, Games},
        {"Native", {{Games + "FlatOut 2/", ""}}, {}, Games + "FlatOut 2"},
        {"Debians",
         {{"home/.steam/debian-installation/steamapps/common/FlatOut 2/", ""}},
         {{"home/.steam/steam", "@/home/.steam/debian-installation"}},
         "home/.steam/steam/steamapps/common/FlatOut 2"},
        {"Flatpak",
         {{"home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/FlatOut 2/", ""}},
         {},
         "home/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/FlatOut 2"},
        {"Snap",
         {{"home/snap/steam/common/.local/share/Steam/steamapps/common/FlatOut 2/", ""}},
         {},
         "home/snap/steam/common/.local/share/Steam/steamapps/common/FlatOut 2"},
        withList("SecondLibrary", listOf(SecondLibrary), true),
        {"Card",
         {{Games, ""}, {"run/media/mmcblk0p1/steamapps/common/FlatOut 2/", ""}, {List, listOf("run/media/mmcblk0p1")}},
         {},
         "run/media/mmcblk0p1/steamapps/common/FlatOut 2"},
        {"TheListsCopyInConfig",
         {{Games, ""}, {GameInSecondLibrary, ""}, {Steam + "config/libraryfolders.vdf", listOf(SecondLibrary)}},
         {},
         GameInSecondLibrary},
        {"OldFormAndSpelling",
         {{Steam + "SteamApps/common/", ""},
          {"mnt/old/SteamApps/common/FlatOut 2/", ""},
          {Steam + "SteamApps/libraryfolders.vdf",
           "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n\t\"ContentStatsID\"\t\t\"-1\"\n"
           "\t\"1\"\t\t\"@/mnt/old\"\n}\n"}},
         {},
         "mnt/old/SteamApps/common/FlatOut 2"},
        {"FolderNamedByTheManifest",
         {{Games + "FlatOut 2 GOTY/", ""},
          {Steam + "steamapps/appmanifest_2990.acf",
           "\"AppState\"\n{\n\t\"appid\"\t\t\"2990\"\n\t\"installdir\"\t\t\"FlatOut 2 GOTY\"\n}\n"}},
         {},
         Games + "FlatOut 2 GOTY"},
        {"ManifestLeadingOutOfTheLibrary",
         {{Games + "FlatOut 2/", ""},
          {"home/elsewhere/", ""},
          {Steam + "steamapps/appmanifest_2990.acf", "\"AppState\" { \"installdir\" \"../../../../../elsewhere\" }"}},
         {},
         Games + "FlatOut 2"},
        {"TheFirstOfTwoLibrariesWithTheGame",
         {{Games + "FlatOut 2/", ""}, {GameInSecondLibrary, ""}, {List, listOf(SecondLibrary)}},
         {},
         Games + "FlatOut 2"},
        // Each malformed or misleading list, where a good one would have led to the game.
        withList("ListMissing", std::nullopt, false),
        withList("ValueThatDoesNotEnd", "\"libraryfolders\" { \"1\" { \"path\" \"@/" + SecondLibrary, false),
        withList("BlockThatDoesNotEnd", "\"libraryfolders\" { \"1\" { \"path\" \"@/" + SecondLibrary + "\" }", false),
        withList("NotText",
                 std::string("\x7f"
                             "ELF\0\xff\xfe{\"",
                             9),
                 false),
        withList("NestedBeyondReason", nested(100000), false),
        withList("Huge", listOf(SecondLibrary) + "// " + std::string(2 << 20, 'x') + "\n", false),
        {"UnmountedCard", {{Games, ""}, {List, listOf("run/media/mmcblk0p1")}}, {}, Games},
        {"LibraryThatIsAFile",
         {{Games, ""}, {"mnt/games/SteamLibrary", "a file"}, {List, listOf(SecondLibrary)}},
         {},
         Games},
        {"LoopOfLinks",
         {{Games, ""}, {List, listOf(SecondLibrary)}},
         {{SecondLibrary.substr(0, SecondLibrary.size() - 1), "@/mnt/games/Loop"},
          {"mnt/games/Loop", "@/mnt/games/SteamLibrary"}},
         Games},
        {"ListThatIsAFolder", {{Games, ""}, {GameInSecondLibrary, ""}, {List + "/", ""}}, {}, Games},
    };
}

}  // namespace steam_homes
