// SPDX-License-Identifier: GPL-3.0-or-later
#include "wad/clsWad.h"

#include "text/AsciiText.h"
#include "wad/DirectoryReader.h"
#include "wad/LittleEndian.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <unistd.h>

namespace kb {

namespace {

// Reads and writes a WAD through one open file and a copy of its directory's raw entries in
// memory. OpenWad fills that copy and CreateWad starts an empty one; the lookups then work from it
// and go to the file only for lump data and sizes. AddLump puts data at dirOffset_, the end of the
// lumps, and adds an entry in memory, so WriteDirectory must follow before the file's own
// directory and header show the new lumps. lastLump_ is the last index, -1 when there is none, and
// may count entries that lie past the end of the file and are not held.
constexpr std::int32_t kHeaderSize = kWadHeaderSize;
constexpr std::int32_t kEntrySize = kWadEntrySize;
constexpr std::int32_t kNameSize = kWadNameSize;
// A WAD of the largest size holds at most this many directory entries.
constexpr std::int32_t kMaxLumps = (kLargestWad - kHeaderSize) / kEntrySize;

std::string_view EntryName(const std::uint8_t* entry, char (&buffer)[kNameSize]) {
    return entry == nullptr ? std::string_view() : CleanEntryName(entry + kWadNameAt, buffer);
}

std::int32_t ClampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

clsWad::clsWad() {
    ResetWad();
}

clsWad::~clsWad() {
    ResetWad();
}

// The empty state: the first lump added will go directly behind the header, at offset 12.
void clsWad::ResetWad() {
    file_.Close();
    typeTag_ = "PWAD";
    lastLump_ = -1;
    dirOffset_ = kHeaderSize;
    filePath_.clear();
    directory_ = {};
    zeroEntries_ = 0;
    damaged_ = false;
}

// A name that is no regular file leaves the present WAD open; a failure after that leaves the
// object empty.
void clsWad::OpenWad(const std::string& FileName) {
    if (!IsRegularFile(FileName)) {
        return;
    }
    ResetWad();
    if (!file_.Open(FileName)) {
        return;
    }

    DirectoryReader reader(file_);
    if (!reader.IsWad()) {
        file_.Close();
        return;
    }
    const WadHeader& header = reader.Header();
    const std::int32_t count = header.LumpCount;
    const std::int32_t offset = header.DirOffset;

    if (count > 0) {
        // Hold only the entries that lie in the file: a claim of more costs
        // nothing, those entries read as zeros.
        const std::int32_t held = reader.EntriesHeld();
        directory_.resize(static_cast<std::size_t>(held) * kEntrySize);
        ReadDirectory(reader);
        zeroEntries_ = count - held;
        // With 10 entries claimed at offset 100 of a 140-byte file, 3 are held, zeroEntries_ is 7,
        // and the WAD counts as damaged because 260 is more than 140. PrepareWrite then refuses
        // every change.
        damaged_ = offset + std::int64_t{kEntrySize} * count > file_.Size();
    }

    typeTag_ = header.Type;
    dirOffset_ = offset;
    lastLump_ = count == -1 ? -1 : count - 1;
    filePath_ = FileName;
}

void clsWad::ReadDirectory(DirectoryReader& Reader) {
    // The entries the reader leaves out (a hole of a sparse file, the end)
    // are all zeros.
    std::uint8_t* const first = directory_.data();
    // The end of the part already settled. If one piece ends at entry 4096 and the next begins at
    // 8192, the entries from 4096 to 8191 are filled with zeros before this moves on.
    std::uint8_t* filled = first;
    DirectoryReader::Piece piece;
    while (Reader.Next(piece, first)) {
        std::fill(filled, first + std::size_t(piece.First) * kEntrySize, std::uint8_t{0});
        filled = first + std::size_t(piece.First + piece.Count) * kEntrySize;
    }
    std::fill(filled, directory_.data() + directory_.size(), std::uint8_t{0});
}

// The caller's WadType is itself turned to upper case, even if the file then cannot be created. A
// tag of the wrong length is refused before the present WAD is closed.
bool clsWad::CreateWad(const std::string& FileName, std::string& WadType) {
    if (WadType.size() != 4) {
        return false;
    }
    ResetWad();
    WadType = AsciiUpper(WadType);
    if (!file_.Create(FileName)) {
        return false;
    }
    // Until the directory is written, the header says "no directory yet".
    std::uint8_t header[kHeaderSize];
    std::copy(WadType.begin(), WadType.end(), header);
    PutInt32LE(header + 4, -1);
    PutInt32LE(header + 8, dirOffset_);
    if (!file_.WriteAt(0, header, sizeof header)) {
        file_.Close();
        return false;
    }
    typeTag_ = WadType;
    filePath_ = FileName;
    return true;
}

// MakeWritable comes last, so that a file which must not be changed is not even opened for
// writing. A damaged WAD may hold fewer entries than lastLump_ + 1, and an appended entry would
// then land at the wrong index.
bool clsWad::PrepareWrite() {
    return file_.IsOpen() && !damaged_ && dirOffset_ >= 0 && file_.MakeWritable();
}

bool clsWad::AddLump(const std::string& LumpName, std::span<const std::uint8_t> LumpData) {
    // Offsets are signed 32-bit: a lump must end where one can still point.
    if (!PrepareWrite() || lastLump_ + 1 >= kMaxLumps ||
        static_cast<std::int64_t>(LumpData.size()) > kLargestWad - dirOffset_) {
        return false;
    }
    // This overwrites a directory that stood at dirOffset_; its entries live on in directory_.
    // Nothing in memory changes unless the write succeeds.
    if (!file_.WriteAt(dirOffset_, LumpData.data(), LumpData.size())) {
        return false;
    }
    // Cut to 8 characters and padded with spaces in memory; WriteDirectory turns that padding into
    // NULs.
    std::string name = LumpName.substr(0, kNameSize);
    name = AsciiUpper(name);
    name.resize(kNameSize, ' ');

    std::uint8_t entry[kEntrySize];
    PutInt32LE(entry, dirOffset_);
    PutInt32LE(entry + 4, static_cast<std::int32_t>(LumpData.size()));
    std::copy(name.begin(), name.end(), entry + 8);
    directory_.insert(directory_.end(), entry, entry + kEntrySize);
    ++lastLump_;
    // Cannot overflow: the check above keeps the lump's end within the largest WAD. At offset
    // 2147483000, 647 bytes still fit.
    dirOffset_ += static_cast<std::int32_t>(LumpData.size());
    return true;
}

// Works on a copy, so the names in memory keep their padding. dirOffset_ stays where it is, and
// the next AddLump begins there again.
bool clsWad::WriteDirectory() {
    if (!PrepareWrite()) {
        return false;
    }
    std::vector<std::uint8_t> out(directory_.size());
    for (std::size_t at = 0; at < directory_.size(); at += kEntrySize) {
        std::copy_n(directory_.data() + at, 8, out.data() + at);
        const std::string name = PadLumpName(
            std::string_view(reinterpret_cast<const char*>(directory_.data() + at + 8), kNameSize),
            kNameSize);
        std::copy(name.begin(), name.end(), out.data() + at + 8);
    }
    std::uint8_t header[kHeaderSize];
    std::copy(typeTag_.begin(), typeTag_.end(), header);
    PutInt32LE(header + 4, lastLump_ + 1);
    PutInt32LE(header + 8, dirOffset_);
    // The header goes last, and only if the directory was written, so that it does not announce a
    // directory that failed to reach the file.
    return file_.WriteAt(dirOffset_, out.data(), out.size()) &&
           file_.WriteAt(0, header, sizeof header);
}

// Null both for an index out of range and for a claimed entry past the end of the file. The
// pointer must not be kept across AddLump, which may move the entries.
const std::uint8_t* clsWad::Entry(std::int32_t nLump) const {
    if (nLump < 0 || nLump > lastLump_) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(nLump) * kEntrySize;
    return at < directory_.size() ? directory_.data() + at : nullptr;
}

std::vector<std::uint8_t> clsWad::ReadLump(std::int32_t LumpNum) const {
    const std::uint8_t* entry = Entry(LumpNum);
    if (entry == nullptr) {
        return {};
    }
    // Capped at the file's length, so a false size cannot demand a huge buffer: a claim of
    // 2000000000 bytes in a 1000-byte file yields 1000. The result can thus be shorter than
    // LumpSize says.
    const std::int64_t size = std::min<std::int64_t>(GetInt32LE(entry + 4), file_.Size());
    if (size <= 0) {
        return {};
    }
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size));
    file_.ReadAt(GetInt32LE(entry), data.data(), data.size());
    return data;
}

