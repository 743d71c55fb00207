// Fuzz target: joining arbitrary lists of entries and splitting them again.
#include "list_properties.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    modactivation::EntryList entries;
    std::size_t entryBytes = 0;
    while (input.remaining_bytes() > 0) {
        auto entry = input.ConsumeRandomLengthString();
        // An entry never holds a line break or a NUL: those bytes are what delimits entries.
        std::erase_if(entry, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
        entryBytes += entry.size();
        entries.push_back(std::move(entry));
    }
    const auto joined = modactivation::joinEntries(entries);
    const std::size_t breaks = entries.empty() ? 0 : 2 * (entries.size() - 1);
    fuzz::require(joined.size() == entryBytes + breaks, "joined size is the entries plus CR LF between them");
    fuzz::require(!joined.ends_with("\r\n") || (!entries.empty() && entries.back().empty()),
                  "no line break after the last entry");
    const auto readBack = modactivation::splitEntries(joined);
    fuzz::requireCleanEntries(readBack);
    fuzz::require(readBack == fuzz::asReadBack(entries),
                  "joining then splitting gives the list back unless its last entry is empty");
    return 0;
}
