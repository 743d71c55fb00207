// The few operating-system calls the patch list needs; one implementation per platform.
#pragma once

#include <functional>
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

// The steps of a load and of a save that can fail, in order. Tests make one of them fail to prove
// that the old list survives whatever goes wrong.
enum class LoadStep { Open, Size, Read };
enum class SaveStep { Create, Write, Flush, Close, Rename };

// Asked before each step (each read or write, where a step repeats): returns a system error code
// for the step to fail with, as if the system had given it, or 0 to let it run. Unset (the
// default), no step is made to fail.
using LoadFaultHook = std::function<int(LoadStep)>;
using SaveFaultHook = std::function<int(SaveStep)>;
void setLoadFaultHook(LoadFaultHook hook);
void setSaveFaultHook(SaveFaultHook hook);

}  // namespace modactivation::file_system
