// SPDX-License-Identifier: GPL-3.0-or-later
// A command taken outside the program: the shell line and script, and the
// desktop entry, checked by running them through sh and by the desktop's
// own validator.

#include "TempDir.h"
#include "launch/CommandPlan.h"
#include "launch/DesktopEntry.h"
#include "launch/DroppedFiles.h"
#include "launch/LauncherFile.h"
#include "launch/ShellCommand.h"
#include "launch/WriteFile.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kb::test {
namespace {

namespace fs = std::filesystem;

// Arguments a shell or a desktop would take apart if they were not quoted.
const std::vector<std::string> kHardArguments = {
    "-iwad",          "/g/my game.wad",
    "it's",           "say \"hi\"",
    "$HOME",          "`id`",
    "back\\slash",    "%u",
    "100%",           "",
    "  two  spaces ", "semi;colon&|<>",
    "*?[a]~#()",      "new\nline",
    "tab\there",      "-",
};

// A program that writes its working folder and its arguments, each ended
// by a NUL, to $KB_RECORD.
std::string WriteRecorder(const std::string& path) {
    // The NUL is spelled with two backslashes so that printf in the script makes it, not the C++
    // compiler, which would end the text there. "for a" without a list walks the script's own
    // arguments as they came, so empty ones and ones with line breaks are kept. "pwd -P" resolves
    // links, so a test has to compare with the canonical folder.
    WriteExecutable(path, "#!/bin/sh\n{ printf '%s\\000' \"$(pwd -P)\"; for a; do printf "
                          "'%s\\000' \"$a\"; done; } > \"$KB_RECORD\"\n");
    return path;
}

// Takes apart what the recorder wrote: first the working folder, then the arguments. A piece ends
// at its NUL, so an empty argument comes back as an empty string: a folder "/g" and the arguments
// "" and "-x" give three pieces. Bytes after the last NUL are dropped.
std::vector<std::string> ReadRecord(const std::string& path) {
    const std::string bytes = ReadFile(path);
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1) {
        pieces.push_back(bytes.substr(start, nul - start));
    }
    return pieces;
}

// Runs a file with sh, as a user would paste the line or run the script.
void RunWithSh(const TempDir& dir, const std::string& file) {
    ::setenv("KB_RECORD", dir.file("record").c_str(), 1);
    // The file's name goes into the command unquoted, so it must hold nothing that sh would split
    // or expand. A failure here leaves this helper and not the test that called it, which goes on
    // to compare the record.
    ASSERT_EQ(std::system(("sh " + file).c_str()), 0);
}

// Holds the pasted line and the written script to the same record, so a difference in quoting or
// in the working folder shows in either form.
TEST(ShellCommand, ShStartsTheSameArgvInTheSameFolder) {
    TempDir dir;
    // A folder with a space, quotes and bytes that are no UTF-8.
    const std::string folder = dir.file("it's \"odd\" \xff\xfe $x");
    fs::create_directories(folder);
    StartPlan plan{WriteRecorder(folder + "/engine"), kHardArguments, folder + "/"};

    const std::string line = ShellCommand(plan);
    // The first line break must be the one after the three letters of "new". Were that argument
    // missing, npos + 3 would wrap round to 2 and the check would fail as well.
    EXPECT_EQ(line.find('\n'), line.find("new\nline") + 3) << "one line but for the argument";
    WriteFile(dir.file("line.sh"), line);
    RunWithSh(dir, dir.file("line.sh"));
    // The recorder writes its folder first, with links resolved and no slash at the end, which is
    // the form canonical gives.
    std::vector<std::string> expected{fs::canonical(folder).string()};
    expected.insert(expected.end(), kHardArguments.begin(), kHardArguments.end());
    EXPECT_EQ(ReadRecord(dir.file("record")), expected);

    // The script does the same, and runs by itself once written.
    fs::remove(dir.file("record"));
    const std::string script = dir.file("game.sh");
    // WriteWholeFile returns the problem, or nothing when all went well, so false means that the
    // file was written.
    ASSERT_FALSE(WriteWholeFile(script, ShellScript(plan), 0755));
    EXPECT_EQ(fs::status(script).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    // Started by its own path and not handed to sh as a file, so the mode given above matters.
    ASSERT_EQ(std::system(("KB_RECORD='" + dir.file("record") + "' '" + script + "'").c_str()), 0);
    EXPECT_EQ(ReadRecord(dir.file("record")), expected);
}

// Inside single quotes sh expands nothing, and the one character that cannot stand there is the
// single quote: it closes the quotes, is written as \' and opens them again. The "--" keeps a
// folder's name from being read as an option of cd, and "&&" keeps the program from starting in
// the wrong folder. Without a folder there is no cd at all.
TEST(ShellCommand, QuotesEveryPieceInSingleQuotes) {
    EXPECT_EQ(ShellQuoted(""), "''");
    EXPECT_EQ(ShellQuoted("it's"), R"('it'\''s')");
    EXPECT_EQ(ShellCommand({"/e/x", {"-a", "b c"}, "/e/"}), "cd -- '/e/' && '/e/x' '-a' 'b c'");
    EXPECT_EQ(ShellCommand({"/e/x", {}, ""}), "'/e/x'");
}

// The Exec value taken apart as a desktop does: the string escapes, then
// words, double quotes with their backslash escapes, then "%%" as "%".
std::vector<std::string> ParseExec(const std::string& value) {
    // The two layers of escapes must come off in this order, the entry's own over the whole value
    // before quotes are looked at. Four backslashes within double quotes become two here and one
    // in the next pass.
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            // A character with no meaning of its own after the backslash stands for itself, which
            // is how a doubled backslash becomes one.
            text += next == 's'   ? ' '
                    : next == 'n' ? '\n'
                    : next == 't' ? '\t'
                    : next == 'r' ? '\r'
                                  : next;
        } else {
            text += value[i];
        }
    }
    std::vector<std::string> words;
    std::string word;
    // Kept apart from the word's text, because a pair of quotes with nothing between them is an
    // empty word, while several spaces in a row make none.
    bool inWord = false;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < text.size()) {
                // Taken as it is, so that an escaped double quote does not end the quoted part.
                word += text[++i];
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == ' ') {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no space after it to end it.
    if (inWord) {
        words.push_back(word);
    }
    for (std::string& w : words) {
        // One sign of the pair is erased and the step goes past the other, so that it cannot pair
        // up again: "%%%%" becomes "%%", not "%".
        for (std::size_t at = 0; (at = w.find("%%", at)) != std::string::npos; ++at) {
            w.erase(at, 1);
        }
    }
    return words;
}

