// The main window's description and its two handlers, which only wire the check boxes to the
// mod selection and show what it says to show.
#include "Unit1.h"

#include "mod_selection.h"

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

// In keyboard order; one check box per row of KnownMods.
const ui::ControlProperties Label1Properties{
    {8, 8, 226, 13}, "Программа активизации модов для FlatOut 2", ui::NoTabStop};
const ui::ControlProperties CheckBox1Properties{{8, 35, 113, 17}, KnownMods[0].caption, 0};
const ui::ControlProperties CheckBox2Properties{{8, 60, 153, 17}, KnownMods[1].caption, 1};
const ui::ControlProperties CheckBox3Properties{{8, 85, 97, 17}, KnownMods[2].caption, 2};
const ui::ControlProperties Button3Properties{{8, 113, 226, 25}, "OK", 3};

}  // namespace

TForm1::TForm1() : ui::TForm(Form1Properties) {
    Label1 = CreateLabel(Label1Properties);
    CheckBox1 = CreateCheckBox(CheckBox1Properties);
    CheckBox2 = CreateCheckBox(CheckBox2Properties);
    CheckBox3 = CreateCheckBox(CheckBox3Properties);
    Button3 = CreateButton(Button3Properties);
    Button3->OnClick = [this](ui::TObject* sender) { Button3Click(sender); };
    OnCreate = [this](ui::TObject* sender) { FormCreate(sender); };
}

void TForm1::FormCreate(ui::TObject* /*Sender*/) {
    const auto startUp = modactivation::loadStartUpList(PatchLines, PatchFound, PatchRead);
    ui::TCheckBox* const boxes[] = {CheckBox1, CheckBox2, CheckBox3};
    for (std::size_t row = 0; row < KnownMods.size(); ++row)
        if (startUp.ticks[row]) boxes[row]->SetChecked(true);
    if (!startUp.message.empty()) ui::ShowMessage(startUp.message);
}

void TForm1::Button3Click(ui::TObject* /*Sender*/) {
    const modactivation::ModTicks ticks{CheckBox1->Checked(), CheckBox2->Checked(), CheckBox3->Checked()};
    ui::ShowMessage(modactivation::saveTickedMods(PatchLines, PatchFound, PatchRead, ticks));
}
