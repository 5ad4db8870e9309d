// SPDX-License-Identifier: GPL-3.0-or-later
// Where a recording goes, which file a recording wrote, and saving or
// discarding it: real files in temporary folders.

#include "launch/DemoFiles.h"

#include "TempDir.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// The files of a folder, hidden ones too.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator yields entries in no specified order, so the names are sorted to let
    // tests compare them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

// Each row gives an engine folder, the installed flag and the expected full path. The engine
// folder wins only when it is an existing folder and the program is not installed; every other row
// falls back to the folder of the settings file.
TEST(RecordingDemoFile, PortableGoesToTheEngineFolderOrElseBesideTheSettings) {
    TempDir dir;
    fs::create_directories(dir.path() / "engine");
    fs::create_directories(dir.path() / "settings");
    // A plain file serves two rows: as the engine path itself, and as the parent of one, where
    // looking the path up fails because a component is not a folder.
    WriteFile(dir.file("a file"), "");
    // The settings file is never created here; only its folder exists, and that folder is what the
    // expected paths are built from.
    const std::string settings = dir.file("settings/kestrelbay.cfg");
    struct Case {
        std::string enginePath;
        bool installed;
        std::string expected;
    };
    const Case cases[] = {
        {dir.file("engine"), false, dir.file("engine/temp.lmp")},
        {dir.file("missing"), false, dir.file("settings/temp.lmp")},
        {dir.file("a file"), false, dir.file("settings/temp.lmp")},
        {dir.file("a file/engine"), false, dir.file("settings/temp.lmp")},
        {"", false, dir.file("settings/temp.lmp")},
        // Installed, even a folder the program may write (as root) is left alone.
        {dir.file("engine"), true, dir.file("settings/temp.lmp")},
        {dir.file("missing"), true, dir.file("settings/temp.lmp")},
    };
    for (const Case& c : cases) {
        // A new EngineInfo for each row leaves every field but Path at its default, so the path
        // and the installed flag alone decide the result.
        EngineInfo engine;
        engine.Path = c.enginePath;
        EXPECT_EQ(RecordingDemoFile(engine, settings, c.installed), c.expected)
            << "engine in " << c.enginePath << (c.installed ? ", installed" : "");
    }

    // A Flatpak engine's folder holds Flatpak's launchers, which are no
    // place for a recording even where the user may write them.
    fs::create_directories(dir.path() / "flatpak/exports/bin");
    // This folder exists and installed is false, as in the first row of the table, which yields
    // the engine folder. Only the Flatpak field differs, so it must be what sends the recording to
    // the settings folder.
    EngineInfo flatpak;
    flatpak.Flatpak = "org.zdoom.GZDoom";
    flatpak.Path = dir.file("flatpak/exports/bin");
    EXPECT_EQ(RecordingDemoFile(flatpak, settings, false), dir.file("settings/temp.lmp"));

    // The engine runs in its own folder: the name it is given is absolute.
    EngineInfo nowhere;
    nowhere.Path = dir.file("missing");
    // The relative settings names below are resolved against the current folder, so this has to
    // come before those calls. It is declared after dir and is therefore destroyed before it.
    const test::CurrentFolder inSettings(dir.path() / "settings");
    EXPECT_EQ(RecordingDemoFile(nowhere, "kestrelbay.cfg", false), dir.file("settings/temp.lmp"));
    // The expected path has no "/./" in it: the result has to be normalized as well as made
    // absolute.
    EXPECT_EQ(RecordingDemoFile(nowhere, "./kestrelbay.cfg", true), dir.file("settings/temp.lmp"));
    // The parent of a file in the root folder is "/" itself, so the result must be "/temp.lmp" and
    // not "//temp.lmp".
    EXPECT_EQ(RecordingDemoFile(nowhere, "/kestrelbay.cfg", false), "/temp.lmp");
}

