// Windows helpers for the core tests: another program's handle on a file, and the system's texts.
#pragma once

#include <string>
#include <utility>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Another program's open handle on a file for as long as it lives, with the given access and
// sharing, as a game or an editor would hold the list.
class HeldOpen {
public:
    HeldOpen(const wchar_t* name, DWORD access, DWORD sharing)
        : handle_(::CreateFileW(name, access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    ~HeldOpen() { release(); }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (valid()) ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE));
    }

private:
    HANDLE handle_;
};

// The system's own text for an error code, as UTF-8 and without its final full stop and line break.
inline std::string systemText(DWORD error) {
    wchar_t buffer[512] = {};
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                          buffer, 512, nullptr);
    std::string text(static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length),
                                                                    nullptr, 0, nullptr, nullptr)),
                     '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(length), text.data(), static_cast<int>(text.size()),
                          nullptr, nullptr);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}
