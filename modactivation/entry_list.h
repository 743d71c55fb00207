// An ordered list of entries, duplicates allowed: the working list the window keeps.
#pragma once

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace modactivation {

// One line of the list: its bytes, compared byte for byte, never transcoded.
using Entry = std::string_view;

// The entries are kept as one text and the end of each entry in it, rather than a string each:
// a list of a million short lines then costs a few bytes a line, and no allocation per line.
// Entries are read as views that stay valid until the list next changes.
class EntryList {
public:
    class const_iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using reference = Entry;
        using pointer = void;

        const_iterator() = default;
        const_iterator(const EntryList* list, std::size_t index) : list_(list), index_(index) {}
        Entry operator*() const { return (*list_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }

    private:
        const EntryList* list_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;
    using value_type = Entry;
    using size_type = std::size_t;

    EntryList() = default;
    EntryList(std::initializer_list<Entry> entries);
    // Splitting reads a text into a list this way: the text's bytes, and where each entry ends.
    EntryList(std::string text, std::vector<std::size_t> ends) : text_(std::move(text)), ends_(std::move(ends)) {}

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    Entry operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return Entry(text_).substr(begin, ends_[index] - begin);
    }
    Entry front() const { return (*this)[0]; }
    Entry back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(Entry entry) {
        text_.append(entry);
        ends_.push_back(text_.size());
    }
    void emplace_back(Entry entry) { push_back(entry); }
    void pop_back() { resize(size() - 1); }
    // Keeps the first `count` entries, or adds empty ones up to `count`.
    void resize(std::size_t count);
    void clear() { resize(0); }

    // Removes every entry for which `remove(entry)` holds, keeping the others in order.
    template <class Predicate>
    void eraseIf(Predicate remove);

    friend bool operator==(const EntryList& a, const EntryList& b) { return a.ends_ == b.ends_ && a.text_ == b.text_; }

private:
    std::string text_;
    std::vector<std::size_t> ends_;
};

template <class Predicate>
void EntryList::eraseIf(Predicate remove) {
    // In place: kept bytes only ever move towards the front.
    std::size_t kept = 0, textEnd = 0, begin = 0;
    for (std::size_t index = 0; index < size(); ++index) {
        const std::size_t end = ends_[index];
        const Entry entry = Entry(text_).substr(begin, end - begin);
        if (!remove(entry)) {
            if (textEnd != begin) std::memmove(text_.data() + textEnd, entry.data(), entry.size());
            textEnd += entry.size();
            ends_[kept++] = textEnd;
        }
        begin = end;
    }
    text_.resize(textEnd);
    ends_.resize(kept);
}

}  // namespace modactivation
