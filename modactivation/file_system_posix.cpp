// The patch list's system calls on POSIX systems (Linux, the Steam Deck).
#include "file_system.h"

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
    fail("Cannot save file", name, ELOOP);
}

mode_t creationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Root may write anything and rename over anything, so the file's own mode has to be asked:
// a list without any write permission bit is read-only for everybody, as it is for the game.
void refuseUnwritable(const std::string& path, const struct stat& info, const char* name) {
    if (S_ISDIR(info.st_mode)) fail("Cannot save file", name, EISDIR);
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) fail("Cannot save file", name, "The file is read-only");
    // Replacing needs only the folder's permission; writing in place would need the file's.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) fail("Cannot save file", name, errno);
}

void writeAll(int fd, std::string_view bytes, const char* name) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) fail("Cannot save file", name, written < 0 ? errno : ENOSPC);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

bool isExistingFile(const char* name) {
    struct stat info {};
    return ::stat(name, &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string readWholeFile(const char* name) {
    Descriptor file(::open(name, O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) fail("Cannot open file", name, errno);
    struct stat info {};
    std::string bytes;
    if (::fstat(file.get(), &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const auto count = ::read(file.get(), chunk, sizeof chunk);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) fail("Cannot read file", name, errno);
        if (count == 0) return bytes;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

void replaceFile(const char* name, std::string_view bytes) {
    const std::string path = followLinks(name);
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists) refuseUnwritable(path, old, name);

    std::string temporary = directoryOf(path) + "/" + name + ".tmp-XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) fail("Cannot save file", name, errno);
    try {
        if (::fchmod(file.get(), exists ? old.st_mode & 07777 : creationMode()) != 0) fail("Cannot save file", name, errno);
        // Best effort: a list saved by root for a player should stay the player's.
        if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) (void)::fchown(file.get(), old.st_uid, old.st_gid);
        writeAll(file.get(), bytes, name);
        // Never retried: after a failed fsync the kernel may have dropped the dirty pages.
        if (::fsync(file.get()) != 0) fail("Cannot save file", name, errno);
        if (file.close() != 0) fail("Cannot save file", name, errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0) fail("Cannot save file", name, errno);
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