std::string KeyOf(const std::string& entry, const std::string& key) {
    const std::size_t at = entry.find("\n" + key + "=");
    if (at == std::string::npos) {
        return "<none>";
    }
    // The 2 covers the line break and the "=". After "[Desktop Entry]" the break is at 15, so the
    // value of Exec starts at 15 + 4 + 2 = 21.
    const std::size_t start = at + key.size() + 2;
    return entry.substr(start, entry.find('\n', start) - start);
}

TEST(DesktopEntry, ValidatesAndItsExecGivesBackTheSameArgv) {
    TempDir dir;
    const std::string folder = dir.file("Spiele \"é\" $x\\y");
    // This folder is not created and nothing in it is started: the entry is judged by its text
    // alone.
    const StartPlan plan{folder + "/chocolate doom", kHardArguments, folder + "/"};
    const std::string name = LauncherName("Freedoom: Phase 2", "MAP01", "Chocolate Doom");
    EXPECT_EQ(name, "Freedoom: Phase 2, MAP01 (Chocolate Doom)");
    ASSERT_FALSE(DesktopEntryProblem(name, plan));

    const std::string entry = DesktopEntryText(name, plan);
    const std::string file =
        dir.file(LauncherFileName("Freedoom: Phase 2", "MAP01", "Chocolate Doom"));
    // Capitals become small, and a run of other characters such as ": " becomes a single dash.
    EXPECT_EQ(fs::path(file).filename(),
              "kestrelbay-freedoom-phase-2-map01-chocolate-doom.desktop");
    ASSERT_FALSE(WriteWholeFile(file, entry, 0644));
    const std::string validate =
        "desktop-file-validate '" + file + "' > " + dir.file("out") + " 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0) << ReadFile(dir.file("out")) << entry;
    // The validator can print a warning and still end with 0, so its output has to be empty too.
    EXPECT_EQ(ReadFile(dir.file("out")), "") << entry;

    std::vector<std::string> expected{plan.Program};
    expected.insert(expected.end(), kHardArguments.begin(), kHardArguments.end());
    EXPECT_EQ(ParseExec(KeyOf(entry, "Exec")), expected) << entry;
    // Path is a plain string: only its backslash is escaped.
    EXPECT_EQ(KeyOf(entry, "Path"), dir.file("Spiele \"é\" $x\\\\y"));
}

