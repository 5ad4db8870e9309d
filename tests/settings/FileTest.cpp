// Settings files on disk: loading, creating, and replacing them safely.

#include "TempDir.h"
#include "TreeDump.h"
#include "settings/clsConfiguration.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::Dump;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

clsConfiguration Tree(std::string_view text) {
    clsConfiguration config;
    EXPECT_EQ(config.InputConfiguration(text), std::nullopt);
    return config;
}

void ExpectFileError(const SettingsResult& result, const std::string& file,
                     const std::string& reason) {
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->kind, SettingsError::Kind::FileError);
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

TEST(File, LoadingAMissingFileCreatesItEmpty) {
    TempDir dir;
    const std::string file = dir.file("autodetect.cfg");
    clsConfiguration config = Tree("old = 1;");
    ASSERT_EQ(config.LoadConfiguration(file), std::nullopt);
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
        const SettingsResult result = config.LoadConfiguration(c.file);
        if (c.reason.empty()) {
            ASSERT_TRUE(result.has_value());
            EXPECT_EQ(result->kind, SettingsError::Kind::DuplicateKey);
        } else {
            ExpectFileError(result, c.file, c.reason);
        }
        EXPECT_EQ(config.Root(), root);
        EXPECT_EQ(Dump(*root), "keep:1d");
    }
    EXPECT_FALSE(fs::exists(dir.file("missing"))); // nothing created on the way
}

TEST(File, AFailedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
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
    fs::create_symlink("first", dir.file("links/kestrelbay.cfg"));

    const clsConfiguration config = Tree("a = 1;");
    ASSERT_EQ(config.SaveConfiguration(dir.file("links/kestrelbay.cfg")), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(dir.file("links/kestrelbay.cfg")));
    EXPECT_TRUE(fs::is_symlink(dir.file("links/first")));
    EXPECT_EQ(ReadFile(dir.file("real/settings.cfg")), config.OutputConfiguration());
    // The replacement keeps the old file's permissions, and nothing is left over.
    EXPECT_EQ(fs::status(dir.file("real/settings.cfg")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Names(dir.file("real")), std::vector<std::string>{"settings.cfg"});
    EXPECT_EQ(Names(dir.file("links")), (std::vector<std::string>{"first", "kestrelbay.cfg"}));
}

} // namespace
} // namespace kb
