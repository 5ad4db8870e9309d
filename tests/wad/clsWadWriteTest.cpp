// SPDX-License-Identifier: GPL-3.0-or-later
// Creating WADs, appending lumps, writing the directory.

#include "TempDir.h"
#include "WadBuilder.h"
#include "wad/clsWad.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kb {
namespace {

using namespace std::string_literals;
using test::Bytes;
using test::Le32;
using test::ReadFile;
using test::TempDir;
using test::WadBuilder;

// Drives clsWad through its writing calls and compares the files with WadBuilder output or with
// bytes laid out by hand. CreateWad or OpenWad comes first; AddLump then puts data where the
// directory would begin and moves the directory's place behind it; WriteDirectory writes the
// entries and the header. Until that last call the header on disk keeps its old values, so a file
// left without it does not show the added lumps. Where writing is refused the calls return false,
// and the tests check that the file or the object is left as the refusal requires.
TEST(clsWadWrite, CreatesTheLayoutOfTheFormat) {
    TempDir dir;
    const std::string path = dir.file("new.wad");
    clsWad wad;
    // Has to be a variable, because CreateWad upper-cases the caller's string in place.
    std::string type = "pwad";
    ASSERT_TRUE(wad.CreateWad(path, type));
    EXPECT_EQ(type, "PWAD");
    // A new file is only a header: a count of -1, which reads as no lumps, and a directory offset
    // of 12, where the first lump will go.
    EXPECT_EQ(ReadFile(path), "PWAD"s + Le32(-1) + Le32(12));
    EXPECT_EQ(wad.WadFileName(), path);

    ASSERT_TRUE(wad.AddLump("a", Bytes("abc")));
    ASSERT_TRUE(wad.AddLump("B", Bytes("12345")));
    EXPECT_EQ(wad.LumpOffset(0), 12);
    EXPECT_EQ(wad.LumpOffset(1), 15);
    // The file ends at 12 + 3 + 5 = 20, and the two entries of 16 bytes are counted although they
    // are still to be written: 20 - 12 - 8 - 32 = -32.
    EXPECT_EQ(wad.WastedSpace(), -32); // the directory is not in the file yet
    ASSERT_TRUE(wad.WriteDirectory());
    EXPECT_EQ(wad.WadSize(), 52);
    EXPECT_EQ(wad.WastedSpace(), 0);
    EXPECT_EQ(ReadFile(path), WadBuilder("PWAD").Lump("A", "abc").Lump("B", "12345").Bytes());

    // Still open, and the lumps read back.
    EXPECT_EQ(wad.ReadLumpString(1), "12345");
    EXPECT_EQ(wad.NumForName("a"), 0);
}

TEST(clsWadWrite, NamesAreUpperCasedCutAndPaddedWithNuls) {
    TempDir dir;
    const std::string path = dir.file("names.wad");
    {
        clsWad wad;
        std::string type = "IWAD";
        ASSERT_TRUE(wad.CreateWad(path, type));
        // One name too long by a character, one in lower case, one without change, one with a
        // leading space to trim and one with an inner space to keep.
        for (const char* name : {"longname9", "map01", "FIVE5", " SP", "A B"}) {
            ASSERT_TRUE(wad.AddLump(name, {}));
        }
        ASSERT_TRUE(wad.WriteDirectory());
    }
    const std::string file = ReadFile(path);
    // The lumps are empty, so the directory starts right after the 12-byte header. A name fills
    // the last 8 of an entry's 16 bytes: that of entry 1 starts at 12 + 16 + 8 = 36.
    auto rawName = [&](int i) {
        return file.substr(12 + 16 * static_cast<std::size_t>(i) + 8, 8);
    };
    EXPECT_EQ(rawName(0), "LONGNAME");
    EXPECT_EQ(rawName(1), "MAP01\0\0\0"s);
    EXPECT_EQ(rawName(2), "FIVE5\0\0\0"s);
    EXPECT_EQ(rawName(3), "SP\0\0\0\0\0\0"s);
    EXPECT_EQ(rawName(4), "A B\0\0\0\0\0"s);
}

TEST(clsWadWrite, CreateWadNeedsAFourCharacterType) {
    TempDir dir;
    const std::string open = WadBuilder().Lump("KEEP", "kept").Write(dir.file("open.wad"));
    clsWad wad;
    wad.OpenWad(open);
    // The length is checked before anything else is touched: no file appears, and the WAD opened
    // before stays open and readable.
    for (std::string type : {"WAD", "PWADS", ""}) {
        EXPECT_FALSE(wad.CreateWad(dir.file("new.wad"), type)) << type;
        EXPECT_FALSE(std::filesystem::exists(dir.file("new.wad"))) << type;
        EXPECT_EQ(wad.WadFileName(), open) << type;
        EXPECT_EQ(wad.ReadLumpString(0), "kept") << type;
    }
    // Any four characters will do; only IWAD reads as 0 and PWAD as 1.
    std::string type = "zzzz";
    ASSERT_TRUE(wad.CreateWad(dir.file("new.wad"), type));
    EXPECT_EQ(wad.WadType(), 0);
    ASSERT_TRUE(wad.WriteDirectory());
    // The tag on disk is the upper-cased string the caller gave, not one rebuilt from WadType,
    // which reads 0 here.
    EXPECT_EQ(ReadFile(dir.file("new.wad")).substr(0, 4), "ZZZZ");
}

TEST(clsWadWrite, CreateWadThatCannotCreateLeavesTheObjectEmpty) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("folder.wad"));
    test::WriteFile(dir.file("file"), "");
    // Neither path can be opened for writing: the first is a folder, the second leads through a
    // regular file.
    for (const std::string& path : {dir.file("folder.wad"), dir.file("file") + "/x.wad"}) {
        clsWad wad;
        wad.OpenWad(WadBuilder().Lump("A").Write(dir.file("a.wad")));
        std::string type = "PWAD";
        EXPECT_FALSE(wad.CreateWad(path, type)) << path;
        // Unlike a type of the wrong length, a failed creation gives up the WAD that was open
        // before.
        EXPECT_EQ(wad.WadFileName(), "") << path;
        EXPECT_FALSE(wad.AddLump("A", Bytes("x"))) << path;
        EXPECT_FALSE(wad.WriteDirectory()) << path;
    }
}

