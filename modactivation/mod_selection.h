// Which known mods the list switches on, and the list rewritten for the user's ticks.
#pragma once

#include "known_mods.h"
#include "patch_list.h"

#include <string_view>

namespace modactivation {

inline constexpr std::string_view ListMissingMessage = "Файл patch не существует";
inline constexpr std::string_view SavedMessage = "Готово!";
// The whole base of a list that did not exist at start-up.
inline constexpr std::string_view DefaultFirstEntry = "patch1.bfs";

struct StartUpResult {
    ModTicks ticks{};
    std::string_view message;  // empty, or a message to show the user
};

// The window holds between two events: `baseEntries`, the list's entries that are not known
// archives, in file order; `found`, whether the list existed at start-up; `read`, whether its
// entries were read. A list that was found but not read is never overwritten.

// Reads the list once at start-up. Throws when the list exists but cannot be read; `found` is
// then set, `read` clear and every tick off.
StartUpResult loadStartUpList(EntryList& baseEntries, bool& found, bool& read);

// Writes the base entries (or the default first entry alone, when the list was not found)
// followed by the ticked mods' archives in table order, and returns the message to show.
// Throws when the list cannot be written. `baseEntries` is the same afterwards either way.
std::string_view saveTickedMods(EntryList& baseEntries, bool found, bool read, const ModTicks& ticks);

}  // namespace modactivation