std::string clsWad::ReadLumpString(std::int32_t LumpNum) const {
    const auto data = ReadLump(LumpNum);
    return {data.begin(), data.end()};
}

// The descriptor returned still belongs to this object and is closed with it. A claimed entry past
// the end of the file has offset 0, so it leads to the file's start.
std::int32_t clsWad::SeekLump(std::int32_t LumpIndex) {
    if (!file_.IsOpen() || LumpIndex < 0 || LumpIndex > lastLump_) {
        return -1;
    }
    const std::int32_t offset = LumpOffset(LumpIndex);
    if (offset < 0 || ::lseek(file_.Descriptor(), offset, SEEK_SET) != offset) {
        return -1;
    }
    return file_.Descriptor();
}

std::int32_t clsWad::WastedSpace() const {
    if (!file_.IsOpen()) {
        return 0;
    }
    // A 1000-byte file with two lumps of 300 and 200 bytes gives 1000 - 12 - 32 - 500 = 456. Lumps
    // that share bytes are subtracted once each, so the result can be negative.
    std::int64_t wasted = file_.Size() - kHeaderSize - std::int64_t{kEntrySize} * (lastLump_ + 1);
    for (std::size_t at = 0; at < directory_.size(); at += kEntrySize) {
        wasted -= GetInt32LE(directory_.data() + at + 4);
    }
    return ClampToInt32(wasted);
}

