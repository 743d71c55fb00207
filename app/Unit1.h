// The main window: one check box per known mod and the OK button that rewrites the list.
#pragma once

#include "forms.h"
#include "known_mods.h"
#include "patch_list.h"

#include <array>

class TForm1 : public ui::TForm {
public:
    TForm1();

    ui::TLabel* Label1 = nullptr;
    ui::TCheckBox* CheckBox1 = nullptr;
    ui::TCheckBox* CheckBox2 = nullptr;
    ui::TCheckBox* CheckBox3 = nullptr;
    ui::TButton* Button3 = nullptr;

    // The check box of each row of KnownMods, in its order.
    std::array<ui::TCheckBox*, modactivation::KnownMods.size()> CheckBoxes() const;

    void Button3Click(ui::TObject* Sender);
    void FormCreate(ui::TObject* Sender);

private:
    // The list's entries other than the known archives, as read at start-up.
    modactivation::EntryList PatchLines;
    // The list existed at start-up.
    bool PatchFound = false;
    // ... and was read; a list that could not be read is never overwritten.
    bool PatchRead = false;
};

extern TForm1* Form1;
