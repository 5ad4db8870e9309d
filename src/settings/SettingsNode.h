#pragma once

// One node of a settings tree: an insertion-ordered map from exact keys to
// values, with a hash index so that lookups stay O(1) on large files.

#include "settings/SettingValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kb {

// Trees must not contain cycles (a node held, directly or further down, by
// itself): nothing in the program builds one, and copying or writing such a
// tree would never end.
class SettingsNode {
public:
    SettingsNode() = default;
    // Destroying a deeply nested tree must not recurse once per level.
    ~SettingsNode();
    SettingsNode(const SettingsNode&) = delete;
    SettingsNode& operator=(const SettingsNode&) = delete;

    static NodePtr Create() { return std::make_shared<SettingsNode>(); }

    // Appends an entry. Returns false, and changes nothing, when the key is
    // already present.
    bool Add(std::string key, SettingValue value);

    // Read access that behaves like the dictionary the format comes from: an
    // absent key is added at the end with an empty value. The reference stays
    // valid until the node is next changed.
    SettingValue& Item(std::string_view key);

    // Replaces the value in place, or adds the key at the end.
    void SetItem(std::string_view key, SettingValue value);

    // Looks without adding. Null when absent.
    const SettingValue* Find(std::string_view key) const;
    SettingValue* Find(std::string_view key);

    bool Exists(std::string_view key) const { return Find(key) != nullptr; }

    // Removes the entry when present; later entries keep their order.
    void Remove(std::string_view key);
    void RemoveAll();

    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

    // Makes room for Count entries, so that adding them moves nothing.
    void Reserve(std::size_t Count);

    // Keys / Items, in entry order, indexed from 0.
    const std::string& KeyAt(std::size_t index) const { return entries_[index].first; }
    const SettingValue& ValueAt(std::size_t index) const { return entries_[index].second; }
    SettingValue& ValueAt(std::size_t index) { return entries_[index].second; }

    using Entry = std::pair<std::string, SettingValue>;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    // The index holds positions into entries_ and the keys' hashes, never
    // pointers into the entries, so it stays sound when the vector moves.
    struct Slot {
        std::size_t hash = 0;
        std::size_t position = 0; // entry position + 1; 0 marks a free slot
    };

    std::size_t Position(std::string_view key, std::size_t hash) const;
    void Append(std::string&& key, std::size_t hash, SettingValue&& value);
    void PlaceInIndex(std::size_t hash, std::size_t position);
    void RebuildIndex();

    std::vector<Entry> entries_;
    // Empty while the node is small (a short scan is faster than hashing),
    // unless room for more was reserved.
    std::vector<Slot> slots_;
};

} // namespace kb
