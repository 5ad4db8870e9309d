// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/ProgramLayout.h"

#include "text/PathText.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace kb {

namespace {

// Gathers the environment once and derives the program's folders from it. ProcessEnvironment
// copies the values, since the text getenv points to may change with a later change of the
// environment. ChooseLayout then works on text alone: whether an engines folder exists is handed
// to it as a flag, of the kind HasEnginesFolder finds out on disk. Relative home and XDG folders
// are passed over for defaults, so these never depend on the working directory.
std::optional<std::string> Variable(const char* Name) {
    const char* value = std::getenv(Name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace

Environment ProcessEnvironment() {
    Environment env;
    env.Home = Variable("HOME");
    env.Path = Variable("PATH");
    env.XdgConfigHome = Variable("XDG_CONFIG_HOME");
    env.XdgDataHome = Variable("XDG_DATA_HOME");
    env.XdgDataDirs = Variable("XDG_DATA_DIRS");
    env.DoomWadDir = Variable("DOOMWADDIR");
    env.DoomWadPath = Variable("DOOMWADPATH");
    if (!env.Home || env.Home->empty()) {
        // A session started without HOME (a service, sudo -H less): the
        // password entry still knows where the user lives.
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf gives -1 when the system names no limit; the fixed size is used then.
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        // getpwuid_r also returns 0 when the user has no entry, and only the null pointer tells.
        // The folder's text lies in buffer, so it is copied before that goes. On failure Home
        // stays unset or empty, and HomeFolder falls back to "/".
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            env.Home = std::string(found->pw_dir);
        }
    }
    return env;
}

bool HasEnginesFolder(const std::string& ProgramFolder) {
    std::error_code error;
    // With an error code given, a missing or unreadable folder yields false instead of an
    // exception.
    return std::filesystem::is_directory(ProgramFolder + "/engines", error);
}

std::string HomeFolder(const Environment& Env) {
    if (Env.Home && Env.Home->starts_with('/')) {
        return std::string(WithoutTrailingSlash(*Env.Home));
    }
    return "/";
}

ProgramLayout ChooseLayout(std::string_view ProgramFolder, bool EnginesBeside,
                           const Environment& Env) {
    ProgramLayout layout;
    // Installed stays false and UserDataFolder empty in a portable layout.
    if (EnginesBeside) {
        layout.DataFolder = ProgramFolder;
        layout.ConfigFolder = ProgramFolder;
        layout.HomeFolder = HomeFolder(Env);
        return layout;
    }
    layout.Installed = true;
    // <prefix>/bin/kestrelbay: the prefix is wherever the package was
    // unpacked, so nothing here is fixed at build time.
    const std::string prefix(FolderBeforeLastSlash(WithoutTrailingSlash(ProgramFolder)));
    // A program in /opt/kb/bin has the prefix /opt/kb and its data in /opt/kb/share/kestrelbay.
    layout.DataFolder = prefix + "/share/kestrelbay";
    layout.HomeFolder = HomeFolder(Env);
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
    const std::string config = Env.XdgConfigHome && Env.XdgConfigHome->starts_with('/')
                                   ? std::string(WithoutTrailingSlash(*Env.XdgConfigHome))
                                   : JoinPath(layout.HomeFolder, ".config");
    // With the home folder /home/u and XDG_CONFIG_HOME set to "cfg", this is
    // /home/u/.config/kestrelbay.
    layout.ConfigFolder = JoinPath(config, "kestrelbay");
    const std::string data = Env.XdgDataHome && Env.XdgDataHome->starts_with('/')
                                 ? std::string(WithoutTrailingSlash(*Env.XdgDataHome))
                                 : JoinPath(layout.HomeFolder, ".local/share");
    layout.UserDataFolder = JoinPath(data, "kestrelbay");
    return layout;
}

} // namespace kb
