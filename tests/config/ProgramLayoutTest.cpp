// SPDX-License-Identifier: GPL-3.0-or-later
// Portable or installed: the decision on plain values, and what an installed
// program reads and writes where.

#include "config/ProgramLayout.h"

#include "ConfigFixtures.h"
#include "TempDir.h"
#include "config/modConfig.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kb::test {
namespace {

namespace fs = std::filesystem;

// Checks how the folders of a portable and an installed program are chosen, and that loading and
// saving then keep to them. ChooseLayout is fed plain strings, so its table needs nothing on disk,
// whereas HasEnginesFolder is tried on real files, folders and links. The remaining tests mostly
// build an Installed program, whose state points into a temporary prefix and home, and run the
// settings, engine and auto-detection functions through it. The prefix stands for shipped data
// that is only read, the home for what the user may change.
TEST(ProgramLayout, PortableBesideEnginesInstalledBelowAPrefix) {
    struct Case {
        const char* name;
        std::string programFolder;
        bool enginesBeside;
        Environment env;
        // Filled by position: installed, data folder, config folder, home, user data folder. The
        // four folders are all strings, so a changed order in the struct would still compile and
        // compare the wrong ones.
        ProgramLayout expected;
    };
    // An installed program finds its data beside its own folder: /opt/kb/bin leads to
    // /opt/kb/share/kestrelbay, and /bin to /share/kestrelbay. A slash at the end of a variable is
    // not doubled, so /cfg/ gives /cfg/kestrelbay. The portable case ignores the XDG folder it is
    // given and has no user data folder. Without a home, "/" takes its place.
    const Case cases[] = {
        {"portable: everything beside the program",
         "/src/kb/build",
         true,
         {.Home = "/home/me", .XdgConfigHome = "/cfg"},
         {false, "/src/kb/build", "/src/kb/build", "/home/me"}},
        {"installed with XDG_CONFIG_HOME",
         "/opt/kb/bin",
         false,
         {.Home = "/home/me", .XdgConfigHome = "/cfg/", .XdgDataHome = "/data/"},
         {true, "/opt/kb/share/kestrelbay", "/cfg/kestrelbay", "/home/me", "/data/kestrelbay"}},
        {"installed, default config folder",
         "/usr/bin",
         false,
         {.Home = "/home/me/"},
         {true, "/usr/share/kestrelbay", "/home/me/.config/kestrelbay", "/home/me",
          "/home/me/.local/share/kestrelbay"}},
        {"a relative or empty XDG_CONFIG_HOME is ignored",
         "/usr/bin",
         false,
         {.Home = "/home/me", .XdgConfigHome = "config", .XdgDataHome = "data"},
         {true, "/usr/share/kestrelbay", "/home/me/.config/kestrelbay", "/home/me",
          "/home/me/.local/share/kestrelbay"}},
        {"no home at all",
         "/bin",
         false,
         {.XdgConfigHome = ""},
         {true, "/share/kestrelbay", "/.config/kestrelbay", "/", "/.local/share/kestrelbay"}},
    };
    for (const Case& c : cases) {
        const ProgramLayout layout = ChooseLayout(c.programFolder, c.enginesBeside, c.env);
        EXPECT_EQ(layout.Installed, c.expected.Installed) << c.name;
        EXPECT_EQ(layout.DataFolder, c.expected.DataFolder) << c.name;
        EXPECT_EQ(layout.ConfigFolder, c.expected.ConfigFolder) << c.name;
        EXPECT_EQ(layout.HomeFolder, c.expected.HomeFolder) << c.name;
        EXPECT_EQ(layout.UserDataFolder, c.expected.UserDataFolder) << c.name;
    }
}

TEST(ProgramLayout, OnlyAnEnginesFolderMakesTheProgramPortable) {
    TempDir dir;
    EXPECT_FALSE(HasEnginesFolder(dir.str()));
    // A file of that name is not enough; it must be a folder.
    WriteFile(dir.file("engines"), "a file");
    EXPECT_FALSE(HasEnginesFolder(dir.str()));
    // The file has to go first, as the link made below takes the same name.
    fs::remove(dir.file("engines"));
    fs::create_directory(dir.file("real"));
    fs::create_directory_symlink(dir.file("real"), dir.file("engines"));
    // A link to a folder counts like the folder itself.
    EXPECT_TRUE(HasEnginesFolder(dir.str()));
}

// An installed program in a temporary prefix, its user's folder not yet made.
struct Installed {
    // Must stay the first member: data and config are initialised from it, and members are set up
    // in the order they are declared.
    TempDir dir;
    ProgramState state;
    std::string data = dir.file("prefix/share/kestrelbay");
    std::string config = dir.file("home/.config/kestrelbay");

