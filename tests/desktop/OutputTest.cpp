// SPDX-License-Identifier: GPL-3.0-or-later
// The output of the programs the desktop starts: its last bytes kept in
// memory and in the log, however much it prints, and how each program ended
// reported without anybody waiting for it.

#include "RecordingProgram.h"
#include "TempDir.h"
#include "Watchdog.h"
#include "qtdesktop/OutputLog.h"
#include "qtdesktop/QtDesktop.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

#include <QTest>

namespace kb::test {
namespace {

namespace fs = std::filesystem;

// Checks how the desktop keeps what its programs print and how it reports their ends. The ring
// buffer is tested alone first. The other tests start real shell scripts: the report of an end
// arrives through a callback into a list, and Run waits for that list to grow while Qt handles
// events. Two tests swap the test's own standard output for another descriptor, and the last one
// destroys the desktop while its program is still running.
TEST(OutputLogRing, KeepsTheLastBytesInOrderWhateverTheSizesOfTheWrites) {
    for (const std::size_t piece : {1u, 3u, 7u, 8u, 9u, 20u}) {
        // The ring holds 8 bytes. The pieces lie below, at and above that, so 9 and 20 overrun the
        // whole ring in a single write.
        OutputLog log(8);
        std::string all;
        for (int i = 0; all.size() < 40; ++i) {
            // Each write repeats one letter, so bytes kept in the wrong order show up in the
            // comparison.
            const std::string bytes(piece, static_cast<char>('a' + i % 26));
            log.Append(bytes);
            all += bytes;
            // Up to 8 bytes the whole text is expected. With pieces of 3, the third write makes
            // "aaabbbccc", of which "aabbbccc" must remain.
            ASSERT_EQ(log.Text(), all.substr(all.size() - std::min<std::size_t>(all.size(), 8)))
                << piece;
        }
    }
    TempDir dir;
    OutputLog log(4);
    log.Append("abcdef");
    ASSERT_EQ(log.WriteTo(dir.file("log")), 0);
    log.Append("g");
    ASSERT_EQ(log.WriteTo(dir.file("log")), 0);
    // The ring held "cdef" at the first write and "defg" at the second. A file that was appended
    // to would read "cdefdefg".
    EXPECT_EQ(ReadFile(dir.file("log")), "defg");
    EXPECT_NE(log.WriteTo(dir.file("no/such/folder/log")), 0);
}

// This program's own output goes to Descriptor meanwhile.
class OwnOutputTo {
public:
    // The initializer duplicates the real output before the body redirects it. The flush comes
    // before dup2, so that text still buffered goes to the old target.
    explicit OwnOutputTo(int descriptor) : saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        dup2(descriptor, STDOUT_FILENO);
    }
    ~OwnOutputTo() {
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    // A copy would close the same saved descriptor a second time.
    OwnOutputTo(const OwnOutputTo&) = delete;
    OwnOutputTo& operator=(const OwnOutputTo&) = delete;

private:
    int saved_;
};

class OutputTest : public ::testing::Test {
protected:
    OutputTest() {
        desktop.KeepOutput(dir.file("engine.log"), 1024,
                           [this](const ProcessEnd& end) { ends.push_back(end); });
    }
    // Starts a shell script and waits for the report of its end.
    ProcessEnd Run(const std::string& script) {
        WriteExecutable(dir.file("engine"), "#!/bin/sh\n" + script);
        // Counted before the start, so that the end of an earlier program is not taken for this
        // one.
        const std::size_t before = ends.size();
        EXPECT_TRUE(desktop.StartProcess(dir.file("engine"), {}, dir.str()));
        // Waiting this way runs the event loop. The 30 seconds are shorter than the watchdog's 60,
        // so a missing report fails here first.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ends.size() > before; }, 30000));
        return ends.empty() ? ProcessEnd{} : ends.back();
    }

