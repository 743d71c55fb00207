// Power-cut states in the model of the crash-consistency tools: what a flush covered is on the
// disk; of what came after it, the disk may have kept any part, in any order.
#include "crash_states.h"

#include <cerrno>
#include <cstdint>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace power_cut {

namespace {

// Up to this many writes between two flushes, every subset of them (2^6 = 64 states).
constexpr std::size_t AllSubsetsUpTo = 6;
// Beyond it, besides each prefix, this many random subsets.
constexpr int RandomSubsets = 24;

using Subset = std::vector<std::size_t>;

void addSubsets(std::size_t durable, const std::vector<std::size_t>& writes, std::mt19937& random,
                std::vector<CrashState>& states) {
    std::set<Subset> chosen;
    // All of them is not a crash state here: it is the next stretch's start, or the final state.
    const auto add = [&](Subset subset) {
        if (subset.size() < writes.size() && chosen.insert(subset).second)
            states.push_back({.durable = durable, .pending = std::move(subset)});
    };
    if (writes.size() <= AllSubsetsUpTo) {
        for (std::uint32_t mask = 0; mask < (1u << writes.size()); ++mask) {
            Subset subset;
            for (std::size_t bit = 0; bit < writes.size(); ++bit)
                if (mask & (1u << bit)) subset.push_back(writes[bit]);
            add(subset);
        }
        return;
    }
    for (std::size_t length = 0; length < writes.size(); ++length)
        add(Subset(writes.begin(), writes.begin() + static_cast<std::ptrdiff_t>(length)));
    std::bernoulli_distribution kept(0.5);
    for (int sample = 0; sample < RandomSubsets; ++sample) {
        Subset subset;
        for (const auto write : writes)
            if (kept(random)) subset.push_back(write);
        add(subset);
    }
}

}  // namespace

std::vector<CrashState> crashStates(const WriteLog& log) {
    std::mt19937 random(19);
    std::vector<CrashState> states;
    std::size_t durable = 0;
    std::vector<std::size_t> writes;
    for (std::size_t index = 0; index < log.requests.size(); ++index) {
        if (log.requests[index].kind != LoggedRequest::Kind::Flush) {
            writes.push_back(index);
            continue;
        }
        addSubsets(durable, writes, random, states);
        durable = index + 1;
        writes.clear();
    }
    addSubsets(durable, writes, random, states);
    states.push_back({.durable = log.requests.size(), .pending = {}});
    return states;
}

void applyCrashState(const WriteLog& log, const CrashState& state, const char* image) {
    const int fd = ::open(image, O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), std::string("Cannot open \"") + image + "\"");
    const auto apply = [&](const LoggedRequest& request) {
        if (request.kind == LoggedRequest::Kind::Flush) return;
        const auto written =
            ::pwrite(fd, request.bytes.data(), request.bytes.size(), static_cast<off_t>(request.offset));
        if (written != static_cast<ssize_t>(request.bytes.size())) {
            const int error = written < 0 ? errno : ENOSPC;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), std::string("Cannot write \"") + image + "\"");
        }
    };
    for (std::size_t index = 0; index < state.durable; ++index) apply(log.requests[index]);
    for (const auto index : state.pending) apply(log.requests[index]);
    if (::close(fd) != 0)
        throw std::system_error(errno, std::generic_category(), std::string("Cannot write \"") + image + "\"");
}

}  // namespace power_cut
