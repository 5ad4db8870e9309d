// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/TitleSources.h"

#include "maptitles/Pk3Archive.h"
#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"
#include "wad/DirectoryReader.h"
#include "wad/LittleEndian.h"
#include "wad/RandomAccessFile.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

namespace kb {

namespace {

// Finds the text lumps of a WAD, a pk3 or a loose patch file and returns their contents with the
// kind of each. ReadFileTexts picks the reader by trying the WAD directory, then the zip
// signature, then the file extension. One TextBudget is shared by the reader and the Include
// callback it leaves behind, so includes followed later draw on what the first pass left. The
// names in this table must be upper case, because both lookups raise only the other side before
// comparing.
constexpr std::array<std::pair<std::string_view, TextLumpKind>, 6> kKinds = {{
    {"DEHACKED", TextLumpKind::Dehacked},
    {"MAPINFO", TextLumpKind::Mapinfo},
    {"ZMAPINFO", TextLumpKind::Zmapinfo},
    {"EMAPINFO", TextLumpKind::Emapinfo},
    {"UMAPINFO", TextLumpKind::Umapinfo},
    {"LANGUAGE", TextLumpKind::Language},
}};

// Compares in place, without building a string for each directory entry. The sizes must be
// compared first: std::equal is given no end for the known name and would run past it.
std::optional<TextLumpKind> KindOfEntryName(const std::uint8_t* name) {
    char buffer[kWadNameSize];
    const std::string_view clean = CleanEntryName(name, buffer);
    for (const auto& [known, kind] : kKinds) {
        if (clean.size() == known.size() &&
            std::equal(clean.begin(), clean.end(), known.begin(),
                       [](char a, char b) { return AsciiUpper(a) == b; })) {
            return kind;
        }
    }
    return std::nullopt;
}

// A lump, as far as the budget goes and no further than the file holds
// after its offset; its bytes are charged before they are read. The caller
// has started the read (a lump or an include).
std::optional<std::string> ReadLump(const RandomAccessFile& file, std::int64_t offset,
                                    std::int64_t size, TextBudget& budget) {
    const std::int64_t fileSize = file.Size();
    // An empty lump may lie at or past the end of the file and still counts as an empty text; a
    // lump with bytes there, or with a negative offset or size, gives nothing.
    if (offset < 0 || size < 0 || offset >= fileSize) {
        return size == 0 && offset >= 0 ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    // The smallest of three bounds: a lump of 500 bytes at offset 900 in a file of 1000 gives 100,
    // or less when the budget has less left.
    const auto length = static_cast<std::size_t>(std::min<std::int64_t>(
        {size, fileSize - offset, static_cast<std::int64_t>(budget.Left())}));
    // With a spent budget length is 0, yet Spend still returns false, so the result is nothing and
    // not an empty text.
    if (!budget.Spend(length)) {
        return std::nullopt;
    }
    std::string data(length, '\0');
    file.ReadAt(offset, reinterpret_cast<std::uint8_t*>(data.data()), length);
    return data;
}

// The last lump of that name in a WAD, for an include. The pass over the
// directory is charged as bytes read: an include must not cost a whole
// directory for free each time.
std::optional<std::string> WadLumpByName(const std::string& fileName, std::string_view name,
                                         TextBudget& budget) {
    const std::string wanted = AsciiUpper(name);
    // A name longer than a directory entry can hold matches nothing, so it is turned away before
    // it uses up an include.
    if (wanted.size() > std::size_t{kWadNameSize} || !budget.StartInclude()) {
        return std::nullopt;
    }
    RandomAccessFile file;
    if (!file.Open(fileName)) {
        return std::nullopt;
    }
    DirectoryReader reader(file);
    std::optional<std::pair<std::int32_t, std::int32_t>> last;
    DirectoryReader::Piece piece;
    while (reader.Next(piece)) {
        if (!budget.Spend(std::size_t(piece.Count) * kWadEntrySize)) {
            return std::nullopt;
        }
        for (std::int32_t k = 0; k < piece.Count; ++k) {
            const std::uint8_t* entry = piece.Entries + std::size_t(k) * kWadEntrySize;
            char buffer[kWadNameSize];
            if (AsciiUpper(CleanEntryName(entry + kWadNameAt, buffer)) == wanted) {
                // Each match replaces the one before, so the whole directory has to be passed
                // before the lump is read.
                last = {GetInt32LE(entry), GetInt32LE(entry + 4)};
            }
        }
    }
    if (!last) {
        return std::nullopt;
    }
    return ReadLump(file, last->first, last->second, budget);
}

// A WAD's text lumps, found in one pass over its directory.
FileTexts ReadWadTexts(const std::string& fileName, DirectoryReader& reader,
                       std::shared_ptr<TextBudget> budget) {
    // Offset and size are copied out of the directory piece, because the lumps are read only after
    // the pass has ended.
    struct Found {
        TextLumpKind kind;
        std::int32_t offset;
        std::int32_t size;
    };
    std::vector<Found> found;
    DirectoryReader::Piece piece;
    // No more lumps than the budget lets be read.
    while (found.size() < kMaxTextLumps && !budget->Spent() && reader.Next(piece)) {
        // The limit is tested here as well, since a single piece may hold more matches than are
        // still allowed.
        for (std::int32_t k = 0; k < piece.Count && found.size() < kMaxTextLumps; ++k) {
            const std::uint8_t* entry = piece.Entries + std::size_t(k) * kWadEntrySize;
            if (const std::optional<TextLumpKind> kind = KindOfEntryName(entry + kWadNameAt)) {
                found.push_back({*kind, GetInt32LE(entry), GetInt32LE(entry + 4)});
            }
        }
    }
    FileTexts texts;
    // Set before the early return, so that the caller gets the budget even when there are no
    // lumps.
    texts.Budget = budget;
    RandomAccessFile file;
    if (found.empty() || !file.Open(fileName)) {
        return texts;
    }
    for (const Found& lump : found) {
        if (!budget->StartRead()) {
            break;
        }
        // A lump that cannot be read is left out and the next one tried; its read stays counted.
        if (std::optional<std::string> text = ReadLump(file, lump.offset, lump.size, *budget)) {
            texts.Lumps.push_back({lump.kind, std::move(*text)});
        }
    }
    // The callback outlives this call, so it holds its own copy of the path and a share of the
    // budget; the file is opened again for each include.
    texts.Include = [fileName, budget](std::string_view name) {
        return WadLumpByName(fileName, name, *budget);
    };
    return texts;
}

// A pk3 entry's lump name: the file name at the top of the archive without
// its extension ("mapinfo.txt" -> "MAPINFO"); "" for entries in folders.
std::string TopLumpName(std::string_view path) {
    if (path.find('/') != std::string_view::npos) {
        return {};
    }
    // Cuts at the first dot, so mapinfo.old.txt also gives MAPINFO; without a dot, find returns
    // npos and the whole name is taken.
    return AsciiUpper(path.substr(0, path.find('.')));
}

FileTexts ReadPk3Texts(const std::string& fileName, std::shared_ptr<TextBudget> budget) {
    FileTexts texts;
    texts.Budget = budget;
    // Shared with the Include callback, which keeps the archive open after this function returns.
    auto archive = std::make_shared<Pk3Archive>();
    if (!archive->Open(fileName)) {
        return texts;
    }
    for (std::int64_t i = 0; i < archive->EntryCount() && !budget->Spent(); ++i) {
        const std::optional<TextLumpKind> kind = TextLumpKindOf(TopLumpName(archive->EntryName(i)));
        if (!kind) {
            continue;
        }
        // Reached only by entries of a known kind, so the other entries of a large archive use up
        // no reads.
        if (!budget->StartRead()) {
            break;
        }
        if (std::optional<std::string> text = archive->Read(i, *budget)) {
            texts.Lumps.push_back({*kind, std::move(*text)});
        }
    }
    // An include names a path in the archive, or a lump at its top.
    texts.Include = [archive, budget](std::string_view name) -> std::optional<std::string> {
        if (!budget->StartInclude()) {
            return std::nullopt;
        }
        // The full path is tried first. Failing that, the first entry at the top with that lump
        // name is taken: an include of mapinfo2 finds mapinfo2.txt.
        std::int64_t index = archive->Find(name);
        const std::string wanted = AsciiUpper(name);
        for (std::int64_t i = 0; index < 0 && i < archive->EntryCount(); ++i) {
            if (TopLumpName(archive->EntryName(i)) == wanted) {
                index = i;
            }
        }
        return index < 0 ? std::nullopt : archive->Read(index, *budget);
    };
    return texts;
}

// The whole file counts as one DEHACKED lump, cut to what one read may bring. No Include is set,
// as there is no archive or directory to look in.
FileTexts ReadPatchFile(const std::string& fileName, std::shared_ptr<TextBudget> budget) {
    FileTexts texts;
    texts.Budget = budget;
    RandomAccessFile file;
    if (!file.Open(fileName)) {
        return texts;
    }
    if (!budget->StartRead()) {
        return texts;
    }
    if (std::optional<std::string> text = ReadLump(file, 0, file.Size(), *budget)) {
        texts.Lumps.push_back({TextLumpKind::Dehacked, std::move(*text)});
    }
    return texts;
}

} // namespace

std::optional<TextLumpKind> TextLumpKindOf(std::string_view LumpName) {
    const std::string name = AsciiUpper(LumpName);
    for (const auto& [known, kind] : kKinds) {
        if (name == known) {
            return kind;
        }
    }
    return std::nullopt;
}

FileTexts ReadFileTexts(const std::string& FileName, std::stop_token Stop) {
    auto budget = std::make_shared<TextBudget>(std::move(Stop));
    {
        // The content decides before the name does: a WAD is read as a WAD even if it is called
        // .deh.
        DirectoryReader reader(FileName);
        if (reader.IsWad()) {
            return ReadWadTexts(FileName, reader, budget);
        }
    }
    if (LooksLikeZip(FileName)) {
        return ReadPk3Texts(FileName, budget);
    }
    // Nothing in the content is tested for a patch, so the extension alone decides, in any ASCII
    // case.
    const std::string lower = AsciiLower(FileName);
    if (lower.ends_with(".deh") || lower.ends_with(".bex")) {
        return ReadPatchFile(FileName, budget);
    }
    FileTexts none;
    none.Budget = budget;
    return none;
}

// Nothing means that the file is no readable pk3, an empty list that it is one without maps;
// LowestMapOfFile tries the file as a WAD only in the first case. Only entry names are used and
// nothing is unpacked, so no budget is needed.
std::optional<std::vector<std::string>> Pk3MapNames(const std::string& FileName) {
    Pk3Archive archive;
    if (!LooksLikeZip(FileName) || !archive.Open(FileName)) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::int64_t i = 0; i < archive.EntryCount(); ++i) {
        const std::string path = AsciiLower(archive.EntryName(i));
        if (!path.starts_with("maps/") || !path.ends_with(".wad")) {
            continue;
        }
        // Drops the 5 characters of maps/ and the 4 of .wad: maps/map01.wad has 14, which leaves
        // 5, map01. The two cannot overlap, so the size is at least 9 and the subtraction does not
        // wrap.
        const std::string_view name = std::string_view(path).substr(5, path.size() - 9);
        // Leaves out maps/.wad, names too long for a lump, and WADs in deeper folders such as
        // maps/a/b.wad.
        if (!name.empty() && name.size() <= std::size_t{kWadNameSize} &&
            name.find('/') == std::string_view::npos) {
            names.push_back(AsciiUpper(name));
        }
    }
    return names;
}

} // namespace kb
