// SPDX-License-Identifier: GPL-3.0-or-later
// Settings files on disk: loading, creating, and replacing them safely.

#include "TempDir.h"
#include "TreeDump.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsWriter.h"
#include "settings/clsConfiguration.h"

#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::Dump;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// Checks loading and saving of settings files on a real file system. Tree parses a text into a
// configuration, a load or save runs in a temporary folder, and then the file, the tree in memory
// and the names in the folder are looked at. The names matter because a save writes a temporary
// file and renames it over the target, so a forgotten one shows up only as an extra name.
// Observed, Umask and LockingProcess serve the tests that look at a save from outside, while it
// writes or beside another process that holds a lock.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no fixed order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// EXPECT is used because ASSERT returns without a value and so works only in void functions. A
// text that does not parse fails the test, which still goes on.
clsConfiguration Tree(std::string_view text) {
    clsConfiguration config;
    EXPECT_EQ(config.InputConfiguration(text), std::nullopt);
    return config;
}

void ExpectFileError(const SettingsResult& result, const std::string& file,
                     const std::string& reason) {
    // Leaves this helper before result is dereferenced when there is no error. The calling test
    // goes on.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, SettingsError::Kind::FileError);
    // The detail starts with the path as the caller gave it, so for a link it names the link and
    // not its target.
    EXPECT_EQ(result->detail, file + ": " + reason);
}

TEST(File, SaveWritesExactlyTheTextAndLoadReadsItBack) {
    TempDir dir;
    const std::string file = dir.file("kestrelbay.cfg");
    WriteFile(file, std::string(5000, '#')); // a longer old file leaves no trace
    const clsConfiguration config = Tree("a = \"x\"; n { b = 1.5; }");
    ASSERT_EQ(config.SaveConfiguration(file), std::nullopt);
    EXPECT_EQ(ReadFile(file), config.OutputConfiguration());
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"kestrelbay.cfg"}); // no leftovers

    clsConfiguration back;
    ASSERT_EQ(back.LoadConfiguration(file), std::nullopt);
    EXPECT_EQ(Dump(*back.Root()), R"(a:"x" n:{b:1.5f})");
}

TEST(File, ALargeFileReadsLikeTheSameText) {
    // Large enough that reading gives back the pages it has read.
    TempDir dir;
    clsConfiguration config;
    for (int i = 0; i < 40'000; ++i) {
        const NodePtr block = SettingsNode::Create();
        // The quotes and the backslash, like the line break in the notes, have to be escaped. The
        // notes run from 4 to 303 characters, so the blocks differ in length and start at shifting
        // places in the file.
        block->Add("title", "The \"block\" number " + std::to_string(i) + " at C:\\x");
        // Keeps the number within an int16_t, which ends at 32,767, while i runs up to 39,999.
        block->Add("slot", static_cast<std::int16_t>(i % 30'000));
        block->Add("notes", std::string(i % 300, 'n') + "\nend");
        config.Root()->Add("block" + std::to_string(i), block);
    }
    const std::string text = config.OutputConfiguration();
    // 8 MiB. Should the blocks above be made smaller, this fails before the test stops covering
    // large files.
    ASSERT_GT(text.size(), 8u << 20);
    WriteFile(dir.file("big.cfg"), text);
    clsConfiguration back;
    ASSERT_EQ(back.LoadConfiguration(dir.file("big.cfg")), std::nullopt);
    EXPECT_TRUE(back.OutputConfiguration() == text); // not printed: megabytes
}

TEST(File, LoadingAMissingFileCreatesItEmpty) {
    TempDir dir;
    const std::string file = dir.file("autodetect.cfg");
    clsConfiguration config = Tree("old = 1;");
    ASSERT_EQ(config.LoadConfiguration(file), std::nullopt);
    // The entry from before is gone: a missing file loads as an empty one and does not leave the
    // old tree in place.
    EXPECT_EQ(config.Root()->Count(), 0);
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0u);

    // Unless told not to: then it is an error, and nothing is created.
    const std::string other = dir.file("kestrelbay.cfg");
    const SettingsResult error = config.LoadConfiguration(other, false);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, SettingsError::Kind::FileError);
    EXPECT_FALSE(fs::exists(other));
}

