#include "wad/MapList.h"

namespace kb {

namespace {

constexpr std::string_view kThings = "THINGS";
// Lumps after a marker that the scans never examine as markers.
constexpr std::int32_t kMapSkip = 10;

// The next marker at or after From: the lump before the next "THINGS" that
// has one (a "THINGS" at From itself has no marker at or after From).
std::int32_t NextMarker(const clsWad& Wad, std::int32_t From) {
    const std::int32_t things = Wad.FindLump(From + 1, kThings);
    return things < 0 ? -1 : things - 1;
}

} // namespace

std::vector<std::string> MapNames(const clsWad& Wad) {
    std::vector<std::string> names;
    for (std::int32_t marker = NextMarker(Wad, 0); marker >= 0;
         marker = NextMarker(Wad, marker + kMapSkip + 1)) {
        names.push_back(Wad.LumpName(marker));
    }
    return names;
}

std::optional<std::string> LowestMap(const clsWad& Wad) {
    std::optional<std::string> best;
    for (std::int32_t marker = NextMarker(Wad, 0); marker >= 0;) {
        std::string name = Wad.LumpName(marker);
        // std::string compares as unsigned bytes, so "\xC9" sorts above "M".
        if (!best || name < *best) {
            best = std::move(name);
            marker = NextMarker(Wad, marker + kMapSkip + 1);
        } else {
            marker = NextMarker(Wad, marker + 1);
        }
    }
    return best;
}

std::optional<std::string> LowestMap(const std::string& FileName) {
    clsWad wad;
    wad.OpenWad(FileName);
    return LowestMap(wad);
}

void FillMapList(const std::string& FileName, MapBox& Box) {
    clsWad wad;
    wad.OpenWad(FileName);
    Box.Clear();
    for (const std::string& name : MapNames(wad)) {
        Box.AddItem(name);
    }
}

} // namespace kb