TEST(DesktopEntry, SpacesAtTheEndsOfAFolderAreKept) {
    TempDir dir;
    const std::string folder = dir.file("games ");
    // The slash after the folder is left out of Path, which makes the space the last character of
    // its line.
    const StartPlan plan{"/usr/games/chocolate-doom", {"-iwad", "x.wad"}, folder + "/"};
    const std::string entry = DesktopEntryText("Game", plan);
    // Readers trim what stands at the end of a line, so the space is escaped.
    EXPECT_EQ(KeyOf(entry, "Path"), dir.file("games\\s"));
    const std::string file = dir.file("kestrelbay-test.desktop");
    ASSERT_FALSE(WriteWholeFile(file, entry, 0644));
    const std::string validate =
        "desktop-file-validate '" + file + "' > " + dir.file("out") + " 2>&1";
    EXPECT_EQ(std::system(validate.c_str()), 0) << ReadFile(dir.file("out")) << entry;
}

TEST(DesktopEntry, FileNamesOfOtherScriptsStayApartAndLongTitlesFit) {
    struct Case {
        std::string game;
        std::string map;
        std::string file;
    };
    // Letters outside ASCII are written as the hex digits of their UTF-8 bytes, and their case is
    // kept: "Д" is d094. An empty map leaves no dash behind. Long parts are cut to 56 characters.
    const std::vector<Case> cases = {
        // Two games named in Cyrillic once both became "kestrelbay-chocolate-doom".
        {"Дум", "", "kestrelbay-d094d183d0bc-chocolate-doom.desktop"},
        {"Ересь", "", "kestrelbay-d095d180d0b5d181d18c-chocolate-doom.desktop"},
        {"Doom Ⅱ", "MAP01", "kestrelbay-doom-e285a1-map01-chocolate-doom.desktop"},
        {std::string(100000, 'x'), std::string(300, 'm'),
         "kestrelbay-" + std::string(56, 'x') + '-' + std::string(56, 'm') +
             "-chocolate-doom.desktop"},
    };
    TempDir dir;
    for (const Case& test : cases) {
        const std::string file = LauncherFileName(test.game, test.map, "Chocolate Doom");
        EXPECT_EQ(file, test.file);
        // Writing the file shows that the file system takes a name of this length.
        EXPECT_FALSE(WriteWholeFile(dir.file(file), "[Desktop Entry]\n", 0644)) << file;
    }
}

// Record's and Playback's launchers end in their extra words, so that they
// do not replace Run's; the longest of four texts still fits.
TEST(DesktopEntry, TheExtraWordsOfAPlanEndItsFileName) {
    struct Case {
        std::string game, map, engine, extra, file;
    };
    // Four parts of 56 with three dashes are 227 bytes; "kestrelbay-" and ".desktop" add 19. The
    // 246 stay below the 255 that Linux file systems commonly allow for a name.
    const std::string longest(300, 'x');
    const std::vector<Case> cases = {
        {"Freedoom: Phase 2", "MAP01", "Chocolate Doom", "",
         "kestrelbay-freedoom-phase-2-map01-chocolate-doom.desktop"},
        {"Doom", "E1M1", "Chocolate Doom", "recording a demo",
         "kestrelbay-doom-e1m1-chocolate-doom-recording-a-demo.desktop"},
        {"Doom", "", "X", "playing back DEMO1.LMP",
         "kestrelbay-doom-x-playing-back-demo1-lmp.desktop"},
        {longest, longest, longest, longest,
         "kestrelbay-" + std::string(56, 'x') + '-' + std::string(56, 'x') + '-' +
             std::string(56, 'x') + '-' + std::string(56, 'x') + ".desktop"},
    };
    TempDir dir;
    for (const Case& test : cases) {
        CommandPlan plan;
        plan.Game = test.game;
        plan.Map = test.map;
        plan.Engine = test.engine;
        plan.Extra = test.extra;
        EXPECT_EQ(LauncherFileName(plan), test.file);
        EXPECT_FALSE(WriteWholeFile(dir.file(test.file), "[Desktop Entry]\n", 0644)) << test.file;
    }
}

TEST(DesktopEntry, RefusesWhatAnEntryCannotHold) {
    const StartPlan good{"/e/x", {"-a"}, "/e/"};
    EXPECT_FALSE(DesktopEntryProblem("Game (Engine)", good));
    // Program, arguments and folder are tried in turn with bytes that are not valid UTF-8, with
    // control characters, and with a percent sign in the program's path.
    const std::vector<StartPlan> bad = {
        {"/e/\xff", {}, "/e/"},
        {"/e/x", {"\xc3"}, "/e/"},         // cut short
        {"/e/x", {"\xc0\xaf"}, "/e/"},     // an overlong "/"
        {"/e/x", {"\xed\xa0\x80"}, "/e/"}, // a surrogate
        {"/e/x", {"bell\a"}, "/e/"},
        {"/e/x", {}, "/e/\x7f/"},
        {"/e/%f/x", {}, "/e/"}, // GLib would look for "/e/%%f/x"
    };
    for (const StartPlan& plan : bad) {
        const auto problem = DesktopEntryProblem("Game", plan);
        // Ends the test before an empty result is dereferenced below.
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->starts_with("A desktop launcher")) << *problem;
    }
    // The plan is the good one from above, so the refusal can come only from the title, whose last
    // byte is no UTF-8.
    EXPECT_TRUE(DesktopEntryProblem("Caf\xe9", good));
}

