// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Zip files written byte by byte, for what no zip writer makes: entries
// whose checksum fails, many directory entries that point at one local
// header. The data is deflated by zlib or stored as it is.
//
//     HostileZip zip;
//     const auto at = zip.Local("mapinfo.txt", text, HostileZip::kBadCrc);
//     zip.Central(at, 65535);
//     test::WriteFile(path, zip.Bytes());
//
// The pk3s of the hostile cases the tests, the fuzz seeds and the
// benchmark share are made here too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kb::test {

class HostileZip {
public:
    enum Flags : unsigned { kDeflated = 0, kStored = 1, kBadCrc = 2 };

    // A local header with its data; gives its place for Central.
    std::size_t Local(std::string_view Name, std::string_view Data, unsigned Flags = kDeflated);
    // Times directory entries for the local header at Place, each with its
    // name, sizes and checksum.
    void Central(std::size_t Place, int Times = 1);
    // The whole file: the local headers, the directory, its end record.
    std::string Bytes() const;

private:
    struct Header {
        std::string name;
        std::uint32_t crc;
        std::uint32_t packed;
        std::uint32_t size;
        std::uint16_t method;
    };
    std::string locals_;
    std::vector<std::pair<std::size_t, Header>> headers_;
    std::string central_;
    std::uint32_t entries_ = 0;
};

// Text of Size bytes that begins with Head and is filled with spaces: it
// deflates to about a thousandth of its size.
std::string Padded(std::string_view Head, std::size_t Size);

// Bad entries "mapinfo.txt" of Size bytes each (MAP01 "Bad") whose checksum
// fails, then a sound "umapinfo.txt" that names MAP02 "Sound".
std::string CrcFailingPk3(int Bad, std::size_t Size);
// One local header "mapinfo" (MAP01 "Same", padded to Size bytes) that
// Entries directory entries point at.
std::string OneHeaderPk3(int Entries, std::size_t Size, unsigned Flags = HostileZip::kDeflated);
// 64 lumps "mapinfo" of Size bytes that each include "mapinfo" 32 times.
std::string IncludingPk3(std::size_t Size);

} // namespace kb::test
