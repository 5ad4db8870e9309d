#include "settings/SettingsFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kb {

namespace fs = std::filesystem;

namespace {

SettingsError FileError(const std::string& fileName, const std::error_code& reason) {
    return SettingsError{SettingsError::Kind::FileError, fileName + ": " + reason.message()};
}

SettingsError FileError(const std::string& fileName, int errorNumber) {
    return FileError(fileName, std::error_code(errorNumber, std::generic_category()));
}

// The error the C library left, or a general I/O error when it left none.
int LastError() {
    return errno != 0 ? errno : EIO;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file a name stands for once every symbolic link on its end is
// followed; a name that is no link, or names nothing yet, stands for itself.
std::optional<fs::path> FinalTarget(const std::string& fileName, std::error_code& error) {
    fs::path path = fileName;
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ignored;
        if (!fs::is_symlink(fs::symlink_status(path, ignored))) {
            return path;
        }
        const fs::path target = fs::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    return std::nullopt;
}

std::string RandomTag() {
    static constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 engine{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
    std::string tag(8, ' ');
    for (char& c : tag) {
        c = kAlphabet[pick(engine)];
    }
    return tag;
}

// A new, empty file beside Target with a name nobody else uses; hidden,
// and short enough whatever the target's name.
File CreateBeside(const fs::path& target, fs::path& created, int& errorNumber) {
    const std::string name = target.filename().string();
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string temporary = ".";
        temporary.append(name, 0, 200);
        temporary += '.';
        temporary += RandomTag();
        temporary += ".tmp";
        created = target.parent_path() / temporary;
        errno = 0;
        // "x": fail rather than reuse a name that exists.
        File file(std::fopen(created.c_str(), "wbx"));
        if (file) {
            return file;
        }
        errorNumber = LastError();
        if (errorNumber != EEXIST) {
            break;
        }
    }
    return nullptr;
}

} // namespace

SettingsResult ReadSettingsFile(const std::string& FileName, std::string& Text,
                                bool CreateMissing) {
    errno = 0;
    File file(std::fopen(FileName.c_str(), "rb"));
    if (!file) {
        const int error = LastError();
        if (error != ENOENT || !CreateMissing) {
            return FileError(FileName, error);
        }
        // A missing file is created, empty; "a" never truncates one that
        // appeared in the meantime.
        errno = 0;
        File created(std::fopen(FileName.c_str(), "ab"));
        if (!created || std::fclose(created.release()) != 0) {
            return FileError(FileName, LastError());
        }
        Text.clear();
        return std::nullopt;
    }
    // The size of the file opened (not another look-up of its name).
    struct stat opened {};
    const bool sized = fstat(fileno(file.get()), &opened) == 0 && opened.st_size >= 0;
    std::string bytes;
    // One read of the expected size, then more should the file have grown.
    bytes.resize(sized ? static_cast<std::size_t>(opened.st_size) + 1 : 65536);
    std::size_t length = 0;
    for (;;) {
        errno = 0;
        const std::size_t got =
            std::fread(bytes.data() + length, 1, bytes.size() - length, file.get());
        length += got;
        if (length < bytes.size()) {
            if (std::ferror(file.get())) {
                return FileError(FileName, LastError());
            }
            if (std::feof(file.get())) {
                break;
            }
        } else {
            bytes.resize(bytes.size() * 2);
        }
    }
    bytes.resize(length);
    Text = std::move(bytes);
    return std::nullopt;
}

SettingsResult ReplaceSettingsFile(const std::string& FileName, std::string_view Text) {
    std::error_code error;
    const std::optional<fs::path> target = FinalTarget(FileName, error);
    if (!target) {
        return FileError(FileName, error);
    }
    fs::path temporary;
    int errorNumber = 0;
    File file = CreateBeside(*target, temporary, errorNumber);
    if (!file) {
        return FileError(FileName, errorNumber);
    }
    auto fail = [&](int number) {
        file.reset();
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return FileError(FileName, number);
    };
    errno = 0;
    // On disk before the rename, so that a power loss right after saving
    // cannot leave an empty file in place of the old one.
    if (std::fwrite(Text.data(), 1, Text.size(), file.get()) != Text.size() ||
        std::fflush(file.get()) != 0 || fsync(fileno(file.get())) != 0) {
        return fail(LastError());
    }
    errno = 0;
    if (std::fclose(file.release()) != 0) {
        return fail(LastError());
    }
    // The new file takes the old one's permissions (a private file stays
    // private).
    const fs::file_status old = fs::status(*target, error);
    if (!error && fs::is_regular_file(old)) {
        fs::permissions(temporary, old.permissions(), error);
    }
    fs::rename(temporary, *target, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return FileError(FileName, error);
    }
    return std::nullopt;
}

} // namespace kb
