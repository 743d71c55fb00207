// The start-up load and the save where POSIX permissions or a failing read keep the list unread.
#include "selection_fixture.h"
#include "unprivileged.h"

#include <cerrno>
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
    // Readable again, so that the test can tell the bytes were kept, whoever runs it.
    fs::permissions("patch", fs::perms::owner_read | fs::perms::owner_write);
    expectUnreadAndKept("BOOMmod.bfs");
}

TEST_F(Selection, FailureAtEachStepOfTheLoadIsReportedAndTheListNeverOverwritten) {
    expectEachFailedLoadStepReportedAndTheListKept(EIO, "Input/output error");
}
