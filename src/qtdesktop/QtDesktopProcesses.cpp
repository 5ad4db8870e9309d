// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs, waiting for them, and opening documents and addresses.

#include "qtdesktop/OutputLog.h"
#include "qtdesktop/QtDesktop.h"
#include "text/UrlScheme.h"
#include "ui/QtText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// A pipe for a program's output: both ends close-on-exec and above the
// standard descriptors (a Kestrelbay started with one of them closed would
// get it here), ours non-blocking, large enough to take a burst while the
// windows are busy. False when the system has no descriptors to spare.
bool MakeOutputPipe(std::array<int, 2>& ends) {
    int made[2];
    if (pipe2(made, O_CLOEXEC) != 0) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        ends[static_cast<std::size_t>(i)] = made[i];
        if (made[i] < 3) {
            ends[static_cast<std::size_t>(i)] = fcntl(made[i], F_DUPFD_CLOEXEC, 3);
            close(made[i]);
        }
    }
    if (ends[0] < 0 || ends[1] < 0) {
        for (const int end : ends) {
            if (end >= 0) {
                close(end);
            }
        }
        return false;
    }
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    fcntl(ends[0], F_SETPIPE_SZ, 1024 * 1024); // the system's limit may refuse it; fine
    return true;
}

bool HasProcessDescriptors() {
    const int descriptor = OpenProcessDescriptor(getpid());
    if (descriptor < 0) {
        return false;
    }
    close(descriptor);
    return true;
}

// How Kestrelbay's own output or error takes what the program printed, so
// that the program's words still reach a terminal, a file or the journal.
// A pipe or socket whose reader has stalled must never stall the windows:
// what does not fit at once is dropped there (the log has it).
enum class ForwardKind { Drop, Blocking, Pipe, Socket };

ForwardKind ForwardKindOf(int descriptor) {
    struct stat status {};
    if (fstat(descriptor, &status) != 0) {
        return ForwardKind::Drop;
    }
    if (S_ISFIFO(status.st_mode)) {
        return ForwardKind::Pipe;
    }
    if (S_ISSOCK(status.st_mode)) {
        return ForwardKind::Socket;
    }
    // Terminals, files and devices like /dev/null.
    return ForwardKind::Blocking;
}

