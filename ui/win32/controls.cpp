// The standard controls on Win32: STATIC for the label, BUTTON for the check boxes and the push
// button, created in keyboard order so that the dialog keys follow it.
#include "native.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

namespace {

std::unique_ptr<TControl::Impl> createControl(TForm::Impl& form, const wchar_t* windowClass, DWORD style,
                                              const ControlProperties& properties) {
    if (properties.tabOrder != NoTabStop) style |= WS_TABSTOP;
    const Bounds& bounds = properties.bounds;
    const auto scale = [&form](int pixels) { return win32::scaled(pixels, form.dpi); };
    auto control = std::make_unique<TControl::Impl>();
    control->handle = ::CreateWindowExW(
        0, windowClass, win32::widen(properties.caption).c_str(), WS_CHILD | WS_VISIBLE | style, scale(bounds.left),
        scale(bounds.top), scale(bounds.width), scale(bounds.height), form.handle,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.nextControlId++)), ::GetModuleHandleW(nullptr), nullptr);
    if (!control->handle) throw std::runtime_error("Cannot create the window's controls");
    if (form.font) ::SendMessageW(control->handle, WM_SETFONT, reinterpret_cast<WPARAM>(form.font), FALSE);
    return control;
}

// The window procedure finds the control object behind a notification through this.
template <class Control>
Control* adopt(std::vector<std::unique_ptr<TControl>>& controls, std::unique_ptr<Control> control) {
    Control* created = control.get();
    ::SetWindowLongPtrW(created->impl().handle, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(static_cast<TObject*>(created)));
    controls.push_back(std::move(control));
    return created;
}

// A label is one line that grows to fit its text, as the platform's labels do: a font wider than
// the designer's (Wine's Tahoma, say) must not cut the text off.
void fitToText(HWND label, HFONT font) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(label)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(label, text.data(), static_cast<int>(text.size()))));
    HDC context = ::GetDC(label);
    if (!context) return;
    HGDIOBJ previous = font ? ::SelectObject(context, font) : nullptr;
    SIZE extent{};
    const bool measured = ::GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &extent);
    if (previous) ::SelectObject(context, previous);
    ::ReleaseDC(label, context);
    RECT bounds{}, window{};
    ::GetWindowRect(label, &bounds);
    ::MapWindowPoints(nullptr, ::GetParent(label), reinterpret_cast<POINT*>(&bounds), 2);
    ::GetClientRect(::GetParent(label), &window);
    // Never past the window's edge, which would cut it anyway.
    const LONG width = std::min(extent.cx, window.right - bounds.left);
    if (measured && width > bounds.right - bounds.left)
        ::SetWindowPos(label, nullptr, 0, 0, width, bounds.bottom - bounds.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TControl::~TControl() = default;

bool TCheckBox::Checked() const { return ::SendMessageW(impl().handle, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
    ::SendMessageW(impl().handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

TLabel* TForm::CreateLabel(const ControlProperties& properties) {
    auto impl = createControl(*impl_, L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX, properties);
    fitToText(impl->handle, impl_->font);
    return adopt(controls_, std::unique_ptr<TLabel>(new TLabel(std::move(impl))));
}

TCheckBox* TForm::CreateCheckBox(const ControlProperties& properties) {
    auto impl = createControl(*impl_, L"BUTTON", BS_AUTOCHECKBOX, properties);
    return adopt(controls_, std::unique_ptr<TCheckBox>(new TCheckBox(std::move(impl))));
}

TButton* TForm::CreateButton(const ControlProperties& properties) {
    auto impl = createControl(*impl_, L"BUTTON", BS_PUSHBUTTON, properties);
    return adopt(controls_, std::unique_ptr<TButton>(new TButton(std::move(impl))));
}

}  // namespace ui
