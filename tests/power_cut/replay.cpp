// The host's side of the power-cut test: what a disk's write log holds, the states a power cut can
// leave the disk in, and each state's image. Also makes by hand the log of a list written in
// place, the kind of save the test must catch.
// Usage:
//   power_cut_replay summary LOG                     the log's writes and flushes
//   power_cut_replay states LOG                      one line a state: DURABLE [PENDING...]
//   power_cut_replay apply LOG IMAGE DURABLE [PENDING...]
//                                                    turns IMAGE (the disk before the log) into that state
//   power_cut_replay in-place IMAGE OLD NEW LOG      a log that writes file NEW over the bytes of file OLD
//                                                    in IMAGE, a sector at a time, then flushes
#include "crash_states.h"
#include "write_log.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

using namespace power_cut;

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open \"" + path + "\"");
    return {std::istreambuf_iterator<char>(in), {}};
}

// The widest stretch tells whether every subset of it was tried or a sample.
void printSummary(const WriteLog& log) {
    std::size_t writes = 0, flushes = 0, stretch = 0, widest = 0;
    for (const auto& request : log.requests) {
        if (request.kind == LoggedRequest::Kind::Flush) {
            ++flushes;
            stretch = 0;
        } else {
            ++writes;
            widest = std::max(widest, ++stretch);
        }
    }
    std::printf("%zu writes, %zu flushes, at most %zu writes between two flushes\n", writes, flushes, widest);
}

void printStates(const WriteLog& log) {
    for (const auto& state : crashStates(log)) {
        std::printf("%zu", state.durable);
        for (const auto index : state.pending) std::printf(" %zu", index);
        std::printf("\n");
    }
}

// The list must lie whole in one place on the disk, as a small file just written does.
WriteLog inPlaceLog(const std::string& imagePath, const std::string& oldPath, const std::string& newPath) {
    const std::string image = contentsOf(imagePath);
    const std::string oldList = contentsOf(oldPath);
    const std::string newList = contentsOf(newPath);
    if (oldList.size() != newList.size()) throw std::runtime_error("The two lists differ in length");
    const auto at = image.find(oldList);
    if (at == std::string::npos || at % 512 != 0 || image.find(oldList, at + 1) != std::string::npos)
        throw std::runtime_error("The old list is not in the image once, at the start of a sector");

    WriteLog log;
    std::string sectors = image.substr(at, (oldList.size() + 511) / 512 * 512);
    sectors.replace(0, newList.size(), newList);
    for (std::size_t offset = 0; offset < sectors.size(); offset += 512)
        log.requests.push_back({LoggedRequest::Kind::Write, at + offset, sectors.substr(offset, 512)});
    log.requests.push_back({LoggedRequest::Kind::Flush, 0, {}});
    return log;
}

CrashState stateFrom(int argc, char** argv, int first) {
    CrashState state{.durable = std::stoul(argv[first]), .pending = {}};
    for (int arg = first + 1; arg < argc; ++arg) state.pending.push_back(std::stoul(argv[arg]));
    return state;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    try {
        if (command == "summary" && argc == 3) {
            printSummary(readWriteLog(argv[2]));
        } else if (command == "states" && argc == 3) {
            printStates(readWriteLog(argv[2]));
        } else if (command == "apply" && argc >= 5) {
            applyCrashState(readWriteLog(argv[2]), stateFrom(argc, argv, 4), argv[3]);
        } else if (command == "in-place" && argc == 6) {
            writeWriteLog(argv[5], inPlaceLog(argv[2], argv[3], argv[4]));
        } else {
            std::fprintf(
                stderr,
                "usage: power_cut_replay summary|states LOG, apply LOG IMAGE DURABLE [PENDING...], in-place IMAGE OLD NEW LOG\n");
            return 2;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "power_cut_replay: %s\n", error.what());
        return 1;
    }
    return 0;
}