// Each row writes the earlier files, takes the snapshot, writes the later files and then asks for
// the demo. Without a file written since the snapshot, only temp.lmp is offered as a fallback,
// never an older numbered one.
TEST(FindRecordedDemo, OffersTheNewestDemoWrittenSinceTheSnapshotElseTheOldOne) {
    struct File {
        std::string name;
        // Rows that leave this out get the time now; a larger number means an older file.
        int secondsAgo = 0; // its time of writing
    };
    struct Case {
        const char* what;
        std::vector<std::string> before; // written before the snapshot, an hour ago
        std::vector<File> written;       // after it
        std::string expected;            // "" = nothing to offer
    };
    // In "the newest of several", temp-00001.lmp is one second old, against three and five for the
    // others, and wins although temp-00002.lmp has the higher number and temp-00001.lmp already
    // existed at the snapshot. Time of writing decides, not number or novelty of the name. A
    // number needs at least five digits: temp-0001.lmp is refused, temp-123456.lmp accepted.
    const Case cases[] = {
        {"no demo at all", {}, {}, ""},
        {"a fresh recording", {}, {{"temp.lmp"}}, "temp.lmp"},
        {"only an earlier recording", {"temp.lmp"}, {}, "temp.lmp"},
        {"the earlier recording overwritten", {"temp.lmp"}, {{"temp.lmp", 30}}, "temp.lmp"},
        {"written beside the earlier one", {"temp.lmp"}, {{"temp-00002.lmp"}}, "temp-00002.lmp"},
        {"the newest of several",
         {"temp.lmp", "temp-00001.lmp"},
         {{"temp-00000.lmp", 5}, {"temp-00001.lmp", 1}, {"temp-00002.lmp", 3}},
         "temp-00001.lmp"},
        {"older numbered recordings are not offered", {"temp-00000.lmp"}, {}, ""},
        {"other names are no recordings",
         {},
         {{"temp.txt"},
          {"xtemp.lmp"},
          {"temp.lmp.old"},
          {"tem.lmp"},
          {"TEMP.LMP"},
          {"template.lmp"},
          {"temp-1.lmp"},
          {"temp-0001.lmp"},
          {"temp-0000x.lmp"},
          {"temp_00001.lmp"},
          {"temp--00001.lmp"}},
         ""},
        {"numbers of five digits or more", {}, {{"temp-123456.lmp"}}, "temp-123456.lmp"},
    };
    // The times are set explicitly from one reading of the clock, so the order of the files does
    // not depend on how fast the test runs or how finely the file system stores times.
    const auto now = fs::file_time_type::clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string temp = dir.file("temp.lmp");
        for (const std::string& name : c.before) {
            WriteFile(dir.file(name), "earlier " + name);
            fs::last_write_time(dir.file(name), now - std::chrono::hours(1));
        }
        // The snapshot must fall between the two loops: it records the earlier files with their
        // hour-old times, against which an overwritten file of the same name shows as changed.
        const DemoSnapshot before = TakeDemoSnapshot(temp);
        for (const File& file : c.written) {
            WriteFile(dir.file(file.name), "recorded " + file.name);
            fs::last_write_time(dir.file(file.name), now - std::chrono::seconds(file.secondsAgo));
        }
        // An empty expectation is compared as it is, because passing it through dir.file would
        // turn "nothing" into a path.
        EXPECT_EQ(FindRecordedDemo(temp, before), c.expected.empty() ? "" : dir.file(c.expected));
    }
}

TEST(FindRecordedDemo, AFolderNamedLikeADemoOrAMissingFolderOffersNothing) {
    TempDir dir;
    // Taken while the folder is still empty, so both folders made below are new since the snapshot
    // and have matching names; only their being folders rules them out.
    const DemoSnapshot before = TakeDemoSnapshot(dir.file("temp.lmp"));
    fs::create_directories(dir.path() / "temp.lmp");
    fs::create_directories(dir.path() / "temp-00000.lmp");
    EXPECT_EQ(FindRecordedDemo(dir.file("temp.lmp"), before), "");

    // Here the parent folder does not exist, so both taking the snapshot and searching have to
    // cope with a folder they cannot list.
    const std::string nowhere = dir.file("missing/temp.lmp");
    EXPECT_EQ(FindRecordedDemo(nowhere, TakeDemoSnapshot(nowhere)), "");
}

