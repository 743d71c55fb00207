// The window as designed, and the player's ways of using it: the driver holds the program's
// window against the design at the screen's dpi, reads and clicks its boxes, and presses keys.
#pragma once

#include "program.h"

#include <string>
#include <vector>

namespace driver {

// The message after each save.
inline const std::string Done = "Готово!";

// The program's window and its controls in creation order: the label, the boxes, OK.
struct Window {
    HWND main = nullptr;
    std::vector<HWND> controls;
    bool complete() const;
    HWND box(int row) const { return controls.at(static_cast<std::size_t>(row) + 1); }
    HWND ok() const;
};

int scaled(int pixels, int dpi);

// The program's window, waited for and checked against the design at the screen's dpi: caption,
// style, colour, place, client size, and each control's class, caption, geometry, kind and tab
// stop.
Window checkWindow(const Program& program, int dpi);

void expectTicks(const Window& window, const std::vector<bool>& expected, const std::string& when);
void click(const Window& window, int row);
// Posted: the click runs a handler that shows a modal box, which the driver then answers.
void pressOk(const Window& window);
// A key pressed while `focus` has the focus, as the keyboard delivers it.
void pressKey(const Program& program, HWND focus, WPARAM key, bool extended = false);

}  // namespace driver
