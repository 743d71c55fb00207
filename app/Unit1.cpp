// The main window's description and its two handlers, which only wire the check boxes to the
// mod selection and show what it says to show.
#include "Unit1.h"

#include "mod_selection.h"

#include <algorithm>

using modactivation::KnownMods;

TForm1* Form1 = nullptr;

namespace {

// The window as designed at 96 ppi.
const ui::FormProperties Form1Properties{
    .left = 0,
    .top = 0,
    .clientWidth = 242,
    .clientHeight = 152,
    .caption = "Trulvane",
    .font = {.name = "Tahoma", .height = -11},
};

// In keyboard order.
const ui::ControlProperties Label1Properties{
    {8, 8, 226, 13}, "Программа активизации модов для FlatOut 2", ui::NoTabStop};
const auto CheckBoxProperties = std::to_array<ui::ControlProperties>({
    {{8, 35, 113, 17}, KnownMods[0].caption, 0},
    {{8, 60, 153, 17}, KnownMods[1].caption, 1},
    {{8, 85, 97, 17}, KnownMods[2].caption, 2},
});
const ui::ControlProperties Button3Properties{{8, 113, 226, 25}, "OK", 3};

// A mod added to the table needs its box: designed here, and a field of TForm1 in CheckBoxes().
static_assert(CheckBoxProperties.size() == KnownMods.size(), "each row of KnownMods needs its check box designed");

}  // namespace

TForm1::TForm1() : ui::TForm(Form1Properties) {
    Label1 = CreateLabel(Label1Properties);
    CheckBox1 = CreateCheckBox(CheckBoxProperties[0]);
    CheckBox2 = CreateCheckBox(CheckBoxProperties[1]);
    CheckBox3 = CreateCheckBox(CheckBoxProperties[2]);
    Button3 = CreateButton(Button3Properties);
    Button3->OnClick = [this](ui::TObject* sender) { Button3Click(sender); };
    OnCreate = [this](ui::TObject* sender) { FormCreate(sender); };
}

std::array<ui::TCheckBox*, KnownMods.size()> TForm1::CheckBoxes() const {
    const auto boxes = std::to_array({CheckBox1, CheckBox2, CheckBox3});
    static_assert(boxes.size() == KnownMods.size(), "each row of KnownMods needs its check box field");
    return boxes;
}

void TForm1::FormCreate(ui::TObject* /*Sender*/) {
    const auto startUp = modactivation::loadStartUpList(PatchLines, PatchFound, PatchRead);
    const auto boxes = CheckBoxes();
    for (std::size_t row = 0; row < KnownMods.size(); ++row)
        if (startUp.ticks[row]) boxes[row]->SetChecked(true);
    if (!startUp.message.empty()) ui::ShowMessage(startUp.message);
}

void TForm1::Button3Click(ui::TObject* /*Sender*/) {
    modactivation::ModTicks ticks{};
    std::ranges::transform(CheckBoxes(), ticks.begin(), &ui::TCheckBox::Checked);
    ui::ShowMessage(modactivation::saveTickedMods(PatchLines, PatchFound, PatchRead, ticks));
}
