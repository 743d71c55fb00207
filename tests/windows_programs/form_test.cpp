// A form on Windows, read inside the program (Wine answers no other process's WM_GETICON, and a
// font is no other process's to read): the window and its class carry the program's icon from its
// resources, large and small, at the sizes the taskbar and the title bar ask for; its controls
// show the designed face and size at normal weight, in the character set of the player's Windows.
#include "native.h"

#include <gtest/gtest.h>

namespace {

class Form : public ui::TForm {
public:
    Form()
        : ui::TForm({.left = 0,
                     .top = 0,
                     .clientWidth = 242,
                     .clientHeight = 152,
                     .caption = "Trulvane",
                     .font = {"Tahoma", -11}}) {}
    using ui::TForm::CreateButton;
    using ui::TForm::CreateCheckBox;
    using ui::TForm::CreateLabel;
};

// The size of a colour icon, as the program's are.
SIZE iconSize(HICON icon) {
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info)) return {};
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return {bitmap.bmWidth, bitmap.bmHeight};
}

struct IconCase {
    const char* name;
    WPARAM kind;     // for WM_GETICON
    int classIndex;  // for GetClassLongPtr
    int widthMetric, heightMetric;
};

}  // namespace

TEST(FormIcons, AreTheProgramsOwnLargeAndSmall) {
    Form form;
    HWND window = form.impl().handle;
    ASSERT_NE(window, nullptr);
    const IconCase cases[] = {
        {"large", ICON_BIG, GCLP_HICON, SM_CXICON, SM_CYICON},
        {"small", ICON_SMALL, GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON},
    };
    for (const IconCase& example : cases) {
        const auto windowIcon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, example.kind, 0));
        const auto classIcon = reinterpret_cast<HICON>(::GetClassLongPtrW(window, example.classIndex));
        const auto resource = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON,
                                                              ::GetSystemMetrics(example.widthMetric),
                                                              ::GetSystemMetrics(example.heightMetric), LR_SHARED));
        ASSERT_NE(resource, nullptr) << "the program has no icon in its resources";
        EXPECT_EQ(windowIcon, resource) << "the window's " << example.name << " icon";
        EXPECT_EQ(classIcon, resource) << "the window class's " << example.name << " icon";
        const SIZE size = iconSize(windowIcon);
        EXPECT_EQ(size.cx, ::GetSystemMetrics(example.widthMetric)) << example.name;
        EXPECT_EQ(size.cy, ::GetSystemMetrics(example.heightMetric)) << example.name;
    }
}

TEST(FormFont, IsTheDesignedFaceAndSizeAtNormalWeightInTheDefaultCharacterSet) {
    Form form;
    const HWND controls[] = {
        form.CreateLabel({.bounds = {8, 8, 226, 13}, .caption = "Программа"})->impl().handle,
        form.CreateCheckBox({.bounds = {8, 35, 113, 17}, .caption = "BOOMmod", .tabOrder = 0})->impl().handle,
        form.CreateButton({.bounds = {8, 113, 226, 25}, .caption = "OK", .tabOrder = 1})->impl().handle,
    };
    HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    for (const HWND control : controls) {
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
        ASSERT_NE(font, nullptr) << "a control has the system's font";
        LOGFONTW asked{};
        ASSERT_EQ(::GetObjectW(font, sizeof asked, &asked), static_cast<int>(sizeof asked));
        EXPECT_STREQ(asked.lfFaceName, L"Tahoma");
        EXPECT_EQ(asked.lfHeight, -::MulDiv(11, dpi, 96));
        // The default set follows the player's Windows (Cyrillic on a Russian one); another one
        // picks a face for that set's letters.
        EXPECT_EQ(asked.lfCharSet, DEFAULT_CHARSET);
        EXPECT_FALSE(asked.lfItalic || asked.lfUnderline || asked.lfStrikeOut);
        // What the system made of it, as drawn.
        const HGDIOBJ previous = ::SelectObject(screen, font);
        TEXTMETRICW drawn{};
        ::GetTextMetricsW(screen, &drawn);
        wchar_t face[LF_FACESIZE] = {};
        ::GetTextFaceW(screen, LF_FACESIZE, face);
        ::SelectObject(screen, previous);
        EXPECT_EQ(drawn.tmWeight, FW_NORMAL);
        EXPECT_STREQ(face, L"Tahoma");
    }
    ::ReleaseDC(nullptr, screen);
}