TEST(clsWadWrite, CreateOverALongerFileKeepsItsTail) {
    TempDir dir;
    const std::string path = dir.file("old.wad");
    std::string old(500, '\0');
    for (std::size_t k = 0; k < old.size(); ++k) {
        // The running alphabet ties a byte to its position, so a shifted or overwritten tail would
        // show in the comparison.
        old[k] = static_cast<char>('a' + k % 26);
    }
    test::WriteFile(path, old);
    clsWad wad;
    std::string type = "PWAD";
    ASSERT_TRUE(wad.CreateWad(path, type));
    ASSERT_TRUE(wad.AddLump("A", Bytes("abc")));
    ASSERT_TRUE(wad.AddLump("B", Bytes("12345")));
    ASSERT_TRUE(wad.WriteDirectory());
    const std::string file = ReadFile(path);
    // CreateWad does not truncate. The new WAD takes 12 + 8 + 32 = 52 bytes, and the other 448
    // stay and count as wasted.
    ASSERT_EQ(file.size(), 500u);
    EXPECT_EQ(file.substr(0, 52), WadBuilder().Lump("A", "abc").Lump("B", "12345").Bytes());
    EXPECT_EQ(file.substr(52), old.substr(52));
    EXPECT_EQ(wad.WastedSpace(), 448);
}

