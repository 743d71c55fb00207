// The platform files' side of the fault hook in file_system.h.
#pragma once

#include "file_system.h"

namespace modactivation::file_system {

// The error code the hook asks `step` to fail with, or 0.
int injectedFault(SaveStep step);

}  // namespace modactivation::file_system
