// SPDX-License-Identifier: GPL-3.0-or-later
// Game WADs added by hand, with the title asked through a callback: what is
// asked, in which order, and what stops the adding.

#include "config/GameWads.h"

#include "TempDir.h"
#include "WadBuilder.h"
#include "config/Discovery.h"
#include "config/modDefinitions.h"
#include "text/AsciiText.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace kb::test {
namespace {

using Strings = std::vector<std::string>;

// Answers each question with the next title, and keeps what was asked.
struct Titles {
    Strings answers;
    std::vector<std::pair<std::string, std::string>> asked; // prompt, suggestion

    AskGameTitle Ask() {
        return [this](const std::string& Prompt, const std::string& Suggestion) {
            asked.emplace_back(Prompt, Suggestion);
            return answers.at(asked.size() - 1);
        };
    }
};

class GameWads : public ::testing::Test {
protected:
    GameWads() {
        state.AutoDetect.InputConfiguration("doom2.wad = \"Doom II: Hell on Earth\";");
        WadBuilder("IWAD").Write(dir.file("DOOM2.WAD"));
        WadBuilder("IWAD").Write(dir.file("other.wad"));
        WadBuilder("PWAD").Write(dir.file("patch.wad"));
        doom2 = dir.file("DOOM2.WAD");
        other = dir.file("other.wad");
    }

    TempDir dir;
    ProgramState state;
    Titles titles;
    std::string doom2, other;
};

TEST_F(GameWads, EachIsAddedUnderTheTitleGivenAndNoLongerCountsAsRemoved) {
    state.RemovedIWads = {other, "/kept/away.wad"};
    titles.answers = {"Doom II", "", "Other"};
    const AddedGames added = AddGameWads(state, {doom2, doom2, other}, titles.Ask());
    EXPECT_TRUE(added.Added);
    EXPECT_EQ(added.Refusal, "");
    // A title left empty adds that one not, and the next are still asked.
    EXPECT_EQ(state.IWads, (std::vector<NameValue>{{"Doom II", doom2}, {"Other", other}}));
    EXPECT_EQ(state.RemovedIWads, (Strings{"/kept/away.wad"}));
    ASSERT_EQ(titles.asked.size(), 3u);
    // The file name's known title is offered, found in any letter case; an
    // unknown file is offered nothing.
    // The path is shown in lower case, as it always was.
    EXPECT_EQ(titles.asked[0].first,
              "Please enter the formal name of the game WAD " + AsciiLower(doom2) + ".");
    EXPECT_EQ(titles.asked[0].second, "Doom II: Hell on Earth");
    EXPECT_EQ(titles.asked[2].second, "");
}

TEST_F(GameWads, WhatStopsTheAdding) {
    struct Case {
        const char* name;
        Strings paths;
        std::size_t listed; // games in the list before
        std::size_t asked;  // titles asked
        std::string_view refusal;
    };
    const Case cases[] = {
        {"a patch WAD among them, before anything is asked",
         {doom2, dir.file("patch.wad")},
         0,
         0,
         kPatchWadMessage},
        {"a file that is gone", {dir.file("gone.wad")}, 0, 0, kPatchWadMessage},
        {"a full list, once the title is given",
         {doom2, other},
         kMostIWads,
         1,
         kTooManyIWadsMessage},
        {"all cancelled: nothing to say", {doom2, other}, 0, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramState fresh;
        fresh.IWads.resize(c.listed, {"Game", "/elsewhere.wad"});
        Titles asked;
        asked.answers = {c.refusal == kTooManyIWadsMessage ? "Doom II" : "", ""};
        const AddedGames added = AddGameWads(fresh, c.paths, asked.Ask());
        EXPECT_FALSE(added.Added);
        EXPECT_EQ(added.Refusal, c.refusal);
        EXPECT_EQ(asked.asked.size(), c.asked);
        EXPECT_EQ(fresh.IWads.size(), c.listed);
    }
}

} // namespace
} // namespace kb::test
