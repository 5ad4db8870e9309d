// SPDX-License-Identifier: GPL-3.0-or-later
#include "TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace kb::test {

// Each TempDir owns one folder that mkdtemp() makes under a name of its own, and its destructor
// deletes it with errors ignored, since a destructor must not throw. The file helpers report
// failure to open by throwing std::runtime_error, which ends a test at its fixture.
TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kestrelbay-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp() writes the final name over the six X's, so it needs a writable buffer that ends in
    // a NUL.
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = buffer.data();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Tests may have taken away permissions to provoke errors; give them back first.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // Done before the iterator moves on: the next increment opens this entry if it is a
        // folder, which needs the owner's rights.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    // The iterator visits only what is inside path_, so the folder itself gets its turn here.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw std::runtime_error("cannot write fixture " + path);
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteExecutable(const std::string& path, std::string_view bytes) {
    WriteFile(path, bytes);
    // Without perm_options this replaces the mode: the file ends up 0700.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace kb::test
