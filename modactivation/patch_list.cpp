// Splitting the list's bytes into entries and joining them again, and the file around them.
#include "patch_list.h"

#include "file_system.h"

#include <algorithm>

namespace modactivation {

EntryList splitEntries(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    constexpr auto none = std::string_view::npos;
    EntryList entries;
    entries.reserve(static_cast<std::size_t>(std::ranges::count(bytes, '\n')) + 1);
    // Both searches are memchr: the LF search goes over each byte once, as its result is kept
    // until passed, and the CR search only over the text up to that LF.
    std::size_t lineFeed = std::min(bytes.find('\n'), bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        if (lineFeed < pos) lineFeed = std::min(bytes.find('\n', pos), bytes.size());
        const auto carriageReturn = bytes.substr(pos, lineFeed - pos).find('\r');
        const auto end = carriageReturn == none ? lineFeed : pos + carriageReturn;
        entries.emplace_back(bytes.substr(pos, end - pos));
        pos = end;
        if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
        if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
    }
    return entries;
}

std::string joinEntries(const EntryList& entries) {
    std::size_t size = 0;
    for (const auto& entry : entries) size += entry.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (const auto& entry : entries) {
        if (&entry != &entries.front()) bytes.append("\r\n", 2);
        bytes.append(entry);
    }
    return bytes;
}

bool patchListExists() { return file_system::isExistingFile(PatchFileName); }

void readPatchList(EntryList& entries) {
    entries = splitEntries(file_system::readWholeFile(PatchFileName));
}

void writePatchList(const EntryList& entries) {
    file_system::replaceFile(PatchFileName, joinEntries(entries));
}

}  // namespace modactivation
