// The saves that the power-cut test makes inside its virtual machine, through the tool's own load
// and save: a long list saved a few times, the mods switched on and off as a player would.
// Usage: power_cut_saves prepare|save|expected FOLDER
//   prepare   writes the first list into FOLDER (on the host, before the machine starts)
//   save      starts the tool's load and save on FOLDER's list once per step below
//   expected  does both in FOLDER and keeps each complete list there as list-0, list-1, ...
#include "mod_selection.h"
#include "patch_list.h"

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using modactivation::ModTicks;

// Thousands of lines, so that the list spans many blocks of every file system.
constexpr int BaseLines = 3000;

// Each save starts from the list the one before left, so each tick set differs from the last.
constexpr std::array<ModTicks, 3> Saves{{
    {true, false, true},
    {false, true, false},
    {true, true, true},
}};

void prepare() {
    modactivation::EntryList entries{"patch1.bfs"};
    for (int line = 0; line < BaseLines; ++line)
        entries.push_back("mods/track_pack_" + std::to_string(line) + "/textures_and_sounds.bfs");
    entries.emplace_back("BOOMmod.bfs");
    modactivation::writePatchList(entries);
}

// As the window does it: the list read at start-up, then saved with the player's ticks.
void save(const ModTicks& ticks) {
    modactivation::EntryList entries;
    bool found = false;
    bool read = false;
    modactivation::loadStartUpList(entries, found, read);
    modactivation::saveTickedMods(entries, found, read, ticks);
}

void keep(int index) { std::filesystem::copy_file(modactivation::PatchFileName, "list-" + std::to_string(index)); }

// The saves one after another; with `keepLists`, each complete list is kept, the first one too.
void saveAll(bool keepLists) {
    if (keepLists) keep(0);
    for (std::size_t step = 0; step < Saves.size(); ++step) {
        save(Saves[step]);
        if (keepLists) keep(static_cast<int>(step) + 1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc == 3 ? argv[1] : "";
    if (mode != "prepare" && mode != "save" && mode != "expected") {
        std::fprintf(stderr, "usage: power_cut_saves prepare|save|expected FOLDER\n");
        return 2;
    }
    try {
        modactivation::enterListFolder(argv[2]);
        if (mode == "prepare") {
            prepare();
        } else if (mode == "save") {
            saveAll(false);
            std::printf("saved %zu lists\n", Saves.size());
        } else {
            prepare();
            saveAll(true);
            std::filesystem::remove(modactivation::PatchFileName);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "power_cut_saves: %s\n", error.what());
        return 1;
    }
    return 0;
}