std::int32_t clsWad::WadType() const {
    return typeTag_ == "PWAD" ? 1 : 0;
}

// Other numbers change nothing. The new tag reaches the file only with WriteDirectory.
void clsWad::WadType(std::int32_t NewType) {
    if (NewType == 0) {
        typeTag_ = "IWAD";
    } else if (NewType == 1) {
        typeTag_ = "PWAD";
    }
}

// The last index as text, not the count: "2" for three lumps, "-1" for none.
std::string clsWad::WadLumps() const {
    return std::to_string(lastLump_);
}

std::string clsWad::LumpName(std::int32_t nLump) const {
    const std::uint8_t* entry = Entry(nLump);
    if (entry == nullptr) {
        return {};
    }
    return CleanLumpName(std::string_view(reinterpret_cast<const char*>(entry + 8), kNameSize));
}

// The size as the entry claims it, which may be negative or larger than the file.
std::int32_t clsWad::LumpSize(std::int32_t nLump) const {
    const std::uint8_t* entry = Entry(nLump);
    return entry == nullptr ? 0 : GetInt32LE(entry + 4);
}

std::int32_t clsWad::LumpOffset(std::int32_t nLump) const {
    const std::uint8_t* entry = Entry(nLump);
    return entry == nullptr ? 0 : GetInt32LE(entry);
}

std::int32_t clsWad::WadSize() const {
    return ClampToInt32(file_.Size());
}

// Only the wanted name is turned to upper case; FindLump compares stored names with their case
// kept.
std::int32_t clsWad::NumForName(const std::string& LumpName) const {
    const std::string wanted = AsciiUpper(TrimSpaces(LumpName));
    return FindLump(0, wanted);
}

std::int32_t clsWad::FindLump(std::int32_t From, std::string_view Name) const {
    const auto held = static_cast<std::int32_t>(directory_.size() / kEntrySize);
    // Most names already differ in their first byte; only one that begins
    // with padding needs cleaning before it can be compared.
    const int first = Name.empty() ? -1 : static_cast<unsigned char>(Name[0]);
    char buffer[kNameSize];
    for (std::int32_t i = std::max(From, 0); i < held; ++i) {
        const std::uint8_t* entry = directory_.data() + std::size_t(i) * kEntrySize;
        const std::uint8_t byte = entry[8];
        if (byte != first && byte != 0 && byte != ' ') {
            continue;
        }
        if (EntryName(entry, buffer) == Name) {
            return i;
        }
    }
    // The entries past the end of the file all have the empty name.
    if (Name.empty() && zeroEntries_ > 0) {
        // With 3 entries held and a last index of 9, From 0 gives 3, From 5 gives 5 and From 12
        // gives -1.
        return std::max(From, held) <= lastLump_ ? std::max(From, held) : -1;
    }
    return -1;
}

std::string clsWad::CleanLumpName(std::string_view Name) {
    std::string name(Name);
    std::replace(name.begin(), name.end(), '\0', ' ');
    return std::string(TrimSpaces(name));
}

// Pads with NULs or cuts to Length: "MAP01" becomes "MAP01" and three NULs at 8, "MAP" at 3. A
// negative Length gives an empty name.
std::string clsWad::PadLumpName(std::string_view Name, std::int32_t Length) {
    std::string name(TrimSpaces(Name));
    name.resize(static_cast<std::size_t>(std::max(Length, 0)), '\0');
    return name;
}

} // namespace kb
