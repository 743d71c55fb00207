// Fuzz target: the start-up load of an arbitrary "patch" followed by a save with arbitrary ticks,
// on real files in a folder of its own.
#include "list_properties.h"
#include "mod_selection.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace modactivation;

namespace {

std::string readBytes(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool onlyThePatchFileIsThere() {
    auto item = fs::directory_iterator(".");
    return item != fs::directory_iterator() && item->path().filename() == PatchFileName &&
           ++item == fs::directory_iterator();
}

}  // namespace

// The list is always "patch" in the working directory, so the fuzzer works in a fresh folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::random_device random;
    fs::path folder;
    do folder = fs::temp_directory_path() / ("mods-fuzz-" + std::to_string(random()));
    while (!fs::create_directory(folder));
    fs::current_path(folder);
    static const fs::path ours = folder;
    std::atexit([] {
        std::error_code ignored;
        fs::current_path(ours.parent_path(), ignored);
        fs::remove_all(ours, ignored);
    });
    return 0;
}

// The first byte chooses the ticks (bits 0-2) and whether there is a list at all (bit 3);
// the rest is the list's content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t choice = size > 0 ? data[0] : 0;
    const std::string contents = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
    const bool listExists = (choice & 8) == 0;
    fs::remove(PatchFileName);
    if (listExists) std::ofstream(PatchFileName, std::ios::binary) << contents;

    EntryList base;
    bool found = false;
    bool read = false;
    const auto loaded = loadStartUpList(base, found, read);
    fuzz::require(found == listExists && read == listExists, "the list is found and read exactly when it exists");
    fuzz::requireCleanEntries(base);

    // The base is the file's entries that are not known archives, in their order; each known
    // archive in the file ticks its box.
    EntryList expectedBase;
    ModTicks expectedTicks{};
    for (const auto& entry : splitEntries(listExists ? contents : "")) {
        if (const auto row = knownModRow(entry)) expectedTicks[*row] = true;
        else expectedBase.push_back(entry);
    }
    fuzz::require(base == expectedBase, "every entry that is not a known archive stays, in its order");
    fuzz::require(loaded.ticks == expectedTicks, "a box is ticked exactly when the list names its archive");

    ModTicks ticks{};
    for (std::size_t row = 0; row < ticks.size(); ++row) ticks[row] = (choice >> row) & 1;
    fuzz::require(saveTickedMods(base, found, read, ticks) == SavedMessage, "a save says it is done");
    // Without a list at start-up, the default first entry alone is the base of every save.
    if (!listExists) expectedBase = {Entry(DefaultFirstEntry)};
    fuzz::require(base == expectedBase, "the base is the same after a save");
    fuzz::require(onlyThePatchFileIsThere(), "a save leaves nothing but the list");

    // Written: the base then the ticked archives in table order, once each.
    EntryList expected = expectedBase;
    for (std::size_t row = 0; row < ticks.size(); ++row)
        if (ticks[row]) expected.emplace_back(KnownMods[row].archive);
    const auto saved = splitEntries(readBytes(PatchFileName));
    fuzz::requireCleanEntries(saved);
    fuzz::require(saved == fuzz::asReadBack(expected), "the saved list is the base followed by the ticked archives");
    return 0;
}
