// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values a settings node holds, and the conversions the rest of the
// program applies to them ("as text", "as a 16-bit number", ...).

#include "settings/detail/SettingText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace kb {

class SettingsNode;
class TreeBuilder;

// Nodes are held by reference: the same node can be reached from several
// places, and a change through one shows through all of them. A node counts
// its holders itself (one count, no control block); trees are not shared
// between threads.
class NodePtr {
public:
    constexpr NodePtr() noexcept = default;
    constexpr NodePtr(std::nullptr_t) noexcept {}
    NodePtr(const NodePtr& other) noexcept;
    NodePtr(NodePtr&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    NodePtr& operator=(const NodePtr& other) noexcept {
        NodePtr(other).swap(*this);
        return *this;
    }
    NodePtr& operator=(NodePtr&& other) noexcept {
        NodePtr(std::move(other)).swap(*this);
        return *this;
    }
    ~NodePtr() {
        if (node_ != nullptr) {
            Drop(node_);
        }
    }

    SettingsNode* get() const noexcept { return node_; }
    SettingsNode* operator->() const noexcept { return node_; }
    SettingsNode& operator*() const noexcept { return *node_; }
    explicit operator bool() const noexcept { return node_ != nullptr; }
    void reset() noexcept { NodePtr().swap(*this); }
    void swap(NodePtr& other) noexcept { std::swap(node_, other.node_); }
    // How many hold the node (0 for none).
    long use_count() const noexcept;

    friend bool operator==(const NodePtr& a, const NodePtr& b) noexcept = default;
    friend bool operator==(const NodePtr& a, std::nullptr_t) noexcept { return a.node_ == nullptr; }

private:
    friend class SettingsNode;
    friend class TreeBuilder;
    // Becomes one more holder of Node.
    explicit NodePtr(SettingsNode* node) noexcept;
    static void Drop(SettingsNode* node) noexcept;

    SettingsNode* node_ = nullptr;
};

// "No value yet": what reading an absent key through Item() adds.
struct EmptyValue {
    bool operator==(const EmptyValue&) const = default;
};

// Numbers keep the width they were stored with: the program stores list
// positions as 16-bit integers, and the reader produces single precision for
// numbers written with a "." and double precision otherwise.
// Sixteen bytes: every alternative fits in eight.
using SettingValue =
    std::variant<EmptyValue, SettingText, std::int16_t, std::int32_t, float, double, bool, NodePtr>;
static_assert(sizeof(SettingValue) == 16);

// The text form of a value: texts as they are, numbers as the writer writes
// them, empty as "". A node has no text form and gives "".
std::string ValueText(const SettingValue& value);

// The number a value holds. Texts that read fully as a decimal number count
// (a hand-edited "3" works like 3); anything else has no number.
std::optional<double> ValueNumber(const SettingValue& value);

// The number rounded to the nearest whole number (a half goes to the even
// neighbour), when it fits the type. Out of range, or no number: nullopt.
std::optional<std::int16_t> ValueInt16(const SettingValue& value);
std::optional<std::int32_t> ValueInt32(const SettingValue& value);

// The node a value holds, or null.
NodePtr ValueNode(const SettingValue& value);

} // namespace kb
