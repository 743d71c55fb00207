// The fault hooks: tests make one step of a load or a save fail, to prove that the old list
// survives whatever goes wrong. The platform files ask them before each step.
#pragma once

#include <functional>

namespace modactivation::file_system {

// The steps of a load and of a save that can fail, in order.
enum class LoadStep { Open, Size, Read };
enum class SaveStep { Create, Write, Flush, Close, Rename };

// Asked before each step (each read or write, where a step repeats): returns a system error code
// for the step to fail with, as if the system had given it, or 0 to let it run. Unset (the
// default), no step is made to fail.
using LoadFaultHook = std::function<int(LoadStep)>;
using SaveFaultHook = std::function<int(SaveStep)>;
void setLoadFaultHook(LoadFaultHook hook);
void setSaveFaultHook(SaveFaultHook hook);

// The platform files' side: the error code the hooks ask `step` to fail with, or 0.
int injectedFault(LoadStep step);
int injectedFault(SaveStep step);

}  // namespace modactivation::file_system
