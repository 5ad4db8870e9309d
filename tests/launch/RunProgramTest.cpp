// SPDX-License-Identifier: GPL-3.0-or-later
// RunProgram's decisions against the scripted desktop, FolderOfFile and
// SplitArguments. Real processes are started in tests/desktop.

#include "launch/RunProgram.h"

#include "FakeDesktop.h"
#include "SplitArgumentsCases.h"
#include "TempDir.h"
#include "text/UrlScheme.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// dir/engine/doom (executable), dir/readme.txt, dir/.doomrc, dir/run (a link
// to engine/doom), dir/gone (a link to nothing), dir/loop (a link to itself).
class RunProgramTest : public ::testing::Test {
protected:
    // Link targets are relative and resolve from the folder that holds the link, so they work
    // wherever the temporary folder lies. The engine folder has to exist before the program is
    // written into it.
    void SetUp() override {
        fs::create_directory(dir.file("engine"));
        WriteExecutable(engine(), "#!/bin/sh\n");
        WriteFile(dir.file("readme.txt"), "text");
        WriteFile(dir.file(".doomrc"), "");
        fs::create_symlink("engine/doom", dir.file("run"));
        fs::create_symlink("nowhere", dir.file("gone"));
        fs::create_symlink("loop", dir.file("loop"));
    }
    std::string engine() const { return dir.file("engine/doom"); }

    TempDir dir;
};

TEST_F(RunProgramTest, StartsAnExecutableWithItsArgumentsInItsFolder) {
    struct Case {
        std::string programFolder, fileName, program, workingDirectory;
    };
    // The working directory comes from the program's own path, not from programFolder: the first
    // case passes "/elsewhere" and still starts in the engine folder. A bare name is completed
    // with programFolder, without doubling a slash. The link "run" is started under its own name
    // and in the folder of the link, not that of its target.
    const std::string engineFolder = dir.file("engine");
    const Case cases[] = {
        {"/elsewhere", engine(), engine(), engineFolder + "/"},
        {engineFolder, "doom", engine(), engineFolder + "/"},
        {engineFolder + "/", "doom", engine(), engineFolder + "/"},
        {dir.str(), "run", dir.file("run"), dir.str() + "/"},
        // A name with a path part is never completed, even when relative.
        {"/elsewhere", "engine/doom", "engine/doom", "engine/"},
    };
    // The relative name "engine/doom" in the last case is found only from this folder.
    CurrentFolder inDir(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programFolder + " | " + c.fileName);
        FakeDesktop desktop;
        // The fake desktop answers from a script, so the process id must be queued before
        // RunProgram asks for it.
        desktop.AnswerStart(42);
        // The uneven blanks in the argument text must vanish, while the quotes keep "my
        // wads/doom2.wad" in one piece and are themselves removed.
        EXPECT_TRUE(RunProgram(desktop, c.programFolder, c.fileName,
                               R"( -iwad "my wads/doom2.wad"  -warp 1)", kShow, false));
        // ASSERT stops here if nothing was started, before starts[0] is read.
        ASSERT_THAT(desktop.calls, ElementsAre("StartProcess"));
        EXPECT_EQ(desktop.starts[0].program, c.program);
        EXPECT_THAT(desktop.starts[0].arguments,
                    ElementsAre("-iwad", "my wads/doom2.wad", "-warp", "1"));
        EXPECT_EQ(desktop.starts[0].workingDirectory, c.workingDirectory);
    }
}

