// A form's icons on Windows, read inside the program (Wine answers no other process's WM_GETICON):
// the window and its class carry the program's icon from its resources, large and small, at the
// sizes the taskbar and the title bar ask for.
#include "native.h"

#include <gtest/gtest.h>

namespace {

class Form : public ui::TForm {
public:
    Form() : ui::TForm({.left = 0, .top = 0, .clientWidth = 242, .clientHeight = 152, .caption = "Trulvane", .font = {"Tahoma", -11}}) {}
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
    WPARAM kind;   // for WM_GETICON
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
            ::GetSystemMetrics(example.widthMetric), ::GetSystemMetrics(example.heightMetric), LR_SHARED));
        ASSERT_NE(resource, nullptr) << "the program has no icon in its resources";
        EXPECT_EQ(windowIcon, resource) << "the window's " << example.name << " icon";
        EXPECT_EQ(classIcon, resource) << "the window class's " << example.name << " icon";
        const SIZE size = iconSize(windowIcon);
        EXPECT_EQ(size.cx, ::GetSystemMetrics(example.widthMetric)) << example.name;
        EXPECT_EQ(size.cy, ::GetSystemMetrics(example.heightMetric)) << example.name;
    }
}
