// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/TitleTable.h"

#include "settings/clsConfiguration.h"
#include "text/AsciiText.h"

#include <charconv>
#include <variant>

namespace kb {

namespace {

// Turns a settings tree of map titles into lookup tables and answers questions about a game by its
// WAD's file name. Load and Parse differ only in where the text comes from; both hand the root to
// FromRoot, which fills games_, blocks_ and builtIn_. The lookups change nothing: GameTitles and
// MissionOf cut a path to its lower-case file name and let games_ give the block name, which then
// finds the titles or picks the mission.
const SettingText* TextAt(const SettingValue& value) {
    return std::get_if<SettingText>(&value);
}

// Only '/' separates folders, and a path without one is used whole. "/wads/DOOM2.WAD" gives
// "doom2.wad", the form in which games_ has its keys.
std::string FileNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return AsciiLower(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// "MAP07" -> 7; nothing for another name.
std::optional<long> MapNumber(std::string_view map) {
    // The length is checked first, so the offsets 3 and 5 used below stay inside the name. "MAP7"
    // and "E1M1" end here.
    if (map.size() != 5 || AsciiUpper(map.substr(0, 3)) != "MAP") {
        return std::nullopt;
    }
    long number = 0;
    const auto [end, error] = std::from_chars(map.data() + 3, map.data() + 5, number);
    // from_chars stops without an error at the first character that is no digit: "MAP1X" gives 1
    // with end at the X. Only a number that reaches the end of the name counts.
    return error == std::errc() && end == map.data() + 5 ? std::optional<long>(number)
                                                         : std::nullopt;
}

} // namespace

TitleTable TitleTable::Load(const std::string& FileName) {
    clsConfiguration file;
    // A true result means that loading failed.
    if (file.LoadConfiguration(FileName, false)) {
        return {};
    }
    return FromRoot(*file.Root());
}

TitleTable TitleTable::Parse(std::string_view Text) {
    clsConfiguration file;
    if (file.InputConfiguration(Text)) {
        return {};
    }
    return FromRoot(*file.Root());
}

TitleTable TitleTable::FromRoot(const SettingsNode& Root) {
    TitleTable table;
    const SettingsNode* root = &Root;
    const SettingValue* type = root->Find("type");
    // A missing type, one that is not text and one with other text all end here, before any table
    // is filled.
    if (type == nullptr || TextAt(*type) == nullptr ||
        std::string_view(*TextAt(*type)) != kTitleTableType) {
        return table;
    }
    for (const SettingsNode::Entry& entry : root->Entries()) {
        // Entries that are not blocks, such as the "type" text checked above, give no node and are
        // passed over.
        const NodePtr node = ValueNode(entry.second);
        if (!node) {
            continue;
        }
        const std::string name(std::string_view(entry.first));
        for (const SettingsNode::Entry& item : node->Entries()) {
            const SettingText* text = TextAt(item.second);
            if (text == nullptr) {
                continue;
            }
            if (name == "games") {
                // The file name is lowered to match FileNameOf, but the block name keeps its case
                // and must equal the block's own name exactly. When a file name occurs twice, the
                // later line wins.
                table.games_[AsciiLower(std::string_view(item.first))] = std::string(*text);
            } else {
                // The block's entry is made by its first text item, so a block without any text
                // stays unknown to GameTitles.
                table.blocks_[name].Set(std::string_view(item.first), std::string_view(*text));
            }
        }
    }
    // The games' own level names, for the patches that replace them by text.
    const auto block = [&](const char* name) -> const SettingsNode* {
        const SettingValue* value = root->Find(name);
        // The root holds the node, so it outlives this pointer.
        return value != nullptr ? ValueNode(*value).get() : nullptr;
    };
    const std::array<std::pair<const char*, Mission>, 3> numbered = {
        {{"doom2", Mission::Doom2}, {"tnt", Mission::Tnt}, {"plutonia", Mission::Plutonia}}};
    for (const auto& [name, mission] : numbered) {
        // The mission's value is the array index, here and in BuiltIn, so it must stay between 0
        // and 2.
        BuiltInNames& names = table.builtIn_[static_cast<std::size_t>(mission)];
        // The episode names go into all three sets, whichever numbered levels follow.
        if (const SettingsNode* episodes = block("doom")) {
            for (const SettingsNode::Entry& item : episodes->Entries()) {
                if (const SettingText* text = TextAt(item.second)) {
                    const std::string map = AsciiUpper(std::string_view(item.first));
                    // E1M1 = "Hangar" becomes the key "e1m1: hangar" with the value "E1M1". The
                    // keys are lower case, so a search has to lower its text too.
                    names[AsciiLower(map + ": " + std::string(*text))] = map;
                }
            }
        }
        if (const SettingsNode* levels = block(name)) {
            for (const SettingsNode::Entry& item : levels->Entries()) {
                const SettingText* text = TextAt(item.second);
                const std::optional<long> number = MapNumber(std::string_view(item.first));
                if (text != nullptr && number) {
                    // Going through the number drops the leading zero: MAP07 = "Dead Simple"
                    // becomes "level 7: dead simple" with the value "MAP07".
                    names[AsciiLower("level " + std::to_string(*number) + ": " +
                                     std::string(*text))] =
                        AsciiUpper(std::string_view(item.first));
                }
            }
        }
    }
    return table;
}

// Gives nullptr when the file name is not in games_ and also when its block holds no titles. The
// result points into this table and must not outlive it.
const MapTitles* TitleTable::GameTitles(std::string_view GamePath) const {
    const auto game = games_.find(FileNameOf(GamePath));
    if (game == games_.end()) {
        return nullptr;
    }
    const auto titles = blocks_.find(game->second);
    return titles == blocks_.end() ? nullptr : &titles->second;
}

// Only the block name decides, so the block itself need not hold any titles.
Mission TitleTable::MissionOf(std::string_view GamePath) const {
    const auto game = games_.find(FileNameOf(GamePath));
    if (game != games_.end() && game->second == "tnt") {
        return Mission::Tnt;
    }
    if (game != games_.end() && game->second == "plutonia") {
        return Mission::Plutonia;
    }
    return Mission::Doom2;
}

const BuiltInNames& TitleTable::BuiltIn(Mission GameMission) const {
    return builtIn_[static_cast<std::size_t>(GameMission)];
}

} // namespace kb
