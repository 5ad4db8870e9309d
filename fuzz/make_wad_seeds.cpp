// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed WADs for fuzz_wad into the folder given: whole WADs with
// maps made by our own writer, and damaged variants of them.

#include "launch/WriteFile.h"
#include "wad/LittleEndian.h"
#include "wad/clsWad.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened comes back as an empty string, not as an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Overwrites bytes in place and checks no bounds, so the whole value must fit between `at` and the
// end of the string.
void Patch32(std::string& bytes, std::size_t at, std::int32_t value) {
    kb::PutInt32LE(reinterpret_cast<std::uint8_t*>(bytes.data() + at), value);
}

bool Make(const std::string& path, const std::string& type, const std::vector<std::string>& names) {
    kb::clsWad wad;
    std::string tag = type;
    if (!wad.CreateWad(path, tag)) {
        return false;
    }
    for (const std::string& name : names) {
        // The name's length picks a size from 0 to 4 bytes: MAP01 gets an empty lump, THINGS one
        // byte, E1M2 four.
        const std::vector<std::uint8_t> data(name.size() % 5, static_cast<std::uint8_t>('x'));
        wad.AddLump(name, data);
    }
    return wad.WriteDirectory();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_wad_seeds FOLDER\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::vector<std::string> maps;
    for (const char* name : {"E1M2", "MAP01"}) {
        maps.push_back(name);
        for (const char* lump : {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS",
                                 "NODES", "SECTORS", "REJECT", "BLOCKMAP"}) {
            maps.push_back(lump);
        }
    }
    // As text E1M10 sorts before E1M2, so a lowest-map scan has to replace its first find; this
    // map also ends after THINGS, short of the usual ten lumps.
    maps.push_back("E1M10");
    maps.push_back("THINGS");
    // In the short WAD, a scan that skips ten lumps after THINGS passes over MAP01 and lists MAP05
    // alone.
    if (!Make(dir + "/seed-maps.wad", "IWAD", maps) ||
        !Make(dir + "/seed-short-map.wad", "PWAD", {"MAP05", "THINGS", "MAP01", "THINGS"})) {
        std::fprintf(stderr, "make_wad_seeds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    const std::string whole = Slurp(dir + "/seed-short-map.wad");
    std::string variant = whole;
    // The lump count sits at offset 4, after the four-byte type; 1000 entries of 16 bytes claim
    // 16,000 bytes where four lumps exist.
    Patch32(variant, 4, 1000); // a directory running past the end
    bool written = !kb::WriteWholeFile(dir + "/seed-past-end.wad", variant, 0644);
    variant = whole;
    Patch32(variant, 4, -1); // no directory yet
    // The write stands before `&& written` so that an earlier failure does not skip it.
    written = !kb::WriteWholeFile(dir + "/seed-unfinished.wad", variant, 0644) && written;
    written =
        !kb::WriteWholeFile(dir + "/seed-truncated.wad", whole.substr(0, whole.size() - 5), 0644) &&
        written;
    if (!written) {
        std::fprintf(stderr, "make_wad_seeds: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
