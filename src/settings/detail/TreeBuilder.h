// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Building trees in an arena (SettingsArena.h): how the reader and the deep
// copy make them. Each node gets room for exactly its entries, and keys and
// texts are laid out beside them, so a tree of many small blocks costs a
// few large allocations rather than several per block.
//
// Texts borrowed from the arena must never be moved through a
// SettingValue's or SettingText's move (that would copy them to the heap):
// the builder's functions take them as they are.

#include "settings/SettingsNode.h"

#include <cstddef>
#include <string_view>

namespace kb {

class SettingsArena;

// Moves entries around without copying borrowed texts.
struct EntryRelocation {
    using Entry = SettingsNode::Entry;
    // Constructs at To an entry holding Key and Value as they are, and
    // leaves both empty.
    static void Construct(Entry* to, SettingText& key, SettingValue& value) noexcept;
    // Constructs at To what From holds, and ends From.
    static void Relocate(Entry& from, Entry* to) noexcept {
        Construct(to, from.first, from.second);
        from.~Entry();
    }
};

class TreeBuilder {
public:
    TreeBuilder();
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    // Text held inline when short, else borrowed from the arena.
    SettingText Text(std::string_view text);

    // A value holding Text as it is (a borrowed text stays borrowed); Text is
    // left empty.
    static SettingValue TextValue(SettingText& text);

    // A new, empty node in the arena with room for Capacity entries.
    NodePtr NewNode(std::size_t capacity);

    // Moves every entry of From into a new node in the arena that has room
    // for exactly them. From (a node of any kind, e.g. one kept for reading
    // a node's entries into) is left empty, with its room for reuse.
    NodePtr Seal(SettingsNode& from);

    // Appends an entry to Node, taking Key and Value as they are. False,
    // with nothing taken, when the key is present.
    static bool Add(SettingsNode& node, SettingText& key, SettingValue& value);

    // Appends an entry to Node without looking for its key: for a copy, and
    // for a large node read in bulk, whose keys FirstDuplicate checks all at
    // once (looking up each key in a large index as it comes misses the
    // cache every time).
    static void AddUnchecked(SettingsNode& node, SettingText& key, SettingValue& value);

    // The position of the first entry whose key an earlier entry of Node
    // already has, or kNoDuplicate.
    static constexpr std::size_t kNoDuplicate = static_cast<std::size_t>(-1);
    static std::size_t FirstDuplicate(const SettingsNode& node);

private:
    SettingsArena* arena_;
};

} // namespace kb
