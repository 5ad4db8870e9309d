// SPDX-License-Identifier: GPL-3.0-or-later
// The chooser wrappers over a scripted desktop: what the chooser is asked,
// the answer forms, and how "lastdir" follows opened files.

#include "ui/modDialog.h"

#include "FakeDesktop.h"
#include "TempDir.h"
#include "config/modDefinitions.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

using namespace std::string_literals;
using test::FakeDesktop;

// Every test starts with its own records and desktop and with "lastdir" set to a known folder.
// Finding "/start/here" afterwards therefore means that the call left the setting alone.
class Choosers : public testing::Test {
protected:
    Choosers() { state.Config.WriteSetting("lastdir", "/start/here"s); }
    std::string LastDir() const {
        return ValueText(state.Config.ReadSetting("lastdir", std::string()).value());
    }

    ProgramState state;
    FakeDesktop desktop;
};

TEST_F(Choosers, OpenFileAsksWithTheFiltersFlagsAndLastFolder) {
    desktop.AnswerOpenFiles({"/wads/x.wad"});
    // The filter text is split at its bars into pairs of label and pattern, and the semicolon that
    // ends a pattern stays. The two OFN_ flags for multiple selection and existing files become
    // the request's multiple and mustExist.
    const std::string answer = ChooseOpenFile(
        state, desktop, "Pick", "All supported files|*.wad;*.deh;|All files (*.*)|*.*", "",
        OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST);
    EXPECT_EQ(answer, "/wads/x.wad");
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    const OpenFileRequest& request = desktop.openRequests[0];
    EXPECT_EQ(request.title, "Pick");
    EXPECT_EQ(request.startFolder, "/start/here");
    EXPECT_TRUE(request.multiple);
    EXPECT_TRUE(request.mustExist);
    const std::vector<FileFilter> filters = {{"All supported files", "*.wad;*.deh;"},
                                             {"All files (*.*)", "*.*"}};
    EXPECT_EQ(request.filters, filters);
    EXPECT_EQ(LastDir(), "/wads");
}

// One chosen file is answered as its plain path. Several are answered as the folder that holds
// them all, then each remaining path, with a NUL before each. The same folder is stored in
// "lastdir". An empty answer leaves the setting as it was.
TEST_F(Choosers, OpenFileAnswerFormsAndLastFolder) {
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::vector<std::string> chosen;
        std::string answer;
        std::string lastdir;
    };
    // Files in the root have an empty common folder, so their answer begins with a NUL. The common
    // folder ends at a whole name: /games/wad and /games/wads share "/games", not "/games/wad". A
    // relative and an absolute path share nothing and give an empty answer.
    const std::vector<Case> cases = {
        {"one file", OFN_FILEMUSTEXIST, {"/wads/x.wad"}, "/wads/x.wad", "/wads"},
        {"a file in the root", 0, {"/x.wad"}, "/x.wad", ""},
        {"one file of a multiple selection",
         OFN_ALLOWMULTISELECT,
         {"/wads/a.wad"},
         "/wads/a.wad",
         "/wads"},
        {"two files",
         OFN_ALLOWMULTISELECT,
         {"/wads/a.wad", "/wads/b.wad"},
         "/wads\0a.wad\0b.wad"s,
         "/wads"},
        {"two files in the root",
         OFN_ALLOWMULTISELECT,
         {"/a.wad", "/b.wad"},
         "\0a.wad\0b.wad"s,
         ""},
        // Each file keeps its own folder: the folder that holds them all,
        // and the rest of each path.
        {"two folders",
         OFN_ALLOWMULTISELECT,
         {"/data/music.wad", "/data dir/doom one.wad"},
         "\0data/music.wad\0data dir/doom one.wad"s,
         ""},
        {"a folder and one inside it",
         OFN_ALLOWMULTISELECT,
         {"/wads/a.wad", "/wads/old/b.wad", "/wads/c.wad"},
         "/wads\0a.wad\0old/b.wad\0c.wad"s,
         "/wads"},
        {"folders that begin alike",
         OFN_ALLOWMULTISELECT,
         {"/games/wad/a.wad", "/games/wads/b.wad"},
         "/games\0wad/a.wad\0wads/b.wad"s,
         "/games"},
        {"doubled slashes stay",
         OFN_ALLOWMULTISELECT,
         {"/w//a.wad", "/w/b.wad"},
         "/w\0/a.wad\0b.wad"s,
         "/w"},
        {"no folder in common", OFN_ALLOWMULTISELECT, {"a.wad", "/w/b.wad"}, "", "/start/here"},
        {"cancelled", OFN_ALLOWMULTISELECT, {}, "", "/start/here"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Reset for each case, because the one before may have moved it.
        state.Config.WriteSetting("lastdir", "/start/here"s);
        desktop.AnswerOpenFiles(test.chosen);
        EXPECT_EQ(ChooseOpenFile(state, desktop, "t", "WAD files (*.wad)|*.wad", "", test.flags),
                  test.answer);
        EXPECT_EQ(LastDir(), test.lastdir);
        // The answer's folder, a "/" and each name give the chosen paths.
        const std::string answer = TrimBuffer(test.answer);
        // A NUL appears only in answers for several files; single paths and empty answers have
        // nothing to take apart.
        if (answer.find('\0') != std::string::npos) {
            std::vector<std::string> parts;
            std::size_t at = 0;
            for (std::size_t nul; (nul = answer.find('\0', at)) != std::string::npos;
                 at = nul + 1) {
                parts.push_back(answer.substr(at, nul - at));
            }
            // No NUL follows the last name, so the loop leaves it over.
            parts.push_back(answer.substr(at));
            std::vector<std::string> paths;
            // Part 0 is the folder. For the root it is empty, and "" + "/" + "a.wad" gives
            // "/a.wad"; for the doubled slash, "/w" + "/" + "/a.wad" gives back "/w//a.wad".
            for (std::size_t k = 1; k < parts.size(); ++k) {
                paths.push_back(parts[0] + "/" + parts[k]);
            }
            EXPECT_EQ(paths, test.chosen);
        }
    }
}

