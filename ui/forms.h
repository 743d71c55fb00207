// Our small class library for the tool's window: the application object, a form built from a
// description, its standard controls and the modal messages. ui/qt and ui/win32 implement it;
// nothing here names a platform type, so app/ is the same on every system.
// Texts are UTF-8; backends show them through the platform's Unicode APIs.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class TObject {
public:
    virtual ~TObject() = default;
};

// An event handler; `sender` is the control or form that raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

// Position and size in pixels of the 96-ppi design; backends scale them to the screen.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int NoTabStop = -1;

struct ControlProperties {
    Bounds bounds;
    std::string_view caption;
    // Position in the keyboard order, or NoTabStop. Controls are created in this order.
    int tabOrder = NoTabStop;
};

struct FontProperties {
    std::string_view name;
    int height = 0;  // negative: the character height in pixels at 96 ppi
};

// A small dialog-like window: single fixed border, close box only, the button-face colour.
struct FormProperties {
    int left = 0;
    int top = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    std::string_view caption;
    FontProperties font;
};

class TControl : public TObject {
public:
    struct Impl;  // the backend's widget
    ~TControl() override;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

protected:
    explicit TControl(std::unique_ptr<Impl> impl);
    // The form creates its controls through the controls' inherited constructors.
    friend class TForm;

private:
    std::unique_ptr<Impl> impl_;
};

class TLabel final : public TControl {
public:
    using TControl::TControl;
};

class TCheckBox final : public TControl {
public:
    using TControl::TControl;
    bool Checked() const;
    void SetChecked(bool checked);
};

// A push button that is neither the default nor the cancel button: Enter presses it only while
// it has the focus, Esc never. Pressing it runs OnClick and leaves the window open.
class TButton final : public TControl {
public:
    using TControl::TControl;
    TNotifyEvent OnClick;
};

class TForm : public TObject {
public:
    struct Impl;  // the backend's window
    ~TForm() override;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

    // Runs once, after the form and all its controls exist and before it is first shown.
    TNotifyEvent OnCreate;

    void Show();
    void Close();

protected:
    explicit TForm(const FormProperties& properties);

    TLabel* CreateLabel(const ControlProperties& properties);
    TCheckBox* CreateCheckBox(const ControlProperties& properties);
    TButton* CreateButton(const ControlProperties& properties);

private:
    std::unique_ptr<Impl> impl_;
    std::vector<std::unique_ptr<TControl>> controls_;
};

class TApplication {
public:
    // Defined by the backend, which keeps the platform's own application state alive for as
    // long as the forms.
    TApplication();
    ~TApplication();

    void Initialize();

    // The text of the program's taskbar button and the caption of its message boxes.
    std::string Title;

    // Creates the form, makes the first one the main form, then runs its OnCreate.
    template <class Form>
    void CreateForm(Form*& reference) {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main form and dispatches events until it is closed.
    void Run();

    // Runs an event handler; whatever it throws goes to the standard error report, and the
    // program goes on. Backends deliver every event through here.
    void Dispatch(const TNotifyEvent& handler, TObject* sender);

    // The standard error report: a modal box with the title, the error icon and the message.
    void ShowException(const std::exception& error);

    TForm* MainForm() const { return mainForm_; }

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
};

extern TApplication Application;

// The message as the error report shows it: a full stop is added unless the text ends in one
// (or in a character whose code is not above the full stop's).
std::string ErrorReportText(std::string_view message);

// A modal box with the application title, no icon, the text and an OK button, centred on the
// screen; returns once the user has dismissed it.
void ShowMessage(std::string_view text);

}  // namespace ui
