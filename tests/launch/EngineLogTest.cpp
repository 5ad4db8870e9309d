// SPDX-License-Identifier: GPL-3.0-or-later
// What the player is told about an engine that failed as it started.

#include "launch/EngineLog.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>

namespace kb {
namespace {

using namespace std::chrono_literals;

// Checks which endings of an engine count as a failed start, how its output is cut down to the
// last readable lines, and how the two come together in the message for the player. The first and
// last tests build their endings with this helper, while the middle one hands plain strings to
// LastLines. No engine runs here: status, running time and output are made up.
ProcessEnd Ended(bool signalled, int status, std::chrono::milliseconds ranFor,
                 std::string output = "") {
    ProcessEnd end;
    end.Signalled = signalled;
    end.Status = status;
    end.RanFor = ranFor;
    end.Output = std::move(output);
    return end;
}

TEST(FailedStart, AnErrorOrASignalSoonAfterTheStartOnly) {
    // 4999ms and 5000ms stand on either side of the limit: an end with an error counts as a failed
    // start below five seconds and not from there on.
    const struct {
        ProcessEnd end;
        bool failed;
    } cases[] = {
        {Ended(false, 1, 10ms), true},
        {Ended(false, 255, 4999ms), true},
        {Ended(true, SIGSEGV, 300ms), true},
        {Ended(false, 0, 10ms), false},     // ended well at once: a quick quit
        {Ended(false, 1, 5000ms), false},   // played, then ended with an error
        {Ended(true, SIGKILL, 60s), false}, // killed after a game
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FailedStart(c.end), c.failed) << c.end.Status << " " << c.end.RanFor.count();
    }
}

TEST(LastLines, TheEndOfTheOutputAsAPersonReadsIt) {
    const struct {
        const char* what;
        std::string output;
        std::string shown;
    } cases[] = {
        {"the last lines", "a\nb\nc\nd\n", "c\nd"},
        {"an unended last line", "a\nb\nc", "b\nc"},
        {"empty lines at the end", "a\nb\n\n  \n\n", "a\nb"},
        {"carriage returns", "a\r\nloading 10%\rloading 100%\n", "a\nloading 100%"},
        {"colours and controls", "\x1b[31mError:\x1b[0m bad\x07 file\n", "Error: bad file"},
        {"a long line", std::string(30, 'x') + "\n", std::string(20, 'x') + "..."},
        {"a long line not cut inside a character", std::string(19, 'x') + "\xc3\xa9zz\n",
         std::string(19, 'x') + "..."},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        // Asks for two lines of at most 20 bytes, the dots not counted. In the two-byte letter's
        // case 19 x and its first byte would fill the 20, so the letter goes as a whole and 19 x
        // remain.
        EXPECT_EQ(LastLines(c.output, 2, 20), c.shown) << c.what;
    }
}

TEST(FailedStartMessage, SaysHowItEndedWhatItSaidLastAndWhereTheLogIs) {
    const std::string log = EngineLogFile("/home/me/.config/kestrelbay/");
    EXPECT_EQ(log, "/home/me/.config/kestrelbay/engine.log");
    std::string output;
    for (int i = 1; i <= 30; ++i) {
        output += "line " + std::to_string(i) + "\n";
    }
    const std::string exited = FailedStartMessage(Ended(false, 1, 10ms, output), log);
    EXPECT_NE(exited.find("exit status 1"), std::string::npos) << exited;
    EXPECT_NE(exited.find("line 19\nline 20"), std::string::npos) << exited;
    EXPECT_EQ(exited.find("line 18\n"), std::string::npos) << exited;
    EXPECT_TRUE(exited.ends_with("line 30\n\nEverything it printed is in " + log + ".")) << exited;

    const std::string killed = FailedStartMessage(Ended(true, SIGSEGV, 10ms), log);
    EXPECT_NE(killed.find("by the signal 11 (SIGSEGV)"), std::string::npos) << killed;
    EXPECT_NE(killed.find("It printed nothing."), std::string::npos) << killed;
}

} // namespace
} // namespace kb
