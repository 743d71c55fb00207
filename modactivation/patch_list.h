// The patch list: the game's plain-text file "patch" naming one mod archive per line.
#pragma once

#include "entry_list.h"

#include <string>

namespace modactivation {

// The list is always this name in the working directory.
inline constexpr const char* PatchFileName = "patch";

// Lines end at CR LF, a lone CR or a lone LF; the first NUL ends the text.
// A line break at the very end adds no empty entry.
EntryList splitEntries(std::string bytes);

// The entries joined by CR LF, with no line break after the last.
std::string joinEntries(const EntryList& entries);

// Makes `folder` the working directory, so that the list is the one in that folder. The name is
// UTF-8 on Windows and the file system's own bytes elsewhere. Throws naming the folder and the
// system's reason.
void enterListFolder(const std::string& folder);

// True when "patch" exists, can be queried and is not a directory.
bool patchListExists();

// Replaces `entries` with the list's entries; on failure throws and leaves them as they were.
void readPatchList(EntryList& entries);

// Replaces the list with `entries` in one atomic step; on failure throws and the old list stays.
void writePatchList(const EntryList& entries);

}  // namespace modactivation