TEST(clsWadWrite, AppendsOverTheOldDirectory) {
    TempDir dir;
    // One lump, its directory at 200 after filler data no entry accounts for.
    const std::string path = dir.file("append.wad");
    // The header and 188 bytes of filler reach to 200, where the single entry lies. It gives OLD
    // the first four filler bytes, so 216 - 12 - 4 - 16 = 184 bytes belong to nothing.
    test::WriteFile(path, "IWAD"s + Le32(1) + Le32(200) + std::string(188, 'f') + Le32(12) +
                              Le32(4) + "OLD\0\0\0\0\0"s);
    clsWad wad;
    wad.OpenWad(path);
    EXPECT_EQ(wad.WastedSpace(), 184);
    ASSERT_TRUE(wad.AddLump("NEW", Bytes("data")));
    // The new data starts where the old directory did, and the directory moves on to 204.
    EXPECT_EQ(wad.LumpOffset(1), 200);
    wad.WadType(1);
    ASSERT_TRUE(wad.WriteDirectory());

    const std::string file = ReadFile(path);
    EXPECT_EQ(file.substr(0, 12), "PWAD"s + Le32(2) + Le32(204));
    EXPECT_EQ(file.substr(200), "data"s + Le32(12) + Le32(4) + "OLD\0\0\0\0\0"s + Le32(200) +
                                    Le32(4) + "NEW\0\0\0\0\0"s);
    // A second object sees only what reached the disk. The file is now 236 bytes long, and 236 -
    // 12 - 8 - 32 is again 184.
    clsWad again;
    again.OpenWad(path);
    EXPECT_EQ(again.WadType(), 1);
    EXPECT_EQ(again.ReadLumpString(1), "data");
    EXPECT_EQ(again.WastedSpace(), 184);
}

TEST(clsWadWrite, WrittenNamesKeepTheirNulsAndLoseTheirSpaces) {
    TempDir dir;
    const std::string path =
        WadBuilder().Lump("AB\0CD\0\0\0"s).Lump("  LEAD  ").Write(dir.file("names.wad"));
    clsWad wad;
    wad.OpenWad(path);
    // No lump was added, yet the entries are written anew, which is where the outer spaces are
    // lost.
    ASSERT_TRUE(wad.WriteDirectory());
    const std::string file = ReadFile(path);
    // The inner NUL is written back as it was, although LumpName shows it as a space.
    EXPECT_EQ(file.substr(12 + 8, 8), "AB\0CD\0\0\0"s);
    EXPECT_EQ(file.substr(12 + 16 + 8, 8), "LEAD\0\0\0\0"s);
}

