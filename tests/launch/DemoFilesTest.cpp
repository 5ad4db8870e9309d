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
    std::sort(names.begin(), names.end());
    return names;
}

TEST(TemporaryDemo, GoesToTheEngineFolderOrElseBesideTheSettings) {
    TempDir dir;
    fs::create_directories(dir.path() / "engine");
    fs::create_directories(dir.path() / "settings");
    WriteFile(dir.file("a file"), "");
    const std::string settings = dir.file("settings/kestrelbay.cfg");
    struct Case {
        std::string enginePath;
        std::string expected;
    };
    const Case cases[] = {
        {dir.file("engine"), dir.file("engine/temp.lmp")},
        {dir.file("missing"), dir.file("settings/temp.lmp")},
        {dir.file("a file"), dir.file("settings/temp.lmp")},
        {dir.file("a file/engine"), dir.file("settings/temp.lmp")},
        {"", dir.file("settings/temp.lmp")},
    };
    for (const Case& c : cases) {
        EngineInfo engine;
        engine.Path = c.enginePath;
        EXPECT_EQ(TemporaryDemoFile(engine, settings), c.expected) << "engine in " << c.enginePath;
    }

    // The engine runs in its own folder: the name it is given is absolute.
    EngineInfo nowhere;
    nowhere.Path = dir.file("missing");
    const test::CurrentFolder inSettings(dir.path() / "settings");
    EXPECT_EQ(TemporaryDemoFile(nowhere, "kestrelbay.cfg"), dir.file("settings/temp.lmp"));
    EXPECT_EQ(TemporaryDemoFile(nowhere, "./kestrelbay.cfg"), dir.file("settings/temp.lmp"));
    EXPECT_EQ(TemporaryDemoFile(nowhere, "/kestrelbay.cfg"), "/temp.lmp");
}

TEST(FindRecordedDemo, OffersTheNewestDemoWrittenSinceTheSnapshotElseTheOldOne) {
    struct File {
        std::string name;
        int secondsAgo = 0; // its time of writing
    };
    struct Case {
        const char* what;
        std::vector<std::string> before; // written before the snapshot, an hour ago
        std::vector<File> written;       // after it
        std::string expected;            // "" = nothing to offer
    };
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
         {{"temp.txt"}, {"xtemp.lmp"}, {"temp.lmp.old"}, {"tem.lmp"}, {"TEMP.LMP"}},
         ""},
    };
    const auto now = fs::file_time_type::clock::now();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string temp = dir.file("temp.lmp");
        for (const std::string& name : c.before) {
            WriteFile(dir.file(name), "earlier " + name);
            fs::last_write_time(dir.file(name), now - std::chrono::hours(1));
        }
        const DemoSnapshot before = TakeDemoSnapshot(temp);
        for (const File& file : c.written) {
            WriteFile(dir.file(file.name), "recorded " + file.name);
            fs::last_write_time(dir.file(file.name), now - std::chrono::seconds(file.secondsAgo));
        }
        EXPECT_EQ(FindRecordedDemo(temp, before), c.expected.empty() ? "" : dir.file(c.expected));
    }
}

TEST(FindRecordedDemo, AFolderNamedLikeADemoOrAMissingFolderOffersNothing) {
    TempDir dir;
    const DemoSnapshot before = TakeDemoSnapshot(dir.file("temp.lmp"));
    fs::create_directories(dir.path() / "temp.lmp");
    fs::create_directories(dir.path() / "temp-00000.lmp");
    EXPECT_EQ(FindRecordedDemo(dir.file("temp.lmp"), before), "");

    const std::string nowhere = dir.file("missing/temp.lmp");
    EXPECT_EQ(FindRecordedDemo(nowhere, TakeDemoSnapshot(nowhere)), "");
}

TEST(DemoTarget, TheEnginesExtensionReplacesAnyOtherAndANameWithoutFolderGoesToTheFolder) {
    struct Case {
        std::string text, ext, expected;
    };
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

class Saving : public testing::Test {
protected:
    Saving() {
        fs::create_directories(dir.path() / "engine");
        fs::create_directories(dir.path() / "demos");
        WriteFile(demo, "the recording");
    }

    TempDir dir;
    const std::string demo = dir.file("engine/temp.lmp");
};

TEST_F(Saving, CopiesReplacingAFileOfThatNameAndThenDeletesTheRecording) {
    const std::string target = dir.file("demos/first.lmp");
    WriteFile(target, "an older demo, longer than the recording");
    EXPECT_FALSE(SaveDemo(demo, target));
    EXPECT_EQ(ReadFile(target), "the recording");
    EXPECT_FALSE(fs::exists(demo));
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
        EXPECT_EQ(ReadFile(demo), "the recording");
    }
    EXPECT_EQ(ReadFile(dir.file("demos/old.lmp")), "kept");
    EXPECT_EQ(Listing(dir.path() / "demos"), (std::vector<std::string>{"a folder.lmp", "old.lmp"}));
}

TEST_F(Saving, ARecordingRemovedMeanwhileIsReportedAndNothingIsWritten) {
    fs::remove(demo);
    const auto failure = SaveDemo(demo, dir.file("demos/first.lmp"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->action, DemoFileError::Action::Read);
    EXPECT_EQ(failure->file, demo);
    EXPECT_EQ(failure->reason, "No such file or directory");
    EXPECT_TRUE(Listing(dir.path() / "demos").empty());
}

TEST_F(Saving, OntoItselfTheRecordingStays) {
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
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFile(real), "the recording");
}

TEST_F(Saving, DiscardDeletesTheRecordingAndAFolderThereIsReported) {
    EXPECT_FALSE(DiscardDemo(demo));
    EXPECT_FALSE(fs::exists(demo));
    // Already gone: nothing left to discard.
    EXPECT_FALSE(DiscardDemo(demo));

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
