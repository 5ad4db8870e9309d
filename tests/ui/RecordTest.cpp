// SPDX-License-Identifier: GPL-3.0-or-later
// Record and Playback on the main window, with an engine that really runs:
// a script that records as engines do. What a person answers is scripted.

#include "DemoHarness.h"
#include "launch/CommandLine.h"
#include "launch/Demo.h"
#include "settings/SettingValue.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

namespace kb {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteExecutable;
using test::WriteFile;
using Strings = std::vector<std::string>;

// A click on cmdDemo returns only after the wait for the engine and any offer have finished.
// Whatever should happen in between has to be set up before the click, through OnOffer or
// WhenStarted.
class Recording : public test::DemoHarness {
protected:
    void SetUp() override {
        AddEngine();
        Load();
        // The last used folder supplies the folder of the file name proposed for saving, and the
        // one in which Playback starts looking.
        state.Config.WriteSetting("lastdir", demos);
    }

    // Offers are counted; each is answered by `answer` inside the dialog.
    void OnOffer(std::function<void()> answer) {
        test::WhenShown(*dialog, [this, answer = std::move(answer)] {
            ++offers;
            // The offer must be modal and on top at the moment it is answered, or clicks could go
            // to the main window instead.
            EXPECT_EQ(QApplication::activeModalWidget(), dialog);
            answer();
        });
    }
    void SaveAs(const std::string& name) {
        TypeFileName(name);
        ClickInDialog("cmdSave");
    }

    // Runs `action` once the engine has been started `count` times, from
    // inside the wait for it.
    void WhenStarted(std::size_t count, std::function<void()> action) {
        // The timer belongs to the main window, so it goes with the window if the engine is never
        // started.
        auto* poll = new QTimer(main.get());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, count, action] {
            if (desktop.starts.size() >= count) {
                // Stopped before the action runs: an action may record again, which spins a nested
                // event loop in which a live timer would fire and run the action a second time.
                // The timer is inside its own signal here, so it is removed by deleteLater.
                poll->stop();
                poll->deleteLater();
                action();
            }
        });
        poll->start(5);
    }

    // The record argument as the engine received it, "" when there was none.
    std::string RecordArgument(std::size_t start) const {
        const Strings& arguments = desktop.starts.at(start).arguments;
        // The second condition below covers a "-record" that is the last argument, where reading
        // the one after it would run past the end.
        const auto found = std::find(arguments.begin(), arguments.end(), "-record");
        return found == arguments.end() || found + 1 == arguments.end() ? "" : *(found + 1);
    }

    const std::string demos = MakeFolder("demos");
    // The engine is told to record to ".../temp" and adds the extension itself, so this path is
    // the record argument plus ".lmp".
    std::string temp() const { return EngineFolder() + "/temp.lmp"; }
    int offers = 0;
};

TEST_F(Recording, RecordRunsTheEngineWaitsForItAndOffersTheDemo) {
    // These checks run while the dialog is open, which proves that the wait ended before the offer
    // and not merely before the click returned.
    OnOffer([this] {
        // The engine has ended, and the demo it wrote is offered.
        EXPECT_EQ(desktop.calls, (Strings{"StartProcess", "WaitForProcess"}));
        EXPECT_EQ(dialog->DemoFileName, temp());
        EXPECT_EQ(FileBox(), demos + "/demo.lmp");
        // The name is typed without an extension, and the file is expected as "first run.lmp".
        SaveAs(demos + "/first run");
    });
    ClickInMain("cmdDemo");
    EXPECT_EQ(offers, 1);
    ASSERT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(desktop.starts[0].program, EngineFolder() + "/engine");
    EXPECT_EQ(RecordArgument(0), EngineFolder() + "/temp");
    EXPECT_EQ(ReadFile(demos + "/first run.lmp"), "demo");
    // Saving moves the demo, so nothing is left behind in the engine's folder.
    EXPECT_FALSE(fs::exists(temp()));
    EXPECT_TRUE(desktop.messages.empty());
}

