// Qt backend: what screen readers are told about the form's window.
#include "widgets.h"

#include <QAccessibleWidget>

namespace ui {

namespace {

// Qt describes a plain top-level widget as a client area, which screen readers announce as a
// mere filler; a form is a window, announced with its title.
QAccessibleInterface* formWindowInterface(const QString& /*className*/, QObject* object) {
    auto* window = dynamic_cast<FormWindow*>(object);
    return window ? new QAccessibleWidget(window, QAccessible::Window) : nullptr;
}

}  // namespace

void describeFormsToScreenReaders() {
    static const bool installed = (QAccessible::installFactory(formWindowInterface), true);
    (void)installed;
}

}  // namespace ui
