// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: before anything else runs, the process
// gets a fresh home folder and XDG folders of its own, removed at its end.
// Qt writes there (the file dialog's history goes to
// ~/.config/QtProject.conf), so nothing reaches the real user's files.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace {

class PrivateHome {
public:
    PrivateHome() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp == '/' ? tmp : "/tmp") + "/kestrelbay-home-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data()) == nullptr) {
            std::perror("kestrelbay tests: no private home folder");
            std::abort();
        }
        home_ = buffer.data();
        const std::string runtime = home_ + "/runtime";
        ::mkdir(runtime.c_str(), 0700);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (home_ + "/.local/state").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (home_ + "/.cache").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    ~PrivateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string home_;
};

const PrivateHome privateHome;

} // namespace
