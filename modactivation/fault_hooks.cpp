// The fault hooks that tests use to make one step of a load or a save fail.
#include "fault_hooks.h"

#include <utility>

namespace modactivation::file_system {

namespace {
LoadFaultHook& loadHook() {
    static LoadFaultHook installed;
    return installed;
}
SaveFaultHook& saveHook() {
    static SaveFaultHook installed;
    return installed;
}
}  // namespace

void setLoadFaultHook(LoadFaultHook newHook) { loadHook() = std::move(newHook); }
void setSaveFaultHook(SaveFaultHook newHook) { saveHook() = std::move(newHook); }

int injectedFault(LoadStep step) { return loadHook() ? loadHook()(step) : 0; }
int injectedFault(SaveStep step) { return saveHook() ? saveHook()(step) : 0; }

}  // namespace modactivation::file_system
