// A disk's write log as qemu's blklogwrites driver records it (the format of Linux's
// dm-log-writes): every write and flush the machine sent to its disk, in the order they completed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace power_cut {

struct LoggedRequest {
    enum class Kind { Write, Discard, Flush };
    Kind kind;
    std::uint64_t offset = 0;  // on the disk, in bytes
    std::string bytes;         // what a write put there; a discard's zeroes
};

struct WriteLog {
    std::uint32_t sectorSize = 512;
    std::vector<LoggedRequest> requests;
};

// Reads the log file; throws naming the file when it is not such a log or ends early.
WriteLog readWriteLog(const std::string& path);

// Writes `log` to `path` in the same format.
void writeWriteLog(const std::string& path, const WriteLog& log);

}  // namespace power_cut
