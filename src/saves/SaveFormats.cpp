// SPDX-License-Identifier: GPL-3.0-or-later
#include "saves/SaveFormats.h"

#include <algorithm>

namespace kb {
namespace {

// Every layout begins with the description the player typed.
constexpr std::size_t kDescriptionBytes = 24;
constexpr std::size_t kVersionBytes = 16;

std::uint8_t ByteAt(std::string_view Bytes, std::size_t Offset) {
    return Offset < Bytes.size() ? static_cast<std::uint8_t>(Bytes[Offset]) : 0;
}

// Skill 0 to 4, episode 1 to 9, map 1 to 99: anything else is no save of
// this layout.
bool Plausible(int Skill, int Episode, int Map) {
    return Skill >= 0 && Skill <= 4 && Episode >= 1 && Episode <= 9 && Map >= 1 && Map <= 99;
}

bool Take(SaveGame& Save, std::string_view Description, int Skill, int Episode, int Map) {
    if (!Plausible(Skill, Episode, Map)) {
        return false;
    }
    Save.Description = SaveDescription(Description);
    Save.Skill = Skill;
    Save.Episode = Episode;
    Save.MapNumber = Map;
    // Map 10 and above, or a later episode, can only be one game's kind.
    Save.Map = DoomMapName(Episode, Map, Episode == 1);
    Save.Understood = true;
    return true;
}

// Chocolate Doom, Crispy Doom: description, "version 109" in 16 bytes, then
// skill, episode and map.
bool ReadVanilla(std::string_view Head, SaveGame& Save) {
    const std::string_view version = Head.substr(kDescriptionBytes, kVersionBytes);
    if (!version.starts_with("version ")) {
        return false;
    }
    const std::size_t at = kDescriptionBytes + kVersionBytes;
    return Take(Save, Head.substr(0, kDescriptionBytes), ByteAt(Head, at), ByteAt(Head, at + 1),
                ByteAt(Head, at + 2));
}

// Woof: description, its save version ("Woof 6.0.0") in 16 bytes, two bytes
// of compatibility, then skill, episode and map.
bool ReadWoof(std::string_view Head, SaveGame& Save) {
    const std::string_view version = Head.substr(kDescriptionBytes, kVersionBytes);
    if (!version.starts_with("Woof ")) {
        return false;
    }
    const std::size_t at = kDescriptionBytes + kVersionBytes + 2;
    return Take(Save, Head.substr(0, kDescriptionBytes), ByteAt(Head, at), ByteAt(Head, at + 1),
                ByteAt(Head, at + 2));
}

// dsda-doom: description, a four-byte save version (1), eight bytes of
// checksum, the game's files as lines of text ending in a NUL, then the
// compatibility level, skill, episode and map.
bool ReadDsda(std::string_view Head, SaveGame& Save) {
    constexpr std::size_t kFilesAt = kDescriptionBytes + 4 + 8;
    if (Head.size() < kFilesAt ||
        Head.substr(kDescriptionBytes, 4) != std::string_view("\1\0\0\0", 4)) {
        return false;
    }
    // The list is text: a byte below a space other than a line end means
    // another layout.
    const std::size_t end = Head.find('\0', kFilesAt);
    if (end == std::string_view::npos) {
        return false;
    }
    const std::string_view files = Head.substr(kFilesAt, end - kFilesAt);
    if (std::any_of(files.begin(), files.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n'; })) {
        return false;
    }
    return Take(Save, Head.substr(0, kDescriptionBytes), ByteAt(Head, end + 2),
                ByteAt(Head, end + 3), ByteAt(Head, end + 4));
}

} // namespace

std::string DoomMapName(int Episode, int Map, bool Commercial) {
    if (Commercial) {
        if (Episode < 1 || Episode > 9 || Map < 1 || Map > 99) {
            return {};
        }
        return std::string(Map < 10 ? "MAP0" : "MAP") + std::to_string(Map);
    }
    if (Episode < 1 || Episode > 9 || Map < 1 || Map > 9) {
        return {};
    }
    return "E" + std::to_string(Episode) + "M" + std::to_string(Map);
}

std::string SaveDescription(std::string_view Bytes) {
    std::string text(Bytes.substr(0, std::min(Bytes.find('\0'), Bytes.size())));
    for (char& c : text) {
        if (c < 0x20 || c > 0x7e) {
            c = '?';
        }
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

bool ReadDoomSaveHeader(std::string_view Head, SaveGame& Save) {
    // Shorter than every layout's fixed part.
    if (Head.size() < kDescriptionBytes + kVersionBytes + 3) {
        return false;
    }
    return ReadVanilla(Head, Save) || ReadWoof(Head, Save) || ReadDsda(Head, Save);
}

} // namespace kb
