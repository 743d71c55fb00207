// The entry list's members that need more than a line.
#include "entry_list.h"

namespace modactivation {

EntryList::EntryList(std::initializer_list<Entry> entries) {
    for (const Entry entry : entries) push_back(entry);
}

void EntryList::resize(std::size_t count) {
    if (count < size()) text_.resize(count == 0 ? 0 : ends_[count - 1]);
    ends_.resize(count, text_.size());
}

}  // namespace modactivation