TEST(DemoTarget, TheEnginesExtensionReplacesAnyOtherAndANameWithoutFolderGoesToTheFolder) {
    struct Case {
        std::string text, ext, expected;
    };
    // Only the last extension counts: "run.1.lmp" keeps its ".1", and the dot in
    // "/old.demos/first" belongs to the folder, so ".lmp" is appended to the name. A relative text
    // keeps its subfolder below the given folder, as "sub/first.txt" becomes
    // "/last/sub/first.lmp".
    const Case cases[] = {
        {"/demos/first", "lmp", "/demos/first.lmp"},
        {"/demos/first.txt", "lmp", "/demos/first.lmp"},
        {"/demos/first.lmp", "lmp", "/demos/first.lmp"},
        {"/demos/first.lmp", "dmo", "/demos/first.dmo"},
        {"/demos/run.1.lmp", "lmp", "/demos/run.1.lmp"},
        {"/old.demos/first", "lmp", "/old.demos/first.lmp"},
        {"first", "lmp", "/last/first.lmp"},
        {"sub/first.txt", "lmp", "/last/sub/first.lmp"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DemoTarget(c.text, c.ext, "/last"), c.expected) << c.text;
    }
}

// GoogleTest builds a new fixture for each test, so every test starts with its own folder, an
// empty "demos" and a recording in "engine".
class Saving : public testing::Test {
protected:
    Saving() {
        fs::create_directories(dir.path() / "engine");
        fs::create_directories(dir.path() / "demos");
        WriteFile(demo, "the recording");
    }

    // Must stay declared before demo, whose initializer calls dir.file; members are initialized in
    // the order of declaration.
    TempDir dir;
    const std::string demo = dir.file("engine/temp.lmp");
};

TEST_F(Saving, CopiesReplacingAFileOfThatNameAndThenDeletesTheRecording) {
    const std::string target = dir.file("demos/first.lmp");
    // The old content is longer than the recording, so a copy that failed to cut the file down
    // would leave a visible tail.
    WriteFile(target, "an older demo, longer than the recording");
    // The result holds a value only on failure, so false means the demo was saved.
    EXPECT_FALSE(SaveDemo(demo, target));
    EXPECT_EQ(ReadFile(target), "the recording");
    EXPECT_FALSE(fs::exists(demo));
    // The exact listing also shows that no temporary file stays behind beside the target.
    EXPECT_EQ(Listing(dir.path() / "demos"), std::vector<std::string>{"first.lmp"});
}