// There is no Flatpak runtime here: `flatpak` is a script on the search
// path that writes down what it was asked and runs the engine script with
// what follows the application id, as `flatpak run` runs the sandboxed
// engine and stays until it ends.
TEST_F(Recording, AFlatpakEngineRecordsThroughFlatpakRunGivenItsFolders) {
    // Kept in a variable before the engine's Path is pointed at the Flatpak launchers further
    // down.
    const std::string engineScript = EngineFolder() + "/engine";
    const std::string bin = MakeFolder("bin");
    // The script notes each argument on its own line and drops them up to and including the
    // application id. It ends with exec, so the engine takes over the same process and the wait
    // lasts until the engine ends.
    WriteExecutable(bin + "/flatpak",
                    "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$(dirname \"$0\")/asked\"\n"
                    "while [ \"$1\" != org.example.Port ]; do shift; done\nshift\n"
                    "exec '" +
                        engineScript + "' \"$@\"\n");
    state.EngineSearchPath = {bin};
    EngineInfo& engine = state.Engines[0];
    engine.Flatpak = "org.example.Port";
    engine.Path = MakeFolder("data/flatpak/exports/bin");
    // This launcher only fails, so a demo can come about only through `flatpak run`.
    WriteExecutable(engine.Path + "/org.example.Port", "#!/bin/sh\nexit 1\n");
    // Two files share the mods folder and the third lies beside the settings. That makes one
    // read-only grant for mods, and none for the third, whose folder is already granted as
    // writable.
    state.PWads.Add(PathOf("mods/one.wad"));
    state.PWads.Add(PathOf("mods/two.deh"));
    state.PWads.Add(PathOf("game-extra.wad"));

    OnOffer([this] {
        EXPECT_EQ(desktop.calls, (Strings{"StartProcess", "WaitForProcess"}));
        SaveAs(demos + "/sandboxed");
    });
    ClickInMain("cmdDemo");
    EXPECT_EQ(offers, 1);
    ASSERT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(desktop.starts[0].program, bin + "/flatpak");
    EXPECT_EQ(desktop.starts[0].workingDirectory, engine.Path + "/");
    Strings asked;
    {
        std::istringstream lines(ReadFile(bin + "/asked"));
        for (std::string line; std::getline(lines, line);) {
            asked.push_back(line);
        }
    }
    // Guards the slice of the first four arguments below.
    ASSERT_GE(asked.size(), 4u);
    // Each folder once: read-only where files are read, writable where the
    // recording goes, which is beside the settings, not among Flatpak's
    // launchers.
    const std::string settingsFolder = dir.str();
    EXPECT_EQ(Strings(asked.begin(), asked.begin() + 4),
              (Strings{"run", "--filesystem=" + dir.str() + "/mods:ro",
                       "--filesystem=" + settingsFolder + ":rw", "org.example.Port"}));
    // The engine's own arguments follow unchanged.
    EXPECT_EQ(asked, desktop.starts[0].arguments);
    EXPECT_EQ(Strings(asked.begin() + 4, asked.begin() + 10),
              (Strings{"-file", dir.str() + "/mods/one.wad", dir.str() + "/mods/two.deh",
                       dir.str() + "/game-extra.wad", "-iwad", dir.str() + "/game.wad"}));
    // The recording goes beside the settings, since the launcher folder is not among those granted
    // to the sandbox.
    EXPECT_EQ(RecordArgument(0), settingsFolder + "/temp");
    EXPECT_EQ(ReadFile(demos + "/sandboxed.lmp"), "demo");
    EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(Recording, AnEngineThatWritesNoDemoIsReported) {
    TellEngine({test::EngineWritesNoDemo()});
    // The empty answer is there to count an offer that should not come.
    OnOffer([] {});
    desktop.ExpectMessageBox();
    ClickInMain("cmdDemo");
    EXPECT_EQ(Messages(), Strings{std::string(kNoDemoMessage)});
    EXPECT_EQ(desktop.messages[0].icon, MessageIcon::Exclamation);
    // The one wait shows that the demo was missed after the engine had run, not because the start
    // failed.
    EXPECT_EQ(desktop.waits.size(), 1u);
    EXPECT_EQ(offers, 0);
}

TEST_F(Recording, TheDemoWrittenBesideAnEarlierOneIsTheOneOfferedSavedAndDiscarded) {
    const std::string beside = EngineFolder() + "/temp-00002.lmp";
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save" : "Discard");
        // An earlier temp.lmp makes the scripted engine's choice of another name matter: offering
        // the fixed name would offer the old recording.
        WriteFile(temp(), "earlier recording");
        TellEngine({test::EngineWritesBeside("temp-00002"), test::EngineRecords("new")});
        // Capturing by reference works because the click below returns only after the dialog has
        // been answered, within the same round.
        OnOffer([&] {
            EXPECT_EQ(dialog->DemoFileName, beside);
            if (save) {
                SaveAs(demos + "/new");
            } else {
                ClickInDialog("cmdDiscard");
            }
        });
        ClickInMain("cmdDemo");
        EXPECT_FALSE(fs::exists(beside));
        // Neither saving nor discarding may touch the earlier recording.
        EXPECT_EQ(ReadFile(temp()), "earlier recording");
        // One demo saved, by the first round.
        EXPECT_EQ(std::distance(fs::directory_iterator(demos), fs::directory_iterator()), 1);
        EXPECT_EQ(ReadFile(demos + "/new.lmp"), "new");
    }
    EXPECT_EQ(offers, 2);
}

