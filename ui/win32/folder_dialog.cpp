// The folder chooser on Win32: the common item dialog picking folders, opened on the program's
// own folder, where players usually put it beside the game.
#include "folder_dialog.h"
#include "native.h"

#include <shobjidl.h>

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

std::wstring programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return path.substr(0, path.find_last_of(L'\\'));
}

void check(HRESULT result) {
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
        throw std::runtime_error(std::string("Cannot show the folder chooser: system error ") + code);
    }
}

}  // namespace

std::optional<std::string> SelectDirectory(std::string_view caption) {
    const ComApartment apartment;
    IFileOpenDialog* created = nullptr;
    check(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created)));
    const ComPointer<IFileOpenDialog> dialog(created);
    FILEOPENDIALOGOPTIONS options = 0;
    check(dialog->GetOptions(&options));
    check(dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST));
    check(dialog->SetTitle(win32::widen(caption).c_str()));
    IShellItem* start = nullptr;
    if (SUCCEEDED(::SHCreateItemFromParsingName(programFolder().c_str(), nullptr, IID_PPV_ARGS(&start))))
        check(dialog->SetFolder(ComPointer<IShellItem>(start).get()));

    const HRESULT shown = dialog->Show(nullptr);
    if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
    check(shown);
    IShellItem* result = nullptr;
    check(dialog->GetResult(&result));
    const ComPointer<IShellItem> item(result);
    PWSTR path = nullptr;
    check(item->GetDisplayName(SIGDN_FILESYSPATH, &path));
    std::string chosen = win32::narrow(path);
    ::CoTaskMemFree(path);
    return chosen;
}

}  // namespace ui