void Forward(int descriptor, ForwardKind kind, const char* bytes, std::size_t size) {
    while (size > 0) {
        std::size_t piece = size;
        ssize_t written = 0;
        switch (kind) {
        case ForwardKind::Drop:
            return;
        case ForwardKind::Blocking:
            written = write(descriptor, bytes, piece);
            break;
        case ForwardKind::Socket:
            written = send(descriptor, bytes, piece, MSG_DONTWAIT | MSG_NOSIGNAL);
            break;
        case ForwardKind::Pipe: {
            // Writable means room for PIPE_BUF bytes, which then go at once.
            pollfd ready{descriptor, POLLOUT, 0};
            if (poll(&ready, 1, 0) != 1 || (ready.revents & POLLOUT) == 0) {
                return;
            }
            piece = std::min<std::size_t>(piece, PIPE_BUF);
            written = write(descriptor, bytes, piece);
            break;
        }
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return; // nobody takes Kestrelbay's own output: it only goes to the log
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

struct QtDesktop::Child {
    int descriptor = -1;
    std::unique_ptr<QSocketNotifier> ended;
    std::vector<QEventLoop*> waiting;

    // With KeepOutput: the read ends of its standard output and error.
    struct Stream {
        int descriptor = -1;
        int forwardTo = -1;
        ForwardKind forwardKind = ForwardKind::Drop;
        std::unique_ptr<QSocketNotifier> readable;
    };
    std::array<Stream, 2> streams;
    std::unique_ptr<OutputLog> output;
    std::chrono::steady_clock::time_point started;
    bool logScheduled = false;

    void CloseStream(std::size_t i) {
        Stream& stream = streams[i];
        if (stream.descriptor < 0) {
            return;
        }
        // Possibly inside its own signal.
        stream.readable->setEnabled(false);
        stream.readable.release()->deleteLater();
        close(stream.descriptor);
        stream.descriptor = -1;
    }
};

QtDesktop::QtDesktop(WaitMethod waitMethod)
    : waitMethod_(waitMethod), context_(std::make_unique<QObject>()) {}

QtDesktop::~QtDesktop() {
    // The programs go on running; only our watch on them ends. What they
    // printed so far stays in the log.
    if (const auto owner = children_.find(logOwner_); owner != children_.end()) {
        WriteLog(*owner->second);
    }
    for (auto& [pid, child] : children_) {
        for (Child::Stream& stream : child->streams) {
            if (stream.descriptor >= 0) {
                stream.readable.reset();
                close(stream.descriptor);
            }
        }
        child->ended.reset();
        close(child->descriptor);
    }
}

void QtDesktop::KeepOutput(std::string LogFile, std::size_t Bytes,
                           std::function<void(const ProcessEnd&)> Ended) {
    if (waitMethod_ != WaitMethod::ProcessDescriptor || !HasProcessDescriptors()) {
        return;
    }
    // Only a signal ignored here reaches the program ignored.
    static std::once_flag ignored;
    std::call_once(ignored, [] { std::signal(SIGPIPE, SIG_IGN); });
    logFile_ = std::move(LogFile);
    keptBytes_ = Bytes;
    ended_ = std::move(Ended);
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
    // Its output and error into pipes of ours, when kept (and pipes can be
    // had: without, it prints where Kestrelbay does, as it always did).
    std::array<std::array<int, 2>, 2> pipes{{{-1, -1}, {-1, -1}}};
    const bool keep = keptBytes_ > 0 && MakeOutputPipe(pipes[0]) && MakeOutputPipe(pipes[1]);
    if (!keep) {
        for (const auto& ends : pipes) {
            for (const int end : ends) {
                if (end >= 0) {
                    close(end);
                }
            }
        }
    } else {
        posix_spawn_file_actions_adddup2(&actions, pipes[0][1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipes[1][1], STDERR_FILENO);
    }
    // A session of its own, so that the game outlives Kestrelbay and its
    // terminal; signals as a freshly started program expects them.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t every;
    sigfillset(&every);
    if (keep) {
        // Ignored, as here: once Kestrelbay has ended, a write to the pipe
        // fails instead of killing the game.
        sigdelset(&every, SIGPIPE);
    }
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
    auto child = std::make_unique<Child>();
    if (keep) {
        // Only the program holds the write ends now: it ending ends the pipe.
        close(pipes[0][1]);
        close(pipes[1][1]);
        if (failed != 0) {
            close(pipes[0][0]);
            close(pipes[1][0]);
        } else {
            child->started = std::chrono::steady_clock::now();
            child->output = std::make_unique<OutputLog>(keptBytes_);
            for (std::size_t i = 0; i < 2; ++i) {
                child->streams[i].descriptor = pipes[i][0];
                child->streams[i].forwardTo = i == 0 ? STDOUT_FILENO : STDERR_FILENO;
                child->streams[i].forwardKind = ForwardKindOf(child->streams[i].forwardTo);
            }
        }
    }
    if (failed != 0) {
        return std::nullopt;
    }
    Watch(pid, std::move(child));
    return pid;
}

void QtDesktop::Watch(pid_t pid, std::unique_ptr<Child> child) {
    // Without a process descriptor (an old kernel, or the polling method) the
    // program is collected when a wait sees it end, or when Kestrelbay ends.
    const int descriptor =
        waitMethod_ == WaitMethod::ProcessDescriptor ? OpenProcessDescriptor(pid) : -1;
    if (descriptor < 0) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (child->streams[i].descriptor >= 0) {
                close(child->streams[i].descriptor);
            }
        }
        return;
    }
    if (child->output) {
        logOwner_ = pid;
        for (std::size_t i = 0; i < 2; ++i) {
            auto& stream = child->streams[i];
            stream.readable =
                std::make_unique<QSocketNotifier>(stream.descriptor, QSocketNotifier::Read);
            // A program that prints without end is read in slices, so that
            // the windows keep their turn.
            QObject::connect(stream.readable.get(), &QSocketNotifier::activated,
                             [this, pid, i] { ReadOutput(pid, i, 256 * 1024); });
        }
    }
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
    int status = 0;
    const bool collected = waitpid(pid, &status, WNOHANG) == pid;
    if (found->second->output) {
        // What it wrote before it ended is in the pipes still; a program it
        // left behind holding them may write on, so this much and no more.
        for (std::size_t i = 0; i < 2; ++i) {
            ReadOutput(pid, i, 4 * 1024 * 1024);
        }
    }
    std::unique_ptr<Child> child = std::move(found->second);
    children_.erase(found);
    for (QEventLoop* loop : child->waiting) {
        loop->quit();
    }
    close(child->descriptor);
    // We are inside the notifier's own signal.
    child->ended->setEnabled(false);
    child->ended.release()->deleteLater();
    if (!child->output) {
        return;
    }
    child->CloseStream(0);
    child->CloseStream(1);
    if (logOwner_ == pid) {
        WriteLog(*child);
    }
    if (collected && ended_) {
        ProcessEnd end;
        end.Signalled = WIFSIGNALED(status);
        end.Status = end.Signalled ? WTERMSIG(status) : WEXITSTATUS(status);
        end.RanFor = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - child->started);
        end.Output = child->output->Text();
        // Not inside the notifier: the answer may well show a message box.
        QTimer::singleShot(0, context_.get(),
                           [ended = ended_, end = std::move(end)] { ended(end); });
    }
}

void QtDesktop::ReadOutput(pid_t pid, std::size_t stream, std::size_t most) {
    const auto found = children_.find(pid);
    if (found == children_.end()) {
        return;
    }
    Child& child = *found->second;
    Child::Stream& from = child.streams[stream];
    std::array<char, 64 * 1024> buffer;
    std::size_t total = 0;
    bool any = false;
    while (from.descriptor >= 0 && total < most) {
        const ssize_t got = read(from.descriptor, buffer.data(), buffer.size());
        if (got > 0) {
            const auto size = static_cast<std::size_t>(got);
            child.output->Append(std::string_view(buffer.data(), size));
            Forward(from.forwardTo, from.forwardKind, buffer.data(), size);
            total += size;
            any = true;
        } else if (got == 0) {
            child.CloseStream(stream); // every writer has closed it
        } else if (errno != EINTR) {
            break; // nothing more for now
        }
    }
    if (any) {
        ScheduleLog(pid);
    }
}

void QtDesktop::ScheduleLog(pid_t pid) {
    const auto found = children_.find(pid);
    if (pid != logOwner_ || found == children_.end() || found->second->logScheduled) {
        return;
    }
    found->second->logScheduled = true;
    QTimer::singleShot(1000, context_.get(), [this, pid] {
        if (const auto still = children_.find(pid); still != children_.end()) {
            still->second->logScheduled = false;
            if (pid == logOwner_) {
                WriteLog(*still->second);
            }
        }
    });
}

void QtDesktop::WriteLog(Child& child) {
    if (!child.output || logFile_.empty()) {
        return;
    }
    const int failure = child.output->WriteTo(logFile_);
    if (failure != 0 && failure != logFailure_) {
        std::fprintf(stderr, "kestrelbay: cannot write %s: %s\n", logFile_.c_str(),
                     std::strerror(failure));
    }
    logFailure_ = failure; // said once, not at every write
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
