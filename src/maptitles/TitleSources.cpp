// SPDX-License-Identifier: GPL-3.0-or-later
#include "maptitles/TitleSources.h"

#include "maptitles/Pk3Archive.h"
#include "maptitles/TitleLimits.h"
#include "text/AsciiText.h"
#include "wad/LittleEndian.h"
#include "wad/RandomAccessFile.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace kb {

namespace {

constexpr std::array<std::pair<std::string_view, TextLumpKind>, 6> kKinds = {{
    {"DEHACKED", TextLumpKind::Dehacked},
    {"MAPINFO", TextLumpKind::Mapinfo},
    {"ZMAPINFO", TextLumpKind::Zmapinfo},
    {"EMAPINFO", TextLumpKind::Emapinfo},
    {"UMAPINFO", TextLumpKind::Umapinfo},
    {"LANGUAGE", TextLumpKind::Language},
}};

// The first bytes of the six names, and the padding a name may have in front.
constexpr std::array<bool, 256> kMayStartTextLump = [] {
    std::array<bool, 256> table{};
    for (const std::uint8_t first : {'D', 'M', 'Z', 'E', 'U', 'L', ' ', '\0'}) {
        table[first] = true;
    }
    return table;
}();

// The text lumps' names as a directory holds them, NUL-padded, compared
// as eight bytes at once, so that a directory of a million lumps pays next
// to nothing; only a name with padding in front needs cleaning.
std::uint64_t NameBits(const std::uint8_t* name) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, name, sizeof bits);
    return bits;
}

std::optional<TextLumpKind> KindOfEntryName(const std::uint8_t* name) {
    static const std::array<std::pair<std::uint64_t, TextLumpKind>, 6> kBits = [] {
        std::array<std::pair<std::uint64_t, TextLumpKind>, 6> bits{};
        for (std::size_t k = 0; k < kKinds.size(); ++k) {
            std::uint8_t padded[kWadNameSize] = {};
            std::memcpy(padded, kKinds[k].first.data(), kKinds[k].first.size());
            bits[k] = {NameBits(padded), kKinds[k].second};
        }
        return bits;
    }();
    const std::uint64_t bits = NameBits(name);
    for (const auto& [known, kind] : kBits) {
        if (bits == known) {
            return kind;
        }
    }
    if (name[0] != ' ' && name[0] != 0) {
        return std::nullopt;
    }
    char buffer[kWadNameSize];
    const std::string_view clean = CleanEntryName(name, buffer);
    for (const auto& [known, kind] : kKinds) {
        if (clean == known) {
            return kind;
        }
    }
    return std::nullopt;
}

