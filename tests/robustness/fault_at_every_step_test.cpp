// A save made to fail at each of its steps in turn, and at every byte of the new file: the old
// list must survive each time, byte for byte, with an error and nothing left behind.
#include "fault_hooks.h"
#include "patch_list.h"
#include "temp_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#ifndef _WIN32
#include "file_size_limit.h"
#endif

using modactivation::EntryList;
using modactivation::file_system::SaveStep;
using modactivation::file_system::setSaveFaultHook;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// A list of a few kilobytes, as a player with many mods might have.
EntryList listOf(const char* prefix, int count) {
    EntryList entries{"patch1.bfs"};
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/track_pack_%03d.bfs", prefix, i);
        entries.emplace_back(name);
    }
    entries.emplace_back("BOOMmod.bfs");
    return entries;
}

const EntryList OldEntries = listOf("mods", 120);
const EntryList NewEntries = listOf("addons/more", 110);
const std::string OldList = modactivation::joinEntries(OldEntries);
const std::string NewList = modactivation::joinEntries(NewEntries);

const char* stepName(SaveStep step) {
    switch (step) {
    case SaveStep::Create:
        return "create";
    case SaveStep::Write:
        return "write";
    case SaveStep::Flush:
        return "flush";
    case SaveStep::Close:
        return "close";
    case SaveStep::Rename:
        return "rename";
    }
    return "?";
}

}  // namespace

class FaultAtEveryStep : public InTempFolder {
protected:
    void SetUp() override {
        InTempFolder::SetUp();
        writeBytes("patch", OldList);
    }
    void TearDown() override {
        setSaveFaultHook(nullptr);
        std::printf("%s: %d faults injected, %d survived\n", name_, injected_, survived_);
        ::testing::Test::RecordProperty("faults_injected", injected_);
        ::testing::Test::RecordProperty("faults_survived", survived_);
        InTempFolder::TearDown();
    }

    // Saves with a fault in place (set up by the caller) and checks everything the player is
    // promised; then saves once more without it, which must succeed.
    void saveSurvivesTheFault(const std::string& fault) {
        SCOPED_TRACE(fault);
        ++injected_;
        bool raised = false;
        try {
            modactivation::writePatchList(NewEntries);
        } catch (const std::runtime_error& error) {
            raised = true;
            EXPECT_THAT(error.what(), HasSubstr("patch"));
        }
        clearFault();
        const bool oldListKept = readBytes("patch") == OldList;
        const bool nothingLeft = folderContents() == std::vector<std::string>{"patch"};
        EXPECT_TRUE(raised) << "the failed save reported success";
        EXPECT_TRUE(oldListKept) << "the old list was damaged";
        EXPECT_TRUE(nothingLeft) << "a temporary file was left behind";

        bool nextSaveWorks = false;
        try {
            modactivation::writePatchList(NewEntries);
            nextSaveWorks = readBytes("patch") == NewList;
        } catch (const std::runtime_error& error) {
            ADD_FAILURE() << "the save after the fault failed: " << error.what();
        }
        EXPECT_TRUE(nextSaveWorks);
        if (raised && oldListKept && nothingLeft && nextSaveWorks) ++survived_;
        writeBytes("patch", OldList);
    }

    virtual void clearFault() { setSaveFaultHook(nullptr); }

    const char* name_ = "";
    int injected_ = 0;
    int survived_ = 0;
};

// The system calls of one clean save, in order, as the fault hook sees them.
std::vector<SaveStep> stepsOfACleanSave() {
    std::vector<SaveStep> steps;
    setSaveFaultHook([&steps](SaveStep step) {
        steps.push_back(step);
        return 0;
    });
    modactivation::writePatchList(NewEntries);
    setSaveFaultHook(nullptr);
    return steps;
}

TEST_F(FaultAtEveryStep, EachSystemCallOfTheSaveFailingOnce) {
    name_ = "each system call failing once";
    const auto steps = stepsOfACleanSave();
    writeBytes("patch", OldList);
    // Every kind of step is reached, so each one is made to fail below.
    for (const auto kind : {SaveStep::Create, SaveStep::Write, SaveStep::Flush, SaveStep::Close, SaveStep::Rename})
        EXPECT_NE(std::find(steps.begin(), steps.end(), kind), steps.end()) << stepName(kind);

    // A disk that fails outright, and one that is full.
    for (const int error : {EIO, ENOSPC}) {
        for (std::size_t failing = 0; failing < steps.size(); ++failing) {
            std::size_t calls = 0;
            setSaveFaultHook([&calls, failing, error](SaveStep) { return calls++ == failing ? error : 0; });
            saveSurvivesTheFault(std::string(stepName(steps[failing])) + " call " + std::to_string(failing) +
                                 " failing with error " + std::to_string(error));
        }
    }
}

#ifndef _WIN32
class FullDiskAtEveryByte : public FaultAtEveryStep {
protected:
    void clearFault() override { limit_.reset(); }
    std::optional<FileSizeLimit> limit_;
};

TEST_F(FullDiskAtEveryByte, OfTheNewFile) {
    name_ = "full disk at every byte of the new file";
    for (rlim_t room = 0; room < NewList.size(); ++room) {
        limit_.emplace(room);
        saveSurvivesTheFault("room for " + std::to_string(room) + " of " + std::to_string(NewList.size()) + " bytes");
    }
}
#endif
