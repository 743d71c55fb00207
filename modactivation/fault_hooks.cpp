// The fault hook that tests use to make one step of a save fail.
#include "save_faults.h"

#include <utility>

namespace modactivation::file_system {

namespace {
SaveFaultHook& hook() {
    static SaveFaultHook installed;
    return installed;
}
}  // namespace

void setSaveFaultHook(SaveFaultHook newHook) { hook() = std::move(newHook); }

int injectedFault(SaveStep step) { return hook() ? hook()(step) : 0; }

}  // namespace modactivation::file_system
