// SPDX-License-Identifier: GPL-3.0-or-later
// The folders Kestrelbay shares with a Flatpak engine, as the real flatpak
// reads them. `flatpak override --user` parses the same options as
// `flatpak run` and needs no installed application: it stores what it
// understood in the private home, and `--show` prints it back in flatpak's
// own spelling, which names each folder and its mode once. Registered with
// a wrapper that skips (exit code 77) without flatpak. `flatpak run`
// itself gets as far as looking for the application.

#include "TempDir.h"
#include "config/Discovery.h"
#include "config/ProgramLayout.h"
#include "launch/EngineStart.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace kb::test {
namespace {

using Strings = std::vector<std::string>;

std::string FlatpakProgram() {
    const std::string folder = FindProgramFolder("flatpak", EngineSearchPath(ProcessEnvironment()));
    return folder.empty() ? std::string() : folder + "/flatpak";
}

struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs Program with Arguments as they are, no shell between.
Ran RunProgram(const std::string& Program, const Strings& Arguments) {
    TempDir dir;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = dir.file("out");
    const std::string err = dir.file("err");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<char*> argv{const_cast<char*>(Program.c_str())};
    for (const std::string& argument : Arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    Ran ran;
    pid_t pid = 0;
    if (posix_spawn(&pid, Program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        ::waitpid(pid, &ran.status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    ran.out = ReadFile(out);
    ran.err = ReadFile(err);
    return ran;
}

// The entries of the "filesystems=" line of `--show`: a key file list
// (";" ends each entry, "\" escapes), each entry a name up to the first ":"
// no "\" escapes, then the mode. {name, mode} with every escape undone.
std::vector<std::pair<std::string, std::string>> SharedFolders(const std::string& Shown) {
    const std::string key = "filesystems=";
    const std::size_t start = Shown.find("\n" + key);
    std::vector<std::pair<std::string, std::string>> folders;
    if (start == std::string::npos) {
        return folders;
    }
    const std::size_t end = Shown.find('\n', start + 1);
    const std::string line = Shown.substr(start + 1 + key.size(), end - start - 1 - key.size());
    Strings entries{""};
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[++i];
            entries.back() += next == 's' ? ' ' : next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else if (line[i] == ';') {
            entries.emplace_back();
        } else {
            entries.back() += line[i];
        }
    }
    entries.pop_back(); // after the closing ";"
    for (const std::string& entry : entries) {
        std::pair<std::string, std::string> folder;
        std::size_t i = 0;
        for (; i < entry.size() && entry[i] != ':'; ++i) {
            if (entry[i] == '\\' && i + 1 < entry.size()) {
                ++i;
            }
            folder.first += entry[i];
        }
        folder.second = i < entry.size() ? entry.substr(i + 1) : "";
        folders.push_back(std::move(folder));
    }
    return folders;
}

class FlatpakOverride : public ::testing::Test {
protected:
    void SetUp() override {
        flatpak = FlatpakProgram();
        if (flatpak.empty()) {
            GTEST_SKIP() << "needs flatpak (tools/install-deps.sh --test)";
        }
    }

    // What flatpak stores for the options Kestrelbay passes when Files are
    // handed to application Id; asserts that flatpak took them silently.
    std::vector<std::pair<std::string, std::string>> Granted(const std::string& Id,
                                                             const EngineFiles& Files) {
        const FlatpakRun run = FlatpakRunArguments(Id, Files, {"-iwad", "x"});
        EXPECT_EQ(run.Reason, "");
        Strings options{"override", "--user"};
        for (const std::string& argument : run.Arguments) {
            if (argument.starts_with("--")) {
                options.push_back(argument);
            }
        }
        options.push_back(Id);
        const Ran set = RunProgram(flatpak, options);
        EXPECT_EQ(set.status, 0) << set.err;
        // An unknown mode is only a warning, and the folder is shared read-write.
        EXPECT_EQ(set.err, "");
        const Ran shown = RunProgram(flatpak, {"override", "--user", "--show", Id});
        EXPECT_EQ(shown.status, 0) << shown.err;
        // flatpak keeps no order among them.
        auto folders = SharedFolders(shown.out);
        std::sort(folders.begin(), folders.end());
        return folders;
    }

    std::string flatpak;
    TempDir dir;
    using Grants = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(FlatpakOverride, AHostileFolderNameSharesThatFolderReadOnlyAndNothingElse) {
    const std::string home = std::getenv("HOME");
    struct Case {
        std::string file;
        std::string folder;
    };
    const Case cases[] = {
        {dir.file("games/:/doom2.wad"), dir.file("games/:")},
        {home + "/:/doom2.wad", home + "/:"},
        {dir.file("mods:x/a.wad"), dir.file("mods:x")},
        {dir.file(R"(back\/b.wad)"), dir.file(R"(back\)")},
        {dir.file(R"(x\:rw/c.wad)"), dir.file(R"(x\:rw)")},
        {dir.file("y:rw:ro/d.wad"), dir.file("y:rw:ro")},
        {dir.file(R"(\\:\:/e.wad)"), dir.file(R"(\\:\:)")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // As a downloaded mod unpacks them.
        std::filesystem::create_directories(c.folder);
        WriteFile(c.file, "PWAD");
        EXPECT_EQ(Granted("org.example.Id" + std::to_string(n++), {{c.file}, {}}),
                  (Grants{{c.folder, "ro"}}));
    }
}

TEST_F(FlatpakOverride, ARecordingsFolderIsWritableAndSystemFilesGoThroughTheHost) {
    const std::string game = dir.file("games:/doom2.wad");
    const std::string demo = dir.file(R"(demos\/temp.lmp)");
    // Read-write is flatpak's default, shown without a mode.
    EXPECT_EQ(Granted("org.example.Record", {{game, demo}, {demo}}),
              (Grants{{dir.file(R"(demos\)"), ""}, {dir.file("games:"), "ro"}}));
    EXPECT_EQ(Granted("org.example.Host",
                      {{"/usr/share/games/doom/freedoom2.wad", "/etc/doom/x.wad"}, {}}),
              (Grants{{"host-etc", "ro"}, {"host-os", "ro"}}));
    // flatpak refuses ".." in a folder; the normalized folder is taken.
    EXPECT_EQ(Granted("org.example.Dots", {{dir.file("cwd/../mods/./a.wad")}, {}}),
              (Grants{{dir.file("mods"), "ro"}}));
}

// `flatpak run` takes every option Kestrelbay passes, and the id for the
// application: with none installed it says so, naming the id, and the
// engine's own arguments (an option of flatpak's among them) are not read
// as options.
TEST_F(FlatpakOverride, FlatpakRunTakesTheIdForTheApplication) {
    const FlatpakRun run = FlatpakRunArguments(
        "org.example.Port", {{dir.file("a:b/x.wad"), "/usr/share/doom/y.wad"}, {}},
        {"-iwad", "/usr/share/doom/y.wad", "--filesystem=host", "--bogus"});
    ASSERT_EQ(run.Reason, "");
    const Ran ran = RunProgram(flatpak, run.Arguments);
    EXPECT_NE(ran.status, 0);
    EXPECT_NE(ran.err.find("app/org.example.Port/"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.err.find("ption"), std::string::npos) << ran.err;
}

} // namespace
} // namespace kb::test
