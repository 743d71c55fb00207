// The start-up load and the save where POSIX permissions make the list unreadable.
#include "selection_fixture.h"
#include "unprivileged.h"

#include <stdexcept>

#include <gmock/gmock.h>

namespace fs = std::filesystem;

TEST_F(Selection, UnreadableListIsReportedAndNeverOverwritten) {
    writeBytes("patch", "BOOMmod.bfs");
    fs::permissions("patch", fs::perms::owner_write);
    fs::permissions(folder_, fs::perms(0777));
    {
        Unprivileged unprivileged;
        EXPECT_THROW(load(), std::runtime_error);
    }
    EXPECT_TRUE(found_);
    EXPECT_TRUE(lines_.empty());
    try {
        save(Boom);
        FAIL() << "a list that was never read was overwritten";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("\"patch\" could not be read"));
    }
    EXPECT_EQ(readBytes("patch"), "BOOMmod.bfs");
    EXPECT_THAT(folderContents(), ::testing::ElementsAre("patch"));
}
