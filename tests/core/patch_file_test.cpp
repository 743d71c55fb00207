// The list file on a real file system: presence, reading, the atomic save and its failures.
#include "file_size_limit.h"
#include "fault_hooks.h"
#include "patch_list.h"
#include "refused_save.h"
#include "temp_folder.h"
#include "unprivileged.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

using modactivation::EntryList;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const std::string OldList = "patch1.bfs\r\nmods/old.bfs\r\nBOOMmod.bfs";

// Everything under `folder`, links not followed, so that a test sees every file a save made.
std::set<std::string> everythingUnder(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& item : fs::recursive_directory_iterator(folder))
        names.insert(item.path().lexically_relative(folder).string());
    return names;
}

// Saves in a child process, so that a save that never returns fails the test after `limit`
// instead of hanging the whole run. What the save threw, "" when it returned, nothing when it
// did not end in time.
std::optional<std::string> saveInAChildProcess(EntryList entries, std::chrono::milliseconds limit) {
    int channel[2];
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe for the child process");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string thrown;
        try {
            modactivation::writePatchList(entries);
        } catch (const std::exception& error) {
            thrown = error.what();
        }
        (void)!::write(channel[1], thrown.data(), thrown.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    pollfd ended{channel[0], POLLIN, 0};
    std::optional<std::string> outcome;
    if (::poll(&ended, 1, static_cast<int>(limit.count())) == 1) {
        outcome.emplace();
        char chunk[512];
        for (ssize_t count; (count = ::read(channel[0], chunk, sizeof chunk)) > 0;) outcome->append(chunk, count);
    } else {
        ::kill(child, SIGKILL);
    }
    ::waitpid(child, nullptr, 0);
    ::close(channel[0]);
    return outcome;
}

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
    // No permission at all, so that it stays closed to its owner too when the tests run unprivileged.
    fs::permissions("locked", fs::perms::none);
    const std::pair<std::string, std::string> cases[] = {
        {"missing", "Cannot open folder \"missing\": No such file or directory"},
        {"a file", "Cannot open folder \"a file\": Not a directory"},
        {"locked", "Cannot open folder \"locked\": Permission denied"},
    };
    {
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
    fs::permissions("locked", fs::perms::owner_all);  // for the folder's removal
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

// Links from the game folder's "patch", made in the test folder: `absolute` gives the link the
// full path of `to` in the test folder; otherwise `to` is written as it is.
struct Link {
    const char* at;
    const char* to;
    bool absolute = false;
};

struct LinkCase {
    const char* name;
    std::vector<Link> links;
    const char* list;  // the file they lead to, in the test folder
    bool listExists = true;
    friend void PrintTo(const LinkCase& example, std::ostream* out) { *out << example.name; }
};

class LinkedList : public InTempFolder, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedList, TheFileItLeadsToIsReplacedAndEveryLinkKept) {
    const auto& example = GetParam();
    for (const char* folder : {"game", "game/lists", "shared"}) fs::create_directory(folder);
    for (const auto& link : example.links)
        fs::create_symlink(link.absolute ? folder_ / link.to : fs::path(link.to), link.at);
    if (example.listExists) writeBytes(example.list, OldList);
    auto expected = everythingUnder(folder_);
    expected.insert(fs::path(example.list).string());

    fs::current_path("game");
    modactivation::writePatchList({"new.bfs"});
    EXPECT_EQ(readBytes(folder_ / example.list), "new.bfs");
    for (const auto& link : example.links) {
        std::error_code notALink;
        EXPECT_EQ(fs::read_symlink(folder_ / link.at, notALink), link.absolute ? folder_ / link.to : fs::path(link.to))
            << link.at << " is no longer the same link";
    }
    EXPECT_EQ(everythingUnder(folder_), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, LinkedList,
    ::testing::Values(LinkCase{"Absolute", {{"game/patch", "shared/list", true}}, "shared/list"},
                      LinkCase{"ChainThroughASubfolder",
                               {{"game/patch", "lists/mine"}, {"game/lists/mine", "real"}},
                               "game/lists/real"},
                      LinkCase{"UpAndIntoAnotherFolder", {{"game/patch", "../shared/list"}}, "shared/list"},
                      LinkCase{"Dangling", {{"game/patch", "lists/new"}}, "game/lists/new", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PatchFile, LinkToItselfRefusesTheSaveAndWritesNothing) {
    fs::create_symlink("patch", "patch");
    const auto thrown = saveInAChildProcess({"new.bfs"}, std::chrono::seconds(10));
    ASSERT_TRUE(thrown) << "the save did not end within 10 s";
    EXPECT_EQ(*thrown, "Cannot save file \"patch\": Too many levels of symbolic links");
    EXPECT_EQ(fs::read_symlink("patch"), "patch");
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

// Root saving a player's list (from a root shell, say) must leave it the player's: owner and
// group are kept each on its own.
TEST_F(PatchFile, ListSavedByRootKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give the list to another user and save it";
    const std::pair<uid_t, gid_t> owners[] = {{65534, 65534}, {65534, 0}, {0, 65534}};
    for (const auto& [user, group] : owners) {
        SCOPED_TRACE(std::to_string(user) + ":" + std::to_string(group));
        writeBytes("patch", OldList);
        ASSERT_EQ(::chown("patch", user, group), 0);
        modactivation::writePatchList({"new.bfs"});
        struct stat saved = {};
        ASSERT_EQ(::stat("patch", &saved), 0);
        EXPECT_EQ(saved.st_uid, user);
        EXPECT_EQ(saved.st_gid, group);
        EXPECT_EQ(readBytes("patch"), "new.bfs");
    }
}

TEST_F(RefusedSave, ReadOnlyListEvenForRoot) {
    writeBytes("patch", OldList);
    fs::permissions("patch", fs::perms(0444));
    expectRefused("read-only");
    EXPECT_EQ(readBytes("patch"), OldList);
    EXPECT_THAT(folderContents(), ElementsAre("patch"));
}

TEST_F(RefusedSave, ListOwnedBySomebodyElse) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can stand for somebody else, whose list this is";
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
    fs::permissions(folder_, fs::perms(0555));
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
