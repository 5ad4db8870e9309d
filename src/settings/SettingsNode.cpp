// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsNode.h"

#include "settings/clsConfiguration.h"
#include "settings/detail/SettingsArena.h"
#include "settings/detail/TreeBuilder.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <tuple>

namespace kb {

namespace {

// Nodes up to this size are searched by a scan and carry no index: most
// nodes of a settings file hold a handful of entries.
constexpr std::size_t kScanLimit = 8;

} // namespace

// ---- NodePtr

NodePtr::NodePtr(const NodePtr& other) noexcept : node_(other.node_) {
    if (node_ != nullptr) {
        ++node_->refs_;
    }
}

NodePtr::NodePtr(SettingsNode* node) noexcept : node_(node) {
    ++node_->refs_;
}

void NodePtr::Drop(SettingsNode* node) noexcept {
    if (--node->refs_ == 0) {
        SettingsNode::Free(node);
    }
}

long NodePtr::use_count() const noexcept {
    return node_ != nullptr ? static_cast<long>(node_->refs_) : 0;
}

// ---- moving entries

void EntryRelocation::Construct(Entry* to, SettingText& key, SettingValue& value) noexcept {
    const SettingText::Taken taken;
    if (SettingText* text = std::get_if<SettingText>(&value)) {
        new (to) Entry(std::piecewise_construct, std::forward_as_tuple(taken, key),
                       std::forward_as_tuple(std::in_place_type<SettingText>, taken, *text));
    } else {
        // Numbers, nodes and empty values move without allocating.
        new (to) Entry(std::piecewise_construct, std::forward_as_tuple(taken, key),
                       std::forward_as_tuple(std::move(value)));
    }
}

// ---- the node

NodePtr SettingsNode::Create() {
    return NodePtr(new SettingsNode());
}

SettingsNode::~SettingsNode() {
#ifndef NDEBUG
    if (snapshot_) {
        ShareChildren(-1);
    }
#endif
    // Children are taken out of their owners before these go, so that no
    // node dies while it still holds others: the release of a chain of any
    // depth runs in this loop instead of once per level on the stack.
    std::vector<SettingsNode*> pending;
    DetachChildren(pending);
    while (!pending.empty()) {
        SettingsNode* node = pending.back();
        pending.pop_back();
        node->DetachChildren(pending);
        Free(node); // holds no children any more
    }
    DestroyEntries();
}

NodePtr SettingsNode::Snapshot(const SettingsNode& Root, std::span<const std::string_view> Copied) {
    NodePtr snapshot = Create();
    snapshot->Reserve(Root.count_);
    for (const auto& [key, value] : Root.Entries()) {
        const NodePtr* node = std::get_if<NodePtr>(&value);
        const std::string_view name = key;
        const bool copied = std::ranges::find(Copied, name) != Copied.end();
        if (node && *node && copied) {
            NodePtr copy = CopyNode(**node);
#ifndef NDEBUG
            copy->copy_ = true;
#endif
            snapshot->Add(name, std::move(copy));
        } else {
            snapshot->Add(name, value);
        }
    }
#ifndef NDEBUG
    // The copies are the snapshot's alone: only the nodes still shared with
    // Root are marked.
    snapshot->snapshot_ = true;
    snapshot->ShareChildren(+1);
#endif
    return snapshot;
}

#ifndef NDEBUG
void SettingsNode::ShareChildren(int delta) const noexcept {
    std::vector<const SettingsNode*> pending{this};
    while (!pending.empty()) {
        const SettingsNode* node = pending.back();
        pending.pop_back();
        for (const auto& [key, value] : node->Entries()) {
            if (const NodePtr* child = std::get_if<NodePtr>(&value); child && *child) {
                // A copy the snapshot made is nobody else's.
                if (node == this && (*child)->copy_) {
                    continue;
                }
                (*child)->snapshots_ += static_cast<std::uint32_t>(delta);
                pending.push_back(child->get());
            }
        }
    }
}
#endif

void SettingsNode::CheckNotShared() const noexcept {
#ifndef NDEBUG
    if (snapshots_ != 0) {
        std::fputs("kestrelbay: a settings node that a snapshot shares was changed in place; "
                   "replace the node in its parent instead\n",
                   stderr);
        std::abort();
    }
#endif
}

void SettingsNode::Free(SettingsNode* node) noexcept {
    if (SettingsArena* arena = node->arena_) {
        node->~SettingsNode();
        arena->Release();
    } else {
        delete node;
    }
}

void SettingsNode::DetachChildren(std::vector<SettingsNode*>& pending) noexcept {
    for (std::size_t i = 0; i < count_; ++i) {
        if (NodePtr* child = std::get_if<NodePtr>(&entries_[i].second)) {
            if (SettingsNode* node = std::exchange(child->node_, nullptr)) {
                if (--node->refs_ == 0) {
                    pending.push_back(node);
                }
            }
        }
    }
}

void SettingsNode::DestroyEntries() noexcept {
    for (std::size_t i = 0; i < count_; ++i) {
        entries_[i].~Entry();
    }
    if (heapEntries_) {
        ::operator delete(entries_);
    }
    entries_ = nullptr;
    count_ = 0;
    capacity_ = 0;
    heapEntries_ = false;
    DropIndex();
}

std::uint32_t SettingsNode::Hash(std::string_view key) {
    // Keys are short: eight bytes at a time, multiplied and folded, with a
    // final mix so that keys differing in one digit spread over the index.
    std::uint64_t hash = 0x9e3779b97f4a7c15 ^ key.size();
    const char* bytes = key.data();
    std::size_t left = key.size();
    for (; left >= 8; left -= 8, bytes += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15;
        hash ^= hash >> 29;
    }
    if (left > 0) {
        // The last bytes: as the last eight of the key when it has that many
        // (a fixed-size load), else one by one.
        std::uint64_t word = 0;
        if (key.size() >= 8) {
            std::memcpy(&word, key.data() + key.size() - 8, 8);
        } else {
            for (std::size_t i = 0; i < left; ++i) {
                word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
            }
        }
        hash = (hash ^ word) * 0x9e3779b97f4a7c15;
        hash ^= hash >> 29;
    }
    hash *= 0xbf58476d1ce4e5b9;
    hash ^= hash >> 32;
    return static_cast<std::uint32_t>(hash);
}

std::size_t SettingsNode::Position(std::string_view key, std::uint32_t& hash) const {
    if (count_ > kScanLimit) {
        if (slots_ == nullptr) {
            BuildIndex(std::bit_ceil(std::size_t{count_} * 2 + 2));
        }
        hash = Hash(key);
        const std::size_t mask = (std::size_t{1} << slotBits_) - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& slot = slots_[i];
            if (slot.position == 0) {
                return kNotFound;
            }
            if (slot.hash == hash && entries_[slot.position - 1].first == key) {
                return slot.position - 1;
            }
        }
    }
    // Short keys are held inline, where equal texts have equal words.
    if (std::uintptr_t word = 0; SettingText::InlineWord(key, word)) {
        for (std::size_t i = 0; i < count_; ++i) {
            if (entries_[i].first.Word() == word) {
                return i;
            }
        }
        return kNotFound;
    }
    // A longer key is never held inline.
    for (std::size_t i = 0; i < count_; ++i) {
        if (!entries_[i].first.IsInline() && entries_[i].first.view() == key) {
            return i;
        }
    }
    return kNotFound;
}

