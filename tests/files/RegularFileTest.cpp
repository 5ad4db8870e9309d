// SPDX-License-Identifier: GPL-3.0-or-later
// OpenRegularFile: only regular files are kept open, and nothing at a name
// ever blocks the caller.

#include "files/RegularFile.h"

#include "TempDir.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Checks which names OpenRegularFile opens, which error it gives for the others, and that it does
// not block on a FIFO. The fixture fills a fresh folder with a file, links, a folder, a FIFO and a
// link to a device, and the tests open these by path or relative to a folder descriptor. Several
// run both with and without the look before the open, as both ways must give the same answer. This
// helper reads an opened descriptor from its current position to its end.
std::string Contents(int Descriptor) {
    std::string text;
    char buffer[256];
    ssize_t got = 0;
    while ((got = ::read(Descriptor, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// A folder with one of each kind of thing a name may lead to.
class Names : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir.file("file.txt"), "twelve bytes");
        // The link's target is relative, so it is resolved in the link's own folder, whatever the
        // current folder is.
        fs::create_symlink("file.txt", dir.file("link.txt"));
        fs::create_symlink("gone.txt", dir.file("dangling.txt"));
        fs::create_directory(dir.file("folder"));
        fs::create_symlink("folder", dir.file("folder-link"));
        // Nobody opens the other end of this FIFO, so a plain blocking open for reading would hang
        // the test.
        ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
        fs::create_symlink("/dev/null", dir.file("device"));
    }
    TempDir dir;
};

TEST_F(Names, OnlyARegularFileIsKeptOpenWhicheverWayItIsLookedAt) {
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {"file.txt", 0},
        {"link.txt", 0}, // links are followed
        {"missing.txt", ENOENT},
        {"dangling.txt", ENOENT},
        {"folder", EISDIR},
        {"folder-link", EISDIR},
        {"fifo", kNotRegularFile}, // no writer: a blocking open would wait here
        {"device", kNotRegularFile},
    };
    // The look beforehand may change how a refusal is found, but not the result.
    for (const bool lookFirst : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (lookFirst ? ", looked at first" : ""));
            const RegularFile opened = OpenRegularFile(dir.file(c.name), {.LookFirst = lookFirst});
            EXPECT_EQ(opened.Error, c.error);
            EXPECT_EQ(opened.File.IsOpen(), c.error == 0);
            if (c.error == 0) {
                // 12 is the size of "twelve bytes". For link.txt this shows that Info describes
                // the target, since the link itself would have the 8 bytes of "file.txt".
                EXPECT_EQ(opened.Info.st_size, 12);
                // Without this flag, programs started later would inherit the open file.
                EXPECT_NE(::fcntl(opened.File.Get(), F_GETFD) & FD_CLOEXEC, 0);
                EXPECT_EQ(Contents(opened.File.Get()), "twelve bytes");
            }
        }
    }
}

TEST_F(Names, LookingFirstNeverOpensAFifo) {
    // Opening a FIFO would release a writer waiting on it; inotify sees
    // every open of the file.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(inotify_add_watch(watcher, dir.file("fifo").c_str(), IN_OPEN), 0);
    // Drains the queue and returns the opens seen since the last call. The descriptor is
    // non-blocking, so an empty queue ends the loop with a failed read instead of a wait.
    const auto opens = [&] {
        int count = 0;
        // The events are read in place through a cast pointer, which needs their alignment.
        alignas(inotify_event) char buffer[4096];
        ssize_t got = 0;
        while ((got = ::read(watcher, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                count += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                // Records vary in length: a name of len bytes may follow the fixed part.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return count;
    };

    EXPECT_EQ(OpenRegularFile(dir.file("fifo"), {.LookFirst = true}).Error, kNotRegularFile);
    EXPECT_EQ(opens(), 0);
    // Without the look, the open itself is what finds out.
    EXPECT_EQ(OpenRegularFile(dir.file("fifo")).Error, kNotRegularFile);
    // The count before this drained the queue, so this 1 belongs to the second call alone.
    EXPECT_EQ(opens(), 1);
    ::close(watcher);
}

TEST_F(Names, ANameIsFoundInTheFolderGiven) {
    const int folder = ::open(dir.str().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (const bool lookFirst : {false, true}) {
        // The bare name is looked up through the descriptor, not in the current folder, and the
        // link is still followed to the 12-byte file.
        EXPECT_EQ(
            OpenRegularFile("link.txt", {.LookFirst = lookFirst, .Folder = folder}).Info.st_size,
            12);
        EXPECT_EQ(OpenRegularFile("folder", {.LookFirst = lookFirst, .Folder = folder}).Error,
                  EISDIR);
    }
    ::close(folder);
}

TEST_F(Names, OpenedForWritingOnlyTheCreatingWayMakesAFile) {
    using Access = RegularFileOptions::Access;
    // Plain ReadWrite needs an existing file: a missing name is an error and leaves nothing
    // behind.
    EXPECT_EQ(OpenRegularFile(dir.file("new.txt"), {.For = Access::ReadWrite}).Error, ENOENT);
    EXPECT_FALSE(fs::exists(dir.file("new.txt")));

    const RegularFile created =
        OpenRegularFile(dir.file("new.txt"), {.For = Access::ReadWriteCreated});
    ASSERT_EQ(created.Error, 0);
    // The write proves that the new file was really opened for writing.
    ASSERT_EQ(::write(created.File.Get(), "made", 4), 4);
    EXPECT_EQ(ReadFile(dir.file("new.txt")), "made");

    // An existing file keeps its bytes, and the FIFO is still refused.
    const RegularFile existing =
        OpenRegularFile(dir.file("link.txt"), {.For = Access::ReadWriteCreated});
    ASSERT_EQ(existing.Error, 0);
    // Reading all twelve bytes from the start shows that the file was neither truncated nor left
    // positioned at its end.
    EXPECT_EQ(Contents(existing.File.Get()), "twelve bytes");
    EXPECT_EQ(OpenRegularFile(dir.file("fifo"), {.For = Access::ReadWrite}).Error, kNotRegularFile);
}

TEST(OpenErrorText, NamesTheRefusalsAsTheSystemWould) {
    // This code of the program's own has its own text, while the two below carry the system's
    // usual wording.
    EXPECT_EQ(OpenErrorText(kNotRegularFile), "Not a regular file");
    EXPECT_EQ(OpenErrorText(EISDIR), "Is a directory");
    EXPECT_EQ(OpenErrorText(ENOENT), "No such file or directory");
}

} // namespace
} // namespace kb
