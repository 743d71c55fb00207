// The few operating-system calls the patch list needs; one implementation per platform.
#pragma once

#include <string>
#include <string_view>

namespace modactivation::file_system {

// True when `name` refers to something whose attributes can be read and that is not a directory.
bool isExistingFile(const char* name);

// Makes `folder` the working directory. Throws std::runtime_error naming the folder and the
// system's reason (no such folder, not a folder, no permission to enter it).
void enterFolder(const char* folder);

// The whole content of `name`, read while other writers are kept out where the system allows it.
// Throws std::runtime_error naming the file and the system's reason.
std::string readWholeFile(const char* name);

// Puts `bytes` in place of `name` so that a failure at any point leaves the old file as it was:
// a new file is written beside it, flushed to disk and moved over it. A read-only file or a
// directory under that name refuses. Throws std::runtime_error naming the file and the reason.
void replaceFile(const char* name, std::string_view bytes);

}  // namespace modactivation::file_system
