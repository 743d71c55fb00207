// How long finding the game takes before the folder chooser opens, with Steam's library list at
// growing sizes: a player's few kilobytes, the most that is read, and a 10 MB file that is not.
#include "steam_library.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// A home whose Steam lists its libraries in about `bytes` bytes: its own folder, then one library
// that holds the game, named again and again.
class Home {
public:
    explicit Home(std::size_t bytes) {
        std::random_device random;
        root_ = fs::temp_directory_path() / ("steam-bench-" + std::to_string(random()));
        const fs::path steam = root_ / "home/.local/share/Steam";
        fs::create_directories(steam / "steamapps/common");
        fs::create_directories(root_ / "library/steamapps/common/FlatOut 2");
        std::string list = "\"libraryfolders\"\n{\n";
        for (int number = 0; list.size() < bytes; ++number) {
            const std::string path = number == 0 ? steam.string() : (root_ / "library").string();
            list += "\t\"" + std::to_string(number) + "\"\n\t{\n\t\t\"path\"\t\t\"" + path +
                    "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"" + std::to_string(100000 + number) +
                    "\"\t\t\"123456\"\n\t\t}\n\t}\n";
        }
        std::ofstream(steam / "steamapps/libraryfolders.vdf", std::ios::binary) << list << "}\n";
    }
    ~Home() { fs::remove_all(root_); }
    std::string home() const { return (root_ / "home").string(); }

private:
    fs::path root_;
};

void ChooserStart(benchmark::State& state) {
    const Home home(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(steam::chooserStart(steam::linuxSteamFolders(home.home())));
    state.SetLabel(state.range(0) > (1 << 20) ? "not read: too big" : "read");
}
BENCHMARK(ChooserStart)->Arg(4 << 10)->Arg(1000 << 10)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
