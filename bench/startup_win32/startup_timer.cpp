// Times each program from its start to its first window being shown, alternating between them,
// and prints the medians and their ratio to the first program's. Programs start in a folder
// with a list present, so the tool shows its window without a message first.
// Usage: startup_timer runs baseline.exe program.exe
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD process;
    bool found;
};

BOOL CALLBACK findShown(HWND window, LPARAM parameter) {
    auto& search = *reinterpret_cast<Search*>(parameter);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.process && ::IsWindowVisible(window)) search.found = true;
    return !search.found;
}

// Milliseconds from CreateProcess to a visible window of the process; -1 when none came.
double timeToWindow(const std::wstring& program, const std::wstring& folder) {
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER frequency, start, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &startup, &process))
        return -1;
    double elapsed = -1;
    for (;;) {
        Search search{process.dwProcessId, false};
        ::EnumWindows(findShown, reinterpret_cast<LPARAM>(&search));
        ::QueryPerformanceCounter(&now);
        const double milliseconds =
            1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
        if (search.found) {
            elapsed = milliseconds;
            break;
        }
        if (milliseconds > 30000) break;
        ::Sleep(1);
    }
    // Closing is not timed: under Wine a windowed process takes seconds to end.
    ::EnumWindows(
        [](HWND window, LPARAM id) -> BOOL {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == static_cast<DWORD>(id)) ::PostMessageW(window, WM_CLOSE, 0, 0);
            return TRUE;
        },
        static_cast<LPARAM>(process.dwProcessId));
    if (::WaitForSingleObject(process.hProcess, 20000) != WAIT_OBJECT_0) ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::wstring fullPath(std::wstring path) {
    if (path.starts_with(L"/")) path = L"Z:" + path;  // a Unix path under Wine
    wchar_t full[MAX_PATH] = {};
    ::GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return full;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::printf("usage: startup_timer runs baseline.exe program.exe\n");
        return 2;
    }
    const int runs = std::max(1, _wtoi(argv[1]));
    const std::wstring programs[] = {fullPath(argv[2]), fullPath(argv[3])};

    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"trulvane-startup-" + std::to_wstring(::GetCurrentProcessId());
    ::CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring list = folder + L"\\patch";
    HANDLE file = ::CreateFileW(list.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, "patch1.bfs\r\nBOOMmod.bfs", 23, &written, nullptr);
    ::CloseHandle(file);

    std::vector<double> times[2];
    bool complete = true;
    for (int run = 0; run < runs; ++run)
        for (int which = 0; which < 2; ++which) {
            const double elapsed = timeToWindow(programs[which], folder);
            if (elapsed < 0) complete = false;
            else times[which].push_back(elapsed);
        }
    ::DeleteFileW(list.c_str());
    ::RemoveDirectoryW(folder.c_str());
    if (!complete || times[0].empty() || times[1].empty()) {
        std::printf("a program showed no window\n");
        return 1;
    }
    const double baseline = median(times[0]);
    const double program = median(times[1]);
    std::printf("start-up to window shown, median of %d runs each:\n", runs);
    std::printf("  empty window: %.1f ms\n  Trulvane:     %.1f ms\n  ratio:        %.2f\n", baseline, program,
                program / baseline);
    return 0;
}
