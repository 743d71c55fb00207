// Modal messages on Win32: the plain message and the standard error report, as system message boxes.
#include "native.h"

namespace ui {

void win32::showBox(std::string_view text, UINT icon) {
    ::MessageBoxW(win32::messageOwner(), win32::widen(text).c_str(), win32::widen(Application.Title).c_str(),
                  MB_OK | icon | MB_SETFOREGROUND);
}

void ShowMessage(std::string_view text) { win32::showBox(text, 0); }

void TApplication::ShowException(const std::exception& error) {
    win32::showBox(ErrorReportText(error.what()), MB_ICONERROR);
}

}  // namespace ui
