// Valve's text key-value format, as Steam writes its library list and its app manifests:
// quoted (or bare) keys, each with a quoted value or a block of pairs in braces, `\\` and `\"`
// escapes in quoted text, and `//` comments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace steam {

struct KeyValue {
    std::string key;
    std::string value;               // a text's value; empty for a block
    std::vector<KeyValue> children;  // a block's pairs, in the file's order
    bool isBlock = false;
};

// The first of `pairs` whose key is `key`, letters of either case alike, as Steam reads its keys.
const KeyValue* findKey(const std::vector<KeyValue>& pairs, std::string_view key);

// The pairs of `text`, in order, or nothing when it is not of the format: a text or a block
// that does not end, a brace out of place, a key without a value, blocks nested deeper than
// Steam's files ever are.
std::optional<std::vector<KeyValue>> parseKeyValues(std::string_view text);

}  // namespace steam
