// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The save files real engines wrote (tests/saves/make_fixtures.sh), and a
// GZDoom save built from its layout: a zip holding info.json.

#include "TempDir.h"
#include "ZipBuilder.h"

#include <string>
#include <string_view>

namespace kb::test {

inline std::string SaveFixture(std::string_view Name) {
    return std::string(KB_SOURCE_DIR) + "/tests/saves/data/" + std::string(Name);
}

inline std::string ZdsInfo(std::string_view Title, std::string_view Map) {
    return R"({"Software": "GZDoom 4.11.3", "Engine": "GZDOOM", "Save Version": 4560,)"
           R"( "Title": ")" +
           std::string(Title) + R"(", "Current Map": ")" + std::string(Map) +
           R"(", "Creation Time": "2026-12-19 00:30:00", "Comment": "MAP07 - Time: 0:01:02"})";
}

// A save as GZDoom writes one: info.json beside the game's state.
inline std::string WriteZds(const std::string& Path, std::string_view Info) {
    return ZipBuilder()
        .Entry("info.json", Info)
        .Entry("globals.json", R"({"importantcvars": ""})")
        .Entry("map07.json", R"({"thinkers": []})")
        .Write(Path);
}

} // namespace kb::test
