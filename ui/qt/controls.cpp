// Qt backend: the label, check box and push button behind the form's control fields.
#include "widgets.h"

#include <QCheckBox>

namespace ui {

TControl::TControl(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TControl::~TControl() = default;

bool TCheckBox::Checked() const { return static_cast<const QCheckBox&>(*impl().widget).isChecked(); }

void TCheckBox::SetChecked(bool checked) { static_cast<QCheckBox&>(*impl().widget).setChecked(checked); }

}  // namespace ui
