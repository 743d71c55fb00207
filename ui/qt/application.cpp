// Qt backend: the application object's life, its QApplication and the event loop.
#include "widgets.h"

#include <QApplication>

namespace ui {

namespace {

// Qt keeps referring to the arguments it was given for as long as it runs.
int argumentCount = 1;
char programName[] = "trulvane";
char* arguments[] = {programName, nullptr};

QApplication* ownQtApplication = nullptr;

}  // namespace

TApplication::TApplication() = default;

TApplication::~TApplication() {
    // Run() has taken the forms and Qt down in order. Forms still here outlived the loop (or
    // it never ran): this is after Qt's own state may be gone, so they go with the process.
    for (auto& form : forms_) (void)form.release();
}

void TApplication::Initialize() {
    // A test may have made its own QApplication; there is only ever one.
    if (!QCoreApplication::instance()) ownQtApplication = new QApplication(argumentCount, arguments);
    // Wayland desktops match the windows to the desktop entry by this name.
    QGuiApplication::setDesktopFileName(programName);
    describeFormsToScreenReaders();
}

void TApplication::Run() {
    if (mainForm_) {
        // Only the main window ends the loop, never a message box closed before it showed.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        mainForm_->impl().window.onClosed = [] { QCoreApplication::quit(); };
        mainForm_->Show();
        QCoreApplication::exec();
    }
    // Widgets must go before the QApplication they belong to.
    mainForm_ = nullptr;
    forms_.clear();
    delete ownQtApplication;
    ownQtApplication = nullptr;
}

}  // namespace ui
