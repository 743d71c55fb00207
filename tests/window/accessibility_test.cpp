// What a screen reader is told about the main window and its controls, read through Qt's own
// accessibility interface, as the accessibility bus reads it.
#include "Unit1.h"
#include "temp_folder.h"
#include "widgets.h"

#include <QAccessible>
#include <QWidget>

#include <gmock/gmock.h>

namespace {

struct Described {
    QAccessible::Role role;
    std::string name;
    bool checked;
    bool operator==(const Described&) const = default;
    friend void PrintTo(const Described& described, std::ostream* out) {
        *out << "role " << described.role << " \"" << described.name << "\"" << (described.checked ? " checked" : "");
    }
};

Described describe(QObject* object) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    if (!accessible) return {QAccessible::NoRole, "(none)", false};
    return {accessible->role(), accessible->text(QAccessible::Name).toStdString(), bool(accessible->state().checked)};
}

}  // namespace

class Form1ForScreenReaders : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        writeBytes("patch", "BOOMmod.bfs");
        ui::Application.CreateForm(form_);
        form_->Show();
    }
    void TearDown() override {
        form_->Close();
        InTempFolder::TearDown();
    }
    QObject* widgetOf(ui::TControl* control) { return control->impl().widget.get(); }

    TForm1* form_ = nullptr;
};

TEST_F(Form1ForScreenReaders, TheWindowIsAWindowWithItsTitle) {
    EXPECT_EQ(describe(&form_->impl().window), (Described{QAccessible::Window, "Trulvane", false}));
}

TEST_F(Form1ForScreenReaders, EachControlHasItsRoleCaptionAndTick) {
    EXPECT_EQ(describe(widgetOf(form_->Label1)),
              (Described{QAccessible::StaticText, "Программа активизации модов для FlatOut 2", false}));
    EXPECT_EQ(describe(widgetOf(form_->CheckBox1)), (Described{QAccessible::CheckBox, "MultiplayerOptions", false}));
    EXPECT_EQ(describe(widgetOf(form_->CheckBox2)),
              (Described{QAccessible::CheckBox, "Realistic_Dynamic_Objects", false}));
    EXPECT_EQ(describe(widgetOf(form_->CheckBox3)), (Described{QAccessible::CheckBox, "BOOMmod", true}));
    EXPECT_EQ(describe(widgetOf(form_->Button3)), (Described{QAccessible::PushButton, "OK", false}));
}

TEST_F(Form1ForScreenReaders, TheWindowListsItsControlsInOrder) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&form_->impl().window);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> names;
    for (int index = 0; index < window->childCount(); ++index)
        names.push_back(window->child(index)->text(QAccessible::Name).toStdString());
    EXPECT_THAT(names, ::testing::ElementsAre("Программа активизации модов для FlatOut 2", "MultiplayerOptions",
                                              "Realistic_Dynamic_Objects", "BOOMmod", "OK"));
}
