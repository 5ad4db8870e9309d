// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Argument texts and how they split; shared by the core test and the Qt suite,
// which checks the same table against QProcess::splitCommand.

#include <string>
#include <vector>

namespace kb::test {

struct SplitCase {
    std::string text;
    std::vector<std::string> pieces;
};

inline const std::vector<SplitCase>& SplitArgumentsCases() {
    static const std::vector<SplitCase> cases = {
        {"", {}},
        {" \t  ", {}},
        {" -iwad  doom2.wad\t-warp 1 ", {"-iwad", "doom2.wad", "-warp", "1"}},
        {"a\nb\vc\fd\re", {"a", "b", "c", "d", "e"}},
        {R"(-file "my wads/a b.wad" "c.wad")", {"-file", "my wads/a b.wad", "c.wad"}},
        {R"(x"y z"w)", {"xy zw"}},
        {"\"a\tb\"", {"a\tb"}},
        {R"("")", {}},
        {R"(a "" b)", {"a", "b"}},
        {R"(a""b)", {"ab"}},
        {R"(""")", {"\""}},
        {R"("""")", {"\""}},
        {R"(say """hi""")", {"say", "\"hi\""}},
        {R"("a """b")", {"a \"b"}},
        {R"("""" x)", {"\" x"}},
        {R"(""""" x)", {"\"", "x"}},
        {R"("unclosed group)", {"unclosed group"}},
        {"caf\xc3\xa9 \xe2\x82\xac", {"caf\xc3\xa9", "\xe2\x82\xac"}},
    };
    return cases;
}

} // namespace kb::test