TEST(DesktopEntry, APercentSignOutsideTheProgramIsWrittenDoubled) {
    // The folder has a percent sign too, but it goes to Path, where the sign has no meaning; in
    // Exec a single one would begin a field code.
    const StartPlan plan{"/e/x", {"100%"}, "/e/%f/"};
    EXPECT_FALSE(DesktopEntryProblem("Game", plan));
    EXPECT_EQ(KeyOf(DesktopEntryText("Game", plan), "Exec"), "/e/x 100%%");
}

TEST(LauncherFile, ReadsTheKeysOfTheEntryGroupOnly) {
    // Surrounds the one right line with near misses: a comment, a longer key, a translated key and
    // a key of another group. The right line has spaces around its "=" and a carriage return at
    // its end, and neither may get into the value.
    const std::string text = "# Exec=comment\r\n"
                             "[Desktop Entry]\r\n"
                             "ExecName=no\n"
                             "Exec[de]=nein\n"
                             "Exec = /e/x \"a b\"\r\n"
                             "[Desktop Action x]\n"
                             "Path=/other\n";
    EXPECT_EQ(DesktopEntryValue(text, "Exec"), "/e/x \"a b\"");
    EXPECT_EQ(DesktopEntryValue(text, "Path"), std::nullopt);
    // A key before any group header belongs to no entry.
    EXPECT_EQ(DesktopEntryValue("Exec=/e/x\n", "Exec"), std::nullopt);
}

// The launchers already in the folder, and the file a new one goes to.
TEST(LauncherFile, TheSameCommandKeepsItsFileAnotherGetsAFreeName) {
    // The other three plans differ from this one in a single point: an added switch, the path of
    // the game file, or the working folder. Each difference makes it another command, which must
    // not replace the launcher already there.
    const StartPlan run{"/e/x", {"-iwad", "/g/doom2.wad"}, "/e/"};
    const StartPlan fast{"/e/x", {"-iwad", "/g/doom2.wad", "-fast"}, "/e/"};
    const StartPlan gog{"/e/x", {"-iwad", "/gog/doom2.wad"}, "/e/"};
    const StartPlan elsewhere{"/e/x", {"-iwad", "/g/doom2.wad"}, "/f/"};
    const std::string ours = DesktopEntryText("Doom II (X)", run);
    const std::string renamed = DesktopEntryText("Doom II, renamed (X)", run);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> present; // name, text
        std::string chosen;
    };
    // In the case "further on" k-2.desktop is free, yet k-3.desktop is chosen: the search for the
    // same command goes past the first gap, or a second launcher for it would appear.
    const std::vector<Case> cases = {
        {"an empty folder", {}, "k.desktop"},
        {"the same command", {{"k.desktop", ours}}, "k.desktop"},
        {"the same command under another title", {{"k.desktop", renamed}}, "k.desktop"},
        {"other skill or switches",
         {{"k.desktop", DesktopEntryText("Doom II (X)", fast)}},
         "k-2.desktop"},
        {"another doom2.wad", {{"k.desktop", DesktopEntryText("Doom II (X)", gog)}}, "k-2.desktop"},
        {"another folder",
         {{"k.desktop", DesktopEntryText("Doom II (X)", elsewhere)}},
         "k-2.desktop"},
        {"no Exec", {{"k.desktop", "[Desktop Entry]\n"}}, "k-2.desktop"},
        {"the same command further on",
         {{"k.desktop", DesktopEntryText("a", fast)}, {"k-3.desktop", ours}},
         "k-3.desktop"},
        {"a folder of the next name",
         {{"k.desktop", DesktopEntryText("a", fast)}, {"k-2.desktop/x", ""}},
         "k-3.desktop"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        TempDir dir;
        for (const auto& [name, text] : test.present) {
            // For the name "k-2.desktop/x" this makes k-2.desktop itself a folder, so the name is
            // taken by something that cannot be read as a launcher.
            fs::create_directories(fs::path(dir.file(name)).parent_path());
            WriteFile(dir.file(name), text);
        }
        EXPECT_EQ(LauncherFileFor(dir.path().string(), "k.desktop", ours), dir.file(test.chosen));
    }
}

