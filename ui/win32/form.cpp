// The form on Win32: a fixed-size top-level window with a close box only, scaled from its 96-ppi
// design once, at creation.
#include "native.h"

#include <stdexcept>

namespace ui {

namespace {

constexpr const wchar_t* FormClass = L"TrulvaneForm";
constexpr DWORD FormStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;

TForm* formOf(HWND window) { return reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA)); }

HWND focusedPushButton(HWND window) {
    HWND focus = ::GetFocus();
    const auto code = focus && ::IsChild(window, focus) ? ::SendMessageW(focus, WM_GETDLGCODE, 0, 0) : 0;
    return code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON) ? focus : nullptr;
}

// The program's icon from its resources at one of the system's icon sizes; shared, never freed.
HICON programIcon(int widthMetric, int heightMetric) {
    return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                           ::GetSystemMetrics(widthMetric), ::GetSystemMetrics(heightMetric),
                                           LR_SHARED));
}

LRESULT CALLBACK formProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        break;
    }
    case WM_COMMAND: {
        // Only a click of one of our buttons. Enter and Esc send IDOK and IDCANCEL with no control,
        // since OK is neither the default nor the cancel button; Enter then presses the push
        // button that has the focus, as on any Windows dialog.
        HWND control = reinterpret_cast<HWND>(lParam);
        if (!control && LOWORD(wParam) == IDOK) control = focusedPushButton(window);
        if (control && HIWORD(wParam) == BN_CLICKED) {
            auto* button =
                dynamic_cast<TButton*>(reinterpret_cast<TObject*>(::GetWindowLongPtrW(control, GWLP_USERDATA)));
            if (button) Application.Dispatch(button->OnClick, button);
        }
        return 0;
    }
    case WM_ACTIVATE: {
        // As a dialog does: the control that had the focus gets it back after a message box.
        TForm* form = formOf(window);
        if (!form) break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(window, focus)) form->impl().lastFocus = focus;
        } else if (form->impl().lastFocus && ::IsWindow(form->impl().lastFocus)) {
            ::SetFocus(form->impl().lastFocus);
            return 0;
        }
        break;
    }
    case WM_DESTROY: {
        TForm* form = formOf(window);
        if (form) form->impl().handle = nullptr;
        if (form && form == Application.MainForm()) ::PostQuitMessage(0);
        return 0;
    }
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void registerFormClass() {
    static const bool registered = [] {
        WNDCLASSEXW formClass{};
        formClass.cbSize = sizeof formClass;
        formClass.lpfnWndProc = formProcedure;
        formClass.hInstance = ::GetModuleHandleW(nullptr);
        formClass.hIcon = programIcon(SM_CXICON, SM_CYICON);
        formClass.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
        formClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        formClass.lpszClassName = FormClass;
        return ::RegisterClassExW(&formClass) != 0;
    }();
    if (!registered) throw std::runtime_error("Cannot register the window class");
}

}  // namespace

TForm::Impl::~Impl() {
    if (handle) ::DestroyWindow(handle);
    if (font) ::DeleteObject(font);
}

TForm::TForm(const FormProperties& properties) : impl_(std::make_unique<Impl>()) {
    registerFormClass();
    Impl& form = *impl_;
    form.dpi = win32::screenDpi();
    const auto scale = [&form](int pixels) { return win32::scaled(pixels, form.dpi); };

    RECT outer{0, 0, scale(properties.clientWidth), scale(properties.clientHeight)};
    ::AdjustWindowRectEx(&outer, FormStyle, FALSE, FormExStyle);
    form.handle = ::CreateWindowExW(FormExStyle, FormClass, win32::widen(properties.caption).c_str(), FormStyle,
                                    scale(properties.left), scale(properties.top), outer.right - outer.left,
                                    outer.bottom - outer.top, nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!form.handle) throw std::runtime_error("Cannot create the window");
    // The taskbar and Alt+Tab ask the window for its icons before its class.
    ::SendMessageW(form.handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(programIcon(SM_CXICON, SM_CYICON)));
    ::SendMessageW(form.handle, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(programIcon(SM_CXSMICON, SM_CYSMICON)));

    form.font = ::CreateFontW(scale(properties.font.height), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                              win32::widen(properties.font.name).c_str());
}

TForm::~TForm() = default;

void TForm::Show() {
    HWND window = impl_->handle;
    if (!window || ::IsWindowVisible(window)) return;
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::UpdateWindow(window);
    // Keyboard focus starts on the first control in the keyboard order.
    if (HWND first = ::GetNextDlgTabItem(window, nullptr, FALSE)) ::SetFocus(first);
}

void TForm::Close() {
    if (impl_->handle) ::PostMessageW(impl_->handle, WM_CLOSE, 0, 0);
}

}  // namespace ui
