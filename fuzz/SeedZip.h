// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A zip written by libzip for a seed writer: each entry a name and its
// bytes, stored as given.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include <zip.h>

namespace kb::fuzz {

// Writes the zip at Path, replacing any file there; false when it fails.
inline bool WriteSeedZip(const std::string& Path,
                         const std::vector<std::pair<std::string, std::string>>& Entries) {
    std::remove(Path.c_str());
    int error = 0;
    zip_t* archive = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        return false;
    }
    for (const auto& [name, bytes] : Entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        if (source == nullptr ||
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

} // namespace kb::fuzz
