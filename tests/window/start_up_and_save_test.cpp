// The real TForm1's two events on the offscreen display: start-up with the list absent, present
// and unreadable, ticking and OK, the messages and the standard error report.
#include "Unit1.h"
#include "every_mod.h"
#include "modal_boxes.h"
#include "temp_folder.h"
#include "unprivileged.h"

#include <QCheckBox>
#include <QPushButton>

#include <sys/stat.h>

#include <algorithm>
#include <optional>

#include <gmock/gmock.h>

using modactivation::ModTicks;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Form1Events : public InTempFolder {
protected:
    void TearDown() override {
        if (form_) form_->Close();
        InTempFolder::TearDown();
    }

    void start() { ui::Application.CreateForm(form_); }

    QCheckBox& box(ui::TCheckBox* control) { return static_cast<QCheckBox&>(*control->impl().widget); }
    ModTicks ticks() {
        ModTicks ticks{};
        std::ranges::transform(form_->CheckBoxes(), ticks.begin(),
                               [&](auto* control) { return box(control).isChecked(); });
        return ticks;
    }
    // As the user does it: a click toggles the box.
    void setTicks(const ModTicks& wanted) {
        const auto boxes = form_->CheckBoxes();
        for (std::size_t row = 0; row < boxes.size(); ++row)
            if (box(boxes[row]).isChecked() != wanted[row]) box(boxes[row]).click();
    }
    void pressOk() { static_cast<QPushButton&>(*form_->Button3->impl().widget).click(); }

    TForm1* form_ = nullptr;
};

TEST_F(Form1Events, WithTheListAbsentSaysSoBeforeTheWindowShowsAndTicksNothing) {
    ModalBoxes boxes;
    start();
    ASSERT_EQ(boxes.seen().size(), 1u);
    const SeenBox& message = boxes.seen()[0];
    EXPECT_EQ(message.title, "Trulvane");
    EXPECT_EQ(message.text, "Файл patch не существует");
    EXPECT_EQ(message.icon, QMessageBox::NoIcon);
    EXPECT_THAT(message.buttons, ElementsAre("OK"));
    EXPECT_FALSE(message.formVisible);
    EXPECT_EQ(ticks(), ModTicks{});
    EXPECT_FALSE(std::filesystem::exists("patch"));
}

struct StartCase {
    const char* name;
    std::string list;
    ModTicks ticked;
    friend void PrintTo(const StartCase& example, std::ostream* out) { *out << example.name; }
};

class Form1StartsWithAList : public Form1Events, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Form1StartsWithAList, TicksTheListedModsWithoutAMessage) {
    writeBytes("patch", GetParam().list);
    ModalBoxes boxes;
    start();
    EXPECT_THAT(boxes.seen(), IsEmpty());
    EXPECT_EQ(ticks(), GetParam().ticked);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Form1StartsWithAList,
    ::testing::Values(StartCase{"Empty", "", {}}, StartCase{"BaseOnly", "patch1.bfs", {}},
                      StartCase{"Boom", "patch1.bfs\r\nBOOMmod.bfs", {false, false, true}},
                      StartCase{"AllInOtherOrder",
                                "BOOMmod.bfs\nRealistic_dynamic_objects.bfs\rmultiplayeroptions.bfs",
                                {true, true, true}},
                      StartCase{"EveryModListed", listOfEveryArchive(), AllTicked},
                      StartCase{"OtherLetterCase", "BOOMMOD.BFS\r\n Realistic_dynamic_objects.bfs", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1Events, WithAnUnreadableListReportsTheErrorShowsTheWindowAndNeverOverwritesIt) {
    writeBytes("patch", "patch1.bfs\r\nBOOMmod.bfs");
    ASSERT_EQ(::chmod("patch", 0), 0);
    ModalBoxes boxes;
    {
        Unprivileged user;
        start();
    }
    ASSERT_EQ(boxes.seen().size(), 1u);
    const SeenBox& report = boxes.seen()[0];
    EXPECT_EQ(report.title, "Trulvane");
    EXPECT_EQ(report.icon, QMessageBox::Critical);
    EXPECT_THAT(report.buttons, ElementsAre("OK"));
    EXPECT_THAT(report.text, ::testing::HasSubstr("patch"));
    EXPECT_EQ(report.text.back(), '.');
    EXPECT_EQ(ticks(), ModTicks{});

    form_->Show();
    EXPECT_TRUE(form_->impl().window.isVisible());
    setTicks({true, false, false});
    pressOk();
    ASSERT_EQ(boxes.seen().size(), 2u);
    EXPECT_EQ(boxes.seen()[1].icon, QMessageBox::Critical);
    EXPECT_THAT(boxes.seen()[1].text, ::testing::HasSubstr("could not be read"));
    ASSERT_EQ(::chmod("patch", 0644), 0);
    EXPECT_EQ(readBytes("patch"), "patch1.bfs\r\nBOOMmod.bfs");
}

struct SaveCase {
    const char* name;
    std::optional<std::string> before;  // no value: no list at start-up
    ModTicks ticks;
    std::string after;
    friend void PrintTo(const SaveCase& example, std::ostream* out) { *out << example.name; }
};

class Form1Saves : public Form1Events, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Form1Saves, WritesTheBaseThenTheTickedArchivesAndSaysDoneTwice) {
    const auto& example = GetParam();
    if (example.before) writeBytes("patch", *example.before);
    ModalBoxes boxes;
    start();
    form_->Show();
    setTicks(example.ticks);
    const auto before = boxes.seen().size();

