// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a second start of the program tells the one already running on the
// same settings file: its command line, as a list of arguments. The list
// travels as "KBHO", a version byte, the number of arguments, then each
// argument as its length and its bytes (numbers as four bytes,
// little-endian), so that new options need no new format. The running
// program reads it as input from outside: every size is checked against the
// limits below before anything is kept.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

inline constexpr std::size_t kHandOverMostArguments = 4096;
inline constexpr std::size_t kHandOverMostBytes = 1024 * 1024; // the whole message

// The message for these arguments; nullopt when they exceed the limits.
std::optional<std::string> EncodeHandOver(const std::vector<std::string>& Arguments);

struct HandOverRead {
    enum class State { Incomplete, Complete, Malformed };
    State Status = State::Incomplete;
    std::vector<std::string> Arguments; // when Complete
    std::size_t Used = 0;               // bytes of the message, when Complete
};

// Reads a message from the bytes received so far. Incomplete while more
// may follow; Malformed as soon as the bytes cannot begin a valid message
// (another magic or version, a size past the limits, a NUL in an argument).
HandOverRead DecodeHandOver(std::string_view Bytes);

// The one-byte answers of the running program.
inline constexpr char kHandOverTaken = 'K';   // the arguments will be used
inline constexpr char kHandOverEnding = 'E';  // it is ending: start anew
inline constexpr char kHandOverRefused = 'X'; // the message was malformed

} // namespace kb
