// A process saving a large list over and over is killed at random moments: whatever the moment,
// "patch" must be one of the two lists, complete.
#include "patch_list.h"
#include "temp_folder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using modactivation::EntryList;
using namespace std::chrono;

namespace {

EntryList largeList(const char* prefix, int count) {
    EntryList entries{"patch1.bfs"};
    for (int i = 0; i < count; ++i) entries.push_back(prefix + std::to_string(i) + ".bfs");
    entries.emplace_back("BOOMmod.bfs");
    return entries;
}

constexpr int Kills = 200;

}  // namespace

using KillMidSave = InTempFolder;

TEST_F(KillMidSave, LeavesTheOldListOrTheNewOneNeverAMix) {
    // Lists of different lengths, so that a file cut short or a mix of the two shows.
    const EntryList first = largeList("mods/first_track_pack_", 20000);
    const EntryList second = largeList("addons/second/car_", 15000);
    const std::string firstBytes = modactivation::joinEntries(first);
    const std::string secondBytes = modactivation::joinEntries(second);

    // How long one save takes here, so that the kills spread over whole saves.
    const auto started = steady_clock::now();
    for (int i = 0; i < 4; ++i) modactivation::writePatchList(i % 2 ? first : second);
    const auto oneSave = duration_cast<microseconds>(steady_clock::now() - started) / 4;

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<long> delay(0, 3 * oneSave.count());
    int leftovers = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            try {
                for (int i = 0;; ++i) modactivation::writePatchList(i % 2 ? first : second);
            } catch (...) {
                ::_exit(1);
            }
        }
        std::this_thread::sleep_for(microseconds(delay(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver failed on its own, status " << status;

        const std::string now = readBytes("patch");
        ASSERT_TRUE(now == firstBytes || now == secondBytes)
            << "after kill " << kill << " the list holds " << now.size() << " bytes that are neither list";
        // A kill in the middle of a save can leave its temporary file; nothing else may appear.
        // Later saves leave those files alone, and are not disturbed by them.
        const auto names = folderContents();
        for (const auto& name : names) {
            if (name == "patch") continue;
            ASSERT_EQ(name.rfind("patch.tmp-", 0), 0u) << name;
        }
        ASSERT_GE(names.size(), static_cast<std::size_t>(leftovers) + 1) << "a temporary file was removed";
        leftovers = static_cast<int>(names.size()) - 1;
    }
    std::printf("%d kills, one save %lld us, %d kills left a temporary file, \"patch\" was whole after every kill\n",
                Kills, static_cast<long long>(oneSave.count()), leftovers);
    RecordProperty("kills", Kills);
    RecordProperty("temporary_files_left", leftovers);
    // Many kills must land inside a save, or this test proves nothing.
    EXPECT_GT(leftovers, 0);
}
