// The list's bytes to entries and back, byte for byte.
#include "patch_list.h"

#include <gtest/gtest.h>

using modactivation::EntryList;
using namespace std::string_literals;

struct SplitCase {
    std::string bytes;
    EntryList entries;
    friend void PrintTo(const SplitCase& example, std::ostream* out) {
        *out << ::testing::PrintToString(example.bytes);
    }
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, GivesTheEntries) { EXPECT_EQ(modactivation::splitEntries(GetParam().bytes), GetParam().entries); }

INSTANTIATE_TEST_SUITE_P(LineBreaks, Splitting,
                         ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\r\nb", {"a", "b"}},
                                           SplitCase{"a\nb", {"a", "b"}}, SplitCase{"a\rb", {"a", "b"}},
                                           SplitCase{"a\n\rb", {"a", "", "b"}},
                                           SplitCase{"a\nb\n\nc", {"a", "b", "", "c"}}, SplitCase{"a\r\n", {"a"}},
                                           SplitCase{"a\r\n\r\n", {"a", ""}}, SplitCase{"\r\n", {""}},
                                           SplitCase{"\r\n\r\nb", {"", "", "b"}}, SplitCase{"\n\nb", {"", "", "b"}},
                                           SplitCase{"a\r\r\nb", {"a", "", "b"}}));

INSTANTIATE_TEST_SUITE_P(Nul, Splitting,
                         ::testing::Values(SplitCase{"\0a"s, {}}, SplitCase{"a\r\n\0b"s, {"a"}},
                                           SplitCase{"a\0b\r\nc"s, {"a"}}));

INSTANTIATE_TEST_SUITE_P(BytesKept, Splitting,
                         ::testing::Values(SplitCase{" BOOMmod.bfs\r\nx.bfs \t", {" BOOMmod.bfs", "x.bfs \t"}},
                                           SplitCase{"\xEF\xBB\xBFpatch1.bfs\r\n\xCC\xEE\xE4.bfs",
                                                     {"\xEF\xBB\xBFpatch1.bfs", "\xCC\xEE\xE4.bfs"}}));

struct JoinCase {
    EntryList entries;
    std::string bytes;
    friend void PrintTo(const JoinCase& example, std::ostream* out) {
        *out << ::testing::PrintToString(example.entries);
    }
};

class Joining : public ::testing::TestWithParam<JoinCase> {};

TEST_P(Joining, GivesTheBytes) { EXPECT_EQ(modactivation::joinEntries(GetParam().entries), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(CrLfBetween, Joining,
                         ::testing::Values(JoinCase{{}, ""}, JoinCase{{""}, ""}, JoinCase{{"a"}, "a"},
                                           JoinCase{{"a", "b"}, "a\r\nb"}, JoinCase{{"a", ""}, "a\r\n"},
                                           JoinCase{{"", "b"}, "\r\nb"}, JoinCase{{"", ""}, "\r\n"}));

TEST(RoundTrip, EveryListComesBackUnlessItsLastEntryIsEmpty) {
    const std::vector<EntryList> lists = {{"a"}, {"a", "b"}, {"", "b"}, {" x ", "", "y"}, {"", "", "z"}};
    for (const auto& list : lists) EXPECT_EQ(modactivation::splitEntries(modactivation::joinEntries(list)), list);
    EXPECT_EQ(modactivation::splitEntries(modactivation::joinEntries({"a", ""})), EntryList{"a"});
}

// The fuzz targets' round trips compare lists with this operator, so it must tell apart lists
// that differ only in where their entries end, or only in their bytes.
TEST(ListEquality, NeedsTheSameBytesAndTheSameEnds) {
    EXPECT_EQ((EntryList{"a", "b"}), (EntryList{"a", "b"}));
    EXPECT_NE((EntryList{"ab"}), (EntryList{"a", "b"}));
    EXPECT_NE((EntryList{"a", ""}), (EntryList{"a"}));
    EXPECT_NE((EntryList{"ab"}), (EntryList{"ac"}));
    EXPECT_NE((EntryList{"a", "b"}), (EntryList{"a", "c"}));
}
