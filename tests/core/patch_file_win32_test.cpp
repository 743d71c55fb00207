// The list file on a Windows file system: presence, reading with sharing, the atomic save and
// its failures (read-only attribute, a folder, another program's handle, each failing step, the
// reasons the last step may give, temporary names already taken).
#include "fault_hooks.h"
#include "patch_list.h"
#include "refused_save.h"
#include "temp_folder.h"
#include "windows_files.h"

#include <filesystem>
#include <stdexcept>

#include <gmock/gmock.h>

using modactivation::EntryList;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {
const std::string OldList = "patch1.bfs\r\nmods\\old.bfs\r\nBOOMmod.bfs";
}  // namespace

using PatchFile = InTempFolder;

TEST_F(PatchFile, IsPresentOnlyAsAFile) {
    EXPECT_FALSE(modactivation::patchListExists());
    fs::create_directory("patch");
    EXPECT_FALSE(modactivation::patchListExists());
    fs::remove("patch");
    writeBytes("patch", "");
    EXPECT_TRUE(modactivation::patchListExists());
    ::SetFileAttributesW(L"patch", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(modactivation::patchListExists());
    ::SetFileAttributesW(L"patch", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(PatchFile, ReadsTheEntriesOfTheFileAlsoWhileOthersReadIt) {
    writeBytes("patch", OldList + "\r\n");
    HeldOpen reader(L"patch", GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.valid());
    EntryList entries{"stale"};
    modactivation::readPatchList(entries);
    EXPECT_THAT(entries, ElementsAre("patch1.bfs", "mods\\old.bfs", "BOOMmod.bfs"));
}

// Another program's handle that lets nobody else write shuts the reading out, with the system's
// reason in the message and the entries left as they were.
struct HolderCase {
    const char* name;
    DWORD access;
    DWORD sharing;
    friend void PrintTo(const HolderCase& example, std::ostream* out) { *out << example.name; }
};

class ReadShutOut : public InTempFolder, public ::testing::WithParamInterface<HolderCase> {};

TEST_P(ReadShutOut, NamesTheFileAndTheSystemsReasonAndKeepsTheEntries) {
    writeBytes("patch", OldList);
    HeldOpen holder(L"patch", GetParam().access, GetParam().sharing);
    ASSERT_TRUE(holder.valid());
    EntryList entries{"kept"};
    try {
        modactivation::readPatchList(entries);
        FAIL() << "a list held open by another program was read";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"patch\""));
        EXPECT_THAT(error.what(), HasSubstr(systemText(ERROR_SHARING_VIOLATION)));
    }
    EXPECT_THAT(entries, ElementsAre("kept"));
}

INSTANTIATE_TEST_SUITE_P(Holders, ReadShutOut,
                         ::testing::Values(HolderCase{"WriterSharingReading", GENERIC_WRITE, FILE_SHARE_READ},
                                           HolderCase{"WriterSharingNothing", GENERIC_READ | GENERIC_WRITE, 0},
                                           HolderCase{"ReaderSharingNothing", GENERIC_READ, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatchFile, FolderThatCannotBeEnteredIsNamedWithTheReason) {
    writeBytes("a file", "");
    for (const std::string folder : {"missing", "a file"}) {
        try {
            modactivation::enterListFolder(folder);
            ADD_FAILURE() << folder << " was entered";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr("Cannot open folder \"" + folder + "\": "));
            EXPECT_THAT(error.what(), ::testing::Not(::testing::EndsWith(": ")));
        }
        EXPECT_EQ(fs::current_path(), folder_);
    }
}

TEST_F(PatchFile, WritesTheJoinedEntriesWithNoLineBreakAtTheEnd) {
    modactivation::writePatchList({"a", "b"});
    EXPECT_EQ(readBytes("patch"), "a\r\nb");
    modactivation::writePatchList({""});
    EXPECT_EQ(fs::file_size("patch"), 0u);
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, ReadOnlyAttribute) {
    writeBytes("patch", OldList);
    ASSERT_TRUE(::SetFileAttributesW(L"patch", FILE_ATTRIBUTE_READONLY));
    expectRefused("read-only");
    EXPECT_EQ(readBytes("patch"), OldList);
    EXPECT_EQ(::GetFileAttributesW(L"patch") & FILE_ATTRIBUTE_READONLY, DWORD{FILE_ATTRIBUTE_READONLY});
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
    ::SetFileAttributesW(L"patch", FILE_ATTRIBUTE_NORMAL);
}

TEST_F(RefusedSave, DirectoryNamedPatch) {
    fs::create_directory("patch");
    expectRefused("folder");
    EXPECT_TRUE(fs::is_directory("patch"));
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, ListHeldOpenByAnotherWriter) {
    writeBytes("patch", OldList);
    HeldOpen writer(L"patch", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
    ASSERT_TRUE(writer.valid());
    // Windows and Wine give different reasons (Wine none at all); the player is told what to do.
    expectRefused("open in another program");
    writer.release();
    EXPECT_EQ(readBytes("patch"), OldList);
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, FailureAtEachStepOfTheSave) {
    using modactivation::file_system::SaveStep;
    writeBytes("patch", OldList);
    for (const auto failing : {SaveStep::Create, SaveStep::Write, SaveStep::Flush, SaveStep::Close, SaveStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        modactivation::file_system::setSaveFaultHook(
            [failing](SaveStep step) { return step == failing ? ERROR_DISK_FULL : 0; });
        expectRefused(systemText(ERROR_DISK_FULL));
        modactivation::file_system::setSaveFaultHook(nullptr);
        EXPECT_EQ(readBytes("patch"), OldList);
        EXPECT_THAT(folderContents(), ElementsAre("patch"));
    }
}

// The list replaced for each reason the system may give for refusing: where another program
// holding the list is the likely cause the player is told so, and the system's text comes
// without the line break and full stop it ends with (the window adds its own full stop).
struct ReplaceCase {
    const char* name;
    DWORD error;
    bool likelyInUse;
    friend void PrintTo(const ReplaceCase& example, std::ostream* out) { *out << example.name; }
};

class ReplaceRefused : public InTempFolder, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceRefused, GivesTheSystemsReasonAndKeepsTheList) {
    using modactivation::file_system::SaveStep;
    writeBytes("patch", OldList);
    const DWORD error = GetParam().error;
    modactivation::file_system::setSaveFaultHook(
        [error](SaveStep step) { return step == SaveStep::Rename ? error : 0; });
    try {
        modactivation::writePatchList({"new.bfs"});
        ADD_FAILURE() << "the save was not refused";
    } catch (const std::runtime_error& failure) {
        EXPECT_EQ(failure.what(), "Cannot save file \"patch\": " + systemText(error) +
                                      (GetParam().likelyInUse ? " (is it open in another program?)" : ""));
    }
    modactivation::file_system::setSaveFaultHook(nullptr);
    EXPECT_EQ(readBytes("patch"), OldList);
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

INSTANTIATE_TEST_SUITE_P(Reasons, ReplaceRefused,
                         ::testing::Values(ReplaceCase{"SharingViolation", ERROR_SHARING_VIOLATION, true},
                                           ReplaceCase{"AccessDenied", ERROR_ACCESS_DENIED, true},
                                           ReplaceCase{"DiskFull", ERROR_DISK_FULL, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A temporary name can be taken by a file that an earlier run, killed mid-save, left behind.
TEST_F(RefusedSave, TakenTemporaryNameIsSkippedAndNamesAlwaysTakenEndTheSave) {
    using modactivation::file_system::SaveStep;
    writeBytes("patch", OldList);
    int creations = 0;
    modactivation::file_system::setSaveFaultHook(
        [&creations](SaveStep step) { return step == SaveStep::Create && creations++ == 0 ? ERROR_FILE_EXISTS : 0; });
    modactivation::writePatchList({"new.bfs"});
    EXPECT_EQ(creations, 2);
    EXPECT_EQ(readBytes("patch"), "new.bfs");
    EXPECT_THAT(folderContents(), ElementsAre("patch"));

    // Taken for far longer than the save tries: it gives up with the reason, instead of trying on.
    creations = 0;
    modactivation::file_system::setSaveFaultHook([&creations](SaveStep step) {
        return step == SaveStep::Create && creations++ < 100000 ? ERROR_FILE_EXISTS : 0;
    });
    expectRefused(systemText(ERROR_FILE_EXISTS));
    modactivation::file_system::setSaveFaultHook(nullptr);
    EXPECT_EQ(readBytes("patch"), "new.bfs");
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}