// A large selection is delivered whole: no answer buffer limits it.
TEST_F(Choosers, AnyNumberOfFilesIsDelivered) {
    std::vector<std::string> chosen;
    std::string expected = "/wads/with a long folder name";
    for (int i = 0; i < 500; ++i) {
        const std::string name = "level-" + std::to_string(i) + ".wad";
        chosen.push_back("/wads/with a long folder name/" + name);
        // Adding a string to the NUL character puts the separator in front of the name. The 500
        // names bring the answer to 6919 characters.
        expected += '\0' + name;
    }
    desktop.AnswerOpenFiles(chosen);
    EXPECT_EQ(ChooseOpenFile(state, desktop, "t", "", "", OFN_ALLOWMULTISELECT), expected);
}

TEST_F(Choosers, AnExistingFileNameSetsTheStartFolder) {
    test::TempDir folder;
    test::WriteFile(folder.file("run.lmp"), "demo");
    const struct {
        std::string fileName;
        std::string start;
    } cases[] = {
        {folder.file("run.lmp"), folder.str() + "/"},
        {folder.file("missing.lmp"), "/start/here"},
        {folder.str(), "/start/here"}, // a folder is not a file
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.fileName);
        // A value that the scripted chooser does not return, so the 2 checked below must have been
        // written by the call.
        int filterIndex = -5;
        // An empty path is a cancelled chooser, which still reports the filter that was picked.
        desktop.AnswerSaveFile({"", 2});
        EXPECT_EQ(ChooseSaveFile(state, desktop, "Save", "Demo files (*.lmp)|*.lmp", test.fileName,
                                 OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filterIndex),
                  "");
        EXPECT_EQ(desktop.saveRequests.back().startFolder, test.start);
        EXPECT_TRUE(desktop.saveRequests.back().confirmOverwrite);
        EXPECT_EQ(filterIndex, 2); // reported on cancel too
    }
}

TEST_F(Choosers, SaveFileNeverChangesTheLastFolder) {
    int filterIndex = 0;
    desktop.AnswerSaveFile({"/demos/new/first.lmp", 1});
    EXPECT_EQ(ChooseSaveFile(state, desktop, "Save", "", "", 0, filterIndex),
              "/demos/new/first.lmp");
    // The flags are 0 here, so without OFN_OVERWRITEPROMPT no confirmation is requested.
    EXPECT_FALSE(desktop.saveRequests.back().confirmOverwrite);
    EXPECT_EQ(LastDir(), "/start/here");
}

TEST_F(Choosers, FolderAnswerOrNothing) {
    // The answers are handed out in the order they were queued: first a folder, then a cancelled
    // chooser.
    desktop.AnswerFolder("/games/engine");
    desktop.AnswerFolder("");
    EXPECT_EQ(ChooseFolder(desktop, "Please select"), "/games/engine");
    EXPECT_EQ(ChooseFolder(desktop, "Please select"), "");
    EXPECT_EQ(desktop.folderRequests, std::vector<std::string>(2, "Please select"));
    EXPECT_EQ(LastDir(), "/start/here");
}

TEST(TrimBuffer, CutsBeforeTheFirstPairOfNuls) {
    EXPECT_EQ(TrimBuffer("abc\0\0\0"s), "abc");
    EXPECT_EQ(TrimBuffer("abc"), "abc");
    // A single NUL separates names and is kept; only two in a row end the text. The s suffix
    // matters, as a plain literal would stop at its first NUL.
    EXPECT_EQ(TrimBuffer("a\0b\0\0"s), "a\0b"s);
    EXPECT_EQ(TrimBuffer(""), "");
}

} // namespace
} // namespace kb
