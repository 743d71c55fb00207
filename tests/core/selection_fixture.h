// What the window holds between its events, in a temporary folder, driven as the window drives it.
#pragma once

#include "mod_selection.h"
#include "temp_folder.h"

#include <stdexcept>
#include <string>

#include <gmock/gmock.h>

using modactivation::EntryList;
using modactivation::ModTicks;

namespace {

constexpr ModTicks None{false, false, false};
constexpr ModTicks All{true, true, true};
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

    EntryList lines_{"left over"};
    bool found_ = true;
    bool read_ = true;
};
