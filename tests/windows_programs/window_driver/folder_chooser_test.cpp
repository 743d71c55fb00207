// The folder chooser (--choose-folder): the item dialog, and the shell's folder browser that stands
// in for it where Windows has none (the WithoutItemDialog suite, as 2000 and XP are). It opens on
// the program's folder where that holds the list, else on the game where Steam has it. Chosen, it
// opens the window on that folder's list; cancelled, it ends the program with nothing touched.
#include "window_design.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace driver {
namespace {

const std::string ChooserCaption = "Выберите папку FlatOut 2 / Choose the FlatOut 2 folder";

// The chooser that the program shows instead of its window, checked for its caption. Waited for
// as long as the shell takes: its dialogs are made at their own pace.
HWND chooserOf(const Program& program) {
    HWND chooser = nullptr;
    waitFor(
        [&] {
            const auto found = program.windows(true);
            chooser = found.empty() ? nullptr : found.front();
            return chooser != nullptr;
        },
        15000);
    EXPECT_NE(chooser, nullptr) << "no folder chooser was shown";
    if (!chooser) return nullptr;
    EXPECT_EQ(utf8(windowText(chooser)), ChooserCaption) << "the chooser's caption";
    EXPECT_TRUE(program.windows(false).empty()) << "the main window was shown beside the chooser";
    return chooser;
}

// What tells the two choosers apart: the item dialog shows a folder's contents (the shell's
// folder view), the folder browser only a tree of folders.
struct ChooserParts {
    bool folderView = false;
    bool folderTree = false;
    std::vector<std::string> buttons;
};

ChooserParts partsOf(HWND chooser) {
    ChooserParts parts;
    forEachChild(chooser, [&](HWND child) {
        if (!::IsWindowVisible(child)) return;
        if (className(child) == L"SHELLDLL_DefView") parts.folderView = true;
        if (className(child) == L"SysTreeView32") parts.folderTree = true;
        if (isClass(child, L"Button")) parts.buttons.push_back(utf8(windowText(child)));
    });
    return parts;
}

// Where Windows has the item dialog, that is the chooser.
HWND itemDialogOf(const Program& program) {
    const HWND dialog = chooserOf(program);
    if (dialog) {
        EXPECT_TRUE(partsOf(dialog).folderView) << "the chooser is not the item dialog: it shows no folder's contents";
    }
    return dialog;
}

// The shell's folder browser: a tree of folders with OK and Cancel, under the chooser's caption.
HWND folderBrowserOf(const Program& program) {
    const HWND browser = chooserOf(program);
    if (!browser) return nullptr;
    const ChooserParts parts = partsOf(browser);
    EXPECT_TRUE(parts.folderTree && !parts.folderView)
        << "the chooser is not the folder browser, a tree of folders alone";
    std::string buttons;
    for (const auto& button : parts.buttons) buttons += " [" + button + "]";
    std::printf("the folder browser: \"%s\",%s\n", utf8(windowText(browser)).c_str(), buttons.c_str());
    const auto has = [&](const char* caption) {
        return std::find(parts.buttons.begin(), parts.buttons.end(), caption) != parts.buttons.end();
    };
    EXPECT_TRUE(has("OK") && has("Cancel")) << "the folder browser lacks OK or Cancel:" << buttons;
    return browser;
}

// Another folder selected in the folder browser, by the message the program selects its own with.
// The browser reads the path from the program's memory, so the driver puts it there. Not clicked in
// the tree: on a slow machine Wine's tree shows the desktop again after the program selected its
// folder, though that folder stays the one chosen.
void selectFolder(HWND browser, const std::wstring& path) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(browser, &processId);
    const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    const SIZE_T size = (path.size() + 1) * sizeof(wchar_t);
    void* const remote = process ? ::VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE) : nullptr;
    const bool written = remote && ::WriteProcessMemory(process, remote, path.c_str(), size, nullptr);
    EXPECT_TRUE(written) << "the folder's path could not be handed to the folder browser";
    if (written) ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote));
    if (remote) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    if (process) ::CloseHandle(process);
}

// In the item dialog, "." for the name: the folder it shows is the one chosen. (The folder browser
// has no name to type; it chooses the folder selected.)
void nameTheFolderShown(HWND chooser) {
    HWND name = nullptr;
    forEachChild(chooser, [&](HWND child) {
        if (!name && isClass(child, L"Edit") && ::IsWindowVisible(child)) name = child;
    });
    if (name) ::SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"."));
}