    Watchdog watchdog;
    // Declared before the desktop, because the constructor needs its path and the folder must
    // outlast the desktop.
    TempDir dir;
    QtDesktop desktop;
    std::vector<ProcessEnd> ends;
};

TEST_F(OutputTest, BothStreamsAndTheWayItEndedAreReported) {
    const ProcessEnd failed = Run("echo out; echo err >&2; exit 3\n");
    EXPECT_FALSE(failed.Signalled);
    EXPECT_EQ(failed.Status, 3);
    EXPECT_LT(failed.RanFor, std::chrono::seconds(5));
    EXPECT_NE(failed.Output.find("out\n"), std::string::npos);
    EXPECT_NE(failed.Output.find("err\n"), std::string::npos);
    EXPECT_EQ(ReadFile(dir.file("engine.log")).size(), failed.Output.size());

    const ProcessEnd killed = Run("echo dying; kill -SEGV $$\n");
    EXPECT_TRUE(killed.Signalled);
    // The shell kills itself here, so Status carries the signal's number and not an exit code.
    EXPECT_EQ(killed.Status, SIGSEGV);
    EXPECT_EQ(killed.Output, "dying\n");
    // The log is the newest program's.
    EXPECT_EQ(ReadFile(dir.file("engine.log")), "dying\n");
}

TEST_F(OutputTest, MegabytesOfOutputKeepOnlyTheirEnd) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    const OwnOutputTo nowhere(null);
    // The redirection works on its own duplicate, so this descriptor is no longer needed.
    close(null);
    const ProcessEnd chatty =
        Run("head -c 5000000 /dev/zero | tr '\\0' x; echo; echo the end; exit 0\n");
    EXPECT_EQ(chatty.Status, 0);
    // The script prints 5,000,009 bytes. The 1024 kept are 1015 times "x" and the 9 bytes of
    // "\nthe end\n".
    ASSERT_EQ(chatty.Output.size(), 1024u);
    EXPECT_TRUE(chatty.Output.ends_with("xxx\nthe end\n"));
    EXPECT_EQ(ReadFile(dir.file("engine.log")), chatty.Output);
}

TEST_F(OutputTest, AStalledReaderOfKestrelbaysOwnOutputNeverStallsIt) {
    // Our output into a pipe that nobody reads, as under a launcher that
    // stopped reading.
    int stalled[2];
    ASSERT_EQ(pipe(stalled), 0);
    ProcessEnd chatty;
    {
        const OwnOutputTo full(stalled[1]);
        chatty = Run("head -c 3000000 /dev/zero; echo the end\n");
    }
    // The read end stays open until the run is over: without a reader, writes would fail instead
    // of stalling.
    close(stalled[0]);
    close(stalled[1]);
    EXPECT_TRUE(chatty.Output.ends_with("the end\n"));
}

TEST_F(OutputTest, AProgramThatOutlivesTheDesktopPrintsOnUnharmed) {
    WriteExecutable(dir.file("engine"),
                    "#!/bin/sh\necho before\nwhile [ ! -e gate ]; do sleep 0.01; done\n"
                    "i=0; while [ $i -lt 1000 ]; do echo after $i; i=$((i+1)); done\n"
                    "touch survived\n");
    {
        QtDesktop gone;
        gone.KeepOutput(dir.file("gone.log"), 1024, [](const ProcessEnd&) {});
        ASSERT_TRUE(gone.StartProcess(dir.file("engine"), {}, dir.str()));
        // The log must exist before the desktop goes, or "before" might not have been received
        // yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(dir.file("gone.log")); }, 30000));
    }
    // The gate opens only after the desktop is destroyed, so every "after" line is printed without
    // it.
    WriteFile(dir.file("gate"), "");
    // The script touches this file last, so a shell killed while printing would never create it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(dir.file("survived")); }, 30000));
    EXPECT_EQ(ReadFile(dir.file("gone.log")), "before\n");
}

} // namespace
} // namespace kb::test
