// Qt backend: the label, check box and push button behind the form's control fields.
#include "widgets.h"

#include <QCheckBox>

namespace ui {

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TControl::~TControl() = default;

namespace {

// Reading the tick does not change the control, though the header's impl() is not const.
QCheckBox& checkBoxOf(const TCheckBox& control) {
    return static_cast<QCheckBox&>(*const_cast<TCheckBox&>(control).impl().widget);
}

}  // namespace

bool TCheckBox::Checked() const { return checkBoxOf(*this).isChecked(); }

void TCheckBox::SetChecked(bool checked) { checkBoxOf(*this).setChecked(checked); }

}  // namespace ui
