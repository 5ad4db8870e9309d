// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZipBuilder.h"

#include <cstdio>
#include <stdexcept>
#include <zip.h>

namespace kb::test {

// Entry() keeps copies of names and bytes in call order, and Write() passes them to libzip, which
// creates the file in zip_close(). Any failure throws std::runtime_error after the archive is
// released.
ZipBuilder& ZipBuilder::Entry(std::string_view name, std::string_view data) {
    entries_.emplace_back(name, data);
    return *this;
}

std::string ZipBuilder::Write(const std::string& path) const {
    std::remove(path.c_str());
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        throw std::runtime_error("cannot create " + path);
    }
    for (const auto& [name, data] : entries_) {
        // libzip reads the bytes when the archive is closed: they live here.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        // A successful zip_file_add() takes over the source; after a failed one it is still ours
        // to free.
        if (source == nullptr ||
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        // A failed zip_close() leaves the archive open, so it must be discarded.
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

} // namespace kb::test
