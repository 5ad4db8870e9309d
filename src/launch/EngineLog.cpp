// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/EngineLog.h"

#include "text/PathText.h"

#include <deque>
#include <string.h> // sigabbrev_np, a GNU extension

namespace kb {

namespace {

// Decides whether an engine's end counts as a failed start and words the message for it.
// FailedStartMessage joins how the process ended, the tail of its output and the place of the log.
// LastLines cleans each line with Printable before Cut measures it, so escape sequences use up
// none of the byte limit. The log is only named here, not written.
constexpr std::size_t kShownLines = 12;
constexpr std::size_t kShownLineBytes = 160;

// Drops a terminal's escape sequences (colours, cursor moves) and every
// other control byte but the tab.
std::string Printable(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == 0x1b) {
            // ESC [ parameters final-byte; anything else: ESC and one byte.
            if (i + 1 < line.size() && line[i + 1] == '[') {
                i += 2;
                // Stops on the final byte, which the outer loop's increment then passes: ESC
                // "[31mRed" leaves "Red". A sequence cut off by the end of the line takes the rest
                // with it.
                while (i < line.size() && (static_cast<unsigned char>(line[i]) < 0x40 ||
                                           static_cast<unsigned char>(line[i]) > 0x7e)) {
                    ++i;
                }
            } else {
                ++i;
            }
            continue;
        }
        if (c == '\t' || c >= 0x20) {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string Cut(std::string line, std::size_t most) {
    if (line.size() <= most) {
        return line;
    }
    // Not inside a UTF-8 sequence.
    std::size_t end = most;
    // line[end] is the first byte dropped; while it continues a character, that character is
    // dropped whole. The "..." is added on top, so the result can exceed the limit by three bytes.
    while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xc0) == 0x80) {
        --end;
    }
    line.resize(end);
    return line + "...";
}

std::string EndedHow(const ProcessEnd& End) {
    if (!End.Signalled) {
        return "with exit status " + std::to_string(End.Status);
    }
    // Null for a number without a known name, in which case the number stands alone; 11 gives "11
    // (SIGSEGV)" on Linux.
    const char* name = sigabbrev_np(End.Status);
    return "by the signal " + std::to_string(End.Status) +
           (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
}

} // namespace

std::string EngineLogFile(const std::string& ConfigFolder) {
    return JoinPath(WithoutTrailingSlash(ConfigFolder), "engine.log");
}

bool FailedStart(const ProcessEnd& End) {
    return (End.Signalled || End.Status != 0) && End.RanFor < kFailedStartWithin;
}

std::string LastLines(std::string_view Output, std::size_t Lines, std::size_t MostPerLine) {
    std::deque<std::string> kept;
    std::size_t begin = 0;
    while (begin < Output.size()) {
        std::size_t end = Output.find('\n', begin);
        if (end == std::string_view::npos) {
            end = Output.size();
        }
        std::string_view line = Output.substr(begin, end - begin);
        // A line redrawn with carriage returns (a progress count) shows its last state.
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Needs the trailing carriage returns gone first, or a line ended by CR LF would come out
        // empty. "10%\r50%\r" gives "50%".
        if (const std::size_t redrawn = line.rfind('\r'); redrawn != std::string_view::npos) {
            line.remove_prefix(redrawn + 1);
        }
        kept.push_back(Cut(Printable(line), MostPerLine));
        // Bounds the memory used, with 16 lines to spare for blank ones removed from the end
        // below. With 12 lines wanted, 28 are held, so 16 blank lines at the end still leave 12.
        if (kept.size() > Lines + 16) {
            kept.pop_front();
        }
        begin = end + 1;
    }
    while (!kept.empty() && kept.back().find_first_not_of(" \t") == std::string::npos) {
        kept.pop_back();
    }
    while (kept.size() > Lines) {
        kept.pop_front();
    }
    std::string text;
    for (const std::string& line : kept) {
        if (!text.empty()) {
            text += '\n';
        }
        text += line;
    }
    return text;
}

std::string FailedStartMessage(const ProcessEnd& End, const std::string& LogFile) {
    std::string message = "The game ended " + EndedHow(End) + " right after it started.";
    const std::string last = LastLines(End.Output, kShownLines, kShownLineBytes);
    if (last.empty()) {
        message += " It printed nothing.";
    } else {
        message += " The last lines it printed:\n\n" + last;
    }
    message += "\n\nEverything it printed is in " + LogFile + ".";
    return message;
}

} // namespace kb