TEST(File, LoadFailuresKeepTheRoot) {
    TempDir dir;
    WriteFile(dir.file("plain"), "");
    fs::create_directory(dir.file("folder"));
    WriteFile(dir.file("twice.cfg"), "a = 1;\r\na = 2;\r\n");
    // Each path fails in its own way: the parent folder is missing, the parent is a plain file,
    // the path is itself a folder, and the last file can be read but holds the key a twice.
    const struct {
        std::string file;
        std::string reason; // empty: a duplicate key
    } cases[] = {
        {dir.file("missing/x.cfg"), "No such file or directory"},
        {dir.file("plain/x.cfg"), "Not a directory"},
        {dir.file("folder"), "Is a directory"},
        {dir.file("twice.cfg"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        clsConfiguration config = Tree("keep = 1;");
        const NodePtr root = config.Root();
        // Creating a missing file is left on here, as it is by default, so the first case also
        // shows that this does not extend to the folder above it.
        const SettingsResult result = config.LoadConfiguration(c.file);
        if (c.reason.empty()) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->kind, SettingsError::Kind::DuplicateKey);
        } else {
            ExpectFileError(result, c.file, c.reason);
        }
        // Compares pointers: after a failed load the configuration must still hold the same node,
        // not an equal one, and the dump below shows that nothing was added to it.
        EXPECT_EQ(config.Root(), root);
        EXPECT_EQ(Dump(*root), "keep:1d");
    }
    EXPECT_FALSE(fs::exists(dir.file("missing"))); // nothing created on the way
}

TEST(File, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    // Stands where the first case needs a folder, and is also the old file whose text must
    // survive.
    WriteFile(dir.file("plain"), "old");
    // The target is a folder with something in it: the new file is written
    // and the rename over the target fails.
    fs::create_directories(dir.file("taken/inside"));
    const clsConfiguration config = Tree("a = 1;");
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {dir.file("plain/kestrelbay.cfg"), "Not a directory"},
        {dir.file("missing/kestrelbay.cfg"), "No such file or directory"},
        {dir.file("taken"), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ExpectFileError(config.SaveConfiguration(c.file), c.file, c.reason);
    }
    EXPECT_EQ(ReadFile(dir.file("plain")), "old");
    EXPECT_TRUE(fs::is_directory(dir.file("taken/inside")));
    // The "taken" case gets furthest, so a temporary file not removed after its failed rename
    // would appear here as a third name.
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"plain", "taken"}));
}

TEST(File, SavingThroughALinkReplacesItsTarget) {
    TempDir dir;
    fs::create_directory(dir.file("real"));
    fs::create_directory(dir.file("links"));
    WriteFile(dir.file("real/settings.cfg"), "old");
    fs::permissions(dir.file("real/settings.cfg"), fs::perms::owner_read | fs::perms::owner_write);
    // A relative link to a relative link.
    fs::create_symlink("../real/settings.cfg", dir.file("links/first"));
    // Link targets are relative to the folder that holds the link: "first" means links/first,
    // which in turn leads to real/settings.cfg. Taken from the working directory, neither would be
    // found.
    fs::create_symlink("first", dir.file("links/kestrelbay.cfg"));

    const clsConfiguration config = Tree("a = 1;");
    ASSERT_EQ(config.SaveConfiguration(dir.file("links/kestrelbay.cfg")), std::nullopt);
    // A rename onto the path as given would put a plain file in place of the link and leave the
    // old text in real/settings.cfg.
    EXPECT_TRUE(fs::is_symlink(dir.file("links/kestrelbay.cfg")));
    EXPECT_TRUE(fs::is_symlink(dir.file("links/first")));
    EXPECT_EQ(ReadFile(dir.file("real/settings.cfg")), config.OutputConfiguration());
    // The replacement keeps the old file's permissions, and nothing is left over.
    EXPECT_EQ(fs::status(dir.file("real/settings.cfg")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(dir.file("real")), std::vector<std::string>{"settings.cfg"});
    EXPECT_EQ(Names(dir.file("links")), (std::vector<std::string>{"first", "kestrelbay.cfg"}));
}

TEST(File, OnlyRegularFilesAreReadAndNothingBlocks) {
    TempDir dir;
    // Opening a FIFO to read normally waits for a writer, and there is none here, so a wrong way
    // of opening it shows up as a test that hangs.
    ASSERT_EQ(mkfifo(dir.file("fifo.cfg").c_str(), 0600), 0);
    // A file that would never end, and a link to a FIFO.
    fs::create_symlink("/dev/zero", dir.file("zero.cfg"));
    fs::create_symlink("fifo.cfg", dir.file("to-fifo.cfg"));
    // /dev/null ends at once and would pass for an empty settings file, so only a look at the kind
    // of file can refuse it.
    fs::create_symlink("/dev/null", dir.file("null.cfg"));
    for (const char* name : {"fifo.cfg", "zero.cfg", "to-fifo.cfg", "null.cfg"}) {
        // Nothing is missing here, so asking for creation or not must make no difference.
        for (const bool create : {true, false}) {
            SCOPED_TRACE(name);
            clsConfiguration config = Tree("keep = 1;");
            const std::string file = dir.file(name);
            ExpectFileError(config.LoadConfiguration(file, create), file, "Not a regular file");
            EXPECT_EQ(Dump(*config.Root()), "keep:1d");
        }
    }
    // Still the FIFO: the loads that were allowed to create a file did not put a plain one in its
    // place.
    EXPECT_FALSE(fs::is_regular_file(dir.file("fifo.cfg")));
}

// Runs while a save writes its new file: looks at it as another program
// would.
struct Observed {
    std::vector<std::string> names;
    // Stays unknown when no temporary file was seen, which then fails the comparison with the
    // expected permissions.
    fs::perms permissions = fs::perms::unknown;
    bool lockedByTheSave = false;
};

// Has to be called from inside the writer's callback, the moment when the temporary file exists
// under its own name.
Observed LookAtTheSaveInProgress(const fs::path& folder) {
    Observed seen;
    seen.names = Names(folder);
    for (const std::string& name : seen.names) {
        if (name.ends_with(".tmp")) {
            const fs::path path = folder / name;
            seen.permissions = fs::status(path).permissions();
            const int fd = ::open(path.c_str(), O_RDONLY);
            // A flock lock belongs to one opening of a file, so this second opening competes with
            // the save's lock even within the same process. LOCK_NB makes the call fail at once;
            // waiting would never end, because the save cannot go on until this function returns.
            seen.lockedByTheSave = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0;
            ::close(fd);
        }
    }
    return seen;
}

// Sets the mask for new files and puts the old one back when the scope ends, also when an ASSERT
// leaves the test early. The mask counts for the whole process, so tests that run later would feel
// a change left behind.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(umask(mask)) {}
    ~Umask() { umask(old_); }

private:
    mode_t old_;
};

