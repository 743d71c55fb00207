// Fuzz target: splitting arbitrary bytes into entries.
#include "list_properties.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto entries = modactivation::splitEntries(std::string(bytes));
    fuzz::requireCleanEntries(entries);
    const auto joined = modactivation::joinEntries(entries);
    fuzz::require(joined == fuzz::normalizedText(bytes), "split then joined is the text with CR LF line breaks");
    fuzz::require(modactivation::splitEntries(joined) == fuzz::asReadBack(entries),
                  "joining then splitting gives the list back unless its last entry is empty");
    return 0;
}
