// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes zip files (pk3s) for tests through libzip: named entries with
// their bytes, stored or deflated.
//
//     ZipBuilder().Entry("maps/map01.wad", wad).Entry("mapinfo.txt", text).Write(path);

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kb::test {

class ZipBuilder {
public:
    ZipBuilder& Entry(std::string_view name, std::string_view data);
    // Writes the archive (the file is replaced) and returns the path.
    std::string Write(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace kb::test
