// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as the message a later start sends: no input may
// crash the reader or make it keep more than the limits allow, and a list
// it reads whole is written again as the same bytes.

#include "launch/HandOver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const kb::HandOverRead read = kb::DecodeHandOver(bytes);
    if (read.Status != kb::HandOverRead::State::Complete) {
        if (!read.Arguments.empty()) {
            std::abort();
        }
        return 0;
    }
    if (read.Arguments.size() > kb::kHandOverMostArguments || read.Used > size ||
        read.Used > kb::kHandOverMostBytes) {
        std::abort();
    }
    const auto again = kb::EncodeHandOver(read.Arguments);
    if (!again || *again != bytes.substr(0, read.Used)) {
        std::abort();
    }
    return 0;
}
