// What the window holds between its events, in a temporary folder, driven as the window drives it.
#pragma once

#include "mod_selection.h"
#include "temp_folder.h"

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

    EntryList lines_{"left over"};
    bool found_ = true;
    bool read_ = true;
};