TEST(LauncherFile, UnreadableNamesAreTakenAndSoIsAFullFolder) {
    const std::string ours = DesktopEntryText("G", StartPlan{"/e/x", {}, "/e/"});
    TempDir dir;
    // A link that leads nowhere looks absent to a check that follows links, but its name is taken
    // all the same. The second link leads to the first and so nowhere either, which makes
    // k-3.desktop the first free name.
    fs::create_symlink(dir.file("nowhere"), dir.file("k.desktop"));
    fs::create_symlink(dir.file("k.desktop"), dir.file("k-2.desktop"));
    EXPECT_EQ(LauncherFileFor(dir.path().string(), "k.desktop", ours), dir.file("k-3.desktop"));
    for (int number = 3; number <= kMostLauncherNumbers; ++number) {
        WriteFile(dir.file("k-" + std::to_string(number) + ".desktop"), "[Desktop Entry]\n");
    }
    // With all numbers used up there is no file to offer, and none of those present is given up
    // for the new one.
    EXPECT_EQ(LauncherFileFor(dir.path().string(), "k.desktop", ours), std::nullopt);
    // A full folder still yields the file that already holds this command, since that needs no
    // free name.
    WriteFile(dir.file("k-500.desktop"), ours);
    EXPECT_EQ(LauncherFileFor(dir.path().string(), "k.desktop", ours), dir.file("k-500.desktop"));
}

TEST(WriteWholeFile, ReplacesWholeOrLeavesWhatWasThere) {
    TempDir dir;
    const std::string file = dir.file("apps/new/x.desktop");
    // The folders apps and new do not exist yet, so the write has to create them.
    ASSERT_FALSE(WriteWholeFile(file, "one", 0644));
    // The second write changes the mode along with the text: 0600 must not be mixed with the 0644
    // of the first.
    ASSERT_FALSE(WriteWholeFile(file, "two", 0600));
    EXPECT_EQ(ReadFile(file), "two");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // A folder where the file should be, and a path through a file.
    fs::create_directories(dir.file("taken"));
    for (const std::string& path : {dir.file("taken"), file + "/inside"}) {
        const auto problem = WriteWholeFile(path, "three", 0644);
        ASSERT_TRUE(problem) << path;
        EXPECT_TRUE(problem->starts_with("Could not write " + path + ": ")) << *problem;
    }
    EXPECT_EQ(ReadFile(file), "two");
    EXPECT_TRUE(fs::is_directory(dir.file("taken")));
    // Goes through the whole folder after two good writes and two failed ones, so a temporary file
    // left behind by either kind would be found.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
    }
}

TEST(ParseUriList, LocalFilesByteForByteEverythingElseNot) {
    // Mixes both kinds of line ends. The comment and the empty line give no item. "%FF" becomes
    // that byte although it is no UTF-8, "%2." is no full escape and stays as written, and the
    // query after "?" is dropped.
    const std::string list = "# a comment\r\n"
                             "file:///g/my%20doom%FF.wad\r\n"
                             "file://localhost/g/a.wad\n"
                             "file://Kestrel/g/b.wad\r\n"
                             "file://other/g/c.wad\r\n"
                             "file:/g/d%2.wad?x=1\r\n"
                             "\r\n"
                             "https://example.org/e.wad\r\n";
    // The host's name is compared without regard to case, so "Kestrel" is this computer. An item
    // that is not local keeps its whole address as text.
    const std::vector<DroppedItem> items = ParseUriList(list, "kestrel");
    const std::vector<std::pair<bool, std::string>> expected = {
        {true, "/g/my doom\xff.wad"},    {true, "/g/a.wad"},   {true, "/g/b.wad"},
        {false, "file://other/g/c.wad"}, {true, "/g/d%2.wad"}, {false, "https://example.org/e.wad"},
    };
    // Ends the test on a wrong count, since the loop below would otherwise read past the end of
    // the expected items.
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Local, expected[i].first) << i;
        EXPECT_EQ(items[i].Text, expected[i].second) << i;
    }
    // Whole folder names count, not letters: "/g/a/x" and "/g/ab/y" both begin with "/g/a", but
    // the folder they share is "/g".
    EXPECT_EQ(CommonFolder({"/g/a/x", "/g/ab/y"}), "/g");
    EXPECT_EQ(CommonFolder({"/a/x", "/b/y"}), "/");
}

} // namespace
} // namespace kb::test
