// The patch list's system calls on POSIX systems (Linux, the Steam Deck).
#include "file_system.h"
#include "fault_hooks.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modactivation::file_system {

namespace {

constexpr const char* SaveFailed = "Cannot save file";

[[noreturn]] void fail(const char* what, const char* name, const std::string& reason) {
    throw std::runtime_error(std::string(what) + " \"" + name + "\": " + reason);
}

[[noreturn]] void fail(const char* what, const char* name, int error) {
    fail(what, name, std::generic_category().message(error));
}

// Closes a descriptor on every path out; an explicit close() reports its own error.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A symbolic link named "patch" stays a link: the file it leads to is what gets replaced.
std::string followLinks(const char* name) {
    std::string path = name;
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const auto length = ::readlink(path.c_str(), target, sizeof target);
        if (length < 0) return path;  // not a link (or gone): this is the file itself
        std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : directoryOf(path) + "/" + next;
    }
    fail(SaveFailed, name, ELOOP);
}

mode_t creationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Root may write anything and rename over anything, so the file's own mode has to be asked:
// a list without any write permission bit is read-only for everybody, as it is for the game.
void refuseUnwritable(const std::string& path, const struct stat& info, const char* name) {
    if (S_ISDIR(info.st_mode)) fail(SaveFailed, name, EISDIR);
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) fail(SaveFailed, name, "The file is read-only");
    // Replacing needs only the folder's permission; writing in place would need the file's.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) fail(SaveFailed, name, errno);
}

// One system call, which returns -1 with errno set when it fails. A fault from a test's hook
// stands in for the call's own failure, so that it meets the same handling as a real one (which
// must not, for one, retry it forever).
template <class Step, class Call>
auto systemCall(Step step, Call call) -> decltype(call()) {
    if (const int fault = injectedFault(step)) {
        errno = fault;
        return -1;
    }
    return call();
}

// One step of a save, failing it with the system's reason.
template <class Call>
auto runStep(SaveStep step, const char* name, Call call) {
    const auto result = systemCall(step, call);
    if (result < 0) fail(SaveFailed, name, errno);
    return result;
}

void writeAll(int fd, std::string_view bytes, const char* name) {
    while (!bytes.empty()) {
        const auto written = runStep(SaveStep::Write, name, [&] {
            ssize_t count;
            do count = ::write(fd, bytes.data(), bytes.size());
            while (count < 0 && errno == EINTR);
            if (count == 0) errno = ENOSPC;
            return count == 0 ? -1 : count;
        });
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

void enterFolder(const char* folder) {
    if (::chdir(folder) != 0) fail("Cannot open folder", folder, errno);
}

bool isExistingFile(const char* name) {
    struct stat info = {};
    return ::stat(name, &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string readWholeFile(const char* name) {
    Descriptor file(systemCall(LoadStep::Open, [&] { return ::open(name, O_RDONLY | O_CLOEXEC); }));
    if (file.get() < 0) fail("Cannot open file", name, errno);
    struct stat info = {};
    if (systemCall(LoadStep::Size, [&] { return ::fstat(file.get(), &info); }) != 0)
        fail("Cannot read file", name, errno);
    // Read straight into the result; one byte more than the size tells whether the file grew.
    std::string bytes(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 1 << 16, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const auto count = systemCall(LoadStep::Read,
                                      [&] { return ::read(file.get(), bytes.data() + filled, bytes.size() - filled); });
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) fail("Cannot read file", name, errno);
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return bytes;
}

void replaceFile(const char* name, std::string_view bytes) {
    const std::string path = followLinks(name);
    struct stat old = {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists) refuseUnwritable(path, old, name);

    std::string temporary = directoryOf(path) + "/" + name + ".tmp-XXXXXX";
    Descriptor file(runStep(SaveStep::Create, name, [&] { return ::mkostemp(temporary.data(), O_CLOEXEC); }));
    try {
        if (::fchmod(file.get(), exists ? old.st_mode & 07777 : creationMode()) != 0) fail(SaveFailed, name, errno);
        // Best effort: a list saved by root for a player should stay the player's.
        if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
            (void)::fchown(file.get(), old.st_uid, old.st_gid);
        writeAll(file.get(), bytes, name);
        // Never retried: after a failed fsync the kernel may have dropped the unwritten pages.
        runStep(SaveStep::Flush, name, [&] { return ::fsync(file.get()); });
        runStep(SaveStep::Close, name, [&] { return file.close(); });
        runStep(SaveStep::Rename, name, [&] { return ::rename(temporary.c_str(), path.c_str()); });
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    // The new list is in place already; flushing the folder only makes the rename durable
    // sooner, and some file systems cannot flush a folder at all, so a failure is not reported.
    Descriptor folder(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) (void)::fsync(folder.get());
}

}  // namespace modactivation::file_system