// Steam as the registry names it while alive (SteamPath, as Steam writes it: forward slashes), with
// a library of its own and a second one, which its libraryfolders.vdf lists (Windows' paths, their
// backslashes escaped) and which holds the game and its list. Not under the temporary folder, for
// the folder browser's sake (above).
class SteamWithTheGameInASecondLibrary {
public:
    SteamWithTheGameInASecondLibrary() {
        for (const auto& folder :
             {steam_.path() + L"\\steamapps", steam_.path() + L"\\steamapps\\common", library_.path() + L"\\steamapps",
              library_.path() + L"\\steamapps\\common", game()}) {
            ::CreateDirectoryW(folder.c_str(), nullptr);
            made_.push_back(folder);
        }
        std::string library = utf8(library_.path());
        for (std::size_t at = 0; (at = library.find('\\', at)) != std::string::npos; at += 2)
            library.insert(at, 1, '\\');
        writeFile(libraryFolders_, "\"libraryfolders\"\n{\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library +
                                       "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"2990\"\t\t\"1\"\n\t\t}\n\t}\n}\n");
        writeFile(list(), "patch1.bfs\r\nBOOMmod.bfs");
        std::wstring value = steam_.path();
        std::replace(value.begin(), value.end(), L'\\', L'/');
        HKEY key = nullptr;
        EXPECT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(key, L"SteamPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(key);
    }
    ~SteamWithTheGameInASecondLibrary() {
        ::RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam");
        ::DeleteFileW(libraryFolders_.c_str());
        ::DeleteFileW(list().c_str());
        for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) ::RemoveDirectoryW(folder->c_str());
    }
    std::wstring game() const { return library_.path() + L"\\steamapps\\common\\FlatOut 2"; }
    std::wstring list() const { return game() + L"\\patch"; }

private:
    const Folder steam_{L" Steam", L"C:\\"};
    const Folder library_{L" SteamLibrary", L"C:\\"};
    const std::wstring libraryFolders_ = steam_.path() + L"\\steamapps\\libraryfolders.vdf";
    std::vector<std::wstring> made_;
};

// OK in the chooser, once the program has opened it; then the window on the list that `list` names
// (the game's own archive and BOOMmod), its first mod ticked and saved there, and nothing elsewhere.
void chosenAndSaved(Program& program, HWND chooser, const std::wstring& list, const Folder& elsewhere) {
    program.settle();
    ::PostMessageW(chooser, WM_COMMAND, IDOK, 0);
    const Window window = checkWindow(program, 96);
    if (!window.main) return;
    expectTicks(window, {false, false, true}, "at start-up");
    click(window, 0);
    pressOk(window);
    program.expectBox(Done, false, "save");
    EXPECT_EQ(readFile(list).value_or("(none)"), "patch1.bfs\r\nmultiplayeroptions.bfs\r\nBOOMmod.bfs")
        << "save: the list";
    elsewhere.expectUntouched("save");
    program.close(window.main);
}

// Started from the desktop, the game in a second Steam library: the item dialog opens on the game's
// folder, so that OK alone takes it. (The folder browser opens on the same folder, but Wine's
// browser, asked to open four folders deep, now and then takes another one on OK.)
TEST(Window, folder_chooser_on_the_game) {
    const SteamWithTheGameInASecondLibrary steam;
    Folder elsewhere;
    Program program(tool(), elsewhere, L"--choose-folder");
    const HWND chooser = itemDialogOf(program);
    if (!chooser) return;
    nameTheFolderShown(chooser);
    chosenAndSaved(program, chooser, steam.list(), elsewhere);
}

// The game folder chosen, then a save there. The chooser opens on the program's folder, which
// holds the list, before Steam's game: a player who put the program beside the game only presses
// OK; one who put it in a folder of its own inside the game folder first chooses the game folder
// (`goUp`, in the folder browser).
void gameFolderChosen(HWND (*shownChooser)(const Program&), bool goUp) {
    // Steam's game too, which must not come before a program folder that holds the list. (Left out
    // where the program's folder holds none: the browser would open on Steam's game, four folders
    // deep, where Wine's browser now and then takes another on OK.)
    std::optional<SteamWithTheGameInASecondLibrary> steam;
    if (!goUp) steam.emplace();
    Folder elsewhere;
    // Not under the temporary folder: that lies in a hidden one (AppData), and the browser's tree
    // shows no hidden folders, so it could not open there.
    Folder game(L" ФлэтАут 2", L"C:\\");
    game.write("patch1.bfs\r\nBOOMmod.bfs");
    const Folder own(L" tools", game.path() + L"\\");
    const std::wstring copy = (goUp ? own.path() : game.path()) + L"\\Trulvane.exe";
    EXPECT_TRUE(::CopyFileW(tool().c_str(), copy.c_str(), TRUE)) << "the program could not be put in its folder";
    Program program(copy, elsewhere, L"--choose-folder");
    const HWND chooser = shownChooser(program);
    if (!chooser) return;
    if (goUp) selectFolder(chooser, game.path());
    else nameTheFolderShown(chooser);
    chosenAndSaved(program, chooser, game.patch(), elsewhere);
}

// Cancel in the chooser ends the program, with nothing touched.
void chooserCancelled(HWND (*shownChooser)(const Program&)) {
    Folder folder;
    Program program(tool(), folder, L"--choose-folder");
    const HWND chooser = shownChooser(program);
    if (!chooser) return;
    ::PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
    program.expectEnd(0, "after Cancel");
    folder.expectUntouched("after Cancel");
}

TEST(Window, folder_chooser_picked) { gameFolderChosen(itemDialogOf, false); }
TEST(Window, folder_chooser_cancelled) { chooserCancelled(itemDialogOf); }
TEST(WithoutItemDialog, folder_browser_picked) { gameFolderChosen(folderBrowserOf, false); }
TEST(WithoutItemDialog, folder_browser_up_to_the_game_folder) { gameFolderChosen(folderBrowserOf, true); }
TEST(WithoutItemDialog, folder_browser_cancelled) { chooserCancelled(folderBrowserOf); }

}  // namespace
}  // namespace driver