TEST(File, TheNewFileHasItsFinalPermissionsFromTheStartAndIsLocked) {
    TempDir dir;
    const std::string file = dir.file("kestrelbay.cfg");
    // With this mask a file asked for with 0666 gets 0644, which is the set named usual below.
    const Umask mask(022);
    const fs::perms usual = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read;
    const fs::perms privateFile = fs::perms::owner_read | fs::perms::owner_write;
    struct Case {
        const char* what;
        fs::perms old; // none: no old file
        fs::perms during;
        fs::perms after;
    };
    const Case cases[] = {
        {"a new file", fs::perms::none, usual, usual},
        {"a private file", privateFile, privateFile, privateFile},
        // Even when the mask would allow more (or less), the old file's own.
        {"a file shared with the group", privateFile | fs::perms::group_write,
         privateFile | fs::perms::group_write, privateFile | fs::perms::group_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(file);
        if (c.old != fs::perms::none) {
            WriteFile(file, "old");
            // Sets the bits exactly, without the mask. That is how the old file gets its group
            // write bit, which 022 would take from a new one.
            fs::permissions(file, c.old);
        }
        Observed seen;
        ASSERT_EQ(ReplaceSettingsFile(file,
                                      [&](TextSink& sink) {
                                          // Looks before anything is written, so permissions that
                                          // are only corrected at the end of the save would be
                                          // noticed.
                                          seen = LookAtTheSaveInProgress(dir.path());
                                          return sink.Put("new");
                                      }),
                  std::nullopt);
        // With an old file there are two names, that file and the temporary one. Without it there
        // is only the temporary one, as the target must not appear before the rename.
        ASSERT_EQ(seen.names.size(), c.old != fs::perms::none ? 2u : 1u);
        EXPECT_EQ(seen.permissions, c.during);
        EXPECT_TRUE(seen.lockedByTheSave);
        EXPECT_EQ(ReadFile(file), "new");
        EXPECT_EQ(fs::status(file).permissions(), c.after);
        EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"kestrelbay.cfg"});
    }

    // A writer that gives up leaves the old file and no temporary file.
    EXPECT_TRUE(ReplaceSettingsFile(file, [](TextSink& sink) {
                    sink.Put("half");
                    // Returning false means failure even though some text was already put, so the
                    // half-written file must not take the target's place.
                    return false;
                }).has_value());
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"kestrelbay.cfg"});
}