TEST_F(Saving, AFailedCopyKeepsTheRecordingAndTheOldFileAndNamesTheFile) {
    WriteFile(dir.file("a file"), "");
    fs::create_directories(dir.path() / "demos/a folder.lmp");
    WriteFile(dir.file("demos/old.lmp"), "kept");
    struct Case {
        std::string target;
        std::string reason;
    };
    // The three targets fail for different reasons: a missing folder, a folder in place of the
    // file, and a plain file used as a folder. Each must come back with the system's own wording
    // for that error.
    const Case cases[] = {
        {dir.file("missing/first.lmp"), "No such file or directory"},
        {dir.file("demos/a folder.lmp"), "Is a directory"},
        {dir.file("a file/first.lmp"), "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto failure = SaveDemo(demo, c.target);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->action, DemoFileError::Action::Write);
        EXPECT_EQ(failure->file, c.target);
        EXPECT_EQ(failure->reason, c.reason);
        // Checked in every row, since the next row saves the same recording again.
        EXPECT_EQ(ReadFile(demo), "the recording");
    }
    EXPECT_EQ(ReadFile(dir.file("demos/old.lmp")), "kept");
    // The parentheses around the vector keep the comma inside its braces from being taken as a
    // separator of macro arguments.
    EXPECT_EQ(Listing(dir.path() / "demos"), (std::vector<std::string>{"a folder.lmp", "old.lmp"}));
}

TEST_F(Saving, ARecordingRemovedMeanwhileIsReportedAndNothingIsWritten) {
    fs::remove(demo);
    const auto failure = SaveDemo(demo, dir.file("demos/first.lmp"));
    ASSERT_TRUE(failure);
    // A missing recording is reported as Read with the recording's path, whereas a bad target is
    // reported as Write with the target's path.
    EXPECT_EQ(failure->action, DemoFileError::Action::Read);
    EXPECT_EQ(failure->file, demo);
    EXPECT_EQ(failure->reason, "No such file or directory");
    EXPECT_TRUE(Listing(dir.path() / "demos").empty());
}

TEST_F(Saving, OntoItselfTheRecordingStays) {
    // The second target spells the same file differently, so comparing the two strings would not
    // notice it. Copying and then deleting the source would here destroy the only copy.
    for (const std::string& target : {demo, dir.file("engine/../engine/./temp.lmp")}) {
        EXPECT_FALSE(SaveDemo(demo, target)) << target;
        EXPECT_EQ(ReadFile(demo), "the recording");
    }
}

TEST_F(Saving, ThroughALinkTheFileLinkedToIsReplaced) {
    const std::string real = dir.file("demos/real.lmp");
    const std::string link = dir.file("demos/link.lmp");
    WriteFile(real, "older");
    fs::create_symlink(real, link);
    EXPECT_FALSE(SaveDemo(demo, link));
    // Renaming a new file over the link's own path would turn the link into a regular file; the
    // save has to follow the link and replace what it points to.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "the recording");
}

TEST_F(Saving, TheReplacedFileKeepsItsPermissionsAndANewOneGetsTheUsual) {
    // The umask applies to the whole process and decides the mode of new files, so it is fixed for
    // the test: 0666 without 022 gives the 0644 expected for new.lmp.
    const mode_t mask = umask(022);
    struct Case {
        const char* name;
        fs::perms old; // none: no old file
        fs::perms saved;
    };
    const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
    // The old modes differ from what a new file would get: private.lmp must stay 0600 rather than
    // open up to 0644, and shared.lmp must keep the group write bit of 0660, which a umask of 022
    // strips at creation.
    const Case cases[] = {
        {"new.lmp", fs::perms::none, mine | fs::perms::group_read | fs::perms::others_read},
        {"private.lmp", mine, mine},
        {"shared.lmp", mine | fs::perms::group_read | fs::perms::group_write,
         mine | fs::perms::group_read | fs::perms::group_write},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.file(std::string("demos/") + c.name);
        if (c.old != fs::perms::none) {
            WriteFile(target, "older");
            fs::permissions(target, c.old);
        }
        // A successful save deletes the recording, so each row has to write it anew.
        WriteFile(demo, "the recording");
        EXPECT_FALSE(SaveDemo(demo, target));
        EXPECT_EQ(ReadFile(target), "the recording");
        EXPECT_EQ(fs::status(target).permissions(), c.saved);
    }
    // The loop checks with EXPECT, which does not leave the test on failure, so the old umask is
    // put back even after a failed check.
    umask(mask);
}

TEST_F(Saving, TheOwnerAndGroupOfTheReplacedFileStayWhereThisUserMayGiveThem) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    const std::string target = dir.file("demos/theirs.lmp");
    WriteFile(target, "older");
    // Both ids differ from root's 0, so a replacement file that simply kept its creator's
    // ownership would be noticed.
    ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
    EXPECT_FALSE(SaveDemo(demo, target));
    // The word struct is needed because the function stat hides the type of the same name.
    struct stat saved {};
    ASSERT_EQ(stat(target.c_str(), &saved), 0);
    EXPECT_EQ(saved.st_uid, 65534u);
    EXPECT_EQ(saved.st_gid, 65534u);
    EXPECT_EQ(ReadFile(target), "the recording");
}

