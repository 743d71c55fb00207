// Where the chooser opens, in each home of the table, and that Steam's files are only read.
#include "steam_homes.h"
#include "steam_library.h"
#include "temp_folder.h"
#include "unprivileged.h"

#include <map>

#include <gmock/gmock.h>

namespace fs = std::filesystem;

class ChooserStartIn : public InTempFolder, public ::testing::WithParamInterface<SteamHome> {
protected:
    // Every file and folder under `root`, with its content and time, to tell that nothing changed.
    static std::map<fs::path, std::pair<std::string, fs::file_time_type>> snapshot(const fs::path& root) {
        // Paths are the keys, so a file that is added or removed makes two snapshots differ just
        // as a changed one does.
        std::map<fs::path, std::pair<std::string, fs::file_time_type>> seen;
        // The iterator does not follow links to folders by default, so the walk ends even in the
        // home whose links form a loop.
        for (auto item = fs::recursive_directory_iterator(root); item != fs::recursive_directory_iterator(); ++item) {
            std::error_code error;
            // A link that leads nowhere has no time to read. The overload with an error code
            // returns a fixed minimum value instead of throwing, so such a link compares equal in
            // both snapshots.
            const auto time = fs::last_write_time(item->path(), error);
            seen[item->path()] = {item->is_regular_file(error) ? readBytes(item->path()) : "", time};
        }
        return seen;
    }
};

TEST_P(ChooserStartIn, IsTheGameElseTheFirstLibrarysGamesElseNothing) {
    makeSteamHome(folder_, GetParam());
    // Taken after the home is built and before the search, so only what the search does can make a
    // difference.
    const auto before = snapshot(folder_);
    const auto start = steam::chooserStart(steam::linuxSteamFolders((folder_ / "home").string()));
    // The table's "home" means that no library was found: the search itself returns nothing, and
    // opening the home folder is left to its caller.
    if (GetParam().opensOn == "home") EXPECT_EQ(start, std::nullopt);
    else EXPECT_EQ(start, GetParam().opensOnUnder(folder_).string());
    EXPECT_EQ(snapshot(folder_), before) << "a file of Steam's was written";
}

INSTANTIATE_TEST_SUITE_P(Homes, ChooserStartIn, ::testing::ValuesIn(steam_homes::all()),
                         [](const auto& info) { return std::string(info.param.name); });

// The Steam folder is reached in three ways here: through the link, directly, and as entry "0" of
// its own list. It is expected once, under the link's path, followed by the second library with
// the trailing slash that the list gives it.
TEST_F(InTempFolder, EachLibraryIsListedOnceHoweverItIsReached) {
    using namespace steam_homes;
    makeSteamHome(folder_, {"",
                            {{Games, ""}, {GameInSecondLibrary, ""}, {List, listOf(SecondLibrary)}},
                            {{"home/.steam/steam", "@/" + Steam}},
                            ""});
    EXPECT_THAT(steam::libraries(steam::linuxSteamFolders((folder_ / "home").string())),
                ::testing::ElementsAre((folder_ / "home/.steam/steam").string(), (folder_ / SecondLibrary).string()));
}

// A list that cannot be read is passed over, as if there were none.
TEST_F(InTempFolder, AnUnreadableListIsPassedOver) {
    using namespace steam_homes;
    // The list itself is well formed, so `false` sets the expected folder to the first library's
    // games only because of the permissions removed below.
    const SteamHome home = withList("", listOf(SecondLibrary), false);
    makeSteamHome(folder_, home);
    fs::permissions(folder_ / List, fs::perms::none);
    // Permission bits do not stop root from reading, so removing them is not enough when the tests
    // run as root. The object stays in scope through the search.
    const Unprivileged user;
    EXPECT_EQ(steam::chooserStart(steam::linuxSteamFolders((folder_ / "home").string())),
              home.opensOnUnder(folder_).string());
}
