// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/detail/TreeBuilder.h"

#include "settings/detail/SettingsArena.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace kb {

namespace {

// A node read with at least this many entries keeps the room they were
// gathered in.
constexpr std::size_t kAdoptFrom = 1024;

} // namespace

TreeBuilder::TreeBuilder() : arena_(SettingsArena::Create()) {}

TreeBuilder::~TreeBuilder() {
    arena_->Release();
}

SettingText TreeBuilder::Text(std::string_view text) {
    return arena_->Text(text);
}

SettingValue TreeBuilder::TextValue(SettingText& text) {
    return SettingValue(std::in_place_type<SettingText>, SettingText::Taken(), text);
}

NodePtr TreeBuilder::NewNode(std::size_t capacity) {
    if (capacity > SettingsNode::kMostEntries) {
        SettingsNode::TooManyEntries();
    }
    auto* node = new (arena_->Allocate(sizeof(SettingsNode), alignof(SettingsNode))) SettingsNode();
    arena_->Hold();
    node->arena_ = arena_;
    if (capacity > 0) {
        node->entries_ = static_cast<SettingsNode::Entry*>(
            arena_->Allocate(capacity * sizeof(SettingsNode::Entry), alignof(SettingsNode::Entry)));
        node->capacity_ = static_cast<std::uint32_t>(capacity);
    }
    return NodePtr(node);
}

NodePtr TreeBuilder::Seal(SettingsNode& from) {
    // A large node keeps the room it grew on the heap rather than being
    // copied once more: its slack is small beside the copy.
    if (from.heapEntries_ && from.count_ >= kAdoptFrom) {
        NodePtr node = NewNode(0);
        node->entries_ = std::exchange(from.entries_, nullptr);
        node->count_ = std::exchange(from.count_, 0);
        node->capacity_ = std::exchange(from.capacity_, 0);
        node->heapEntries_ = std::exchange(from.heapEntries_, false);
        from.DropIndex();
        return node;
    }
    NodePtr node = NewNode(from.count_);
    for (std::size_t i = 0; i < from.count_; ++i) {
        EntryRelocation::Relocate(from.entries_[i], node->entries_ + i);
    }
    node->count_ = from.count_;
    from.count_ = 0;
    from.DropIndex();
    return node;
}

void TreeBuilder::AddUnchecked(SettingsNode& node, SettingText& key, SettingValue& value) {
    node.DropIndex();
    node.Append(key, value, 0);
}

std::size_t TreeBuilder::FirstDuplicate(const SettingsNode& node) {
    const std::size_t count = node.count_;
    if (count < 2) {
        return kNoDuplicate;
    }
    // Each entry's hash above its position, sorted by the hash with a
    // stable radix sort (positions stay ascending among equal hashes):
    // entries whose keys are equal end up side by side, and only those with
    // equal hashes are compared.
    std::vector<std::uint64_t> order(count);
    std::vector<std::uint64_t> sorted(count);
    for (std::size_t i = 0; i < count; ++i) {
        order[i] = std::uint64_t{SettingsNode::Hash(node.entries_[i].first)} << 32 | i;
    }
    for (unsigned shift = 32; shift < 64; shift += 8) {
        std::size_t start[257] = {};
        for (const std::uint64_t item : order) {
            ++start[((item >> shift) & 0xff) + 1];
        }
        for (std::size_t digit = 1; digit <= 256; ++digit) {
            start[digit] += start[digit - 1];
        }
        for (const std::uint64_t item : order) {
            sorted[start[(item >> shift) & 0xff]++] = item;
        }
        order.swap(sorted);
    }
    auto position = [](std::uint64_t item) {
        return static_cast<std::size_t>(item & 0xffffffff);
    };
    auto keyOf = [&](std::uint64_t item) {
        return node.entries_[position(item)].first.view();
    };
    std::size_t first = kNoDuplicate;
    for (std::size_t i = 0; i < count;) {
        std::size_t end = i + 1;
        while (end < count && (order[end] >> 32) == (order[i] >> 32)) {
            ++end;
        }
        if (end - i > 1) {
            // Equal hashes: by key, then position. The second of each run of
            // equal keys is where that key came again.
            std::sort(order.begin() + i, order.begin() + end,
                      [&](std::uint64_t a, std::uint64_t b) {
                          const int byKey = keyOf(a).compare(keyOf(b));
                          return byKey != 0 ? byKey < 0 : position(a) < position(b);
                      });
            for (std::size_t j = i + 1; j < end; ++j) {
                if (keyOf(order[j]) == keyOf(order[j - 1]) &&
                    (j == i + 1 || keyOf(order[j - 1]) != keyOf(order[j - 2]))) {
                    first = std::min(first, position(order[j]));
                }
            }
        }
        i = end;
    }
    return first;
}

bool TreeBuilder::Add(SettingsNode& node, SettingText& key, SettingValue& value) {
    std::uint32_t hash = 0;
    if (node.Position(key, hash) != SettingsNode::kNotFound) {
        return false;
    }
    node.Append(key, value, hash);
    return true;
}

} // namespace kb
