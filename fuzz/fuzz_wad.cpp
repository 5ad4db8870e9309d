// SPDX-License-Identifier: GPL-3.0-or-later
// Opens arbitrary bytes as a WAD and runs everything a launcher does with
// one (both map scans, lookups, lump reads), then appends a lump to it and
// scans it again. The map scans, which read the directory from the file in
// pieces, must agree with the scans written plainly over the lumps of the
// opened WAD. The bytes live in an in-memory file, rewritten per input.

#include "MemoryFile.h"
#include "wad/MapList.h"
#include "wad/clsWad.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

class CountingBox : public kb::MapBox {
public:
    void SetMaps(kb::MapListing Maps) override { count = Maps.Names.size(); }
    std::size_t count = 0;
};

// What follows a map's marker, and how many lumps after the marker are
// never markers: ten after THINGS, only TEXTMAP itself after a text (UDMF)
// map's TEXTMAP, since such a map may be its marker, TEXTMAP and ENDMAP.
int PlainSkip(const std::string& next) {
    return next == "THINGS" ? 10 : next == "TEXTMAP" ? 1 : 0;
}

// The map list: after a marker its lumps are never markers.
std::vector<std::string> PlainMapNames(const kb::clsWad& wad) {
    std::vector<std::string> names;
    for (std::int64_t i = 0; i <= std::int64_t{wad.LastLump()} - 1; ++i) {
        const int skip = PlainSkip(wad.LumpName(static_cast<std::int32_t>(i + 1)));
        if (skip > 0) {
            names.push_back(wad.LumpName(static_cast<std::int32_t>(i)));
            i += skip;
        }
    }
    return names;
}

// The lowest map: a map's lumps are skipped only after a new lowest one.
std::optional<std::string> PlainLowestMap(const kb::clsWad& wad) {
    std::optional<std::string> best;
    for (std::int64_t i = 0; i <= std::int64_t{wad.LastLump()} - 1; ++i) {
        const std::string cur = wad.LumpName(static_cast<std::int32_t>(i));
        const int skip = PlainSkip(wad.LumpName(static_cast<std::int32_t>(i + 1)));
        if ((!best || cur < *best) && skip > 0) {
            best = cur;
            i += skip;
        }
    }
    return best;
}

void CompareScans(const kb::clsWad& wad, const std::string& path) {
    // A directory may claim a hundred million entries, all but a few zeros:
    // the plain scans would take too long.
    if (wad.LastLump() > 100'000) {
        return;
    }
    const std::vector<std::string> names = kb::MapNames(path, 1 << 20).Names;
    const std::vector<std::string> plainNames = PlainMapNames(wad);
    const std::optional<std::string> lowest = kb::LowestMap(path);
    const std::optional<std::string> plainLowest = PlainLowestMap(wad);
    if (names != plainNames || lowest != plainLowest) {
        std::fprintf(stderr, "maps:");
        for (const std::string& name : names) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\nplain:");
        for (const std::string& name : plainNames) {
            std::fprintf(stderr, " %s", name.c_str());
        }
        std::fprintf(stderr, "\nlowest: %s, plain: %s\n", lowest.value_or("-").c_str(),
                     plainLowest.value_or("-").c_str());
        std::abort();
    }
}

void Inspect(kb::clsWad& wad, bool readLumps) {
    (void)wad.NumForName(" things ");
    (void)wad.NumForName("");
    (void)wad.WastedSpace();
    (void)wad.WadSize();
    (void)wad.WadLumps();
    // The directory may claim a hundred million entries: look at a few.
    const std::int32_t last = wad.LastLump() < 64 ? wad.LastLump() : 64;
    for (std::int32_t i = -1; i <= last + 1; ++i) {
        (void)wad.LumpName(i);
        (void)wad.LumpSize(i);
        (void)wad.LumpOffset(i);
        (void)wad.SeekLump(i);
        if (readLumps) {
            // Never longer than the file, which is the input here.
            if (wad.ReadLump(i).size() > static_cast<std::size_t>(wad.WadSize())) {
                std::abort();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kb::fuzz::MemoryFile file("fuzz_wad");
    const std::string path = file.Put(data, size);

    CountingBox box;
    kb::FillMapList(path, box);
    {
        kb::clsWad wad;
        wad.OpenWad(path);
        CompareScans(wad, path);
        Inspect(wad, true);
        if (wad.WadSize() < 1 << 20) {
            const std::vector<std::uint8_t> lump(5, 0x41);
            if (wad.AddLump("things", lump)) {
                wad.WadType(0);
                (void)wad.WriteDirectory();
            }
        }
    }
    // What was written may now lie far into a sparse file: no lump reads.
    kb::clsWad again;
    again.OpenWad(path);
    CompareScans(again, path);
    Inspect(again, false);
    return 0;
}
