// Qt backend: the form's fixed-size window built from its description, and its controls.
#include "widgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace ui {

namespace {

// A title, a system menu and a close box; no minimise or maximise box; no resize border.
constexpr Qt::WindowFlags FixedWindowFlags = Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A push button that Enter presses while it has the focus, as Windows' dialog manager does with
// any focused push button. Qt's own presses only a default button that way, and OK is none.
class PushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) click();
        else QPushButton::keyPressEvent(event);
    }
};

}  // namespace

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    if (onClosed) onClosed();
}

TForm::Impl::Impl(const FormProperties& properties) : designedFont(designedFontOf(properties.font)) {
    window.setWindowFlags(FixedWindowFlags);
    window.setWindowTitle(fromUtf8(properties.caption));
    // Sizes are in the 96-ppi design's pixels; Qt scales them to the screen.
    window.setFixedSize(properties.clientWidth, properties.clientHeight);
    window.move(properties.left, properties.top);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.setFont(designedFont);
}

void TForm::Impl::place(QWidget& widget, const ControlProperties& properties) {
    const Bounds& bounds = properties.bounds;
    widget.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    if (properties.tabOrder == NoTabStop) {
        widget.setFocusPolicy(Qt::NoFocus);
    } else {
        // Controls arrive in keyboard order.
        if (lastTabStop) QWidget::setTabOrder(lastTabStop, &widget);
        lastTabStop = &widget;
    }
    captioned.push_back(&widget);
}

void TForm::Impl::chooseFont() {
    fontChosen = true;
    const std::vector<QFont> choices = fontChoicesFor(designedFont);
    for (const QFont& choice : choices) {
        window.setFont(choice);
        if (captionsFit(captioned)) return;
    }
}

TForm::TForm(const FormProperties& properties) : impl_(std::make_unique<Impl>(properties)) {}

TForm::~TForm() = default;

void TForm::Show() {
    impl_->window.show();
    if (!impl_->fontChosen) impl_->chooseFont();
    showProgramIcon();
}

void TForm::Close() { impl_->window.close(); }

TLabel* TForm::CreateLabel(const ControlProperties& properties) {
    auto widget = std::make_unique<QLabel>(fromUtf8(properties.caption), &impl_->window);
    widget->setTextFormat(Qt::PlainText);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    impl_->place(*widget, properties);
    auto& label = controls_.emplace_back(new TLabel(std::make_unique<TControl::Impl>(std::move(widget))));
    return static_cast<TLabel*>(label.get());
}

TCheckBox* TForm::CreateCheckBox(const ControlProperties& properties) {
    auto widget = std::make_unique<QCheckBox>(fromUtf8(properties.caption), &impl_->window);
    impl_->place(*widget, properties);
    auto& box = controls_.emplace_back(new TCheckBox(std::make_unique<TControl::Impl>(std::move(widget))));
    return static_cast<TCheckBox*>(box.get());
}

TButton* TForm::CreateButton(const ControlProperties& properties) {
    auto widget = std::make_unique<PushButton>(fromUtf8(properties.caption), &impl_->window);
    // Neither the default nor the cancel button: Enter elsewhere and Esc do not press it.
    widget->setAutoDefault(false);
    widget->setDefault(false);
    impl_->place(*widget, properties);
    QPushButton& pushButton = *widget;
    auto* button = new TButton(std::make_unique<TControl::Impl>(std::move(widget)));
    controls_.emplace_back(button);
    QObject::connect(&pushButton, &QPushButton::clicked, [button] { Application.Dispatch(button->OnClick, button); });
    return button;
}

}  // namespace ui
