// SPDX-License-Identifier: GPL-3.0-or-later
// RunProgram through the real desktop: programs really started, waited for,
// and recording what they were given.

#include "RecordingProgram.h"
#include "TempDir.h"
#include "Watchdog.h"
#include "launch/RunProgram.h"
#include "qtdesktop/QtDesktop.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <QTimer>

namespace kb {
inline void PrintTo(QtDesktop::WaitMethod method, std::ostream* out) {
    *out << (method == QtDesktop::WaitMethod::Polling ? "Polling" : "ProcessDescriptor");
}
} // namespace kb

namespace kb::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using WaitMethod = QtDesktop::WaitMethod;

std::string Canonical(const fs::path& path) {
    return fs::canonical(path).string();
}

bool Eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 30000);
}

// Counts how often socket notifiers, process descriptors among them, wake
// the program.
class WakeUpCounter : public QObject {
public:
    WakeUpCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~WakeUpCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::SockAct ? 1 : 0;
        return false;
    }
};

class ProcessTest : public ::testing::Test {
protected:
    Watchdog watchdog;
    TempDir dir;
};

TEST_F(ProcessTest, WithoutWaitingReturnsWhileTheProgramRunsAndTheProgramOutlivesTheDesktop) {
    fs::create_directory(dir.file("engine"));
    RecordingProgram engine(dir.file("engine"), "doom");
    {
        QtDesktop desktop;
        EXPECT_TRUE(RunProgram(desktop, "/elsewhere", engine.path(), "-warp 1", kShow, false));
    }
    // Still held at its gate: the call did not wait for it.
    EXPECT_FALSE(engine.Recorded());
    engine.Release();
    ASSERT_TRUE(Eventually([&] { return engine.Recorded(); }));
    const auto record = engine.Read();
    EXPECT_EQ(record.folder, Canonical(dir.file("engine")));
    EXPECT_THAT(record.arguments, ElementsAre("-warp", "1"));
}

TEST_F(ProcessTest, AProgramNobodyWaitsForIsCollectedWhenItEnds) {
    RecordingProgram program(dir.str(), "prog");
    program.Release();
    QtDesktop desktop;
    const auto pid = desktop.StartProcess(program.path(), {}, "");
    ASSERT_TRUE(pid);
    // Not left behind as a zombie: its entry in /proc goes once it is collected.
    const fs::path entry = "/proc/" + std::to_string(*pid);
    EXPECT_TRUE(Eventually([&] { return !fs::exists(entry); }));
}

TEST_F(ProcessTest, AProgramThatCannotRunIsAFailureAndNothingIsWaitedFor) {
    WriteExecutable(dir.file("notes.exe"), "not a program\n");
    QtDesktop desktop;
    for (const char* name : {"missing", "notes.exe"}) {
        EXPECT_FALSE(RunProgram(desktop, dir.str(), name, "", kShow, true)) << name;
    }
}

TEST_F(ProcessTest, StartProcessRunsInTheGivenFolderOrTheCurrentOne) {
    RecordingProgram program(dir.str(), "prog");
    program.Release();
    QtDesktop desktop;
    EXPECT_FALSE(desktop.StartProcess(program.path(), {}, dir.file("no such folder")));
    const auto pid = desktop.StartProcess(program.path(), {"a b", "", "\"q\""}, "");
    ASSERT_TRUE(pid);
    desktop.WaitForProcess(*pid);
    ASSERT_TRUE(program.Recorded());
    const auto record = program.Read();
    // The id is the program's own, not that of a helper that started it.
    EXPECT_EQ(record.pid, *pid);
    EXPECT_EQ(record.folder, Canonical(fs::current_path()));
    EXPECT_THAT(record.arguments, ElementsAre("a b", "", "\"q\""));
}

class WaitTest : public ProcessTest, public ::testing::WithParamInterface<WaitMethod> {
protected:
    QtDesktop desktop{GetParam()};
};

TEST_P(WaitTest, ReturnsOnceTheProgramHasEndedAndEventsRunMeanwhile) {
    RecordingProgram program(dir.str(), "prog");
    bool timerRan = false;
    // Scheduled before the call: the program cannot end before this has run
    // inside the wait.
    QTimer::singleShot(0, [&] {
        timerRan = true;
        program.Release();
    });
    EXPECT_TRUE(RunProgram(desktop, dir.str(), "prog", R"(-iwad "my wads/doom2.wad" """q""")",
                           kShow, true));
    EXPECT_TRUE(timerRan);
    ASSERT_TRUE(program.HasEnded());
    const auto record = program.Read();
    EXPECT_EQ(record.folder, Canonical(dir.path()));
    EXPECT_THAT(record.arguments, ElementsAre("-iwad", "my wads/doom2.wad", "\"q\""));
}

TEST_P(WaitTest, NestedWaitsEachReturnWhenTheirOwnProgramHasEnded) {
    RecordingProgram outer(dir.str(), "outer");
    RecordingProgram inner(dir.str(), "inner");
    std::vector<std::string> log;
    WakeUpCounter wakeUps;
    QTimer poll;
    // Inside the outer wait, as a second Record would: start the inner
    // program and wait for it. The outer program ends during the inner wait,
    // the inner one only after that.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            outer.Release();
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (outer.HasEnded()) {
                    poll.stop();
                    inner.Release();
                }
            });
            poll.start(5);
        });
        EXPECT_TRUE(RunProgram(desktop, dir.str(), "inner", "", kShow, true));
        EXPECT_TRUE(inner.HasEnded());
        log.push_back("inner returned");
    });
    EXPECT_TRUE(RunProgram(desktop, dir.str(), "outer", "", kShow, true));
    log.push_back("outer returned");
    EXPECT_THAT(log, ElementsAre("inner returned", "outer returned"));
    // Once each: an ended outer program does not keep waking the inner wait.
    EXPECT_LE(wakeUps.count, 2);
}

TEST_P(WaitTest, ReturnsAtOnceForAProcessThatHasEndedOrIsNone) {
    RecordingProgram program(dir.str(), "prog");
    program.Release();
    const auto pid = desktop.StartProcess(program.path(), {}, "");
    ASSERT_TRUE(pid);
    ASSERT_TRUE(Eventually([&] { return program.HasEnded(); }));
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 0);
    // A hang here ends the test through the watchdog.
    for (const Desktop::ProcessId process : {*pid, pidMax + 1, 0L, -1L}) {
        desktop.WaitForProcess(process);
    }
}

INSTANTIATE_TEST_SUITE_P(Methods, WaitTest,
                         ::testing::Values(WaitMethod::ProcessDescriptor, WaitMethod::Polling),
                         ::testing::PrintToStringParamName());

} // namespace
} // namespace kb::test
