// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "files/MakeFolders.h"
#include "launch/HandOver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include <QByteArray>
#include <QCryptographicHash>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

namespace kb {

namespace {

using namespace std::chrono_literals;

// How long a later start keeps trying to reach the running program, which
// may be between taking the lock and listening, or busy reading a large
// settings file; and how long the running program waits for a message.
constexpr auto kReachFor = 10s;
constexpr int kAnswerWithinMs = 10000;
constexpr int kMessageWithinMs = 5000;

// The socket's address; false when the path does not fit one.
bool AddressOf(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Waits up to `ms` for `events` on `fd`; false on a time-out or an error.
bool WaitFor(int fd, short events, int ms) {
    pollfd wanted{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&wanted, 1, ms);
        if (ready > 0) {
            return true;
        }
        if (ready == 0 || errno != EINTR) {
            return false;
        }
    }
}

// One message sent to the running program over a new connection, and its
// answer byte: 0 when it cannot be reached or gives none.
char Send(const std::string& socketName, const std::string& message) {
    sockaddr_un address{};
    if (!AddressOf(socketName, address)) {
        return 0;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return 0;
    }
    char answer = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
        std::size_t sent = 0;
        while (sent < message.size()) {
            if (!WaitFor(fd, POLLOUT, kAnswerWithinMs)) {
                break;
            }
            const ssize_t n =
                ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno != EINTR) {
                break;
            }
            sent += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        while (sent == message.size() && WaitFor(fd, POLLIN, kAnswerWithinMs)) {
            const ssize_t n = ::recv(fd, &answer, 1, 0);
            if (n >= 0 || errno != EINTR) {
                break;
            }
        }
    }
    ::close(fd);
    return answer;
}

// One connection to the running program's socket, read until its message
// is whole, then answered and closed. A sender that stalls is dropped.
class Connection : public QObject {
public:
    Connection(int fd, QObject* parent, std::function<char(const HandOverRead&)> answer)
        : QObject(parent), fd_(fd), notifier_(fd, QSocketNotifier::Read, this),
          answer_(std::move(answer)) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Read(); });
        QTimer::singleShot(kMessageWithinMs, this, [this] { deleteLater(); });
    }
    ~Connection() override { ::close(fd_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

private:
    void Read() {
        char buffer[4096];
        const std::size_t room = kHandOverMostBytes + 1 - received_.size();
        const ssize_t n = ::recv(fd_, buffer, std::min(sizeof(buffer), room), MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (n <= 0) {
            Done(); // gone before its message was whole
            return;
        }
        received_.append(buffer, static_cast<std::size_t>(n));
        const HandOverRead read = DecodeHandOver(received_);
        if (read.Status == HandOverRead::State::Incomplete &&
            received_.size() <= kHandOverMostBytes) {
            return;
        }
        const char answer = answer_(read);
        (void)::send(fd_, &answer, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        Done();
    }
    void Done() {
        notifier_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    QSocketNotifier notifier_;
    std::function<char(const HandOverRead&)> answer_;
    std::string received_;
};

} // namespace

std::string PrivateSocketFolder(const std::string& RuntimeFolder) {
    const auto make = [](const std::string& folder) -> std::string {
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return {};
        }
        // Another user's folder, or a link to one, in a shared /tmp must not
        // take the socket.
        struct stat status {};
        if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
            status.st_uid != ::getuid()) {
            return {};
        }
        if ((status.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
            return {};
        }
        return folder;
    };
    if (RuntimeFolder.starts_with('/')) {
        if (std::string folder = make(RuntimeFolder + "/kestrelbay"); !folder.empty()) {
            return folder;
        }
    }
    // No runtime folder, or one this program cannot use.
    return make("/tmp/kestrelbay-" + std::to_string(::getuid()));
}

std::string SocketNameFor(const std::string& Folder, const std::string& SettingsFile) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(SettingsFile, error);
    if (error) {
        resolved = std::filesystem::absolute(SettingsFile, error);
    }
    const std::string path = resolved.string();
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray(path.data(), static_cast<qsizetype>(path.size())),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(24);
    return Folder + "/" + digest.toStdString();
}

SingleInstance::SingleInstance(std::string SettingsFile, const std::string& RuntimeFolder)
    : settingsFile_(std::move(SettingsFile)) {
    const std::string folder = PrivateSocketFolder(RuntimeFolder);
    if (!folder.empty()) {
        socketName_ = SocketNameFor(folder, settingsFile_);
        if (sockaddr_un address{}; !AddressOf(socketName_, address)) {
            socketName_.clear();
        }
    }
}

SingleInstance::~SingleInstance() {
    server_.reset(); // the connections go with it
    if (listening_ >= 0) {
        ::close(listening_);
    }
    if (lock_ >= 0) {
        ::close(lock_); // the lock goes with the descriptor
    }
}

bool SingleInstance::TryLock() {
    if (lock_ < 0) {
        const std::string folder = std::filesystem::path(settingsFile_).parent_path().string();
        if (!folder.empty()) {
            // A folder that cannot be made shows when the lock cannot be opened.
            (void)MakeFolders(folder);
        }
        // Close-on-exec: an engine started later, which may outlive this
        // program, must not keep the lock.
        lock_ = ::open((settingsFile_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ < 0) {
            // Nobody may write here, so no settings get written either: run.
            return true;
        }
    }
    while (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return false;
        }
        if (errno != EINTR) {
            return true; // a file system without locks: as if there were none
        }
    }
    return true;
}

void SingleInstance::Listen() {
    sockaddr_un address{};
    if (socketName_.empty() || lock_ < 0 || !AddressOf(socketName_, address)) {
        return;
    }
    const auto fail = [this](const char* what) {
        std::fprintf(stderr, "kestrelbay: cannot %s on %s: %s\n", what, socketName_.c_str(),
                     std::strerror(errno));
        if (listening_ >= 0) {
            ::close(listening_);
            listening_ = -1;
        }
    };
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listening_ < 0) {
        fail("make a socket");
        return;
    }
    // Holding the lock, whatever socket is there is a dead program's.
    ::unlink(socketName_.c_str());
    if (::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        fail("listen");
        return;
    }
    // For the user alone, also where the folder is not.
    ::chmod(socketName_.c_str(), 0600);
    if (::listen(listening_, SOMAXCONN) != 0) {
        fail("listen");
        return;
    }
    server_ = std::make_unique<QSocketNotifier>(listening_, QSocketNotifier::Read);
    QObject::connect(server_.get(), &QSocketNotifier::activated, server_.get(), [this] {
        for (;;) {
            const int fd = ::accept4(listening_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) {
                    continue;
                }
                return; // none waiting, or out of descriptors until one closes
            }
            new Connection(fd, server_.get(), [this](const HandOverRead& read) {
                if (read.Status != HandOverRead::State::Complete) {
                    return kHandOverRefused;
                }
                return Deliver(read.Arguments) ? kHandOverTaken : kHandOverEnding;
            });
        }
    });
}

