// Qt backend: the widgets behind the form and its controls, shared by the backend's files.
#pragma once

#include "forms.h"

#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QCloseEvent;

namespace ui {

inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A modal box captioned with the application's title, with one OK button; a parentless dialog is
// centred on the screen by Qt.
void showModalBox(QMessageBox::Icon icon, std::string_view text);

// One control's real Qt widget, a child of its form's window.
struct TControl::Impl {
    explicit Impl(std::unique_ptr<QWidget> created) : widget(std::move(created)) {}
    std::unique_ptr<QWidget> widget;
};

// The form's top-level window; tells its owner when the user closes it.
class FormWindow final : public QWidget {
public:
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override;
};

struct TForm::Impl {
    explicit Impl(const FormProperties& properties);

    // Sets a control's bounds and keyboard order.
    void place(QWidget& widget, const ControlProperties& properties);

    // Moves from the designed font to the first choice in which every caption fits. Runs once,
    // right after the window is first shown: Qt has sent the map request by then but paints
    // only from the event loop, so every caption is first drawn in the chosen font, and the
    // font database (the slow part of start-up) is read once the window is up, where bare Qt
    // reads it too, at its first paint.
    void chooseFont();

    FormWindow window;
    // The designed font, in use until the window is first shown.
    QFont designedFont;
    bool fontChosen = false;
    std::vector<QWidget*> captioned;
    QWidget* lastTabStop = nullptr;
};

// Every caption on the form fits its control with the window's current font.
bool captionsFit(const std::vector<QWidget*>& widgets);

// Gives every window the program's icon, built into it, for taskbars that do not find it through
// the desktop entry. Runs once, right after the first form is shown: the icon then costs the
// start nothing, and taskbars take it up when it comes.
void showProgramIcon();

// Makes screen readers announce forms as windows with their titles; once, before any form exists.
void describeFormsToScreenReaders();

// The font as designed, at its pixel size; asks nothing of the font database.
QFont designedFontOf(const FontProperties& designed);

// The designed font when installed, then narrower fallbacks, each at the designed size and
// then smaller: the first that fits every caption is used.
std::vector<QFont> fontChoicesFor(const QFont& designed);

}  // namespace ui
