// The application object on Win32: common controls, the message loop with dialog keys, text
// conversion.
#include "native.h"

#include <commctrl.h>

namespace ui {

namespace win32 {

std::wstring widen(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring wide(static_cast<std::size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)),
                      L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string narrow(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::string bytes(
        static_cast<std::size_t>(::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr)),
        '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), static_cast<int>(bytes.size()), nullptr,
                          nullptr);
    return bytes;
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
