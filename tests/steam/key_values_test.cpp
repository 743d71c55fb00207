// Valve's text key-value format: what each text reads as, and what is refused.
#include "key_values.h"

#include <gmock/gmock.h>

namespace {

// The pairs as one line: key=value, key{...}, for a whole file at once.
std::string flat(const std::vector<steam::KeyValue>& pairs) {
    std::string text;
    // A block recurses into its children, and each pair, block or not, ends in a semicolon, so "a"
    // { "b" "c" "d" { } } comes out as a{b=c;d{};}; and an empty block, d{};, stays distinct from
    // an empty value, d=;.
    for (const auto& pair : pairs)
        text += pair.key + (pair.isBlock ? "{" + flat(pair.children) + "}" : "=" + pair.value) + ";";
    return text;
}

// `depth` blocks, each in the one before, around `inner`: as written, or as `flat` gives them.
std::string nested(int depth, std::string_view open, std::string_view inner, std::string_view close) {
    std::string text;
    // The opening and closing texts are repeated equally often: a depth of 2 with "a{", "b c" and
    // "}" gives a{a{b c}}.
    for (int level = 0; level < depth; ++level) text += open;
    text += inner;
    for (int level = 0; level < depth; ++level) text += close;
    return text;
}

struct ParseCase {
    const char* name;
    std::string text;
    // An empty string is not the same as nothing: it expects a successful parse that yields no
    // pairs, as for a text of spaces and comments.
    std::optional<std::string> read;  // nothing: refused
    friend void PrintTo(const ParseCase& example, std::ostream* out) { *out << example.name; }
};

class ParseKeyValues : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyValues, ReadsThePairsOrRefusesTheText) {
    const auto pairs = steam::parseKeyValues(GetParam().text);
    // The message is built only when the expectation fails, which is when there are pairs, so the
    // optional is never dereferenced empty.
    if (!GetParam().read) {
        EXPECT_FALSE(pairs.has_value()) << flat(*pairs);
        return;
    }
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(flat(*pairs), *GetParam().read);
}

// The two deep cases sit on either side of the limit: 32 blocks are read, 33 are refused. The
// expected closing is "};" because `flat` ends each block with a semicolon.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseKeyValues,
    ::testing::Values(
        ParseCase{"Empty", "", ""}, ParseCase{"OnlySpaceAndComments", " \n// a comment\n\t", ""},
        ParseCase{"Pair", "\"a\" \"b\"", "a=b;"},
        ParseCase{"Blocks", "\"a\"\n{\n\t\"b\"\t\t\"c\"\n\t\"d\" { }\n}\n", "a{b=c;d{};};"},
        ParseCase{"Escapes", R"("path" "C:\\Program Files\\Steam" "q" "say \"hi\"")",
                  "path=C:\\Program Files\\Steam;q=say \"hi\";"},
        ParseCase{"BareWords", "key value other{x y}", "key=value;other{x=y;};"},
        ParseCase{"CommentAfterAPair", "\"a\" \"b\" // the rest\n\"c\" \"d\"", "a=b;c=d;"},
        ParseCase{"Utf8", "\"path\" \"/home/игрок\"", "path=/home/игрок;"},
        ParseCase{"ValueThatDoesNotEnd", "\"a\" \"b", std::nullopt},
        ParseCase{"KeyWithoutValue", "\"a\"", std::nullopt}, ParseCase{"BlockThatDoesNotEnd", "a { b c", std::nullopt},
        ParseCase{"BraceOutOfPlace", "a b }", std::nullopt}, ParseCase{"BlockWithoutKey", "{ a b }", std::nullopt},
        ParseCase{"NestedBeyondReason", nested(33, "a{", "b c", "}"), std::nullopt},
        ParseCase{"NestedDeepButWithinReason", nested(32, "a{", "b c", "}"), nested(32, "a{", "b=c;", "};")},
        ParseCase{"Nested", "a{b{c{d e}}}", "a{b{c{d=e;};};};"}),
    [](const auto& info) { return std::string(info.param.name); });

// The key looked up is spelled exactly like the second one, so getting "x" shows that order in the
// text decides, not the closer spelling.
TEST(FindKey, TakesTheFirstWithLettersOfEitherCase) {
    const auto pairs = steam::parseKeyValues("\"LibraryFolders\" \"x\" \"libraryfolders\" \"y\"");
    ASSERT_TRUE(pairs);
    ASSERT_NE(steam::findKey(*pairs, "libraryfolders"), nullptr);
    EXPECT_EQ(steam::findKey(*pairs, "libraryfolders")->value, "x");
    EXPECT_EQ(steam::findKey(*pairs, "path"), nullptr);
}

}  // namespace
