// The application object on Win32: common controls, the message loop with dialog keys.
#include "native.h"

#include <commctrl.h>

namespace ui {

namespace win32 {

std::wstring programPath() {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size())
        path.resize(path.size() * 2);
    path.resize(length);
    return path;
}

int screenDpi() {
    static const int dpi = [] {
        HDC screen = ::GetDC(nullptr);
        const int pixels = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ::ReleaseDC(nullptr, screen);
        return pixels > 0 ? pixels : 96;
    }();
    return dpi;
}

int scaled(int designPixels, int dpi) { return ::MulDiv(designPixels, dpi, 96); }

HWND messageOwner() {
    const TForm* main = Application.MainForm();
    if (!main) return nullptr;
    HWND window = main->impl().handle;
    return window && ::IsWindowVisible(window) ? window : nullptr;
}

}  // namespace win32

TApplication::TApplication() = default;
TApplication::~TApplication() = default;

void TApplication::Initialize() {
    // Loads version 6 of the common controls that the manifest asks for.
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&classes);
}

void TApplication::Run() {
    if (!mainForm_) return;
    mainForm_->Show();
    HWND main = mainForm_->impl().handle;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, the arrow keys and the space bar move and press as in a dialog.
        if (main && ::IsDialogMessageW(main, &message)) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

}  // namespace ui
