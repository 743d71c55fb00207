// The start-up load and the save when another program holds the list open on Windows, or a read fails.
#include "selection_fixture.h"
#include "windows_files.h"

#include <stdexcept>

#include <gmock/gmock.h>

TEST_F(Selection, ListHeldByAnotherWriterAtStartUpIsReportedAndNeverOverwritten) {
    writeBytes("patch", "BOOMmod.bfs");
    {
        HeldOpen writer(L"patch", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ);
        ASSERT_TRUE(writer.valid());
        EXPECT_THROW(load(), std::runtime_error);
    }
    // The writer has let go, yet the list that was never read stays as it is.
    expectUnreadAndKept("BOOMmod.bfs");
}

TEST_F(Selection, ReadOnlyListFailsTheSaveAndKeepsTheBase) {
    writeBytes("patch", "a.bfs\r\nBOOMmod.bfs");
    load();
    ASSERT_TRUE(::SetFileAttributesW(L"patch", FILE_ATTRIBUTE_READONLY));
    EXPECT_THROW(save(AllTicked), std::runtime_error);
    EXPECT_THAT(lines_, ::testing::ElementsAre("a.bfs"));
    EXPECT_EQ(readBytes("patch"), "a.bfs\r\nBOOMmod.bfs");
    ::SetFileAttributesW(L"patch", FILE_ATTRIBUTE_NORMAL);
    save(Multiplayer);
    EXPECT_EQ(readBytes("patch"), "a.bfs\r\nmultiplayeroptions.bfs");
}

TEST_F(Selection, FailureAtEachStepOfTheLoadIsReportedAndTheListNeverOverwritten) {
    expectEachFailedLoadStepReportedAndTheListKept(ERROR_READ_FAULT, systemText(ERROR_READ_FAULT));
}