TEST(clsWadWrite, OpensForWritingOnlyWhenWriting) {
    TempDir dir;
    const std::string path = WadBuilder().Lump("A", "abc").Write(dir.file("game.wad"));
    clsWad wad;
    wad.OpenWad(path);
    const std::int32_t fd = wad.SeekLump(0);
    ASSERT_GE(fd, 0);
    // F_GETFL also returns status flags, so the access mode has to be masked out.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_ACCMODE, O_RDONLY);
    // The first write. An open descriptor's access mode cannot be changed in place, so the file is
    // opened anew and put under the same number.
    ASSERT_TRUE(wad.AddLump("B", Bytes("de")));
    // The descriptor handed out before stays the file's.
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_ACCMODE, O_RDWR);
    // Writing may have moved the position, so the lump is sought again before the read.
    ASSERT_EQ(wad.SeekLump(0), fd);
    char buffer[3] = {};
    ASSERT_EQ(::read(fd, buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(clsWadWrite, ReplacedFileIsNotWritten) {
    TempDir dir;
    const std::string path = WadBuilder().Lump("A", "abc").Write(dir.file("game.wad"));
    clsWad wad;
    wad.OpenWad(path);
    // Another program saves a new version under the same name.
    const std::string replacement = WadBuilder().Lump("NEW", "xyz").Write(dir.file("new.wad"));
    // The rename puts a different file under the path, while the descriptor wad holds still refers
    // to the old one. AddLump has to notice this, or it would write by a directory that no longer
    // fits the file.
    std::filesystem::rename(replacement, path);
    EXPECT_FALSE(wad.AddLump("B", Bytes("de")));
    EXPECT_EQ(ReadFile(path), WadBuilder().Lump("NEW", "xyz").Bytes());
}

TEST(clsWadWrite, TypeChanges) {
    TempDir dir;
    const std::string path = WadBuilder("IWAD").Lump("A", "x").Write(dir.file("type.wad"));
    clsWad wad;
    wad.OpenWad(path);
    // Values other than 0 and 1 leave the type as it was.
    for (std::int32_t ignored : {2, -1}) {
        wad.WadType(ignored);
        EXPECT_EQ(wad.WadType(), 0) << ignored;
    }
    wad.WadType(1);
    EXPECT_EQ(wad.WadType(), 1);
    EXPECT_EQ(ReadFile(path).substr(0, 4), "IWAD"); // only the next WriteDirectory writes it
    ASSERT_TRUE(wad.WriteDirectory());
    EXPECT_EQ(ReadFile(path).substr(0, 4), "PWAD");
    // The same object can change the type back, and the next WriteDirectory writes the tag again.
    wad.WadType(0);
    ASSERT_TRUE(wad.WriteDirectory());
    EXPECT_EQ(ReadFile(path).substr(0, 4), "IWAD");
}

TEST(clsWadWrite, WithoutWriteDirectoryTheFileHasNoLumps) {
    TempDir dir;
    const std::string path = dir.file("unfinished.wad");
    {
        clsWad wad;
        std::string type = "PWAD";
        ASSERT_TRUE(wad.CreateWad(path, type));
        // "abc" is in the file from offset 12 on, but the header still gives the count of a new
        // file.
        ASSERT_TRUE(wad.AddLump("A", Bytes("abc")));
    }
    clsWad wad;
    wad.OpenWad(path);
    EXPECT_EQ(wad.WadFileName(), path);
    EXPECT_EQ(wad.WadLumps(), "-1");
    // Appending goes on where the header says the directory will be.
    ASSERT_TRUE(wad.AddLump("B", Bytes("de")));
    // B takes bytes 12 and 13, and its entry runs from 14 to 29. The file ends at 30, so nothing
    // of the first attempt is left.
    ASSERT_TRUE(wad.WriteDirectory());
    // Its directory covers the "c" left behind.
    EXPECT_EQ(ReadFile(path), WadBuilder().Lump("B", "de").Bytes());
}

TEST(clsWadWrite, NothingOpenWritesNothing) {
    clsWad wad;
    EXPECT_FALSE(wad.AddLump("A", Bytes("x")));
    EXPECT_FALSE(wad.WriteDirectory());
    EXPECT_EQ(wad.WadLumps(), "-1");
    // With no file there is not even a header to subtract, so the result is 0 and not negative.
    EXPECT_EQ(wad.WastedSpace(), 0);
    EXPECT_EQ(wad.WadSize(), 0);
}

// Makes a file unwritable even for root (CI runs as root): the immutable
// attribute where the file system has one, else the permission bits.
class Unwritable {
public:
    // Reads the present attributes first and adds one, so the others are kept. Permission bits are
    // changed only when the attribute could not be set.
    explicit Unwritable(std::string path) : path_(std::move(path)) {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0) {
            ::close(fd);
        }
        if (!immutable_) {
            ::chmod(path_.c_str(), 0444);
        }
    }
    // The attribute goes first, because an immutable file refuses a change of its mode.
    ~Unwritable() {
        const int fd = ::open(path_.c_str(), O_RDONLY);
        int flags = 0;
        if (fd >= 0 && immutable_ && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        if (fd >= 0) {
            ::close(fd);
        }
        ::chmod(path_.c_str(), 0644);
    }
    // Tries to open the file for writing instead of relying on the constructor: root is not held
    // back by permission bits, so the fallback may have no effect.
    bool Works() const {
        const int fd = ::open(path_.c_str(), O_RDWR);
        if (fd >= 0) {
            ::close(fd);
        }
        return fd < 0;
    }

private:
    std::string path_;
    // Set only when the attribute was really applied, so the destructor clears nothing that this
    // object did not add.
    bool immutable_ = false;
};

TEST(clsWadWrite, UnwritableFileOpensForReadingOnly) {
    TempDir dir;
    const std::string path = WadBuilder().Lump("A", "abc").Write(dir.file("ro.wad"));
    const std::string before = ReadFile(path);
    // Declared after dir and so destroyed before it, which lifts the protection before the
    // directory object goes.
    Unwritable unwritable(path);
    if (!unwritable.Works()) {
        GTEST_SKIP() << "cannot make a file unwritable here";
    }
    clsWad wad;
    wad.OpenWad(path);
    EXPECT_EQ(wad.WadFileName(), path);
    EXPECT_EQ(wad.ReadLumpString(0), "abc");
    // Opening succeeds because reading is all it needs; the refusal comes with the first write,
    // and the lump must not be added in memory either.
    EXPECT_FALSE(wad.AddLump("B", Bytes("de")));
    EXPECT_FALSE(wad.WriteDirectory());
    EXPECT_EQ(wad.WadLumps(), "0");
    EXPECT_EQ(ReadFile(path), before);
}

} // namespace
} // namespace kb
