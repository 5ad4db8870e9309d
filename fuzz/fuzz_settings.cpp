// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary text as a settings file, writes the tree back and reads
// that again: no input may crash the reader or the writer, or make them
// allocate without bound, and no tree read may nest deeper than the reader
// allows. (The written text need not read back the same: keys read from
// text may hold characters, or be empty in ways, that the format cannot
// write back faithfully.)

#include "settings/SettingsParser.h"
#include "settings/clsConfiguration.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Levels below the root, walked with a heap stack.
std::size_t Depth(const kb::SettingsNode& root) {
    std::size_t deepest = 0;
    std::vector<std::pair<const kb::SettingsNode*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const auto& entry : node->Entries()) {
            if (const kb::NodePtr child = kb::ValueNode(entry.second)) {
                pending.emplace_back(child.get(), depth + 1);
            }
        }
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kb::clsConfiguration tree;
    if (tree.InputConfiguration(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return 0; // a duplicate key or nesting too deep: refused, nothing to write
    }
    if (Depth(*tree.Root()) > kb::kMostSettingsLevels) {
        std::abort();
    }
    // Nesting is limited, so even the indented text stays within a few
    // hundred times the input.
    (void)tree.OutputConfiguration();
    const std::string written = tree.OutputConfiguration("\r\n", false);
    kb::clsConfiguration again;
    (void)again.InputConfiguration(written);
    (void)again.OutputConfiguration("\r\n", false);
    (void)kb::CopyNode(*again.Root());
    return 0;
}
