// Valve's text key-value format, read in one pass, never deeper than MaxDepth blocks.
#include "key_values.h"

#include <algorithm>

namespace steam {

namespace {

constexpr int MaxDepth = 32;

// ASCII only, as Steam's keys are, and without the C library's locale.
char lowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool sameLetters(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return lowerCase(x) == lowerCase(y); });
}

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The pairs up to the end of the text (depth 0) or of the block, or nothing when malformed.
    std::optional<std::vector<KeyValue>> pairs(int depth) {
        std::vector<KeyValue> read;
        for (;;) {
            skipSpaceAndComments();
            if (at_ == text_.size()) {
                if (depth > 0) return std::nullopt;  // a block that does not end
                return read;
            }
            if (text_[at_] == '}') {
                if (depth == 0) return std::nullopt;
                ++at_;
                return read;
            }
            KeyValue pair;
            if (!word(pair.key)) return std::nullopt;
            skipSpaceAndComments();
            if (at_ < text_.size() && text_[at_] == '{') {
                if (depth + 1 > MaxDepth) return std::nullopt;
                ++at_;
                auto children = pairs(depth + 1);
                if (!children) return std::nullopt;
                pair.children = std::move(*children);
                pair.isBlock = true;
            } else if (!word(pair.value)) {
                return std::nullopt;
            }
            read.push_back(std::move(pair));
        }
    }

private:
    void skipSpaceAndComments() {
        while (at_ < text_.size()) {
            if (isSpace(text_[at_])) {
                ++at_;
            } else if (text_.substr(at_, 2) == "//") {
                const auto end = text_.find('\n', at_);
                at_ = end == std::string_view::npos ? text_.size() : end;
            } else {
                return;
            }
        }
    }

    // A quoted text with its escapes, or a bare word up to a space, a quote or a brace.
    bool word(std::string& out) {
        if (at_ == text_.size() || text_[at_] == '{' || text_[at_] == '}') return false;
        if (text_[at_] != '"') {
            const auto end = text_.find_first_of(" \t\r\n\"{}", at_);
            const auto stop = end == std::string_view::npos ? text_.size() : end;
            out.assign(text_.substr(at_, stop - at_));
            at_ = stop;
            return true;
        }
        for (++at_; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\\' && at_ + 1 < text_.size()) {
                const char escaped = text_[++at_];
                out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
            } else {
                out += c;
            }
        }
        return false;  // a text that does not end
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

const KeyValue* findKey(const std::vector<KeyValue>& pairs, std::string_view key) {
    const auto found = std::ranges::find_if(pairs, [&](const KeyValue& pair) { return sameLetters(pair.key, key); });
    return found == pairs.end() ? nullptr : &*found;
}

std::optional<std::vector<KeyValue>> parseKeyValues(std::string_view text) { return Reader(text).pairs(0); }

}  // namespace steam
