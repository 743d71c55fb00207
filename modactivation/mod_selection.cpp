// The start-up load and the save behind the window's two events.
#include "mod_selection.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace modactivation {

std::optional<std::size_t> knownModRow(std::string_view entry) {
    const auto mod = std::ranges::find(KnownMods, entry, &KnownMod::archive);
    if (mod == KnownMods.end()) return std::nullopt;
    return static_cast<std::size_t>(mod - KnownMods.begin());
}

StartUpResult loadStartUpList(EntryList& baseEntries, bool& found, bool& read) {
    baseEntries.clear();
    found = patchListExists();
    read = false;
    if (!found) return {.message = ListMissingMessage};

    readPatchList(baseEntries);
    read = true;
    StartUpResult result;
    // One pass: each known archive ticks its mod and leaves the base.
    baseEntries.eraseIf([&result](Entry entry) {
        const auto row = knownModRow(entry);
        if (row) result.ticks[*row] = true;
        return row.has_value();
    });
    return result;
}

std::string_view saveTickedMods(EntryList& baseEntries, bool found, bool read, const ModTicks& ticks) {
    if (found && !read)
        throw std::runtime_error(
            std::string("The list \"") + PatchFileName +
            "\" could not be read at start-up, so it is left as it is. Make it readable and start the tool again");
    if (!found) baseEntries = {DefaultFirstEntry};

    // The archives go behind the base only for the write; the base is the same afterwards.
    const auto baseSize = baseEntries.size();
    for (std::size_t row = 0; row < KnownMods.size(); ++row)
        if (ticks[row]) baseEntries.emplace_back(KnownMods[row].archive);
    try {
        writePatchList(baseEntries);
    } catch (...) {
        baseEntries.resize(baseSize);
        throw;
    }
    baseEntries.resize(baseSize);
    return SavedMessage;
}

}  // namespace modactivation
