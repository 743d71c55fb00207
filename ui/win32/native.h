// What the Win32 backend's files share: the window state behind forms.h, text conversion and
// the scaling of the 96-ppi design.
#pragma once

#include "forms.h"
#include "utf16.h"

#include <string>
#include <string_view>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace ui {

struct TControl::Impl {
    HWND handle = nullptr;
};

struct TForm::Impl {
    HWND handle = nullptr;
    HFONT font = nullptr;
    int dpi = 96;
    int nextControlId = 100;   // clear of IDOK and IDCANCEL, which dialog keys send
    HWND lastFocus = nullptr;  // the control to give the focus back to when the window is active again
    ~Impl();
};

namespace win32 {

using unicode::narrow;
using unicode::widen;

// The screen's pixels per inch, read once: the window is scaled at creation only.
int screenDpi();
int scaled(int designPixels, int dpi);

// The program's own file, as the system started it (...\Trulvane.exe).
std::wstring programPath();

// The window that message boxes belong to: the main form once it is shown, else none.
HWND messageOwner();

// A modal message box captioned with the application's title, with an OK button and `icon`
// (an MB_ICON value, or 0 for none).
void showBox(std::string_view text, UINT icon);

}  // namespace win32
}  // namespace ui
