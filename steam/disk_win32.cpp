// The disk's reads on Windows (and under Wine), through the Unicode file API.
#include "disk.h"
#include "utf16.h"

#include <memory>

namespace steam::disk {

namespace {

using unicode::widen;

struct CloseHandle {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

}  // namespace

bool isFolder(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Without the links that only later Windows resolve for a program, a path is its own place: two
// spellings of one folder are looked in twice, which changes nothing found.
std::optional<std::string> place(const std::string& path) { return path; }

std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
    const HANDLE opened = ::CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
    const std::unique_ptr<void, CloseHandle> file(opened);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(opened, &size) || static_cast<unsigned long long>(size.QuadPart) > limit) return std::nullopt;
    std::string text(static_cast<std::size_t>(size.QuadPart) + 1, '\0');
    DWORD read = 0;
    if (!::ReadFile(opened, text.data(), static_cast<DWORD>(text.size()), &read, nullptr) || read > limit)
        return std::nullopt;
    text.resize(read);
    return text;
}

}  // namespace steam::disk
