#include "settings/SettingsNode.h"

#include <bit>
#include <functional>

namespace kb {

namespace {

// Nodes up to this size are searched by a scan and carry no index: most
// nodes of a settings file hold a handful of entries.
constexpr std::size_t kScanLimit = 8;

std::size_t HashKey(std::string_view key) {
    return std::hash<std::string_view>{}(key);
}

} // namespace

SettingsNode::~SettingsNode() {
    // Child nodes are moved into a work list before their owner goes, so
    // that no node dies while it still owns others: the release of a chain
    // of any depth runs in this loop instead of once per level on the stack.
    std::vector<NodePtr> pending;
    auto takeChildren = [&pending](std::vector<Entry>& entries) {
        for (Entry& entry : entries) {
            if (NodePtr* child = std::get_if<NodePtr>(&entry.second); child && *child) {
                pending.push_back(std::move(*child));
            }
        }
    };
    takeChildren(entries_);
    while (!pending.empty()) {
        NodePtr node = std::move(pending.back());
        pending.pop_back();
        // A node that someone else still holds survives; only the last
        // owner empties it.
        if (node.use_count() == 1) {
            takeChildren(node->entries_);
        }
    }
}

std::size_t SettingsNode::Position(std::string_view key, std::size_t hash) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == key) {
                return i;
            }
        }
        return kNotFound;
    }
    const std::size_t mask = slots_.size() - 1;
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

void SettingsNode::PlaceInIndex(std::size_t hash, std::size_t position) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].position != 0) {
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{hash, position + 1};
}

void SettingsNode::RebuildIndex() {
    if (entries_.size() <= kScanLimit) {
        slots_ = std::vector<Slot>();
        return;
    }
    slots_.assign(std::bit_ceil(entries_.size() * 2 + 2), Slot{});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        PlaceInIndex(HashKey(entries_[i].first), i);
    }
}

void SettingsNode::Reserve(std::size_t Count) {
    if (Count <= entries_.size()) {
        return;
    }
    entries_.reserve(Count);
    if (Count > kScanLimit && slots_.size() < Count * 2) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(std::bit_ceil(Count * 2 + 2), Slot{});
        if (old.empty()) {
            for (std::size_t i = 0; i < entries_.size(); ++i) {
                PlaceInIndex(HashKey(entries_[i].first), i);
            }
        } else {
            for (const Slot& slot : old) {
                if (slot.position != 0) {
                    PlaceInIndex(slot.hash, slot.position - 1);
                }
            }
        }
    }
}

void SettingsNode::Append(std::string&& key, std::size_t hash, SettingValue&& value) {
    entries_.emplace_back(std::move(key), std::move(value));
    if (slots_.empty()) {
        if (entries_.size() > kScanLimit) {
            RebuildIndex();
        }
        return;
    }
    // Kept at most half full, so probes stay short and a free slot exists.
    if (entries_.size() * 2 > slots_.size()) {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.size() * 2, Slot{});
        for (const Slot& slot : old) {
            if (slot.position != 0) {
                PlaceInIndex(slot.hash, slot.position - 1);
            }
        }
    }
    PlaceInIndex(hash, entries_.size() - 1);
}

bool SettingsNode::Add(std::string key, SettingValue value) {
    const std::size_t hash = slots_.empty() ? 0 : HashKey(key);
    if (Position(key, hash) != kNotFound) {
        return false;
    }
    Append(std::move(key), hash, std::move(value));
    return true;
}

SettingValue& SettingsNode::Item(std::string_view key) {
    const std::size_t hash = slots_.empty() ? 0 : HashKey(key);
    const std::size_t position = Position(key, hash);
    if (position != kNotFound) {
        return entries_[position].second;
    }
    Append(std::string(key), hash, EmptyValue{});
    return entries_.back().second;
}

void SettingsNode::SetItem(std::string_view key, SettingValue value) {
    const std::size_t hash = slots_.empty() ? 0 : HashKey(key);
    const std::size_t position = Position(key, hash);
    if (position != kNotFound) {
        entries_[position].second = std::move(value);
    } else {
        Append(std::string(key), hash, std::move(value));
    }
}

const SettingValue* SettingsNode::Find(std::string_view key) const {
    const std::size_t position = Position(key, slots_.empty() ? 0 : HashKey(key));
    return position == kNotFound ? nullptr : &entries_[position].second;
}

SettingValue* SettingsNode::Find(std::string_view key) {
    return const_cast<SettingValue*>(std::as_const(*this).Find(key));
}

void SettingsNode::Remove(std::string_view key) {
    const std::size_t position = Position(key, slots_.empty() ? 0 : HashKey(key));
    if (position == kNotFound) {
        return;
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    if (slots_.empty()) {
        return;
    }
    if (entries_.size() <= kScanLimit) {
        slots_ = std::vector<Slot>();
        return;
    }
    // Later entries moved down by one: re-place every slot with its stored
    // hash, so no key is hashed again.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size(), Slot{});
    for (const Slot& slot : old) {
        if (slot.position == 0 || slot.position == position + 1) {
            continue;
        }
        const std::size_t moved =
            slot.position > position + 1 ? slot.position - 2 : slot.position - 1;
        PlaceInIndex(slot.hash, moved);
    }
}

void SettingsNode::RemoveAll() {
    entries_ = std::vector<Entry>();
    slots_ = std::vector<Slot>();
}

} // namespace kb