// At most Limit bytes of a lump, no more than the file holds after Offset.
std::optional<std::string> ReadLump(const RandomAccessFile& file, std::int64_t offset,
                                    std::int64_t size, std::size_t limit) {
    const std::int64_t fileSize = file.Size();
    if (offset < 0 || size < 0 || offset >= fileSize) {
        return size == 0 && offset >= 0 ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    const auto length = static_cast<std::size_t>(
        std::min<std::int64_t>({size, fileSize - offset, static_cast<std::int64_t>(limit)}));
    std::string data(length, '\0');
    file.ReadAt(offset, reinterpret_cast<std::uint8_t*>(data.data()), length);
    return data;
}

// Reads lumps into Texts while the file's budget lasts.
class Budget {
public:
    bool Take(std::size_t bytes) {
        if (lumps_ >= kMaxTextLumps || bytes > kMaxTextBytes - used_) {
            return false;
        }
        ++lumps_;
        used_ += bytes;
        return true;
    }
    bool Full() const { return lumps_ >= kMaxTextLumps; }
    std::size_t Left() const { return std::min(kMaxTextLump, kMaxTextBytes - used_); }

private:
    std::size_t lumps_ = 0;
    std::size_t used_ = 0;
};

// The last lump of that name in a WAD, for an include.
std::optional<std::string> WadLumpByName(const std::string& fileName, std::string_view name) {
    const std::string wanted = AsciiUpper(name);
    if (wanted.size() > std::size_t{kWadNameSize}) {
        return std::nullopt;
    }
    DirectoryReader reader(fileName);
    std::optional<std::pair<std::int32_t, std::int32_t>> last;
    DirectoryReader::Piece piece;
    while (reader.Next(piece)) {
        for (std::int32_t k = 0; k < piece.Count; ++k) {
            const std::uint8_t* entry = piece.Entries + std::size_t(k) * kWadEntrySize;
            char buffer[kWadNameSize];
            if (AsciiUpper(CleanEntryName(entry + kWadNameAt, buffer)) == wanted) {
                last = {GetInt32LE(entry), GetInt32LE(entry + 4)};
            }
        }
    }
    if (!last) {
        return std::nullopt;
    }
    RandomAccessFile file;
    if (!file.Open(fileName)) {
        return std::nullopt;
    }
    return ReadLump(file, last->first, last->second, kMaxTextLump);
}

// A pk3 entry's lump name: the file name at the top of the archive without
// its extension ("mapinfo.txt" -> "MAPINFO"); "" for entries in folders.
std::string TopLumpName(std::string_view path) {
    if (path.find('/') != std::string_view::npos) {
        return {};
    }
    return AsciiUpper(path.substr(0, path.find('.')));
}

FileTexts ReadPk3Texts(const std::string& fileName) {
    FileTexts texts;
    auto archive = std::make_shared<Pk3Archive>();
    if (!archive->Open(fileName)) {
        return texts;
    }
    Budget budget;
    for (std::int64_t i = 0; i < archive->EntryCount(); ++i) {
        const std::optional<TextLumpKind> kind = TextLumpKindOf(TopLumpName(archive->EntryName(i)));
        if (!kind || budget.Full()) {
            continue;
        }
        std::optional<std::string> text = archive->Read(i, budget.Left());
        if (text && budget.Take(text->size())) {
            texts.Lumps.push_back({*kind, std::move(*text)});
        }
    }
    // An include names a path in the archive, or a lump at its top.
    texts.Include = [archive](std::string_view name) -> std::optional<std::string> {
        std::int64_t index = archive->Find(name);
        for (std::int64_t i = 0; index < 0 && i < archive->EntryCount(); ++i) {
            if (TopLumpName(archive->EntryName(i)) == AsciiUpper(name)) {
                index = i;
            }
        }
        return index < 0 ? std::nullopt : archive->Read(index, kMaxTextLump);
    };
    return texts;
}

FileTexts ReadPatchFile(const std::string& fileName) {
    FileTexts texts;
    RandomAccessFile file;
    if (!file.Open(fileName)) {
        return texts;
    }
    if (std::optional<std::string> text = ReadLump(file, 0, file.Size(), kMaxTextLump)) {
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

void WadTextFinder::Watch(const DirectoryReader::Piece& Piece) {
    for (std::int32_t k = 0; k < Piece.Count; ++k) {
        const std::uint8_t* entry = Piece.Entries + std::size_t(k) * kWadEntrySize;
        if (found_.size() >= kMaxTextLumps) {
            return;
        }
        // Most names already fail on their first byte: a table look-up, so
        // that a directory of a million lumps pays next to nothing.
        const std::uint8_t* name = entry + kWadNameAt;
        if (!kMayStartTextLump[name[0]]) {
            continue;
        }
        if (const std::optional<TextLumpKind> kind = KindOfEntryName(entry + kWadNameAt)) {
            found_.push_back({*kind, GetInt32LE(entry), GetInt32LE(entry + 4)});
        }
    }
}

FileTexts WadTextFinder::Read(const std::string& FileName) const {
    FileTexts texts;
    if (found_.empty()) {
        return texts;
    }
    RandomAccessFile file;
    if (!file.Open(FileName)) {
        return texts;
    }
    Budget budget;
    for (const Found& lump : found_) {
        std::optional<std::string> text = ReadLump(file, lump.offset, lump.size, budget.Left());
        if (text && budget.Take(text->size())) {
            texts.Lumps.push_back({lump.kind, std::move(*text)});
        }
    }
    texts.Include = [FileName](std::string_view name) {
        return WadLumpByName(FileName, name);
    };
    return texts;
}

FileTexts ReadFileTexts(const std::string& FileName) {
    {
        DirectoryReader reader(FileName);
        if (reader.IsWad()) {
            WadTextFinder finder;
            DirectoryReader::Piece piece;
            while (reader.Next(piece)) {
                finder.Watch(piece);
            }
            return finder.Read(FileName);
        }
    }
    if (LooksLikeZip(FileName)) {
        return ReadPk3Texts(FileName);
    }
    const std::string lower = AsciiLower(FileName);
    if (lower.ends_with(".deh") || lower.ends_with(".bex")) {
        return ReadPatchFile(FileName);
    }
    return {};
}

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
        const std::string_view name = std::string_view(path).substr(5, path.size() - 9);
        if (!name.empty() && name.size() <= std::size_t{kWadNameSize} &&
            name.find('/') == std::string_view::npos) {
            names.push_back(AsciiUpper(name));
        }
    }
    return names;
}

} // namespace kb
