// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile files: none may crash, hang, or cost more memory than
// a small multiple of the file's own size.

#include "AllocationProbe.h"
#include "TempDir.h"
#include "WadBuilder.h"
#include "wad/MapList.h"
#include "wad/clsWad.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kb {
namespace {

using namespace std::string_literals;
using test::AllocationProbe;
using test::Bytes;
using test::Le32;
using test::TempDir;
using test::WadBuilder;

TEST(clsWadDamaged, HeadersNoWadCanHaveAreNotWads) {
    TempDir dir;
    struct Case {
        const char* what;
        std::int32_t count;
        std::int32_t offset;
    };
    for (const auto& [what, count, offset] : std::vector<Case>{
             {"count -2", -2, 12},
             {"count INT32_MIN", INT32_MIN, 12},
             {"count INT32_MAX", INT32_MAX, 12},
             {"directory past 2^31-1", 0x08000000, 12},
             {"last entry past 2^31-1", 1, INT32_MAX - 15},
             {"negative directory offset", 1, -16},
         }) {
        const std::string path =
            WadBuilder("IWAD").Lump("A", "x").LumpCount(count).DirectoryOffset(offset).Write(
                dir.file("bad.wad"));
        AllocationProbe probe;
        clsWad wad;
        wad.OpenWad(path);
        EXPECT_EQ(wad.WadLumps(), "-1") << what;
        EXPECT_EQ(wad.WadType(), 1) << what;
        EXPECT_EQ(wad.WadFileName(), "") << what;
        EXPECT_LT(probe.Largest(), 4096u) << what;
    }
}

TEST(clsWadDamaged, DirectoryPastTheEndReadsAsZeroEntries) {
    TempDir dir;
    // Three real entries, the last cut after its first four name bytes, and a
    // count that claims as many entries as a WAD of the largest size can hold.
    const WadBuilder real = WadBuilder().Lump("FIRST", "1").Lump("THINGS", "2").Lump("ABCDEFGH");
    const std::size_t cut = real.Bytes().size() - 4;
    const std::string path =
        WadBuilder(real).LumpCount(134217727).Truncate(cut).Write(dir.file("cut.wad"));

    AllocationProbe probe;
    clsWad wad;
    wad.OpenWad(path);
    EXPECT_EQ(wad.WadLumps(), "134217726");
    EXPECT_EQ(wad.LumpName(0), "FIRST");
    EXPECT_EQ(wad.ReadLumpString(1), "2");
    EXPECT_EQ(wad.LumpName(2), "ABCD");
    EXPECT_EQ(wad.LumpOffset(2), 14);
    for (std::int32_t zero : {3, 1000, 134217726}) {
        EXPECT_EQ(wad.LumpName(zero), "") << zero;
        EXPECT_EQ(wad.LumpSize(zero), 0) << zero;
        EXPECT_EQ(wad.LumpOffset(zero), 0) << zero;
    }
    EXPECT_EQ(wad.NumForName(""), 3);
    EXPECT_EQ(wad.FindLump(5000, ""), 5000);
    EXPECT_EQ(wad.NumForName("NOSUCH"), -1);
    EXPECT_EQ(MapNames(path).Names, std::vector<std::string>{"FIRST"});
    EXPECT_EQ(LowestMap(path), "FIRST");
    EXPECT_LT(probe.Largest(), 4096u);
}

TEST(clsWadDamaged, LumpBytesOutsideTheFileReadAsZero) {
    TempDir dir;
    const std::string path = WadBuilder()
                                 .Entry("TAIL", 88, 10)           // runs 6 bytes past the end
                                 .Entry("BEFORE", -3, 5)          // starts before the file
                                 .Entry("HUGE", 0, INT32_MAX)     // claims 2 GB
                                 .Entry("AWAY", INT32_MAX - 1, 2) // lies wholly past the end
                                 .Entry("NEGSIZE", 0, -5)
                                 .Write(dir.file("lumps.wad"));
    clsWad wad;
    wad.OpenWad(path);
    ASSERT_EQ(wad.WadLumps(), "4");
    const std::string file = test::ReadFile(path);
    ASSERT_EQ(file.size(), 12u + 5 * 16);

    EXPECT_EQ(wad.ReadLumpString(0), file.substr(88) + "\0\0\0\0\0\0"s);
    EXPECT_EQ(wad.ReadLump(1), Bytes("\0\0\0PW"s));
    EXPECT_EQ(wad.ReadLump(3), Bytes("\0\0"s));
    EXPECT_TRUE(wad.ReadLump(4).empty());
    EXPECT_EQ(wad.SeekLump(1), -1);

    // A lump is never longer than its file, however large its entry says it is.
    AllocationProbe probe;
    EXPECT_EQ(wad.ReadLumpString(2), file);
    EXPECT_LT(probe.Largest(), 4 * file.size());
}

TEST(clsWadDamaged, FilesShorterThanTheHeader) {
    TempDir dir;
    struct Case {
        std::string bytes;
        std::string lumps; // "-1" and no name: empty
        std::string name;
    };
    for (const auto& [bytes, lumps, name] : std::vector<Case>{
             {"", "-1", ""},
             {"PWA", "-1", ""},
             {"PWAD", "-1", "short.wad"},                        // count and offset read as 0
             {"IWAD"s + Le32(1).substr(0, 2), "0", "short.wad"}, // one entry at 0, cut short
         }) {
        test::WriteFile(dir.file("short.wad"), bytes);
        clsWad wad;
        wad.OpenWad(dir.file("short.wad"));
        EXPECT_EQ(wad.WadLumps(), lumps) << bytes.size();
        EXPECT_EQ(wad.WadFileName(), name.empty() ? "" : dir.file(name)) << bytes.size();
    }
}

TEST(clsWadDamaged, NegativeDirectoryOffsetWithoutEntriesOpens) {
    TempDir dir;
    const std::string path =
        WadBuilder().LumpCount(0).DirectoryOffset(-100).Write(dir.file("neg.wad"));
    clsWad wad;
    wad.OpenWad(path);
    EXPECT_EQ(wad.WadFileName(), path);
    EXPECT_EQ(wad.WadLumps(), "-1");
    // Nothing can be written before the start of a file.
    EXPECT_FALSE(wad.AddLump("A", Bytes("x")));
    EXPECT_FALSE(wad.WriteDirectory());
    EXPECT_EQ(test::ReadFile(path).size(), 12u);
}

TEST(clsWadDamaged, DamagedDirectoryIsNotWrittenTo) {
    TempDir dir;
    const std::string path =
        WadBuilder().Lump("A", "x").LumpCount(3).Write(dir.file("damaged.wad"));
    const std::string before = test::ReadFile(path);
    clsWad wad;
    wad.OpenWad(path);
    ASSERT_EQ(wad.WadLumps(), "2");
    EXPECT_FALSE(wad.AddLump("B", Bytes("y")));
    EXPECT_FALSE(wad.WriteDirectory());
    EXPECT_EQ(wad.WadLumps(), "2");
    EXPECT_EQ(test::ReadFile(path), before);
}

TEST(clsWadDamaged, PipesAreNoFiles) {
    TempDir dir;
    const std::string fifo = dir.file("pipe.wad");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    clsWad wad;
    wad.OpenWad(fifo); // must not wait for a writer
    EXPECT_EQ(wad.WadFileName(), "");
    EXPECT_EQ(LowestMap(fifo), std::nullopt);
}

TEST(clsWadDamaged, UnreadableFileLeavesTheObjectEmpty) {
    // A regular file whose first bytes cannot be read: this process's memory
    // at address 0.
    const std::string path = "/proc/self/mem";
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        GTEST_SKIP() << "no readable " << path;
    }
    ::close(fd);
    TempDir dir;
    clsWad wad;
    wad.OpenWad(WadBuilder().Lump("A", "x").Write(dir.file("a.wad")));
    wad.OpenWad(path);
    EXPECT_EQ(wad.WadLumps(), "-1");
    EXPECT_EQ(wad.WadFileName(), "");
}

} // namespace
} // namespace kb