    Installed() {
        // This leaves three entries below the prefix: share, kestrelbay and engines. The settings
        // test counts them to show that saving added nothing there. The bin folder is only named
        // in the state and never made.
        fs::create_directories(data + "/engines");
        fs::create_directory(dir.file("home"));
        state.ProgramFolder = dir.file("prefix/bin");
        // The fifth field, the user data folder, is not given and stays empty.
        state.Layout = {true, data, config, dir.file("home")};
        // Comes last because the settings path and the starting "lastdir" are derived from the
        // layout set above.
        CreateDefaultSettings(state);
    }
};

TEST(ProgramLayout, InstalledSettingsGoToTheUsersFolderMadePrivate) {
    Installed program;
    EXPECT_EQ(program.state.ConfigFile, program.config + "/kestrelbay.cfg");
    const auto lastdir = program.state.Config.ReadSetting("lastdir");
    ASSERT_TRUE(lastdir);
    EXPECT_EQ(ValueText(*lastdir), program.dir.file("home"));

    // Set explicitly, because the mode a new folder gets depends on the umask of whoever runs the
    // tests.
    chmod(program.dir.file("home").c_str(), 0755);
    ASSERT_FALSE(WriteConfigFile(program.state));
    EXPECT_EQ(ReadFile(program.state.ConfigFile), program.state.Config.OutputConfiguration());
    // Saving had to make both levels, and each must be closed to other users, not just the
    // innermost one.
    for (const std::string& folder : {program.config, program.dir.file("home/.config")}) {
        struct stat info {};
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        // The mask leaves only the permission bits; st_mode also holds the file type.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
    // A folder that was there keeps its mode.
    struct stat home {};
    ASSERT_EQ(stat(program.dir.file("home").c_str(), &home), 0);
    EXPECT_EQ(home.st_mode & 0777, 0755u);
    // Nothing below the prefix.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(program.dir.file("prefix")),
                            fs::recursive_directory_iterator()),
              3);
}

TEST(ProgramLayout, AFileBlockingTheUsersFolderIsReportedByName) {
    Installed program;
    // A regular file now stands where the save needs a folder, so the settings folder below it
    // cannot be made.
    WriteFile(program.dir.file("home/.config"), "kept");
    const ConfigResult problem = WriteConfigFile(program.state);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, ConfigProblem::Kind::Unwritable);
    EXPECT_EQ(problem->message, "Kestrelbay could not write its settings file " +
                                    program.state.ConfigFile + ": Not a directory.");
    // The blocking file belongs to the user, so a failed save must not replace or empty it.
    EXPECT_EQ(ReadFile(program.dir.file("home/.config")), "kept");
}

TEST(ProgramLayout, InstalledEnginesAreTheShippedOnesAndTheUsersOwn) {
    Installed program;
    // The order matters: for a file name found in both folders, the later one, the user's, wins.
    EXPECT_EQ(EngineFolders(program.state),
              (std::vector<std::string>{program.data + "/engines", program.config + "/engines"}));

    // Neither folder holds an engine file (the user's does not even exist).
    ConfigResult problem = LoadEngines(program.state, EngineFolders(program.state));
    // A missing user folder is no error of its own; the problem comes from finding no engine file
    // in either place.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, kNoEnginesMessage);

    fs::create_directories(program.config + "/engines");
    WriteFile(program.data + "/engines/b.cfg", EngineText("Shipped B"));
    WriteFile(program.data + "/engines/c.cfg", EngineText("Shipped C"));
    // Same file name as a shipped engine but another real name, so the result shows that the file
    // name decides what is replaced.
    WriteFile(program.config + "/engines/c.cfg", EngineText("My C"));
    WriteFile(program.config + "/engines/a.cfg", EngineText("My A"));
    ASSERT_FALSE(LoadEngines(program.state, EngineFolders(program.state)));
    std::vector<std::string> names;
    for (const EngineInfo& engine : program.state.Engines) {
        names.push_back(engine.RealName);
    }
    // The two folders are merged into one list sorted by file name, a, b, c, and not listed one
    // folder after the other. "Shipped C" is gone, because the user's c.cfg took its place.
    EXPECT_EQ(names, (std::vector<std::string>{"My A", "Shipped B", "My C"}));

    // Only the user's folder holds one: that is enough.
    Installed other;
    // The shipped engines folder exists here but is empty, so the user's file alone keeps the load
    // from being fatal.
    fs::create_directories(other.config + "/engines");
    WriteFile(other.config + "/engines/mine.cfg", EngineText("Mine"));
    EXPECT_FALSE(LoadEngines(other.state, EngineFolders(other.state)));
    EXPECT_EQ(other.state.EngineCount(), 1);
}

TEST(ProgramLayout, TheAutoDetectionFileIsCreatedOnlyBesideAPortableProgram) {
    Installed program;
    LoadAutoDetect(program.state);
    // With no file the list is simply empty, and the read-only data folder must not gain one.
    EXPECT_EQ(program.state.AutoDetect.Root()->Count(), 0);
    EXPECT_FALSE(fs::exists(program.data + "/autodetect.cfg"));
    WriteFile(program.data + "/autodetect.cfg", "doom2.wad = \"Doom II\";\n");
    // The same state is loaded again, now with a file in place, to show that an installed program
    // does read the shipped list.
    LoadAutoDetect(program.state);
    EXPECT_EQ(program.state.AutoDetect.Root()->Count(), 1);

    ProgramFolder portable;
    LoadAutoDetect(portable.state);
    // The portable program gets an empty file on its first load, ready to be filled in by hand.
    EXPECT_EQ(ReadFile(portable.dir.file("autodetect.cfg")), "");
}

} // namespace
} // namespace kb::test
