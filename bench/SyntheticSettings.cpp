// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntheticSettings.h"

#include "config/modConfig.h"
#include "settings/clsConfiguration.h"

#include <cstdint>
#include <random>

namespace kb::bench {

namespace {

// Builds large settings trees out of pseudo-random values and lets clsConfiguration turn them into
// text. The generators start from fixed seeds, so runs of the same build draw the same values.
// SectionsText adds sections until an estimate of the output reaches this limit of 52,428,800
// bytes, while BlocksText takes its bulk from BlocksNode and hangs it in the default settings.
constexpr std::size_t kTextSize = 50u << 20;

} // namespace

// A realistic mix: many nodes, each with many texts (paths, names, now and
// then a character that needs an escape), list positions, numbers with a
// fraction, and a small nested block.
std::string SectionsText() {
    std::mt19937 random(12345);
    auto pick = [&random](int n) {
        return static_cast<int>(random() % n);
    };
    clsConfiguration config;
    const NodePtr root = config.Root();
    std::size_t estimate = 0;
    // The size is estimated, since rendering the growing tree after each section would take
    // quadratic time. If the first section renders to 10,000 bytes, the estimate goes 10,000,
    // 20,000, 30,000 and the loop ends after 5,243 sections.
    for (int section = 0; estimate < kTextSize; ++section) {
        const NodePtr node = SettingsNode::Create();
        for (int i = 0; i < 200; ++i) {
            const std::string key = "entry" + std::to_string(i);
            // The remainder deals the 200 keys out evenly, 40 to each kind of value.
            switch (i % 5) {
            case 0:
                node->Add(key, "/home/player/games/doom/wads/mapset_" +
                                   std::to_string(pick(100000)) + ".wad");
                break;
            case 1:
                node->Add(key, std::string(pick(2) ? "Ultimate \"Doom\" Episode "
                                                   : "C:\\Games\\Doom\\Episode ") +
                                   std::to_string(pick(10)));
                break;
            case 2:
                // The bound of 32000 keeps the number inside the 16-bit signed range.
                node->Add(key, static_cast<std::int16_t>(pick(32000)));
                break;
            case 3:
                // Eighths are exact in binary: 99,999 gives 12499.875 with no rounding.
                node->Add(key, static_cast<float>(pick(100000)) / 8.0f);
                break;
            default:
                node->Add(key,
                          std::to_string(pick(2)) + std::to_string(pick(2)) + "01000000000000");
                break;
            }
        }
        const NodePtr options = SettingsNode::Create();
        for (int j = 0; j < 16; ++j) {
            options->Add(std::to_string(j), static_cast<double>(pick(2)));
        }
        node->Add("options", options);
        root->Add("section" + std::to_string(section), node);
        if (section == 0) {
            const std::size_t one = config.OutputConfiguration().size();
            estimate = one;
        } else {
            // Before this line the estimate is section times the first section's size, so the
            // division gives that size back and adds it once more.
            estimate += estimate / section;
        }
    }
    return config.OutputConfiguration();
}

// The generator restarts at each call, so a larger Blocks gives the same leading blocks and then
// further ones. Zero or a negative count gives an empty node.
NodePtr BlocksNode(int Blocks) {
    std::mt19937 random(54321);
    auto pick = [&random](int n) {
        return static_cast<int>(random() % n);
    };
    const NodePtr extra = SettingsNode::Create();
    for (int i = 0; i < Blocks; ++i) {
        const NodePtr block = SettingsNode::Create();
        block->Add("title", "The \"Return\" of C:\\Doom\\map" + std::to_string(pick(100000)));
        block->Add("slot", static_cast<std::int16_t>(pick(32000)));
        block->Add("scale", static_cast<float>(pick(100000)) / 16.0f);
        block->Add("notes", "first line " + std::to_string(pick(1000)) + "\nsecond line");
        extra->Add("block" + std::to_string(i), block);
    }
    return extra;
}

std::string BlocksText() {
    ProgramState state;
    state.ProgramFolder = "/home/player/kestrelbay";
    CreateDefaultSettings(state);
    state.Config.Root()->Add("extra", BlocksNode(333'000));
    return state.Config.OutputConfiguration();
}

} // namespace kb::bench
