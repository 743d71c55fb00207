// The platform files' side of the fault hooks in file_system.h.
#pragma once

#include "file_system.h"

namespace modactivation::file_system {

// The error code the hooks ask `step` to fail with, or 0.
int injectedFault(LoadStep step);
int injectedFault(SaveStep step);

}  // namespace modactivation::file_system
