// Time and peak memory of a start-up load plus one save of hostile lists, at growing sizes, so
// that the time per byte and the memory per byte of file can be read off.
//
// Each load and save runs in a process of its own (this program, started again) that reports
// its own peak resident memory, so that the figure is not what earlier cases left behind. (A
// child's ru_maxrss would not do: Linux carries the parent's peak over into it at exec.)
#include "mod_selection.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace modactivation;

namespace {

constexpr const char* LoadAndSave = "--load-and-save";
constexpr const char* DoNothing = "--do-nothing";

// The peak resident memory of this process so far, in bytes (Linux).
double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) * 1024.0;
    return 0;
}

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

struct Run {
    double seconds = 0;     // wall-clock, load and save
    double cpuSeconds = 0;  // of which computing (user and system), the rest is waiting for the disk
    double peakBytes = 0;
};

// Child side: load the list in `folder` (if given), save it with the ticks found, print the run.
int loadAndSave(const char* folder) {
    Run run;
    if (folder) {
        fs::current_path(folder);
        const auto started = std::chrono::steady_clock::now();
        EntryList base;
        bool found = false, read = false;
        const auto loaded = loadStartUpList(base, found, read);
        saveTickedMods(base, found, read, loaded.ticks);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakBytes = peakResidentBytes();
    std::printf("%.9f %.9f %.0f\n", run.seconds, run.cpuSeconds, run.peakBytes);
    return 0;
}

// Starts this program again in `mode` and reads back the run it prints.
Run runChild(const char* mode, const char* folder) {
    int output[2];
    if (::pipe(output) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::close(output[0]);
        ::close(output[1]);
        ::execl("/proc/self/exe", "hostile_lists_bench", mode, folder, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(output[1]);
    char text[128] = {};
    const auto length = ::read(output[0], text, sizeof text - 1);
    ::close(output[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Run run;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || length <= 0 ||
        std::sscanf(text, "%lf %lf %lf", &run.seconds, &run.cpuSeconds, &run.peakBytes) != 3)
        throw std::runtime_error("the load and save failed");
    return run;
}

// Peak memory of the program doing nothing: what a case's peak is measured above.
double baselineBytes() {
    static const double bytes = runChild(DoNothing, "-").peakBytes;
    return bytes;
}

std::string filled(std::size_t size, std::string_view piece) {
    std::string bytes;
    bytes.reserve(size + piece.size());
    while (bytes.size() < size) bytes += piece;
    return bytes;
}

std::string randomBytes(std::size_t size) {
    std::mt19937_64 random(7);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const auto word = random();
        std::memcpy(bytes.data() + i, &word, 8);
    }
    return bytes;
}

using Maker = std::function<std::string(std::size_t)>;

// One case: the list is made once, written before each run (the save rewrites it), and the
// child's own clock and peak memory are what is reported.
void hostileList(benchmark::State& state, const Maker& make) {
    const auto size = static_cast<std::size_t>(state.range(0));
    const std::string bytes = make(size);
    const fs::path folder = fs::temp_directory_path() / ("mods-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    double peak = 0, cpu = 0;
    for (auto _ : state) {
        std::ofstream(folder / PatchFileName, std::ios::binary | std::ios::trunc) << bytes;
        const Run run = runChild(LoadAndSave, folder.c_str());
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakBytes);
        cpu += run.cpuSeconds;
    }
    fs::remove_all(folder);
    const double file = static_cast<double>(bytes.size());
    const double above = std::max(0.0, peak - baselineBytes());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(bytes.size()));
    state.SetComplexityN(static_cast<std::int64_t>(bytes.size()));
    state.counters["file_MB"] = file / 1e6;
    state.counters["cpu_ms"] = cpu * 1e3 / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_per_file_byte"] = file > 0 ? above / file : 0;
}

constexpr std::int64_t MB = 1'000'000;

}  // namespace

// Sizes in bytes of file; a size is rounded up to whole pieces.
#define HOSTILE(name, maker)                           \
    BENCHMARK_CAPTURE(hostileList, name, Maker(maker)) \
        ->ArgName("bytes")                             \
        ->UseManualTime()                              \
        ->Unit(benchmark::kMillisecond)                \
        ->Iterations(3)

HOSTILE(one_line, [](std::size_t n) { return std::string(n, 'x'); })
    ->Arg(25 * MB)
    ->Arg(50 * MB)
    ->Arg(100 * MB)
    ->Complexity(benchmark::oN);
// "ab" and a line feed: 1,000,000 lines at 3 MB.
HOSTILE(short_lines, [](std::size_t n) { return filled(n, "ab\n"); })
    ->Arg(750'000)
    ->Arg(1'500'000)
    ->Arg(3 * MB)
    ->Complexity(benchmark::oN);
HOSTILE(archive_names, [](std::size_t n) { return filled(n, "mods/track_pack_0001.bfs\r\n"); })
    ->Arg(25 * MB / 4)
    ->Arg(25 * MB / 2)
    ->Arg(25 * MB)
    ->Complexity(benchmark::oN);
HOSTILE(random_binary, randomBytes)->Arg(25 * MB / 4)->Arg(25 * MB / 2)->Arg(25 * MB)->Complexity(benchmark::oN);
HOSTILE(nul_first, [](std::size_t n) { return std::string(1, '\0').append(n, 'x'); })
    ->Arg(25 * MB)
    ->Arg(50 * MB)
    ->Arg(100 * MB)
    ->Complexity(benchmark::oN);
HOSTILE(only_crs, [](std::size_t n) { return std::string(n, '\r'); })
    ->Arg(MB / 4)
    ->Arg(MB / 2)
    ->Arg(MB)
    ->Complexity(benchmark::oN);
HOSTILE(byte_order_mark,
        [](std::size_t n) { return std::string("\xEF\xBB\xBF").append(filled(n, "patch1.bfs\r\nBOOMmod.bfs\r\n")); })
    ->Arg(25 * MB / 4)
    ->Arg(25 * MB / 2)
    ->Arg(25 * MB)
    ->Complexity(benchmark::oN);
HOSTILE(not_utf8, [](std::size_t n) { return filled(n, "\xC3\x28\xFF\xFE\x80\xCF\xE0.bfs\n"); })
    ->Arg(25 * MB / 4)
    ->Arg(25 * MB / 2)
    ->Arg(25 * MB)
    ->Complexity(benchmark::oN);
HOSTILE(trailing_blanks, [](std::size_t n) { return filled(n, "BOOMmod.bfs   \r\n"); })
    ->Arg(25 * MB / 4)
    ->Arg(25 * MB / 2)
    ->Arg(25 * MB)
    ->Complexity(benchmark::oN);
HOSTILE(empty_file, [](std::size_t) { return std::string(); })->Arg(0);

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], LoadAndSave) == 0) return loadAndSave(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], DoNothing) == 0) return loadAndSave(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
