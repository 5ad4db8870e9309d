// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SingleInstance.h"

#include "launch/HandOver.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include <QByteArray>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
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

QString QtPath(const std::string& path) {
    return QString::fromLocal8Bit(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

// Folders up to Folder, each new one readable by the user alone.
bool MakeFolders(const std::string& folder) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return true;
    }
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
    }
}

// Reads one answer byte; 0 when none came.
char AnswerOf(QLocalSocket& socket) {
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(kAnswerWithinMs)) {
            return 0;
        }
    }
    char answer = 0;
    return socket.getChar(&answer) ? answer : char{0};
}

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
        if (socketName_.size() >= sizeof(sockaddr_un::sun_path)) {
            socketName_.clear();
        }
    }
}

SingleInstance::~SingleInstance() {
    server_.reset();
    if (lock_ >= 0) {
        ::close(lock_); // the lock goes with the descriptor
    }
}

bool SingleInstance::TryLock() {
    if (lock_ < 0) {
        const std::string folder = std::filesystem::path(settingsFile_).parent_path().string();
        if (!folder.empty()) {
            MakeFolders(folder);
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
    if (socketName_.empty() || lock_ < 0) {
        return;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, whatever socket is there is a dead program's.
    QLocalServer::removeServer(QtPath(socketName_));
    if (!server_->listen(QtPath(socketName_))) {
        std::fprintf(stderr, "kestrelbay: cannot listen on %s: %s\n", socketName_.c_str(),
                     server_->errorString().toLocal8Bit().constData());
        server_.reset();
        return;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            auto received = std::make_shared<QByteArray>();
            // A sender that stalls is dropped.
            QTimer::singleShot(kMessageWithinMs, socket, [socket] { socket->abort(); });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, received] {
                received->append(
                    socket->read(static_cast<qint64>(kHandOverMostBytes) + 1 - received->size()));
                const HandOverRead read = DecodeHandOver(std::string_view(
                    received->constData(), static_cast<std::size_t>(received->size())));
                if (read.Status == HandOverRead::State::Incomplete &&
                    static_cast<std::size_t>(received->size()) <= kHandOverMostBytes) {
                    return;
                }
                char answer = kHandOverRefused;
                if (read.Status == HandOverRead::State::Complete) {
                    answer = Deliver(read.Arguments) ? kHandOverTaken : kHandOverEnding;
                }
                socket->write(&answer, 1);
                socket->disconnectFromServer();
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
            QLocalSocket socket;
            socket.connectToServer(QtPath(socketName_));
            if (socket.waitForConnected(500)) {
                socket.write(message->data(), static_cast<qint64>(message->size()));
                while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kAnswerWithinMs)) {
                }
                const char answer = AnswerOf(socket);
                if (answer == kHandOverTaken) {
                    return Outcome::HandedOver;
                }
                if (answer == kHandOverRefused) {
                    return Outcome::Refused;
                }
                // Ending, or gone before answering: wait for its lock.
            }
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
