// The patch list's system calls on Windows (and under Wine), through the Unicode file API.
#include "file_system.h"
#include "fault_hooks.h"
#include "utf16.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace modactivation::file_system {

namespace {

constexpr const char* SaveFailed = "Cannot save file";

using unicode::narrow;
using unicode::widen;

// The system's own text for `error`, without the line break and full stop it ends with: the
// error report adds its own full stop.
std::string systemMessage(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = length > 0 ? narrow({buffer, length}) : std::string();
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    if (text.empty()) text = "system error " + std::to_string(error);
    return text;
}

[[noreturn]] void fail(const char* what, const char* name, const std::string& reason) {
    throw std::runtime_error(std::string(what) + " \"" + name + "\": " + reason);
}

[[noreturn]] void fail(const char* what, const char* name, DWORD error) { fail(what, name, systemMessage(error)); }

// Closes a handle on every path out; an explicit close() reports its own error.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Handle() {
        if (valid()) ::CloseHandle(handle_);
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    BOOL close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

private:
    HANDLE handle_;
};

// One system call, whose result is false (FALSE) with the last error set when it fails. A fault
// from a test's hook stands in for the call's own failure, so that it meets the same handling.
template <class Step, class Call>
bool systemCall(Step step, Call call) {
    if (const int fault = injectedFault(step)) {
        ::SetLastError(static_cast<DWORD>(fault));
        return false;
    }
    return call() != FALSE;
}

// One step of a save, failing it with the system's reason.
template <class Call>
void runStep(SaveStep step, const char* name, Call call) {
    if (!systemCall(step, call)) fail(SaveFailed, name, ::GetLastError());
}

void writeAll(HANDLE file, std::string_view bytes, const char* name) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        runStep(SaveStep::Write, name, [&] { return ::WriteFile(file, bytes.data(), chunk, &written, nullptr); });
        // A full disk can report success for a write that wrote nothing.
        if (written == 0) fail(SaveFailed, name, ERROR_DISK_FULL);
        bytes.remove_prefix(written);
    }
}

// A fresh name beside the list, created here so that nobody else can have it. A name can be
// taken by a file that an earlier run, killed mid-save, left under the same process id.
Handle createBeside(const std::wstring& list, std::wstring& temporary, const char* name) {
    static unsigned attempt = 0;
    for (int tries = 0; tries < 100; ++tries) {
        temporary = list + L".tmp-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++attempt);
        Handle file(INVALID_HANDLE_VALUE);
        if (systemCall(SaveStep::Create, [&] {
                file = Handle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
                return file.valid();
            }))
            return file;
        if (::GetLastError() != ERROR_FILE_EXISTS) fail(SaveFailed, name, ::GetLastError());
    }
    fail(SaveFailed, name, ERROR_FILE_EXISTS);
}

}  // namespace

void enterFolder(const char* folder) {
    if (!::SetCurrentDirectoryW(widen(folder).c_str())) fail("Cannot open folder", folder, ::GetLastError());
}

bool isExistingFile(const char* name) {
    const DWORD attributes = ::GetFileAttributesW(widen(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string readWholeFile(const char* name) {
    // Read sharing only: a program writing the list at the same time is kept out.
    Handle file(INVALID_HANDLE_VALUE);
    if (!systemCall(LoadStep::Open, [&] {
            file = Handle(::CreateFileW(widen(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
            return file.valid();
        }))
        fail("Cannot open file", name, ::GetLastError());
    LARGE_INTEGER size{};
    if (!systemCall(LoadStep::Size, [&] { return ::GetFileSizeEx(file.get(), &size); }))
        fail("Cannot read file", name, ::GetLastError());
    std::string bytes;
    if (size.QuadPart > 0) bytes.reserve(static_cast<std::size_t>(size.QuadPart));
    char chunk[1 << 16];
    for (;;) {
        DWORD count = 0;
        if (!systemCall(LoadStep::Read, [&] { return ::ReadFile(file.get(), chunk, sizeof chunk, &count, nullptr); }))
            fail("Cannot read file", name, ::GetLastError());
        if (count == 0) return bytes;
        bytes.append(chunk, count);
    }
}

void replaceFile(const char* name, std::string_view bytes) {
    const std::wstring list = widen(name);
    // Wine's move replaces a read-only file, and a move would put a file in place of a folder's
    // name on some systems: both are refused here, before anything is written.
    const DWORD attributes = ::GetFileAttributesW(list.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) fail(SaveFailed, name, "A folder has this name");
        if (attributes & FILE_ATTRIBUTE_READONLY) fail(SaveFailed, name, "The file is read-only");
    }

    std::wstring temporary;
    Handle file = createBeside(list, temporary, name);
    try {
        writeAll(file.get(), bytes, name);
        runStep(SaveStep::Flush, name, [&] { return ::FlushFileBuffers(file.get()); });
        runStep(SaveStep::Close, name, [&] { return file.close(); });
        // Not ReplaceFileW: under Wine it is not atomic, and on Windows one of its failures
        // leaves no file under either name.
        if (!systemCall(SaveStep::Rename, [&] {
                return ::MoveFileExW(temporary.c_str(), list.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            })) {
            // Another program holding the list open is the usual cause; Wine then gives no reason
            // at all, or only "Access denied".
            const DWORD error = ::GetLastError();
            const bool inUse =
                error == ERROR_SUCCESS || error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
            fail(SaveFailed, name,
                 (error == ERROR_SUCCESS ? std::string("The system refused to replace it") : systemMessage(error)) +
                     (inUse ? " (is it open in another program?)" : ""));
        }
    } catch (...) {
        if (file.valid()) file.close();
        ::DeleteFileW(temporary.c_str());
        throw;
    }
}

}  // namespace modactivation::file_system
