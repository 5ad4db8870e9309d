// Opens arbitrary bytes as a WAD and runs everything a launcher does with
// one (both map scans, lookups, lump reads), then appends a lump to it and
// scans it again. The bytes live in an in-memory file, rewritten per input.

#include "wad/MapList.h"
#include "wad/clsWad.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

class CountingBox : public kb::MapBox {
public:
    void Clear() override { count = 0; }
    void AddItem(const std::string& Item) override { count += Item.size() <= 8 ? 1 : 1000; }
    std::size_t count = 0;
};

int File() {
    static const int fd = [] {
        const int created = ::memfd_create("fuzz_wad", MFD_CLOEXEC);
        if (created < 0) {
            std::abort();
        }
        return created;
    }();
    return fd;
}

void Put(const std::uint8_t* data, std::size_t size) {
    if (::ftruncate(File(), 0) != 0) {
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::pwrite(File(), data + done, size - done, static_cast<off_t>(done));
        if (put <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(put);
    }
}

void Inspect(kb::clsWad& wad, bool readLumps) {
    (void)kb::MapNames(wad);
    (void)kb::LowestMap(wad);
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
    Put(data, size);
    const std::string path = "/proc/self/fd/" + std::to_string(File());

    CountingBox box;
    kb::FillMapList(path, box);
    {
        kb::clsWad wad;
        wad.OpenWad(path);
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
    Inspect(again, false);
    return 0;
}
