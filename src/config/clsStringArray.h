// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An ordered list of texts, indexed from 0. Count() is the index of the last
// item (the number of items minus one, -1 when empty): callers walk the list
// from 0 to Count() inclusive.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kb {

class clsStringArray {
public:
    void Add(std::string AddString) { items_.push_back(std::move(AddString)); }

    // Before the item at Index; Count() + 1 appends. Callers check.
    void Insert(std::int32_t Index, std::string Text) {
        items_.insert(items_.begin() + Index, std::move(Text));
    }

    // Takes the item at From out and puts it back so that it is at To; both
    // within 0..Count(). Callers check.
    void Move(std::int32_t From, std::int32_t To) {
        std::string item = std::move(items_[static_cast<std::size_t>(From)]);
        items_.erase(items_.begin() + From);
        items_.insert(items_.begin() + To, std::move(item));
    }

    // Index lies within 0..Count(); callers check.
    void Remove(std::int32_t Index) { items_.erase(items_.begin() + Index); }

    const std::string& Item(std::int32_t Index) const {
        return items_[static_cast<std::size_t>(Index)];
    }

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()) - 1; }

    void Clear() { items_.clear(); }

    const std::vector<std::string>& Items() const { return items_; }

private:
    std::vector<std::string> items_;
};

} // namespace kb
