// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace kb::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as the program spells paths: no trailing "/".
    std::string str() const { return path_.string(); }
    // path() / name, as a string.
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Works in another folder until it goes, also when the test fails early.
class CurrentFolder {
public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(old_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

// Whole-file helpers for fixtures, byte for byte.
void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path);
// A file the owner may run (a script standing in for a program).
void WriteExecutable(const std::string& path, std::string_view bytes);

} // namespace kb::test
