// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One node of a settings tree: an insertion-ordered map from exact keys to
// values. Small nodes are searched by a scan; a node of more entries gets a
// hash index the first time it is searched, so lookups stay O(1) on large
// files without costing anything in the many small nodes nobody searches.

#include "settings/SettingValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace kb {

class SettingsArena;
class TreeBuilder;

// Trees must not contain cycles (a node held, directly or further down, by
// itself): nothing in the program builds one, and copying or writing such a
// tree would never end.
class SettingsNode {
public:
    using Entry = std::pair<SettingText, SettingValue>;

    SettingsNode() = default;
    // Releasing a deeply nested tree does not recurse once per level.
    ~SettingsNode();
    SettingsNode(const SettingsNode&) = delete;
    SettingsNode& operator=(const SettingsNode&) = delete;

    static NodePtr Create();

    // The most entries a node holds (its index counts them in 32 bits). The
    // reader refuses a text with a larger node (SettingsError::TooManyEntries);
    // adding past it here is a fault of the calling code and ends the
    // program, like any broken precondition, rather than throwing.
    static constexpr std::size_t kMostEntries = std::uint32_t{0xffffffff} / 2;

    // Appends an entry. Returns false, and changes nothing, when the key is
    // already present.
    bool Add(std::string_view key, SettingValue value);

    // Read access that behaves like the dictionary the format comes from: an
    // absent key is added at the end with an empty value. The reference stays
    // valid until the node is next changed.
    SettingValue& Item(std::string_view key);

    // Replaces the value in place, or adds the key at the end.
    void SetItem(std::string_view key, SettingValue value);

    // Looks without adding. Null when absent. Valid until the node is next
    // changed.
    const SettingValue* Find(std::string_view key) const;
    SettingValue* Find(std::string_view key);

    bool Exists(std::string_view key) const { return Find(key) != nullptr; }

    // Removes the entry when present; later entries keep their order.
    void Remove(std::string_view key);
    void RemoveAll();

    std::int32_t Count() const { return static_cast<std::int32_t>(count_); }

    // Makes room for Count entries (at most kMostEntries), so that adding
    // them moves nothing.
    void Reserve(std::size_t Count);

    // Keys / Items, in entry order, indexed from 0.
    const SettingText& KeyAt(std::size_t index) const { return entries_[index].first; }
    const SettingValue& ValueAt(std::size_t index) const { return entries_[index].second; }
    SettingValue& ValueAt(std::size_t index) { return entries_[index].second; }

    std::span<const Entry> Entries() const { return {entries_, count_}; }

    // A tree for another thread to read: a new top node holding Root's
    // entries, sharing every node among them but those whose keys are in
    // Copied, which are copied deep. The shared nodes, and all below them,
    // must not be edited in place while the snapshot lives (replace such a
    // node in its parent instead); in builds with assertions on, adding to,
    // replacing in, removing from or growing one of them ends the program.
    // Only what changes a node is caught, not a write through a reference
    // that Item, Find or ValueAt handed out.
    static NodePtr Snapshot(const SettingsNode& Root, std::span<const std::string_view> Copied);

private:
    friend class NodePtr;
    friend class TreeBuilder;

    struct Slot {
        std::uint32_t hash;
        std::uint32_t position; // entry position + 1; 0 marks a free slot
    };
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    static std::uint32_t Hash(std::string_view key);
    // Where Key stands, or kNotFound. Builds the index when the node has
    // outgrown a scan. Hash is Key's hash when the node has an index.
    std::size_t Position(std::string_view key, std::uint32_t& hash) const;
    void BuildIndex(std::size_t slots) const;
    void PlaceInIndex(std::uint32_t hash, std::size_t position) const;
    void DropIndex() const;
    // Appends Key (taken as it is) and Value (a borrowed text in it stays
    // borrowed); the key is not present.
    void Append(SettingText& key, SettingValue& value, std::uint32_t hash);
    void Grow(std::size_t capacity);
    // Reports a node past kMostEntries and ends the program.
    [[noreturn]] static void TooManyEntries() noexcept;
    void DestroyEntries() noexcept;
    // Takes the children held by this node's entries out of them, and adds
    // those that nobody else holds to Pending.
    void DetachChildren(std::vector<SettingsNode*>& pending) noexcept;
    // Releases a node nobody holds any more.
    static void Free(SettingsNode* node) noexcept;
    // Ends the program when a snapshot shares this node (assertions on).
    void CheckNotShared() const noexcept;
#ifndef NDEBUG
    // Adds Delta to the share count of every node below this one's entries.
    void ShareChildren(int delta) const noexcept;
#endif

    std::uint32_t refs_ = 0;
    std::uint32_t count_ = 0;
    std::uint32_t capacity_ = 0;
    // The index has 2^slotBits_ slots, when there is one.
    mutable std::uint8_t slotBits_ = 0;
    // entries_ comes from the heap (else from the arena, or there is none).
    bool heapEntries_ = false;
    Entry* entries_ = nullptr;
    // The arena this node lives in, and whose texts its entries may borrow;
    // null for a node on the heap.
    SettingsArena* arena_ = nullptr;
    mutable Slot* slots_ = nullptr;
#ifndef NDEBUG
    // How many snapshots share this node; only touched on the thread that
    // owns the tree (a snapshot is made and released there).
    mutable std::uint32_t snapshots_ = 0;
    // This node is the top of a snapshot: its children are shared, but for
    // the copies it made (copy_).
    bool snapshot_ = false;
    bool copy_ = false;
#endif
};

} // namespace kb
