// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs, waiting for them, and opening documents and addresses.

#include "qtdesktop/QtDesktop.h"
#include "text/UrlScheme.h"
#include "ui/QtText.h"

#include <cerrno>
#include <csignal>
#include <limits>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

namespace kb {

namespace {

// Relative to the folder Kestrelbay runs in, where the caller found it, not
// to the working directory the program is started in.
std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return path;
    }
    std::vector<char> folder(4096);
    while (getcwd(folder.data(), folder.size()) == nullptr && errno == ERANGE) {
        folder.resize(folder.size() * 2);
    }
    return std::string(folder.data()) + '/' + path;
}

int OpenProcessDescriptor(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Gone, or ended and not yet collected by its parent (a program that is not
// ours, whose parent has not collected it yet).
bool HasEnded(pid_t pid) {
    if (kill(pid, 0) != 0) {
        return errno == ESRCH;
    }
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return kill(pid, 0) != 0 && errno == ESRCH;
    }
    // "pid (name) S ...": the state follows the last ")", since the name may hold one.
    const QByteArray fields = stat.readAll();
    const qsizetype state = fields.lastIndexOf(')') + 2;
    return state >= 2 && state < fields.size() && (fields[state] == 'Z' || fields[state] == 'X');
}

// A process descriptor becomes readable when its process ends.
void WaitForDescriptor(int descriptor) {
    QEventLoop loop;
    QSocketNotifier notifier(descriptor, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        // The descriptor stays readable: stop listening, or a wait nested
        // inside this one would be woken by it again and again.
        notifier.setEnabled(false);
        loop.quit();
    });
    // Returns early only when the application is quitting.
    loop.exec();
}

// Collecting answers for certain for a program of ours (and /proc may be
// missing); any other process is asked after.
bool CollectedOrEnded(pid_t pid) {
    return waitpid(pid, nullptr, WNOHANG) == pid || HasEnded(pid);
}

void WaitByPolling(pid_t pid) {
    if (CollectedOrEnded(pid)) {
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (CollectedOrEnded(pid)) {
            timer.stop();
            loop.quit();
        }
    });
    timer.start();
    loop.exec();
}

} // namespace

struct QtDesktop::Child {
    int descriptor = -1;
    std::unique_ptr<QSocketNotifier> ended;
    std::vector<QEventLoop*> waiting;
};

QtDesktop::QtDesktop(WaitMethod waitMethod) : waitMethod_(waitMethod) {}

QtDesktop::~QtDesktop() {
    // The programs go on running; only our watch on them ends.
    for (auto& [pid, child] : children_) {
        child->ended.reset();
        close(child->descriptor);
    }
}

std::optional<Desktop::ProcessId> QtDesktop::StartProcess(const std::string& program,
                                                          const std::vector<std::string>& arguments,
                                                          const std::string& workingDirectory) {
    const std::string path = AbsolutePath(program);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    }
    // A session of its own, so that the game outlives Kestrelbay and its
    // terminal; signals as a freshly started program expects them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t every;
    sigfillset(&every);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &every);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // posix_spawn reports a program that cannot be executed and a working
    // folder that cannot be entered as its result, before it returns.
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        return std::nullopt;
    }
    Watch(pid);
    return pid;
}

void QtDesktop::Watch(pid_t pid) {
    // Without a process descriptor (an old kernel, or the polling method) the
    // program is collected when a wait sees it end, or when Kestrelbay ends.
    const int descriptor =
        waitMethod_ == WaitMethod::ProcessDescriptor ? OpenProcessDescriptor(pid) : -1;
    if (descriptor < 0) {
        return;
    }
    auto child = std::make_unique<Child>();
    child->descriptor = descriptor;
    child->ended = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    QObject::connect(child->ended.get(), &QSocketNotifier::activated,
                     [this, pid] { Collect(pid); });
    children_[pid] = std::move(child);
}

void QtDesktop::Collect(pid_t pid) {
    const auto found = children_.find(pid);
    if (found == children_.end()) {
        return;
    }
    std::unique_ptr<Child> child = std::move(found->second);
    children_.erase(found);
    waitpid(pid, nullptr, WNOHANG);
    for (QEventLoop* loop : child->waiting) {
        loop->quit();
    }
    close(child->descriptor);
    // We are inside the notifier's own signal.
    child->ended->setEnabled(false);
    child->ended.release()->deleteLater();
}

void QtDesktop::WaitForProcess(ProcessId process) {
    // 0 and negative numbers name process groups, not a process.
    if (process <= 0 || process > std::numeric_limits<pid_t>::max()) {
        return;
    }
    const auto pid = static_cast<pid_t>(process);
    if (const auto found = children_.find(pid); found != children_.end()) {
        QEventLoop loop;
        found->second->waiting.push_back(&loop);
        // Returns when the program has ended, or early when the application quits.
        loop.exec();
        if (const auto still = children_.find(pid); still != children_.end()) {
            std::erase(still->second->waiting, &loop);
        }
        return;
    }
    if (waitMethod_ == WaitMethod::ProcessDescriptor) {
        const int descriptor = OpenProcessDescriptor(pid);
        if (descriptor >= 0) {
            WaitForDescriptor(descriptor);
            close(descriptor);
            return;
        }
        if (errno == ESRCH) {
            return; // already gone
        }
        // No pidfd_open in this kernel, or no descriptor to spare: ask instead.
    }
    WaitByPolling(pid);
}

bool QtDesktop::OpenDocument(const std::string& pathOrAddress) {
    const QByteArray bytes(pathOrAddress.data(), static_cast<qsizetype>(pathOrAddress.size()));
    if (HasUrlScheme(pathOrAddress) && !QFileInfo::exists(QFile::decodeName(bytes))) {
        return QDesktopServices::openUrl(QUrl(ToQt(pathOrAddress)));
    }
    // Percent-encoded from the bytes, so that a name that is no valid UTF-8
    // still names the same file.
    const std::string path = AbsolutePath(pathOrAddress);
    const QByteArray encoded =
        QByteArray(path.data(), static_cast<qsizetype>(path.size())).toPercentEncoding("/");
    return QDesktopServices::openUrl(QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode));
}

} // namespace kb