TEST_F(RunProgramTest, WaitsOnlyWhenAskedAndOnlyAfterASuccessfulStart) {
    struct Case {
        bool wait;
        // nullopt stands for a start that the desktop refused.
        std::optional<Desktop::ProcessId> started;
        std::vector<std::string> calls;
        bool result;
    };
    const Case cases[] = {
        {true, 7, {"StartProcess", "WaitForProcess"}, true},
        {false, 7, {"StartProcess"}, true},
        {true, std::nullopt, {"StartProcess"}, false},
        {false, std::nullopt, {"StartProcess"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "wait " << c.wait << ", started " << c.started.has_value());
        FakeDesktop desktop;
        desktop.AnswerStart(c.started);
        // An answer to the wait is scripted only where two calls are expected.
        if (c.calls.size() == 2) {
            desktop.AnswerWait();
        }
        // The result tells whether the start succeeded, whether or not the call waited for the
        // process to end.
        EXPECT_EQ(RunProgram(desktop, dir.str(), engine(), "", kShow, c.wait), c.result);
        EXPECT_EQ(desktop.calls, c.calls);
        if (!desktop.waits.empty()) {
            // The wait must name the process that StartProcess returned, here 7.
            EXPECT_EQ(desktop.waits[0], 7);
        }
    }
}

TEST_F(RunProgramTest, OpensDocumentsFoldersAndAddressesWithTheDesktop) {
    struct Case {
        std::string fileName, opened;
    };
    // A bare name is completed with the folder, a full path is kept, and an address is passed on
    // unchanged. The engine folder matters because folders normally carry execute bits too: a test
    // of those bits alone would take it for a program.
    const Case cases[] = {
        {"readme.txt", dir.file("readme.txt")},
        {dir.file(".doomrc"), dir.file(".doomrc")},
        {dir.file("engine"), dir.file("engine")},
        {"https://example.org/wads?x=1", "https://example.org/wads?x=1"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
    };
    for (const Case& c : cases) {
        // Both answers are tried because the result has to be the desktop's own and not a fixed
        // value.
        for (const bool accepted : {true, false}) {
            SCOPED_TRACE(c.fileName + (accepted ? " accepted" : " refused"));
            FakeDesktop desktop;
            desktop.AnswerOpenDocument(accepted);
            // Wait is ignored: there is no process to wait for.
            EXPECT_EQ(RunProgram(desktop, dir.str(), c.fileName, "-x", kShowMinNoActive, true),
                      accepted);
            EXPECT_THAT(desktop.documents, ElementsAre(c.opened));
            EXPECT_THAT(desktop.calls, ElementsAre("OpenDocument"));
        }
    }
}

TEST_F(RunProgramTest, ADocumentIsOpenedNeverStartedEvenWhenExecutable) {
    WriteExecutable(dir.file("level.txt"), "#!/bin/sh\n");
    FakeDesktop desktop;
    // The answers are used in order: level.txt is accepted and readme.txt refused. None is queued
    // for missing.txt, which must be turned down before the desktop is asked.
    desktop.AnswerOpenDocument(true);
    desktop.AnswerOpenDocument(false);
    EXPECT_TRUE(OpenDocumentFile(desktop, dir.str(), "level.txt"));
    EXPECT_FALSE(OpenDocumentFile(desktop, "/elsewhere", dir.file("readme.txt")));
    EXPECT_FALSE(OpenDocumentFile(desktop, dir.str(), "missing.txt"));
    EXPECT_THAT(desktop.documents, ElementsAre(dir.file("level.txt"), dir.file("readme.txt")));
    EXPECT_THAT(desktop.calls, ElementsAre("OpenDocument", "OpenDocument"));
}

TEST_F(RunProgramTest, RefusesWhatIsNotThereWithoutAskingTheDesktop) {
    // "readme.txt/doom" uses a file as if it were a folder. The backslash in "engine\\start.exe"
    // is an ordinary character here and separates nothing. The last name needs an explicit length
    // to keep its zero byte; cut off at that byte it would be engine/doom, which exists and could
    // be started by mistake.
    const std::string cases[] = {
        "missing.exe",
        dir.file("engine/missing"),
        dir.file("gone"),
        dir.file("readme.txt/doom"),
        "engine\\start.exe",
        // A drive letter is no web address: a path carried over from Windows.
        "C:\\Games\\doom.exe",
        dir.file("engine") + std::string("/doom\0.txt", 9),
    };
    // One desktop serves all cases and has no answers scripted, so the check after the loop covers
    // every name.
    FakeDesktop desktop;
    for (const std::string& fileName : cases) {
        SCOPED_TRACE(fileName);
        EXPECT_FALSE(RunProgram(desktop, dir.str(), fileName, "", kShow, true));
    }
    EXPECT_THAT(desktop.calls, IsEmpty());
}

// An engine is started as a program or not at all: never opened as a
// document, and the reason names the file.
TEST_F(RunProgramTest, StartProgramStartsOnlyExecutableFiles) {
    // The literal is split because a hex escape takes in all hex digits that follow, and the E of
    // ELF is one.
    WriteFile(dir.file("engine/unpacked"), "\x7f"
                                           "ELF"); // lost its execute bit
    struct Case {
        std::string fileName;
        std::optional<Desktop::ProcessId> answer; // asked of the desktop; nullopt: refused
        // asked tells whether StartProcess is reached, started whether it succeeded. They differ
        // only when the desktop itself refuses, and then the reason stays empty because the plan
        // had nothing to object to.
        bool asked, started;
        std::string reason;
    };
    const std::string unpacked = dir.file("engine/unpacked");
    // The reason depends on what the name leads to: a file without execute permission, a folder,
    // something else such as a device, or nothing. A link to nowhere counts as missing and is
    // reported under its own name, not its target's. With a zero byte in the name, the message
    // shows only the part before it.
    const Case cases[] = {
        {engine(), 5, true, true, ""},
        {"run", 5, true, true, ""},
        {engine(), std::nullopt, true, false, ""},
        {unpacked,
         {},
         false,
         false,
         "The file " + unpacked +
             " is not executable: it lacks the permission to run as a program."},
        {"readme.txt",
         {},
         false,
         false,
         "The file " + dir.file("readme.txt") +
             " is not executable: it lacks the permission to run as a program."},
        {dir.file("engine"), {}, false, false, dir.file("engine") + " is a folder, not a program."},
        {dir.file("engine") + "/",
         {},
         false,
         false,
         dir.file("engine") + "/ is a folder, not a program."},
        {"/dev/null", {}, false, false, "/dev/null is not a program file."},
        {"missing", {}, false, false, "The file " + dir.file("missing") + " does not exist."},
        {"gone", {}, false, false, "The file " + dir.file("gone") + " does not exist."},
        {engine() + std::string("\0x", 2),
         {},
         false,
         false,
         "The file " + engine() + " does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        FakeDesktop desktop;
        // An answer is queued only if the desktop should be asked.
        if (c.asked) {
            desktop.AnswerStart(c.answer);
        }
        // PlanStart gets no desktop: it decides from the file system alone and carries any refusal
        // in its result. StartPlanned then either starts the program or hands the reason on
        // without a call.
        const StartResult start =
            StartPlanned(desktop, PlanStart(dir.str(), c.fileName, "-x"), false);
        EXPECT_EQ(start.Started, c.started);
        EXPECT_EQ(start.Reason, c.reason);
        EXPECT_EQ(desktop.calls,
                  c.asked ? std::vector<std::string>{"StartProcess"} : std::vector<std::string>{});
    }
    // Waiting as RunProgram waits.
    FakeDesktop desktop;
    desktop.AnswerStart(9);
    desktop.AnswerWait();
    EXPECT_TRUE(StartPlanned(desktop, PlanStart(dir.str(), engine(), ""), true).Started);
    EXPECT_THAT(desktop.calls, ElementsAre("StartProcess", "WaitForProcess"));
}

TEST_F(RunProgramTest, FolderOfFile) {
    struct Case {
        std::string fileName, folder;
    };
    const std::string missing = dir.file("missing");
    // A folder is returned with its closing slash, and for a link it is the folder of the link
    // itself. A slash after a file's name means that it no longer names a file, so engine() + "/"
    // comes back whole. A missing file also returns its name, whereas a name that cannot even be
    // looked up gives an empty string: the link to itself never resolves, and 300 characters
    // exceed the usual limit of 255 for one name.
    const Case cases[] = {
        {engine(), dir.file("engine") + "/"},
        {dir.file(".doomrc"), dir.str() + "/"},
        {dir.file("run"), dir.str() + "/"},
        // Not an ordinary file: the whole name.
        {dir.file("engine"), dir.file("engine")},
        {dir.file("engine") + "/", dir.file("engine") + "/"},
        {missing, missing},
        {dir.file("gone"), dir.file("gone")},
        {dir.file("readme.txt/x"), dir.file("readme.txt/x")},
        {engine() + "/", engine() + "/"},
        {"https://example.org/a", "https://example.org/a"},
        {"", ""},
        // Names the file system rejects.
        {dir.file("loop"), ""},
        {dir.file(std::string(300, 'a')), ""},
        {engine() + std::string("\0x", 2), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(FolderOfFile(c.fileName), c.folder);
    }
}

TEST(SplitArguments, SplitsAtWhiteSpaceAndGroupsInQuotes) {
    for (const SplitCase& c : SplitArgumentsCases()) {
        SCOPED_TRACE(c.text);
        // The pieces are compared as a whole, so their number and order count as well as their
        // text.
        EXPECT_EQ(SplitArguments(c.text), c.pieces);
    }
    // Only ASCII white space separates: a UTF-8 no-break space is text.
    EXPECT_THAT(SplitArguments("a\xc2\xa0"
                               "b c"),
                ElementsAre("a\xc2\xa0"
                            "b",
                            "c"));
}

TEST(HasUrlScheme, KnowsAddressesFromPaths) {
    struct Case {
        std::string text;
        bool scheme;
    };
    // A scheme needs at least two characters before the colon, which is what tells "ab:" from the
    // drive letter in "C:\\games". It starts with a letter and may go on with digits, plus, minus
    // and dot. A slash or a blank before the colon, as in "/usr/bin/a:b" and "my file:x", makes
    // the text a path. Nothing has to follow the colon.
    const Case cases[] = {
        {"https://example.org", true},
        {"mailto:a@b", true},
        {"svn+ssh://h/r", true},
        {"x-y.z:1", true},
        {"ab:", true},
        {"C:\\games", false},
        {"c:/games", false},
        {"1http://x", false},
        {"/usr/bin/a:b", false},
        {"my file:x", false},
        {":nothing", false},
        {"readme.txt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasUrlScheme(c.text), c.scheme) << c.text;
    }
}

} // namespace
} // namespace kb::test
