// The few reads of the disk that finding the game needs; one implementation per platform, each
// answering a failure with "no" or nothing, never an exception. Paths are UTF-8, with '/' between
// their parts (Windows takes it too).
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace steam::disk {

// True where `path` is a folder, through any links.
bool isFolder(const std::string& path);

// The place that `path` leads to, the same for every path to one folder (links followed), or
// nothing where it leads nowhere (a loop of links).
std::optional<std::string> place(const std::string& path);

// The content of the plain file `path`, or nothing where it is missing, not a plain file (a
// folder, a pipe that would never end), longer than `limit` bytes or cannot be read.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit);

}  // namespace steam::disk
