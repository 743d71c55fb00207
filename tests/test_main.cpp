// The test programs' entry: GoogleTest's own main without the banner it prints first, which opens
// every failure's output and says nothing of it.
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