    pressOk();
    EXPECT_EQ(readBytes("patch"), example.after);
    pressOk();
    EXPECT_EQ(readBytes("patch"), example.after);

    ASSERT_EQ(boxes.seen().size(), before + 2);
    for (auto box = boxes.seen().begin() + before; box != boxes.seen().end(); ++box) {
        EXPECT_EQ(box->text, "Готово!");
        EXPECT_EQ(box->title, "Trulvane");
        EXPECT_EQ(box->icon, QMessageBox::NoIcon);
        EXPECT_THAT(box->buttons, ElementsAre("OK"));
    }
    EXPECT_TRUE(form_->impl().window.isVisible());
    EXPECT_EQ(ticks(), example.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, Form1Saves,
    ::testing::Values(
        SaveCase{"AbsentRealistic", std::nullopt, {false, true, false}, "patch1.bfs\r\nRealistic_dynamic_objects.bfs"},
        SaveCase{"AbsentNothing", std::nullopt, {}, "patch1.bfs"},
        SaveCase{"BoomUnticked", "patch1.bfs\r\nBOOMmod.bfs", {}, "patch1.bfs"},
        SaveCase{"BoomKept", "patch1.bfs\r\nBOOMmod.bfs", {false, false, true}, "patch1.bfs\r\nBOOMmod.bfs"},
        SaveCase{"AllInTableOrder",
                 "BOOMmod.bfs\r\na.bfs\r\n\r\nmultiplayeroptions.bfs",
                 {true, true, true},
                 "a.bfs\r\n\r\nmultiplayeroptions.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs"},
        SaveCase{"EveryModListedKept", listOfEveryArchive(), AllTicked, listOfEveryArchive()},
        SaveCase{"OnlyKnownAllUnticked", "BOOMmod.bfs\r\nmultiplayeroptions.bfs", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Form1Events, AFailedSaveIsReportedWithAFullStopAndTheWindowStays) {
    ModalBoxes boxes;
    start();
    form_->Show();
    std::filesystem::create_directory("patch");
    setTicks({false, false, true});
    pressOk();
    ASSERT_EQ(boxes.seen().size(), 2u);
    const SeenBox& report = boxes.seen()[1];
    EXPECT_EQ(report.title, "Trulvane");
    EXPECT_EQ(report.icon, QMessageBox::Critical);
    EXPECT_THAT(report.buttons, ElementsAre("OK"));
    EXPECT_THAT(report.text, ::testing::HasSubstr("patch"));
    EXPECT_EQ(report.text.back(), '.');
    EXPECT_TRUE(form_->impl().window.isVisible());
    EXPECT_TRUE(std::filesystem::is_directory("patch"));

    // The next press starts from the same base.
    std::filesystem::remove("patch");
    pressOk();
    EXPECT_EQ(boxes.texts().back(), "Готово!");
    EXPECT_EQ(readBytes("patch"), "patch1.bfs\r\nBOOMmod.bfs");
}

TEST_F(Form1Events, ClosingTheWindowSavesNothing) {
    writeBytes("patch", "patch1.bfs");
    ModalBoxes boxes;
    start();
    form_->Show();
    setTicks(AllTicked);
    form_->Close();
    EXPECT_FALSE(form_->impl().window.isVisible());
    EXPECT_THAT(boxes.seen(), IsEmpty());
    EXPECT_EQ(readBytes("patch"), "patch1.bfs");
}

struct ReportCase {
    const char* message;
    const char* shown;
};

TEST(ErrorReportText, AddsAFullStopOnlyAfterACharacterAboveIt) {
    const ReportCase cases[] = {
        {"Cannot open patch", "Cannot open patch."},
        {"Cannot open patch.", "Cannot open patch."},
        {"Disk full!", "Disk full!"},
        {"(patch)", "(patch)"},
        {"patch/", "patch/."},
        {"Нет доступа", "Нет доступа."},
        {"", ""},
    };
    for (const auto& example : cases) EXPECT_EQ(ui::ErrorReportText(example.message), example.shown) << example.message;
}
