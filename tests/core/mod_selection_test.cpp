// The start-up load and the save, on a real list in a temporary folder.
#include "selection_fixture.h"

#include <optional>
#include <stdexcept>

#include <gmock/gmock.h>

namespace fs = std::filesystem;

struct SaveCase {
    const char* name;
    std::optional<std::string> before;  // no value: no list at start-up
    ModTicks ticksFound;
    ModTicks ticksSaved;
    std::string after;
    friend void PrintTo(const SaveCase& example, std::ostream* out) { *out << example.name; }
};

class LoadThenSave : public Selection, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(LoadThenSave, TicksTheListedModsAndWritesTheBaseThenTheTickedArchives) {
    const auto& example = GetParam();
    if (example.before) writeBytes("patch", *example.before);
    const auto loaded = load();
    EXPECT_EQ(loaded.ticks, example.ticksFound);
    EXPECT_EQ(loaded.message, example.before ? "" : "Файл patch не существует");
    EXPECT_EQ(save(example.ticksSaved), "Готово!");
    EXPECT_EQ(readBytes("patch"), example.after);
    EXPECT_THAT(folderContents(), ::testing::ElementsAre("patch"));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, LoadThenSave,
    ::testing::Values(
        SaveCase{"Absent", std::nullopt, None, None, "patch1.bfs"},
        SaveCase{"AbsentTicked", std::nullopt, None, Boom, "patch1.bfs\r\nBOOMmod.bfs"},
        SaveCase{"Unchanged", "patch1.bfs\r\nBOOMmod.bfs", Boom, Boom, "patch1.bfs\r\nBOOMmod.bfs"},
        SaveCase{"Unticked", "patch1.bfs\r\nBOOMmod.bfs", Boom, None, "patch1.bfs"},
        SaveCase{"NoDefaultAdded", "a.bfs\nb.bfs\n", None, Realistic,
                 "a.bfs\r\nb.bfs\r\nRealistic_dynamic_objects.bfs"},
        SaveCase{"ArchivesMoveBehindInTableOrder",
                 "BOOMmod.bfs\r\nx.bfs\r\nmultiplayeroptions.bfs\r\n\r\nRealistic_dynamic_objects.bfs\r\ny.bfs",
                 AllTicked, AllTicked,
                 "x.bfs\r\n\r\ny.bfs\r\nmultiplayeroptions.bfs\r\nRealistic_dynamic_objects.bfs\r\nBOOMmod.bfs"},
        SaveCase{"DuplicateWrittenOnce", "multiplayeroptions.bfs\r\na.bfs\r\nmultiplayeroptions.bfs", Multiplayer,
                 Multiplayer, "a.bfs\r\nmultiplayeroptions.bfs"},
        SaveCase{"OtherCaseAndBlanksAreOtherEntries",
                 "BOOMMOD.BFS\r\n BOOMmod.bfs\r\nBOOMmod.bfs \r\nmods\\BOOMmod.bfs", None, Boom,
                 "BOOMMOD.BFS\r\n BOOMmod.bfs\r\nBOOMmod.bfs \r\nmods\\BOOMmod.bfs\r\nBOOMmod.bfs"},
        SaveCase{"OnlyKnownArchivesAllUnticked", "BOOMmod.bfs\r\nmultiplayeroptions.bfs", ModTicks{true, false, true},
                 None, ""},
        SaveCase{"EveryArchiveListed", listOfEveryArchive(), AllTicked, AllTicked, listOfEveryArchive()},
        SaveCase{"EmptyList", "", None, Realistic, "Realistic_dynamic_objects.bfs"},
        SaveCase{"OnlyAnEmptyEntry", "\r\n", None, Boom, "\r\nBOOMmod.bfs"},
        SaveCase{"NulEndsTheList", std::string("a.bfs\r\nBOOMmod.bfs\0multiplayeroptions.bfs", 41), Boom, Boom,
                 "a.bfs\r\nBOOMmod.bfs"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Selection, AbsentListKeepsItsDefaultBaseAfterTheFirstSaveCreatedIt) {
    EXPECT_EQ(load().message, "Файл patch не существует");
    EXPECT_FALSE(found_);
    save(Realistic);
    writeBytes("patch", "somebody else's.bfs");
    save(Boom);
    EXPECT_EQ(readBytes("patch"), "patch1.bfs\r\nBOOMmod.bfs");
}

TEST_F(Selection, SavingTwiceWritesTheSameListTwice) {
    writeBytes("patch", "BOOMmod.bfs\r\na.bfs");
    load();
    EXPECT_EQ(save(Boom), "Готово!");
    EXPECT_EQ(save(Boom), "Готово!");
    EXPECT_EQ(readBytes("patch"), "a.bfs\r\nBOOMmod.bfs");
    EXPECT_THAT(lines_, ::testing::ElementsAre("a.bfs"));
}

TEST_F(Selection, FailedSaveKeepsTheBaseForTheNextPress) {
    writeBytes("patch", "a.bfs\r\nBOOMmod.bfs");
    load();
    fs::permissions("patch", fs::perms(0444));
    EXPECT_THROW(save(AllTicked), std::runtime_error);
    EXPECT_THAT(lines_, ::testing::ElementsAre("a.bfs"));
    EXPECT_EQ(readBytes("patch"), "a.bfs\r\nBOOMmod.bfs");
    fs::permissions("patch", fs::perms(0644));
    save(Multiplayer);
    EXPECT_EQ(readBytes("patch"), "a.bfs\r\nmultiplayeroptions.bfs");
}
