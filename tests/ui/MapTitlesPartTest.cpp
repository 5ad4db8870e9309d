// SPDX-License-Identifier: GPL-3.0-or-later
// The map titles' part: requests wait for the window's first paint, a newer
// request replaces an older one, whose answer is never given, and the part's
// end never waits for a reading. A scripted lookup takes the files' place:
// it answers with the game's name and waits, for the game "wait", until the
// test opens its gate, whatever the part asks.

#include "ui/MapTitlesPart.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <QTest>
#include <QWidget>

namespace kb {
namespace {

using Strings = std::vector<std::string>;

struct Script {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::vector<MapTitlesRequest> seen; // every request looked up, in order
    int ended = 0;                      // lookups that returned

    void Open() {
        {
            const std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
    }
    std::size_t Seen() {
        const std::lock_guard lock(mutex);
        return seen.size();
    }
    int Ended() {
        const std::lock_guard lock(mutex);
        return ended;
    }
};

// The lookup holds the script: a thread left reading outlives the test.
MapTitlesLookup LookupOf(std::shared_ptr<Script> script) {
    return [script](const MapTitlesRequest& request, std::stop_token) {
        std::unique_lock lock(script->mutex);
        script->seen.push_back(request);
        if (request.Game == "wait") {
            script->opened.wait(lock, [&] { return script->open; });
        }
        ++script->ended;
        Strings titles;
        for (const std::string& name : request.Names) {
            titles.push_back(request.Game + " " + name);
        }
        return titles;
    };
}

class MapTitlesPartTest : public testing::Test {
protected:
    void SetUp() override {
        part = std::make_unique<MapTitlesPart>(window, LookupOf(script));
        QObject::connect(part.get(), &MapTitlesPart::titlesArrived,
                         [this](const Strings& titles) { answers.push_back(titles); });
    }
    void TearDown() override {
        part.reset();
        script->Open();
    }
    void ShowWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    bool Answers(std::size_t count) {
        return QTest::qWaitFor([&] { return answers.size() >= count; });
    }

    std::shared_ptr<Script> script = std::make_shared<Script>();
    QWidget window;
    std::unique_ptr<MapTitlesPart> part;
    std::vector<Strings> answers;
};

TEST_F(MapTitlesPartTest, RequestsWaitForTheFirstPaintAndOnlyTheNewestIsRead) {
    part->ListGame("A", {"MAP01"}, {});
    part->ListGame("B", {"MAP01", "MAP02"}, {"b.wad"});
    QCoreApplication::processEvents();
    EXPECT_EQ(script->Seen(), 0u);
    ShowWindow();
    ASSERT_TRUE(Answers(1));
    EXPECT_EQ(answers, (std::vector<Strings>{{"B MAP01", "B MAP02"}}));
    ASSERT_EQ(script->Seen(), 1u);
    EXPECT_EQ(script->seen[0].Files, Strings{"b.wad"});
}

TEST_F(MapTitlesPartTest, ANewerRequestReplacesAnOlderOneWhoseAnswerIsNeverGiven) {
    ShowWindow();
    part->ListGame("wait", {"MAP01"}, {});
    ASSERT_TRUE(QTest::qWaitFor([this] { return script->Seen() == 1; }));
    // The window goes on while the reading waits; a new game is listed.
    part->ListGame("B", {"MAP01"}, {"b.wad"});
    script->Open();
    ASSERT_TRUE(Answers(1));
    // The thread answers in turn: an answer for "wait" would have come first.
    EXPECT_EQ(answers, (std::vector<Strings>{{"B MAP01"}}));

    // The same files again ask for nothing; other files ask again, for the
    // game listed.
    part->FilesChanged({"b.wad"});
    part->FilesChanged({"c.wad", "b.wad"});
    ASSERT_TRUE(Answers(2));
    ASSERT_EQ(script->Seen(), 3u);
    EXPECT_EQ(script->seen[2].Game, "B");
    EXPECT_EQ(script->seen[2].Files, (Strings{"c.wad", "b.wad"}));
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(MapTitlesPartTest, FilesChangedBeforeAnyGameAsksForNothing) {
    ShowWindow();
    part->FilesChanged({"a.wad"});
    part->ListGame("A", {"MAP01"}, {"a.wad"});
    ASSERT_TRUE(Answers(1));
    EXPECT_EQ(script->Seen(), 1u);
}

TEST_F(MapTitlesPartTest, TheEndNeverWaitsForAReading) {
    ShowWindow();
    part->ListGame("wait", {"MAP01"}, {});
    ASSERT_TRUE(QTest::qWaitFor([this] { return script->Seen() == 1; }));
    // Waiting for the reading here would never end: the gate opens after.
    part.reset();
    script->Open();
    ASSERT_TRUE(QTest::qWaitFor([this] { return script->Ended() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.empty());
}

} // namespace
} // namespace kb
