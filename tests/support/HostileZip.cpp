// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostileZip.h"

#include <stdexcept>
#include <zlib.h>

namespace kb::test {

namespace {

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Raw deflate, as zip entries hold it (no zlib header).
std::string Deflate(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) {
        throw std::runtime_error("deflate");
    }
    return out;
}

} // namespace

std::size_t HostileZip::Local(std::string_view Name, std::string_view Data, unsigned Flags) {
    Header header;
    header.name = Name;
    header.crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(Data.data()), static_cast<uInt>(Data.size())));
    if ((Flags & kBadCrc) != 0) {
        header.crc ^= 0x5A5A5A5A;
    }
    const bool stored = (Flags & kStored) != 0;
    const std::string packed = stored ? std::string(Data) : Deflate(Data);
    header.packed = static_cast<std::uint32_t>(packed.size());
    header.size = static_cast<std::uint32_t>(Data.size());
    header.method = stored ? 0 : 8;

    const std::size_t place = locals_.size();
    Put32(locals_, 0x04034b50);
    Put16(locals_, 20); // version needed
    Put16(locals_, 0);  // flags
    Put16(locals_, header.method);
    Put32(locals_, 0); // time and date
    Put32(locals_, header.crc);
    Put32(locals_, header.packed);
    Put32(locals_, header.size);
    Put16(locals_, static_cast<std::uint32_t>(header.name.size()));
    Put16(locals_, 0); // extra field
    locals_ += header.name;
    locals_ += packed;
    headers_.emplace_back(place, std::move(header));
    return place;
}

void HostileZip::Central(std::size_t Place, int Times) {
    const Header* header = nullptr;
    for (const auto& [at, known] : headers_) {
        if (at == Place) {
            header = &known;
        }
    }
    if (header == nullptr) {
        throw std::invalid_argument("no local header there");
    }
    for (int i = 0; i < Times; ++i) {
        Put32(central_, 0x02014b50);
        Put16(central_, 20); // made by
        Put16(central_, 20); // needed
        Put16(central_, 0);  // flags
        Put16(central_, header->method);
        Put32(central_, 0); // time and date
        Put32(central_, header->crc);
        Put32(central_, header->packed);
        Put32(central_, header->size);
        Put16(central_, static_cast<std::uint32_t>(header->name.size()));
        Put16(central_, 0); // extra field
        Put16(central_, 0); // comment
        Put16(central_, 0); // disk
        Put16(central_, 0); // internal attributes
        Put32(central_, 0); // external attributes
        Put32(central_, static_cast<std::uint32_t>(Place));
        central_ += header->name;
        ++entries_;
    }
}

std::string HostileZip::Bytes() const {
    std::string out = locals_ + central_;
    Put32(out, 0x06054b50);
    Put16(out, 0); // this disk
    Put16(out, 0); // the directory's disk
    Put16(out, entries_ & 0xFFFF);
    Put16(out, entries_ & 0xFFFF);
    Put32(out, static_cast<std::uint32_t>(central_.size()));
    Put32(out, static_cast<std::uint32_t>(locals_.size()));
    Put16(out, 0); // comment
    return out;
}

std::string Padded(std::string_view Head, std::size_t Size) {
    std::string text(Head);
    if (text.size() < Size) {
        text.resize(Size, ' ');
    }
    return text;
}

std::string CrcFailingPk3(int Bad, std::size_t Size) {
    HostileZip zip;
    for (int i = 0; i < Bad; ++i) {
        zip.Central(
            zip.Local("mapinfo.txt", Padded("map MAP01 \"Bad\"\n", Size), HostileZip::kBadCrc));
    }
    zip.Central(zip.Local("umapinfo.txt", "MAP MAP02 { levelname = \"Sound\" }\n"));
    return zip.Bytes();
}

std::string OneHeaderPk3(int Entries, std::size_t Size, unsigned Flags) {
    HostileZip zip;
    zip.Central(zip.Local("mapinfo", Padded("map MAP01 \"Same\"\n", Size), Flags), Entries);
    return zip.Bytes();
}

std::string IncludingPk3(std::size_t Size) {
    std::string includes = "map MAP01 \"Included\"\n";
    for (int i = 0; i < 32; ++i) {
        includes += "include mapinfo\n";
    }
    HostileZip zip;
    zip.Central(zip.Local("mapinfo", Padded(includes, Size)), 64);
    return zip.Bytes();
}

} // namespace kb::test
