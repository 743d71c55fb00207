// Entering the game folder by its name, as the command line gives it (UTF-8): its list is then
// the one read. The refusals, whose reasons are the system's, are in each system's own tests.
#include "patch_list.h"
#include "temp_folder.h"

#include <filesystem>
#include <string>

#include <gmock/gmock.h>

namespace fs = std::filesystem;

using ListFolder = InTempFolder;

TEST_F(ListFolder, EnteringAFolderWithASpaceAndCyrillicLettersMakesItsListTheOneRead) {
    const fs::path game = folder_ / fs::path(u8"ФлэтАут 2");
    fs::create_directory(game);
    writeBytes(game / "patch", "BOOMmod.bfs");
    const std::u8string name = game.u8string();
    modactivation::enterListFolder(std::string(name.begin(), name.end()));
    EXPECT_EQ(fs::current_path(), game);
    modactivation::EntryList entries;
    modactivation::readPatchList(entries);
    EXPECT_THAT(entries, ::testing::ElementsAre("BOOMmod.bfs"));
}
