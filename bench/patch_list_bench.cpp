// How long reading, writing, and a start-up load plus one save take, beside the same file work
// done with plain calls and no list logic: the limit of a durable save on this machine.
#include "mod_selection.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace modactivation;

namespace {

// A list of `count` realistic archive names, with a known mod among them.
std::string listBytes(std::int64_t count) {
    EntryList entries{"patch1.bfs"};
    for (std::int64_t i = 1; i < count; ++i) {
        char name[64];
        if (i == count / 2) entries.push_back(KnownMods[i % KnownMods.size()].archive);
        std::snprintf(name, sizeof name, "mods/track_pack_%06lld.bfs", static_cast<long long>(i));
        entries.push_back(name);
    }
    return joinEntries(entries);
}

void putList(const std::string& bytes) { std::ofstream("patch", std::ios::binary) << bytes; }

void Read(benchmark::State& state) {
    putList(listBytes(state.range(0)));
    EntryList entries;
    for (auto _ : state) {
        readPatchList(entries);
        benchmark::DoNotOptimize(entries.size());
    }
}

void Write(benchmark::State& state) {
    const EntryList entries = splitEntries(listBytes(state.range(0)));
    for (auto _ : state) writePatchList(entries);
}

void LoadAndSave(benchmark::State& state) {
    // Saving with the ticks that were loaded gives the same list again from the second round on,
    // so every round loads and saves the same entries.
    putList(listBytes(state.range(0)));
    for (auto _ : state) {
        EntryList lines;
        bool found = false, read = false;
        const auto startUp = loadStartUpList(lines, found, read);
        saveTickedMods(lines, found, read, startUp.ticks);
    }
}

// The same file work with plain calls: read the bytes whole, write them to a new file, flush
// it, move it over the old one, flush the folder. `flush` off shows what the flushes cost.
void fileWork(benchmark::State& state, bool flush) {
    putList(listBytes(state.range(0)));
    for (auto _ : state) {
        std::string bytes(fs::file_size("patch"), '\0');
        const int in = ::open("patch", O_RDONLY);
        if (::read(in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("short read");
        ::close(in);
        const int out = ::open("patch.new", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::write(out, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("short write");
        if (flush) ::fsync(out);
        ::close(out);
        ::rename("patch.new", "patch");
        if (flush) {
            const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
            ::fsync(folder);
            ::close(folder);
        }
    }
}
void Baseline(benchmark::State& state) { fileWork(state, true); }
void BaselineWithoutFlush(benchmark::State& state) { fileWork(state, false); }

void sizes(benchmark::internal::Benchmark* benchmark) {
    for (const std::int64_t count : {10, 10'000, 100'000, 1'000'000}) benchmark->Arg(count);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(Read)->Apply(sizes);
BENCHMARK(Write)->Apply(sizes);
BENCHMARK(LoadAndSave)->Apply(sizes);
BENCHMARK(Baseline)->Apply(sizes);
BENCHMARK(BaselineWithoutFlush)->Apply(sizes);

// Prints the usual table, then the ratios the benchmark exists for.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions, the median stands for the benchmark.
        for (const auto& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto ratio = [this](const std::string& a, const std::string& b) {
            return seconds_.contains(a) && seconds_.contains(b) ? seconds_[a] / seconds_[b] : std::nan("");
        };
        std::printf("\nload+save / baseline, 1,000,000 entries: %.2fx (goal: at most 1.5x)\n",
                    ratio("LoadAndSave/1000000/real_time", "Baseline/1000000/real_time"));
        for (const char* step : {"10000", "100000"}) {
            const std::string from = step, to = from + "0";
            std::printf("load+save, %s -> %s entries (10x): %.2fx the time (goal: at most 11x)\n", from.c_str(),
                        to.c_str(), ratio("LoadAndSave/" + to + "/real_time", "LoadAndSave/" + from + "/real_time"));
        }
        for (const char* count : {"10", "1000000"}) {
            const std::string n = count;
            const double flushed =
                1 - ratio("BaselineWithoutFlush/" + n + "/real_time", "Baseline/" + n + "/real_time");
            std::printf("share of a durable save spent flushing to disk, %s entries: %.0f%%\n", count, 100 * flushed);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Keep freed memory in the process. Otherwise every iteration pays for touching fresh
    // pages again, which on a virtual machine costs more than the work measured, and only the
    // first of a program's saves pays it.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // On the disk the game folder would be on, not in memory: flushing is part of the cost.
    const fs::path folder = fs::current_path() / ("bench-folder-" + std::to_string(::getpid()));
    fs::create_directory(folder);
    fs::current_path(folder);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    fs::current_path(folder.parent_path());
    fs::remove_all(folder);
    return 0;
}
