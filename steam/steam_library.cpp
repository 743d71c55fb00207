// Steam's libraries and the game in them, read through the platform's few disk reads.
#include "steam_library.h"
#include "disk.h"
#include "key_values.h"

#include <algorithm>

namespace steam {

namespace {

// Steam's files are a few kilobytes; a bigger one is not Steam's, and is not read.
constexpr std::size_t LargestFile = 1 << 20;

std::string under(const std::string& folder, std::string_view name) {
    const bool separated = !folder.empty() && (folder.back() == '/' || folder.back() == '\\');
    return folder + (separated ? "" : "/") + std::string(name);
}

// A library's own folder: steamapps, or SteamApps as old installs spell it.
std::optional<std::string> appsFolder(const std::string& library) {
    for (const char* name : {"steamapps", "SteamApps"})
        if (disk::isFolder(under(library, name))) return under(library, name);
    return std::nullopt;
}

std::optional<std::vector<KeyValue>> readKeyValues(const std::string& file) {
    const auto text = disk::readSmallFile(file, LargestFile);
    if (!text) return std::nullopt;
    return parseKeyValues(*text);
}

// The libraries that a libraryfolders.vdf lists: today's form gives each as a block with its
// "path", an older one as the value of its number.
std::vector<std::string> listedLibraries(const std::string& file) {
    std::vector<std::string> listed;
    const auto pairs = readKeyValues(file);
    const KeyValue* list = pairs ? findKey(*pairs, "libraryfolders") : nullptr;
    if (!list || !list->isBlock) return listed;
    for (const KeyValue& entry : list->children) {
        if (entry.key.empty() || !std::ranges::all_of(entry.key, [](char c) { return c >= '0' && c <= '9'; })) continue;
        const KeyValue* path = entry.isBlock ? findKey(entry.children, "path") : &entry;
        if (path && !path->isBlock && !path->value.empty()) listed.push_back(path->value);
    }
    return listed;
}

// A name of one folder, as a manifest's installdir must be: never a way out of the library.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\:\0", 4)) == name.npos;
}

}  // namespace

std::vector<std::string> linuxSteamFolders(const std::string& home) {
    const std::string flatpak = under(home, ".var/app/com.valvesoftware.Steam");
    return {under(home, ".steam/steam"), under(home, ".local/share/Steam"), under(flatpak, ".local/share/Steam"),
            under(flatpak, ".steam/steam"), under(home, "snap/steam/common/.local/share/Steam")};
}

std::vector<std::string> libraries(const std::vector<std::string>& steamFolders) {
    std::vector<std::string> found, places;
    // Each folder once, however it is reached (~/.steam/steam is a link to another of them), and
    // only where it is a folder: a card that is not mounted, a file or a loop of links is passed over.
    const auto add = [&](const std::string& library) {
        const auto place = disk::place(library);
        if (!place || !disk::isFolder(*place) || std::ranges::find(places, *place) != places.end()) return false;
        places.push_back(*place);
        found.push_back(library);
        return true;
    };
    for (const std::string& steam : steamFolders) {
        if (!add(steam)) continue;
        std::vector<std::string> lists;
        if (const auto apps = appsFolder(steam)) lists.push_back(under(*apps, "libraryfolders.vdf"));
        lists.push_back(under(steam, "config/libraryfolders.vdf"));
        for (const std::string& list : lists)
            for (const std::string& library : listedLibraries(list)) add(library);
    }
    return found;
}

std::optional<std::string> gameFolder(const std::string& library) {
    const auto apps = appsFolder(library);
    if (!apps) return std::nullopt;
    const std::string games = under(*apps, "common");
    if (const auto manifest = readKeyValues(under(*apps, "appmanifest_" + std::string(AppId) + ".acf"))) {
        const KeyValue* state = findKey(*manifest, "AppState");
        const KeyValue* folder = state && state->isBlock ? findKey(state->children, "installdir") : nullptr;
        if (folder && !folder->isBlock && isPlainName(folder->value) && disk::isFolder(under(games, folder->value)))
            return under(games, folder->value);
    }
    if (disk::isFolder(under(games, GameFolderName))) return under(games, GameFolderName);
    return std::nullopt;
}

std::optional<std::string> chooserStart(const std::vector<std::string>& steamFolders) {
    const auto found = libraries(steamFolders);
    for (const std::string& library : found)
        if (auto game = gameFolder(library)) return game;
    for (const std::string& library : found)
        if (const auto apps = appsFolder(library); apps && disk::isFolder(under(*apps, "common")))
            return under(*apps, "common");
    return std::nullopt;
}

}  // namespace steam
