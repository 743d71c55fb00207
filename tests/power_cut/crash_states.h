// The states a disk can be left in by a power cut, given the log of what was sent to it: every
// write before the last completed flush, and any part of the writes sent since then.
#pragma once

#include "write_log.h"

#include <cstddef>
#include <vector>

namespace power_cut {

struct CrashState {
    std::size_t durable = 0;           // the first `durable` requests all reached the disk
    std::vector<std::size_t> pending;  // and of the later ones, these writes (in log order)
};

// Between two flushes, every subset of the writes where they are few; where they are many, each
// prefix in order and a sample of random subsets drawn with a fixed seed, so that every run
// checks the same states. The last state is the whole log.
std::vector<CrashState> crashStates(const WriteLog& log);

// The image of `state`, made by applying its writes to `image`, which holds the disk as it was
// before the log began.
void applyCrashState(const WriteLog& log, const CrashState& state, const char* image);

}  // namespace power_cut