TEST_F(Saving, WhatIsNoFileIsRefusedAndLeftAsItWas) {
    const fs::path demos = dir.path() / "demos";
    // Opening a fifo for writing blocks until a reader appears, so a save that opened the target
    // before checking its kind could hang here.
    ASSERT_EQ(mkfifo((demos / "fifo.lmp").c_str(), 0600), 0);
    // Writing to this device would seem to succeed while the data vanished, and the recording
    // would then be deleted.
    fs::create_symlink("/dev/null", demos / "device.lmp");
    fs::create_symlink("nowhere.lmp", demos / "dangling.lmp");
    // The two links point at each other by relative names, which are resolved in the links' own
    // folder, so following either one never ends.
    fs::create_symlink("loop-b.lmp", demos / "loop-a.lmp");
    fs::create_symlink("loop-a.lmp", demos / "loop-b.lmp");
    fs::create_directories(demos / "folder.lmp");
    fs::create_directory_symlink("folder.lmp", demos / "to-folder.lmp");
    const std::vector<std::string> before = Listing(demos);
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"fifo.lmp", "Not a regular file"},
        {"device.lmp", "Not a regular file"},
        {"dangling.lmp", "No such file or directory"},
        {"loop-a.lmp", "Too many levels of symbolic links"},
        {"folder.lmp", "Is a directory"},
        {"to-folder.lmp", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = (demos / c.name).string();
        const auto failure = SaveDemo(demo, target);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->action, DemoFileError::Action::Write);
        EXPECT_EQ(failure->file, target);
        EXPECT_EQ(failure->reason, c.reason);
        EXPECT_EQ(ReadFile(demo), "the recording");
    }
    EXPECT_EQ(Listing(demos), before);
    // The listing compares names only; these checks show that the fifo, the links and the folder
    // were not swapped for something else under the same name.
    EXPECT_TRUE(fs::is_fifo(demos / "fifo.lmp"));
    EXPECT_EQ(fs::read_symlink(demos / "device.lmp"), "/dev/null");
    EXPECT_EQ(fs::read_symlink(demos / "dangling.lmp"), "nowhere.lmp");
    EXPECT_EQ(fs::read_symlink(demos / "loop-a.lmp"), "loop-b.lmp");
    EXPECT_TRUE(fs::is_empty(demos / "folder.lmp"));
}

TEST_F(Saving, ASaveRemovesTheLeftoversOfInterruptedSavesOfThatName) {
    const std::string target = dir.file("demos/first.lmp");
    // What a save of first.lmp killed half-way left, and names that only
    // look alike.
    WriteFile(dir.file("demos/.first.lmp.k3x9q0za.tmp"), "stale");
    // Each name misses the pattern of a leftover in one way: another target's name, capital
    // letters in the random part, seven characters instead of eight, and no leading dot.
    const std::vector<std::string> kept = {".second.lmp.k3x9q0za.tmp", ".first.lmp.K3X9Q0ZA.tmp",
                                           ".first.lmp.k3x9q0z.tmp", "first.lmp.k3x9q0za.tmp"};
    for (const std::string& name : kept) {
        WriteFile(dir.file("demos/" + name), "someone else's");
    }
    EXPECT_FALSE(SaveDemo(demo, target));
    EXPECT_EQ(ReadFile(target), "the recording");
    // What should remain is the kept names plus the saved demo, sorted because Listing returns its
    // names sorted.
    std::vector<std::string> left = kept;
    left.push_back("first.lmp");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(Listing(dir.path() / "demos"), left);
}

TEST_F(Saving, DiscardDeletesTheRecordingAndAFolderThereIsReported) {
    EXPECT_FALSE(DiscardDemo(demo));
    EXPECT_FALSE(fs::exists(demo));
    // Already gone: nothing left to discard.
    EXPECT_FALSE(DiscardDemo(demo));

    // The folder is empty, and fs::remove deletes empty folders too, so discarding has to tell a
    // folder from a file to report this error.
    fs::create_directories(dir.path() / "engine/temp.lmp");
    const auto failure = DiscardDemo(demo);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->action, DemoFileError::Action::Delete);
    EXPECT_EQ(failure->file, demo);
    EXPECT_EQ(failure->reason, "Is a directory");
    EXPECT_TRUE(fs::is_directory(demo));
}

} // namespace
} // namespace kb
