// The list file on a real file system: presence, reading, the atomic save and its failures.
#include "file_size_limit.h"
#include "file_system.h"
#include "patch_list.h"
#include "refused_save.h"
#include "temp_folder.h"
#include "unprivileged.h"

#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

using modactivation::EntryList;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const std::string OldList = "patch1.bfs\r\nmods/old.bfs\r\nBOOMmod.bfs";

}  // namespace

using PatchFile = InTempFolder;

TEST_F(PatchFile, IsPresentOnlyAsAFileOrALinkToOne) {
    EXPECT_FALSE(modactivation::patchListExists());
    fs::create_directory("patch");
    EXPECT_FALSE(modactivation::patchListExists());
    fs::remove("patch");
    fs::create_symlink("nowhere", "patch");
    EXPECT_FALSE(modactivation::patchListExists());
    writeBytes("nowhere", "");
    EXPECT_TRUE(modactivation::patchListExists());
}

TEST_F(PatchFile, ReadsTheEntriesOfTheFile) {
    writeBytes("patch", OldList + "\r\n");
    EntryList entries{"stale"};
    modactivation::readPatchList(entries);
    EXPECT_THAT(entries, ElementsAre("patch1.bfs", "mods/old.bfs", "BOOMmod.bfs"));
}

TEST_F(PatchFile, ReadFailureNamesTheFileAndKeepsTheEntries) {
    writeBytes("patch", OldList);
    fs::permissions("patch", fs::perms::owner_write);
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::others_exec);
    EntryList entries{"kept"};
    Unprivileged unprivileged;
    try {
        modactivation::readPatchList(entries);
        FAIL() << "an unreadable list was read";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"patch\""));
        EXPECT_THAT(error.what(), HasSubstr("Permission denied"));
    }
    EXPECT_THAT(entries, ElementsAre("kept"));
}

TEST_F(PatchFile, FolderThatCannotBeEnteredIsNamedWithTheReasonAndNothingMoves) {
    writeBytes("a file", "");
    fs::create_directory("locked");
    fs::permissions("locked", fs::perms::owner_all);
    const std::pair<std::string, std::string> cases[] = {
        {"missing", "Cannot open folder \"missing\": No such file or directory"},
        {"a file", "Cannot open folder \"a file\": Not a directory"},
        {"locked", "Cannot open folder \"locked\": Permission denied"},
    };
    Unprivileged unprivileged;
    for (const auto& [folder, message] : cases) {
        try {
            modactivation::enterListFolder(folder);
            ADD_FAILURE() << folder << " was entered";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), message);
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

TEST_F(PatchFile, NewListGetsTheUsualPermissionsAndAnOldOneKeepsItsOwn) {
    const mode_t mask = ::umask(022);
    modactivation::writePatchList({"a"});
    EXPECT_EQ(fs::status("patch").permissions(), fs::perms(0644));
    fs::permissions("patch", fs::perms(0640));
    modactivation::writePatchList({"b"});
    EXPECT_EQ(fs::status("patch").permissions(), fs::perms(0640));
    ::umask(mask);
}

TEST_F(PatchFile, ALinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory("lists");
    writeBytes("lists/mine", OldList);
    fs::create_symlink("lists/mine", "patch");
    modactivation::writePatchList({"new.bfs"});
    EXPECT_TRUE(fs::is_symlink("patch"));
    EXPECT_EQ(readBytes("lists/mine"), "new.bfs");
    EXPECT_THAT(folderContents(), ElementsAre("lists", "patch"));
    EXPECT_EQ(std::distance(fs::directory_iterator("lists"), fs::directory_iterator()), 1);
}

TEST_F(RefusedSave, ReadOnlyListEvenForRoot) {
    writeBytes("patch", OldList);
    fs::permissions("patch", fs::perms(0444));
    expectRefused("read-only");
    EXPECT_EQ(readBytes("patch"), OldList);
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, ListOwnedBySomebodyElse) {
    writeBytes("patch", OldList);
    fs::permissions("patch", fs::perms(0644));
    fs::permissions(folder_, fs::perms(0777));
    Unprivileged unprivileged;
    expectRefused("Permission denied");
    EXPECT_EQ(readBytes("patch"), OldList);
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, DirectoryNamedPatch) {
    fs::create_directory("patch");
    expectRefused("Is a directory");
    EXPECT_TRUE(fs::is_directory("patch"));
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, FolderThatCannotTakeANewFile) {
    writeBytes("patch", OldList);
    fs::permissions("patch", fs::perms(0666));  // writable in place, but no new file may go beside it
    fs::permissions(folder_, fs::perms(0755));
    Unprivileged unprivileged;
    expectRefused("Permission denied");
    EXPECT_EQ(readBytes("patch"), OldList);
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, FullDiskAtAnyPointOfTheNewFile) {
    writeBytes("patch", OldList);
    const auto newSize = std::string("new.bfs\r\nBOOMmod.bfs").size();
    for (const rlim_t room : {rlim_t{0}, rlim_t{1}, rlim_t{newSize / 2}, rlim_t{newSize - 1}}) {
        SCOPED_TRACE(room);
        {
            FileSizeLimit limit(room);
            expectRefused("File too large");
        }
        EXPECT_EQ(readBytes("patch"), OldList);
        EXPECT_THAT(folderContents(), ElementsAre("patch"));
    }
    modactivation::writePatchList({"new.bfs"});
    EXPECT_EQ(readBytes("patch"), "new.bfs");
}

TEST_F(RefusedSave, FailureAtEachStepOfTheSave) {
    using modactivation::file_system::SaveStep;
    writeBytes("patch", OldList);
    for (const auto failing : {SaveStep::Create, SaveStep::Write, SaveStep::Flush, SaveStep::Close, SaveStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        modactivation::file_system::setSaveFaultHook([failing](SaveStep step) { return step == failing ? EIO : 0; });
        expectRefused("Input/output error");
        modactivation::file_system::setSaveFaultHook(nullptr);
        EXPECT_EQ(readBytes("patch"), OldList);
        EXPECT_THAT(folderContents(), ElementsAre("patch"));
    }
}
