// Splitting the list's bytes into entries and joining them again, and the file around them.
#include "patch_list.h"

#include "file_system.h"

#include <algorithm>

namespace modactivation {

namespace {
bool endsEntry(char c) { return c == '\r' || c == '\n'; }
}  // namespace

EntryList splitEntries(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    EntryList entries;
    entries.reserve(static_cast<std::size_t>(std::ranges::count(bytes, '\n')) + 1);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto end = std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end(), endsEntry);
        const auto stop = static_cast<std::size_t>(end - bytes.begin());
        entries.emplace_back(bytes.substr(pos, stop - pos));
        pos = stop;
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
        if (&entry != &entries.front()) bytes += "\r\n";
        bytes += entry;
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