// Another process that holds a file locked, as a save in progress does,
// until the object goes.
class LockingProcess {
public:
    // Forks a child that locks the file and reports y or n through one pipe, then waits on the
    // other until the destructor writes to it. The constructor returns only after the report, so
    // locked() is settled from the start.
    explicit LockingProcess(const std::string& file) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) {
            throw std::runtime_error("pipe failed");
        }
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = ::open(file.c_str(), O_RDWR);
            char c = fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
            // The read holds the child, and with it the lock, until the byte of the destructor
            // comes. The lock goes when the process ends.
            if (::write(ready[1], &c, 1) == 1 && ::read(release_[0], &c, 1) != 1) {
                _exit(1);
            }
            // _exit leaves out the exit handlers and the buffered output that the child got as
            // copies from the test program.
            _exit(0);
        }
        char c = 'n';
        // If the child ends without a report, or could not get the lock, the object counts as not
        // locked.
        locked_ = ::read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockingProcess() {
        // A child that is gone already ends the wait below just the same.
        if (::write(release_[1], "x", 1) != 1) {
            // A child that cannot be told to stop would keep the wait below from ending.
            kill(pid_, SIGKILL);
        }
        // Returns once the child has ended, so its lock is gone when the object is, and no zombie
        // process remains.
        waitpid(pid_, nullptr, 0);
        ::close(release_[0]);
        ::close(release_[1]);
    }
    // Two copies would both release and wait for the same child, and close the same pipe twice.
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;
    bool locked() const { return locked_; }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool locked_ = false;
};

TEST(File, ASaveRemovesLeftoversOfInterruptedSavesButNoSaveInProgress) {
    TempDir dir;
    const std::string file = dir.file("kestrelbay.cfg");
    WriteFile(file, "old");
    // What a save killed half-way leaves, and one another instance is
    // writing right now.
    WriteFile(dir.file(".kestrelbay.cfg.k3x9q0za.tmp"), "stale");
    WriteFile(dir.file(".kestrelbay.cfg.live0001.tmp"), "in progress");
    // Lives to the end of the test, so the lock is held during the save and the checks after it.
    const LockingProcess other(dir.file(".kestrelbay.cfg.live0001.tmp"));
    ASSERT_TRUE(other.locked());
    // Names that only look alike, a folder and a link are never touched.
    const std::vector<std::string> kept = {
        ".kestrelbay.cfg.ABCD0001.tmp", ".kestrelbay.cfg.abcd001.tmp", ".other.cfg.abcd0001.tmp",
        "kestrelbay.cfg.abcd0001.tmp", ".kestrelbay.cfg.abcd0001.bak"};
    // Each of these names misses the pattern in one place: capital letters, seven characters
    // instead of eight, another file's name, no dot in front, another ending.
    for (const std::string& name : kept) {
        WriteFile(dir.file(name), "someone else's");
    }
    // The names of this folder and of the link below do fit the pattern, so only their kind can
    // spare them.
    fs::create_directory(dir.file(".kestrelbay.cfg.folder01.tmp"));
    WriteFile(dir.file("outside"), "outside");
    fs::create_symlink("outside", dir.file(".kestrelbay.cfg.link0001.tmp"));

    const clsConfiguration config = Tree("a = 1;");
    ASSERT_EQ(config.SaveConfiguration(file), std::nullopt);
    EXPECT_EQ(ReadFile(file), config.OutputConfiguration());
    EXPECT_FALSE(fs::exists(dir.file(".kestrelbay.cfg.k3x9q0za.tmp")));
    // This name fits just as well as the removed one. What tells them apart is the lock the other
    // process holds.
    EXPECT_EQ(ReadFile(dir.file(".kestrelbay.cfg.live0001.tmp")), "in progress");
    for (const std::string& name : kept) {
        EXPECT_EQ(ReadFile(dir.file(name)), "someone else's") << name;
    }
    EXPECT_TRUE(fs::is_directory(dir.file(".kestrelbay.cfg.folder01.tmp")));
    EXPECT_TRUE(fs::is_symlink(dir.file(".kestrelbay.cfg.link0001.tmp")));
    // The link's target is untouched too: the cleaning did not follow the link.
    EXPECT_EQ(ReadFile(dir.file("outside")), "outside");
}

} // namespace
} // namespace kb
