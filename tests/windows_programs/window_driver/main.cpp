// The window's scenarios, each a test: the driver starts the program (its first argument) in
// temporary folders, drives it from outside as a player would and checks what it shows and writes.
// Runs under Wine in the tests. The suite says which Windows a scenario needs: Window, any with the
// item dialog; WithoutItemDialog, one without it, as 2000 and XP are; At144Dpi, one whose screen
// was set to 144 dpi before it started.
// Usage: window_driver [GOOGLETEST_OPTION]... trulvane.exe
#include "program.h"

#include <gtest/gtest.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        std::printf("usage: window_driver [GOOGLETEST_OPTION]... trulvane.exe\n");
        return 2;
    }
    // Real pixels, as the program (which is dpi-aware) sees them.
    ::SetProcessDPIAware();
    // Under Wine, a Unix path from the test command is the same path on drive Z:.
    std::wstring given = argv[1];
    if (given.starts_with(L"/")) given = L"Z:" + given;
    wchar_t tool[MAX_PATH] = {};
    ::GetFullPathNameW(given.c_str(), MAX_PATH, tool, nullptr);
    driver::setTool(tool);
    return RUN_ALL_TESTS();
}
