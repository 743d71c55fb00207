// Lists no player should have but some will: each is loaded and saved with nothing changed, and
// what went in comes out as the line rules say.
#include "mod_selection.h"
#include "list_properties.h"
#include "temp_folder.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include <gmock/gmock.h>

using namespace modactivation;

namespace {

std::string repeated(std::string_view piece, std::size_t times) {
    std::string bytes;
    bytes.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) bytes += piece;
    return bytes;
}

std::string randomBytes(std::size_t size) {
    std::mt19937 random(20240501);  // fixed, so that a failure can be replayed
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

struct HostileList {
    const char* name;
    std::function<std::string()> bytes;
    ModTicks ticks;                                        // as the load finds them
    std::function<std::string(const std::string&)> saved;  // what the save writes, given the input
};

// Shown by the test's name, not as bytes.
void PrintTo(const HostileList& list, std::ostream* out) { *out << list.name; }

// A list holding no known archive is saved as the text it reads as.
const auto unchangedRules = [](const std::string& in) { return fuzz::normalizedText(in); };
const auto literally = [](std::string out) { return [out](const std::string&) { return out; }; };
const std::string ByteOrderMark = "\xEF\xBB\xBF";

const HostileList HostileLists[] = {
    {"a million short lines",
     [] { return repeated("ab\n", 1'000'000); },
     {},
     [](const std::string&) { return repeated("ab\r\n", 999'999) + "ab"; }},
    {"random binary", [] { return randomBytes(1 << 20); }, {}, unchangedRules},
    {"NUL first", [] { return std::string("\0BOOMmod.bfs\r\npatch1.bfs", 24); }, {}, literally("")},
    {"only CRs",
     [] { return std::string(10'000, '\r'); },
     {},
     [](const std::string&) { return repeated("\r\n", 9'999); }},
    {"byte-order mark before a known archive",
     [] { return ByteOrderMark + "BOOMmod.bfs\r\npatch1.bfs\r\n"; },
     {},
     literally(ByteOrderMark + "BOOMmod.bfs\r\npatch1.bfs")},
    {"byte-order mark before other entries",
     [] { return ByteOrderMark + "patch1.bfs\r\nmultiplayeroptions.bfs\r\nmods/x.bfs"; },
     {true, false, false},
     literally(ByteOrderMark + "patch1.bfs\r\nmods/x.bfs\r\nmultiplayeroptions.bfs")},
    {"bytes that are not UTF-8",
     [] { return std::string("\xC3\x28\xFF\xFE\r\n\x80\xCF\xE0.bfs\nRealistic_dynamic_objects.bfs\r\n\xED\xA0\x80"); },
     {false, true, false},
     literally("\xC3\x28\xFF\xFE\r\n\x80\xCF\xE0.bfs\r\n\xED\xA0\x80\r\nRealistic_dynamic_objects.bfs")},
    {"names with trailing blanks",
     [] { return std::string("BOOMmod.bfs \r\npatch1.bfs\t\r\n  \r\nBOOMmod.bfs"); },
     {false, false, true},
     literally("BOOMmod.bfs \r\npatch1.bfs\t\r\n  \r\nBOOMmod.bfs")},
    {"0-byte file", [] { return std::string(); }, {}, literally("")},
};

}  // namespace

class HostileListTest : public InTempFolder, public ::testing::WithParamInterface<HostileList> {};

TEST_P(HostileListTest, LoadsAndSavesWhatWentIn) {
    const auto& list = GetParam();
    const std::string in = list.bytes();
    writeBytes("patch", in);
    EntryList base;
    bool found = false, read = false;
    const auto loaded = loadStartUpList(base, found, read);
    EXPECT_TRUE(found && read);
    EXPECT_EQ(loaded.ticks, list.ticks);
    EXPECT_EQ(saveTickedMods(base, found, read, loaded.ticks), SavedMessage);
    // Compared as a whole, and the size first so that a failure on a large list stays readable.
    const std::string expected = list.saved(in);
    const std::string out = readBytes("patch");
    ASSERT_EQ(out.size(), expected.size());
    EXPECT_TRUE(out == expected);
    EXPECT_THAT(folderContents(), ::testing::ElementsAre("patch"));
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileListTest, ::testing::ValuesIn(HostileLists), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A hundred megabytes on one line: written and checked in chunks, so that the test itself holds
// no copy of it.
using HugeLine = InTempFolder;

TEST_F(HugeLine, OfAHundredMegabytesComesBackWhole) {
    constexpr std::size_t Chunk = 1 << 20, Chunks = 100;
    const std::string chunk = randomBytes(Chunk);
    std::string piece = chunk;
    std::erase_if(piece, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    {
        std::ofstream out("patch", std::ios::binary);
        for (std::size_t i = 0; i < Chunks; ++i) out << piece;
    }
    EntryList base;
    bool found = false, read = false;
    const auto loaded = loadStartUpList(base, found, read);
    ASSERT_EQ(base.size(), 1u);
    EXPECT_EQ(loaded.ticks, ModTicks{});
    EXPECT_EQ(saveTickedMods(base, found, read, {false, false, true}), SavedMessage);
    base = EntryList();

    std::ifstream in("patch", std::ios::binary);
    std::string back(piece.size(), '\0');
    for (std::size_t i = 0; i < Chunks; ++i) {
        ASSERT_TRUE(in.read(back.data(), static_cast<std::streamsize>(back.size()))) << "chunk " << i;
        ASSERT_TRUE(back == piece) << "chunk " << i;
    }
    const std::string tail = "\r\nBOOMmod.bfs";
    std::string end(tail.size() + 1, '\0');
    in.read(end.data(), static_cast<std::streamsize>(end.size()));
    EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(tail.size()));
    EXPECT_EQ(end.substr(0, tail.size()), tail);
}
