// The three mods the tool knows, in the order their archives are appended to the list.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace modactivation {

struct KnownMod {
    std::string_view caption;  // shown beside the mod's check box
    std::string_view archive;  // the list entry that switches the mod on, matched byte for byte
};

inline constexpr std::array<KnownMod, 3> KnownMods{{
    {"MultiplayerOptions", "multiplayeroptions.bfs"},
    {"Realistic_Dynamic_Objects", "Realistic_dynamic_objects.bfs"},
    {"BOOMmod", "BOOMmod.bfs"},
}};

// One tick per row of KnownMods.
using ModTicks = std::array<bool, KnownMods.size()>;

// The KnownMods row whose archive is `entry`, matched whole and case-sensitively:
// "BOOMMOD.BFS" or " BOOMmod.bfs" are other entries.
std::optional<std::size_t> knownModRow(std::string_view entry);

}  // namespace modactivation