bool SingleInstance::Deliver(std::vector<std::string> arguments) {
    if (!receiver_) {
        waiting_.push_back(std::move(arguments));
        return true;
    }
    return receiver_(std::move(arguments));
}

void SingleInstance::SetReceiver(std::function<bool(std::vector<std::string>)> Receiver) {
    receiver_ = std::move(Receiver);
    std::vector<std::vector<std::string>> waiting = std::move(waiting_);
    for (std::vector<std::string>& arguments : waiting) {
        receiver_(std::move(arguments));
    }
}

SingleInstance::Outcome SingleInstance::Begin(const std::vector<std::string>& Arguments) {
    if (TryLock()) {
        Listen();
        return Outcome::First;
    }
    const std::optional<std::string> message = EncodeHandOver(Arguments);
    if (!message) {
        return Outcome::Refused;
    }
    const auto deadline = std::chrono::steady_clock::now() + kReachFor;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!socketName_.empty()) {
            const char answer = Send(socketName_, *message);
            if (answer == kHandOverTaken) {
                return Outcome::HandedOver;
            }
            if (answer == kHandOverRefused) {
                return Outcome::Refused;
            }
            // Ending, gone before answering, or not listening yet: wait for
            // its lock.
        }
        // The running program may have ended meanwhile.
        if (TryLock()) {
            Listen();
            return Outcome::First;
        }
        std::this_thread::sleep_for(100ms);
    }
    return Outcome::NoAnswer;
}

} // namespace kb
