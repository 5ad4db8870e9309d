// SPDX-License-Identifier: GPL-3.0-or-later
#include "wad/DirectoryReader.h"

#include "wad/WadFormat.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace kb {

namespace {

bool IsZeroEntry(const std::uint8_t* entry) {
    return std::all_of(entry, entry + kWadEntrySize, [](std::uint8_t b) { return b == 0; });
}

} // namespace

DirectoryReader::DirectoryReader(const std::string& FileName) {
    if (!file_.Open(FileName)) {
        return;
    }
    ReadHeader();
    if (!isWad_) {
        file_.Close();
    }
}

DirectoryReader::DirectoryReader(const RandomAccessFile& File) : source_(&File) {
    ReadHeader();
}

void DirectoryReader::ReadHeader() {
    const std::optional<WadHeader> header = ReadWadHeader(*source_);
    if (!header) {
        return;
    }
    header_ = *header;
    isWad_ = true;
    count_ = std::max(header->LumpCount, 0);
    dirOffset_ = header->DirOffset;
    held_ = EntriesInFile(*header, source_->Size());
}

bool DirectoryReader::Next(Piece& Out) {
    return Next(Out, nullptr);
}

bool DirectoryReader::Next(Piece& Out, std::uint8_t* Directory) {
    if (next_ >= held_) {
        return false;
    }
    std::int64_t position = dirOffset_ + std::int64_t{kWadEntrySize} * next_;
    if (mayBeHole_) {
        // Ask where data resumes rather than read a sparse file's hole,
        // which may be gigabytes of zeros. Only after an all-zero entry, so
        // that a real WAD never pays for the question.
        mayBeHole_ = false;
        const off_t data = ::lseek(source_->Descriptor(), static_cast<off_t>(position), SEEK_DATA);
        if (data < 0 && errno == ENXIO) {
            return false; // nothing but a hole up to the end
        }
        if (data > position) {
            const std::int64_t resume = (data - dirOffset_) / kWadEntrySize;
            if (resume >= held_) {
                return false;
            }
            next_ = static_cast<std::int32_t>(resume);
            position = dirOffset_ + std::int64_t{kWadEntrySize} * next_;
        }
    }
    if (!buffer_ && Directory == nullptr) {
        // No bigger than the directory: a small WAD needs a small buffer.
        bufferEntries_ = std::min(kPieceEntries, held_);
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(std::size_t(bufferEntries_) *
                                                                 kWadEntrySize);
    }
    const std::int32_t count = std::min(kPieceEntries, held_ - next_);
    std::uint8_t* const into =
        Directory != nullptr ? Directory + std::size_t(next_) * kWadEntrySize : buffer_.get();
    source_->ReadAt(position, into, std::size_t(count) * kWadEntrySize);
    Out = {next_, count, into};
    next_ += count;
    mayBeHole_ = IsZeroEntry(into + std::size_t(count - 1) * kWadEntrySize);
    return true;
}

} // namespace kb
