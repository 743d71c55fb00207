// What must hold for any list, checked by every fuzz target; a broken property aborts with its name.
#pragma once

#include "patch_list.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

inline bool isCleanEntry(std::string_view entry) {
    return entry.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

inline void requireCleanEntries(const modactivation::EntryList& entries) {
    for (const auto& entry : entries) require(isCleanEntry(entry), "every entry is free of CR, LF and NUL");
}

// The text a file reads as, told without entries: cut at the first NUL, every line break (CR LF,
// lone CR, lone LF) made CR LF, and one line break at the very end dropped. Splitting and then
// joining must give exactly this.
inline std::string normalizedText(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        if (bytes[i] == '\r' || bytes[i] == '\n') text += "\r\n";
        else text += bytes[i];
    }
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    return text;
}

// A list read back after being written: the same, except that an empty last entry is lost.
inline modactivation::EntryList asReadBack(modactivation::EntryList entries) {
    if (!entries.empty() && entries.back().empty()) entries.pop_back();
    return entries;
}

}  // namespace fuzz
