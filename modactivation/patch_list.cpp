// Splitting the list's bytes into entries and joining them again, and the file around them.
#include "patch_list.h"

#include "file_system.h"

#include <algorithm>
#include <cstring>

namespace modactivation {

EntryList splitEntries(std::string bytes) {
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    const std::string_view text = bytes;
    constexpr auto none = std::string_view::npos;
    std::vector<std::size_t> ends;
    // The entries' bytes are moved together in place, dropping the line breaks between them:
    // they only ever move towards the front, so the text needs no second buffer.
    std::size_t kept = 0;
    // Both searches are memchr: the LF search goes over each byte once, as its result is kept
    // until passed, and the CR search only over the text up to that LF.
    std::size_t lineFeed = std::min(text.find('\n'), text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        if (lineFeed < pos) lineFeed = std::min(text.find('\n', pos), text.size());
        const auto carriageReturn = text.substr(pos, lineFeed - pos).find('\r');
        const auto end = carriageReturn == none ? lineFeed : pos + carriageReturn;
        std::memmove(bytes.data() + kept, bytes.data() + pos, end - pos);
        kept += end - pos;
        ends.push_back(kept);
        pos = end;
        if (pos < text.size() && text[pos] == '\r') ++pos;
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    bytes.resize(kept);
    return EntryList(std::move(bytes), std::move(ends));
}

std::string joinEntries(const EntryList& entries) {
    std::size_t size = 0;
    for (const Entry entry : entries) size += entry.size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (index > 0) bytes.append("\r\n", 2);
        bytes.append(entries[index]);
    }
    return bytes;
}

void enterListFolder(const std::string& folder) { file_system::enterFolder(folder.c_str()); }

bool patchListExists() { return file_system::isExistingFile(PatchFileName); }

void readPatchList(EntryList& entries) { entries = splitEntries(file_system::readWholeFile(PatchFileName)); }

void writePatchList(const EntryList& entries) { file_system::replaceFile(PatchFileName, joinEntries(entries)); }

}  // namespace modactivation
