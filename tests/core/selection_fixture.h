// What the window holds between its events, in a temporary folder, driven as the window drives it.
#pragma once

#include "every_mod.h"
#include "fault_hooks.h"
#include "mod_selection.h"
#include "temp_folder.h"

#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

using modactivation::EntryList;
using modactivation::ModTicks;

namespace {

constexpr ModTicks None{false, false, false};
constexpr ModTicks Multiplayer{true, false, false};
constexpr ModTicks Realistic{false, true, false};
constexpr ModTicks Boom{false, false, true};

}  // namespace

class Selection : public InTempFolder {
protected:
    modactivation::StartUpResult load() { return modactivation::loadStartUpList(lines_, found_, read_); }
    std::string_view save(const ModTicks& ticks) { return modactivation::saveTickedMods(lines_, found_, read_, ticks); }

    // After a start-up that found the list but could not read it: a save is refused with a
    // message that says so, and the list keeps `bytes`.
    void expectUnreadAndKept(const std::string& bytes) {
        EXPECT_TRUE(found_);
        EXPECT_TRUE(lines_.empty());
        try {
            save(Boom);
            FAIL() << "a list that was never read was overwritten";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("\"patch\" could not be read"));
        }
        EXPECT_EQ(readBytes("patch"), bytes);
        EXPECT_THAT(folderContents(), ::testing::ElementsAre("patch"));
    }

    // The start-up load made to fail at each of its steps in turn with the system's `error`: the
    // message names the file and `reason`, and the list is then never overwritten. Only the first
    // call of the failing step fails, so a load that went on after a failure would succeed.
    void expectEachFailedLoadStepReportedAndTheListKept(int error, const std::string& reason) {
        using modactivation::file_system::LoadStep;
        writeBytes("patch", "BOOMmod.bfs");
        for (const auto failing : {LoadStep::Open, LoadStep::Size, LoadStep::Read}) {
            SCOPED_TRACE(static_cast<int>(failing));
            int calls = 0;
            modactivation::file_system::setLoadFaultHook(
                [&](LoadStep step) { return step == failing && calls++ == 0 ? error : 0; });
            try {
                load();
                ADD_FAILURE() << "the load went on after the failure";
            } catch (const std::runtime_error& failure) {
                EXPECT_THAT(failure.what(), ::testing::HasSubstr("\"patch\": " + reason));
            }
            modactivation::file_system::setLoadFaultHook(nullptr);
            expectUnreadAndKept("BOOMmod.bfs");
        }
    }

    EntryList lines_{"left over"};
    bool found_ = true;
    bool read_ = true;
};
