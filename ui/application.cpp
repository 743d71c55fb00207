// The parts of the application object that are the same on every backend.
#include "forms.h"

#include <stdexcept>

namespace ui {

TApplication Application;

std::string ErrorReportText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender) {
    if (!handler) return;
    try {
        handler(sender);
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("Unexpected error"));
    }
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    TForm& created = *form;
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = &created;
    Dispatch(created.OnCreate, &created);
}

}  // namespace ui
