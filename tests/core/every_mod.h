// Every mod of the table ticked, and the list that names every one, whatever the table's size.
#pragma once

#include "known_mods.h"

#include <string>

inline constexpr modactivation::ModTicks AllTicked = [] {
    modactivation::ModTicks ticks{};
    ticks.fill(true);
    return ticks;
}();

// Each mod's archive in the table's order, as a save writes them behind an empty base.
inline std::string listOfEveryArchive() {
    std::string list;
    for (const auto& mod : modactivation::KnownMods) list += (list.empty() ? "" : "\r\n") + std::string(mod.archive);
    return list;
}