TEST_F(Recording, AfterAnIncompleteSelectionOrARefusedStartTheDemoIsStillLookedFor) {
    struct Case {
        const char* what;
        int engine, skill;
        const char* executable;
        bool earlier; // a temp.lmp left from an earlier recording
        Strings messages;
    };
    // Without an engine there is one message and no offer, even with an earlier file present. With
    // an engine, a leftover temp.lmp is offered after the failed start, and only its absence adds
    // the message about a missing demo.
    const Case cases[] = {
        {"no engine", -1, 2, "engine", true, {std::string(kNoEngineMessage)}},
        {"no skill",
         0,
         -1,
         "engine",
         false,
         {std::string(kNoSkillMessage), std::string(kNoDemoMessage)}},
        {"no skill, an earlier recording", 0, -1, "engine", true, {std::string(kNoSkillMessage)}},
        {"no program",
         0,
         2,
         "missing",
         false,
         {std::string(kRunFailedMessage), std::string(kNoDemoMessage)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.Config.WriteSetting("engine", static_cast<std::int16_t>(c.engine));
        state.Config.WriteSetting("skill", static_cast<std::int16_t>(c.skill));
        state.Engines[0].Executable = c.executable;
        if (c.earlier) {
            WriteFile(temp(), "earlier recording");
        }
        Load();
        desktop.messages.clear();
        // One box is announced for each message, so a row with two messages needs two.
        for (std::size_t i = 0; i < c.messages.size(); ++i) {
            desktop.ExpectMessageBox();
        }
        offers = 0;
        OnOffer([this] {
            EXPECT_EQ(dialog->DemoFileName, temp());
            ClickInDialog("cmdDiscard");
        });
        ClickInMain("cmdDemo");
        // A refused start says why on a line of its own; the first line is the message.
        Strings firstLines = Messages();
        for (std::string& text : firstLines) {
            // A text without a line break is kept whole, because find then gives npos and substr
            // takes everything.
            text = text.substr(0, text.find("\r\n"));
        }
        EXPECT_EQ(firstLines, c.messages);
        EXPECT_EQ(offers, c.earlier && c.engine == 0 ? 1 : 0);
        EXPECT_TRUE(desktop.starts.empty());
        // Does nothing when the file is already gone, as after a discard or in the rows without
        // one.
        fs::remove(temp());
    }
}

TEST_F(Recording, ASecondRecordWhileTheFirstWaitsOffersItsOwnDemoFirst) {
    const std::string gate = dir.file("gate");
    // The first engine holds at the gate before it writes, which leaves temp.lmp free for the
    // second recording.
    TellEngine({test::EngineWaitsFor(gate), test::EngineRecords("first")});
    bool nested = false;
    // The action uses locals of the test by reference. They are alive because it runs inside the
    // outer click, before the test goes on.
    WhenStarted(1, [&] {
        // The first engine waits at its gate; a second recording runs.
        TellEngine({test::EngineRecords("second")});
        OnOffer([this] { SaveAs(demos + "/second"); });
        ClickInMain("cmdDemo");
        EXPECT_EQ(offers, 1);
        EXPECT_EQ(ReadFile(demos + "/second.lmp"), "second");
        nested = true;
        // The answer for the first recording is set only after the second has been offered and
        // saved. The gate opens last, so the first engine cannot end before its answer is ready.
        OnOffer([this] {
            EXPECT_EQ(dialog->DemoFileName, temp());
            SaveAs(demos + "/first");
        });
        WriteFile(gate, "");
    });
    ClickInMain("cmdDemo");
    EXPECT_TRUE(nested);
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(ReadFile(demos + "/first.lmp"), "first");
    EXPECT_FALSE(fs::exists(temp()));
    ASSERT_EQ(desktop.starts.size(), 2u);
    // Both recordings use the same name. It works out because saving the second moves its file
    // away before the first engine writes.
    EXPECT_EQ(RecordArgument(1), RecordArgument(0));
    EXPECT_EQ(desktop.waits.size(), 2u);
}

TEST_F(Recording, WhenTheProgramEndsDuringTheRecordingNothingIsOffered) {
    const std::string gate = dir.file("gate");
    TellEngine({test::EngineWaitsFor(gate)});
    OnOffer([] {});
    WhenStarted(1, [&] {
        // The window is unloaded while the engine is still held, and only then does the gate open.
        // The wait therefore ends in a window that is already closed down.
        main->Unload(); // as the shutdown does
        WriteFile(gate, "");
    });
    ClickInMain("cmdDemo");
    EXPECT_EQ(offers, 0);
    EXPECT_TRUE(desktop.messages.empty());
    // The recording stays where the engine wrote it.
    EXPECT_EQ(ReadFile(temp()), "demo");
}

TEST_F(Recording, PlaybackPlaysTheChosenDemoWithoutWaiting) {
    // An extension other than lmp shows that the filter in the file dialog follows the engine's
    // own setting.
    state.Engines[0].DemoExt = "dmo";
    const std::string demo = PathOf("played/run 1.dmo");
    WriteFile(demo, "demo");
    desktop.AnswerOpenFiles({demo});
    ClickInMain("cmdPlayBack");
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    const OpenFileRequest& request = desktop.openRequests[0];
    EXPECT_EQ(request.title, "Select demo");
    EXPECT_EQ(request.filters, (std::vector<FileFilter>{{"Demo files (*.dmo)", "*.dmo"},
                                                        {"All files (*.*)", "*.*"}}));
    EXPECT_EQ(request.startFolder, demos);
    EXPECT_TRUE(request.mustExist);
    EXPECT_FALSE(request.multiple);
    ASSERT_EQ(desktop.starts.size(), 1u);
    const Strings& arguments = desktop.starts[0].arguments;
    ASSERT_GE(arguments.size(), 2u);
    // The demo's path has a space and is still passed as a single argument, at the very end.
    EXPECT_EQ(Strings(arguments.end() - 2, arguments.end()), (Strings{"-playdemo", demo}));
    EXPECT_TRUE(desktop.waits.empty());
    // Choosing a file moves the last used folder from demos to the folder of the chosen demo.
    EXPECT_EQ(state.Config.ReadSetting("lastdir"), SettingValue(dir.file("played")));

    // Cancelled: nothing runs.
    desktop.AnswerOpenFiles({});
    ClickInMain("cmdPlayBack");
    EXPECT_EQ(desktop.starts.size(), 1u);
    EXPECT_EQ(state.Config.ReadSetting("lastdir"), SettingValue(dir.file("played")));
}

TEST_F(Recording, PlaybackWithoutAnEngineAsksForNothing) {
    state.Config.WriteSetting("engine", std::int16_t{-1});
    Load();
    // The missing engine is reported before the file dialog would open, so nobody picks a demo
    // that cannot be played.
    desktop.ExpectMessageBox();
    ClickInMain("cmdPlayBack");
    EXPECT_EQ(Messages(), Strings{std::string(kNoEngineMessage)});
    EXPECT_TRUE(desktop.openRequests.empty());
    EXPECT_TRUE(desktop.starts.empty());
}

} // namespace
} // namespace kb
