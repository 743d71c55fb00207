// The folder chooser on Win32: the common item dialog picking folders, opened on the program's
// own folder where players put it beside the game's list, else on the game where Steam has it.
// Windows 2000 and XP have no item dialog: there the shell's folder browser stands in for it.
#include "folder_dialog.h"
#include "native.h"
#include "steam_library.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace ui {

namespace {

// Windows' own dialogs need COM in the window thread's apartment, for as long as they are used.
struct ComApartment {
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    ~ComApartment() {
        if (SUCCEEDED(result)) ::CoUninitialize();
    }
};

struct Release {
    void operator()(IUnknown* object) const { object->Release(); }
};
template <class Interface>
using ComPointer = std::unique_ptr<Interface, Release>;

struct TaskMemFree {
    void operator()(void* memory) const { ::CoTaskMemFree(memory); }
};

std::wstring programFolder() {
    const std::wstring path = win32::programPath();
    return path.substr(0, path.find_last_of(L'\\'));
}

// Steam's own folder, as Steam keeps it in the registry, or none where Steam is not installed.
std::vector<std::string> steamFolders() {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Valve\\Steam", 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return {};
    std::wstring value(MAX_PATH, L'\0');
    DWORD type = 0, size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
    const LONG read =
        ::RegQueryValueExW(key, L"SteamPath", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size);
    ::RegCloseKey(key);
    if (read != ERROR_SUCCESS || type != REG_SZ) return {};
    value.resize(size / sizeof(wchar_t));
    value.resize(std::min(value.find(L'\0'), value.size()));  // without the terminator it may hold
    if (value.empty()) return {};
    return {win32::narrow(value)};
}

// The program's folder where it holds the list, else the game where Steam has it, else the
// first Steam library's games, else the program's folder.
std::wstring startFolder() {
    const std::wstring own = programFolder();
    if (::GetFileAttributesW((own + L"\\patch").c_str()) != INVALID_FILE_ATTRIBUTES) return own;
    const auto start = steam::chooserStart(steamFolders());
    if (!start) return own;
    std::wstring folder = win32::widen(*start);
    std::ranges::replace(folder, L'/', L'\\');  // as the shell parses a folder's name
    return folder;
}

void check(HRESULT result) {
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
        throw std::runtime_error(std::string("Cannot show the folder chooser: system error ") + code);
    }
}

// The folder as a shell item, for the item dialog to open on. The function came with Vista, as
// did the item dialog, so it is looked up rather than imported: an import would stop the program
// from loading on XP at all.
ComPointer<IShellItem> shellItem(const std::wstring& folder) {
    using ParseName = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
    const auto parse = reinterpret_cast<ParseName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"shell32.dll"), "SHCreateItemFromParsingName")));
    IShellItem* item = nullptr;
    if (!parse || FAILED(parse(folder.c_str(), nullptr, IID_PPV_ARGS(&item)))) return nullptr;
    return ComPointer<IShellItem>(item);
}

std::optional<std::string> chooseInItemDialog(IFileOpenDialog& dialog, std::string_view caption) {
    FILEOPENDIALOGOPTIONS options = 0;
    check(dialog.GetOptions(&options));
    check(dialog.SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST));
    check(dialog.SetTitle(win32::widen(caption).c_str()));
    if (const auto start = shellItem(startFolder())) check(dialog.SetFolder(start.get()));

    const HRESULT shown = dialog.Show(nullptr);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    check(shown);
    IShellItem* result = nullptr;
    check(dialog.GetResult(&result));
    const ComPointer<IShellItem> item(result);
    PWSTR path = nullptr;
    check(item->GetDisplayName(SIGDN_FILESYSPATH, &path));
    const std::unique_ptr<wchar_t, TaskMemFree> owned(path);
    return win32::narrow(path);
}

struct BrowserStart {
    std::wstring caption;
    std::wstring folder;
};

// The browser takes no window caption or first folder of its own: both are set once it exists.
int CALLBACK startBrowser(HWND browser, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const auto& start = *reinterpret_cast<const BrowserStart*>(data);
        ::SetWindowTextW(browser, start.caption.c_str());
        ::SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.folder.c_str()));
    }
    return 0;
}

std::optional<std::string> chooseInFolderBrowser(std::string_view caption) {
    const BrowserStart start{win32::widen(caption), startFolder()};
    BROWSEINFOW browse{};
    // Also above the tree, since the browser's narrow caption cuts the text short.
    browse.lpszTitle = start.caption.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    browse.lpfn = startBrowser;
    browse.lParam = reinterpret_cast<LPARAM>(&start);
    const std::unique_ptr<ITEMIDLIST, TaskMemFree> chosen(::SHBrowseForFolderW(&browse));
    if (!chosen) return std::nullopt;
    std::wstring path(MAX_PATH, L'\0');
    if (!::SHGetPathFromIDListW(chosen.get(), path.data()))
        throw std::runtime_error("Cannot use the chosen folder: it is not a folder on a disk");
    path.resize(path.find(L'\0'));
    return win32::narrow(path);
}

}  // namespace

std::optional<std::string> SelectDirectory(std::string_view caption) {
    const ComApartment apartment;
    IFileOpenDialog* created = nullptr;
    const HRESULT creation =
        ::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created));
    if (creation == REGDB_E_CLASSNOTREG) return chooseInFolderBrowser(caption);
    check(creation);
    const ComPointer<IFileOpenDialog> dialog(created);
    return chooseInItemDialog(*dialog, caption);
}

}  // namespace ui