void SettingsNode::BuildIndex(std::size_t slots) const {
    Slot* const old = std::exchange(slots_, new Slot[slots]());
    const std::size_t oldSlots = old != nullptr ? std::size_t{1} << slotBits_ : 0;
    slotBits_ = static_cast<std::uint8_t>(std::countr_zero(slots));
    if (old == nullptr) {
        for (std::size_t i = 0; i < count_; ++i) {
            PlaceInIndex(Hash(entries_[i].first), i);
        }
        return;
    }
    // A larger index takes the hashes the old one kept: no key is hashed
    // again.
    for (std::size_t i = 0; i < oldSlots; ++i) {
        if (old[i].position != 0) {
            PlaceInIndex(old[i].hash, old[i].position - 1);
        }
    }
    delete[] old;
}

void SettingsNode::PlaceInIndex(std::uint32_t hash, std::size_t position) const {
    const std::size_t mask = (std::size_t{1} << slotBits_) - 1;
    std::size_t i = hash & mask;
    while (slots_[i].position != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{hash, static_cast<std::uint32_t>(position + 1)};
}

void SettingsNode::DropIndex() const {
    delete[] slots_;
    slots_ = nullptr;
    slotBits_ = 0;
}

void SettingsNode::TooManyEntries() noexcept {
    std::fputs("kestrelbay: a settings node cannot hold so many entries\n", stderr);
    std::abort();
}

void SettingsNode::Grow(std::size_t capacity) {
    CheckNotShared();
    if (capacity > kMostEntries) {
        TooManyEntries();
    }
    auto* grown = static_cast<Entry*>(::operator new(capacity * sizeof(Entry)));
    for (std::size_t i = 0; i < count_; ++i) {
        EntryRelocation::Relocate(entries_[i], grown + i);
    }
    if (heapEntries_) {
        ::operator delete(entries_);
    }
    entries_ = grown;
    capacity_ = static_cast<std::uint32_t>(capacity);
    heapEntries_ = true;
}

void SettingsNode::Reserve(std::size_t Count) {
    if (Count > capacity_) {
        Grow(Count);
    }
}

void SettingsNode::Append(SettingText& key, SettingValue& value, std::uint32_t hash) {
    CheckNotShared();
    if (count_ == capacity_) {
        // Doubling stops at the limit, so that a node can be filled up to it.
        Grow(count_ == kMostEntries
                 ? kMostEntries + 1
                 : std::clamp<std::size_t>(std::size_t{capacity_} * 2, 4, kMostEntries));
    }
    EntryRelocation::Construct(entries_ + count_, key, value);
    ++count_;
    if (slots_ != nullptr) {
        // Kept at most half full, so probes stay short and a free slot exists.
        if (std::size_t{count_} * 2 > (std::size_t{1} << slotBits_)) {
            BuildIndex(std::size_t{2} << slotBits_); // takes the entries indexed so far
        }
        PlaceInIndex(hash, count_ - 1);
    }
}

bool SettingsNode::Add(std::string_view key, SettingValue value) {
    std::uint32_t hash = 0;
    if (Position(key, hash) != kNotFound) {
        return false;
    }
    SettingText text(key);
    Append(text, value, hash);
    return true;
}

SettingValue& SettingsNode::Item(std::string_view key) {
    std::uint32_t hash = 0;
    const std::size_t position = Position(key, hash);
    if (position != kNotFound) {
        return entries_[position].second;
    }
    SettingText text(key);
    SettingValue empty;
    Append(text, empty, hash);
    return entries_[count_ - 1].second;
}

void SettingsNode::SetItem(std::string_view key, SettingValue value) {
    std::uint32_t hash = 0;
    const std::size_t position = Position(key, hash);
    if (position != kNotFound) {
        CheckNotShared();
        entries_[position].second = std::move(value);
        return;
    }
    SettingText text(key);
    Append(text, value, hash);
}

const SettingValue* SettingsNode::Find(std::string_view key) const {
    std::uint32_t hash = 0;
    const std::size_t position = Position(key, hash);
    return position == kNotFound ? nullptr : &entries_[position].second;
}

SettingValue* SettingsNode::Find(std::string_view key) {
    return const_cast<SettingValue*>(std::as_const(*this).Find(key));
}

void SettingsNode::Remove(std::string_view key) {
    std::uint32_t hash = 0;
    const std::size_t position = Position(key, hash);
    if (position == kNotFound) {
        return;
    }
    CheckNotShared();
    entries_[position].~Entry();
    for (std::size_t i = position + 1; i < count_; ++i) {
        EntryRelocation::Relocate(entries_[i], entries_ + i - 1);
    }
    --count_;
    if (slots_ == nullptr) {
        return;
    }
    if (count_ <= kScanLimit) {
        DropIndex();
        return;
    }
    // Later entries moved down by one: re-place every slot with its stored
    // hash, so no key is hashed again.
    const std::size_t size = std::size_t{1} << slotBits_;
    Slot* old = std::exchange(slots_, new Slot[size]());
    for (std::size_t i = 0; i < size; ++i) {
        const Slot& slot = old[i];
        if (slot.position == 0 || slot.position == position + 1) {
            continue;
        }
        const std::size_t moved =
            slot.position > position + 1 ? slot.position - 2 : slot.position - 1;
        PlaceInIndex(slot.hash, moved);
    }
    delete[] old;
}

void SettingsNode::RemoveAll() {
    CheckNotShared();
    // What the entries hold is released after the node is empty, so the
    // node is whole while that runs.
    const std::uint32_t count = std::exchange(count_, 0);
    Entry* const entries = std::exchange(entries_, nullptr);
    const bool heap = std::exchange(heapEntries_, false);
    capacity_ = 0;
    DropIndex();
    for (std::size_t i = 0; i < count; ++i) {
        entries[i].~Entry();
    }
    if (heap) {
        ::operator delete(entries);
    }
}

} // namespace kb
