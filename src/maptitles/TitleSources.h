// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text lumps of one loaded file that can name maps: a WAD's lumps
// UMAPINFO, ZMAPINFO, MAPINFO, EMAPINFO, DEHACKED and LANGUAGE; a pk3's
// files of those names at its top (mapinfo.txt, language.enu, ...); a .deh
// or .bex file as a whole. Reading one file, its includes too, costs at
// most one TextBudget, whatever the file claims.

#include "maptitles/Mapinfo.h"
#include "maptitles/TextBudget.h"

#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace kb {

enum class TextLumpKind { Dehacked, Mapinfo, Zmapinfo, Emapinfo, Umapinfo, Language };

struct TextLump {
    TextLumpKind Kind;
    std::string Text;
};

struct FileTexts {
    std::vector<TextLump> Lumps; // in the file's order
    IncludeReader Include;       // another lump of the same file, for MAPINFO
    // What reading the file has cost so far; its includes are charged to it.
    std::shared_ptr<TextBudget> Budget = nullptr;
};

// The kind of text lump a name stands for, in any case ("zmapinfo").
std::optional<TextLumpKind> TextLumpKindOf(std::string_view LumpName);

// The text lumps of any loaded file: a WAD, a pk3 (by its contents) or a
// DeHackEd patch (by its ending, .deh or .bex); nothing for other files.
// A stop request ends the reading early, with what was read by then.
FileTexts ReadFileTexts(const std::string& FileName, std::stop_token Stop = {});

// The maps of a pk3: the entries maps/NAME.wad, named NAME in upper case
// (at most 8 characters), in the archive's order. Nothing when the file is
// no zip.
std::optional<std::vector<std::string>> Pk3MapNames(const std::string& FileName);

} // namespace kb
