// SPDX-License-Identifier: GPL-3.0-or-later
#include "saves/ZdsSave.h"

#include "maptitles/Pk3Archive.h"
#include "maptitles/TextBudget.h"
#include "saves/SaveFormats.h"
#include "text/AsciiText.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace kb {
namespace {

// A real info.json is one flat object; deeper text is not looked into.
constexpr int kMostJsonDepth = 8;

// The most of a title that is kept; GZDoom's menu shows far less.
constexpr std::size_t kMostTitleBytes = 200;

// The title as UTF-8 text on one line: control characters become '?', and a
// long one is cut before a character's first byte.
std::string OneLine(std::string_view Text) {
    std::string text(Text.substr(0, std::min(Text.find('\0'), Text.size())));
    if (text.size() > kMostTitleBytes) {
        std::size_t cut = kMostTitleBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        text.resize(cut);
    }
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            c = '?';
        }
    }
    return text;
}

const std::string* TextField(const nlohmann::json& Info, const char* Key) {
    const auto it = Info.find(Key);
    return it != Info.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

} // namespace

bool ReadZdsInfo(std::string_view Json, SaveGame& Save) {
    // Without exceptions: damaged text gives a discarded value. Values
    // nested deeper than a real file's are dropped as they are read.
    const nlohmann::json info = nlohmann::json::parse(
        Json.begin(), Json.end(),
        [](int Depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            return Depth <= kMostJsonDepth;
        },
        false);
    if (info.is_discarded() || !info.is_object()) {
        return false;
    }
    const std::string* title = TextField(info, "Title");
    const std::string* map = TextField(info, "Current Map");
    if (title == nullptr || map == nullptr || map->empty() || map->size() > kMaxMapNameBytes) {
        return false;
    }
    Save.Description = OneLine(*title);
    Save.Map = SaveDescription(AsciiUpper(*map));
    Save.Understood = true;
    return true;
}

bool ReadZdsSave(const std::string& Path, SaveGame& Save) {
    Pk3Archive archive;
    if (!archive.Open(Path)) {
        return false;
    }
    const std::int64_t entry = archive.Find("info.json");
    if (entry < 0) {
        return false;
    }
    // The archive's reads are bounded by a text budget: spent down to what
    // info.json may hold, and a byte more to tell a longer one.
    TextBudget budget;
    budget.Spend(kMaxTextBytes - (kMaxSaveInfoBytes + 1));
    const std::optional<std::string> json = archive.Read(entry, budget);
    if (!json || json->size() > kMaxSaveInfoBytes) {
        return false;
    }
    return ReadZdsInfo(*json, Save);
}

} // namespace kb
