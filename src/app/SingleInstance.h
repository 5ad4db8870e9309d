// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One program per settings file. The first start takes a lock beside the
// settings file and listens on a local socket named after that file; a
// later start on the same file finds the lock taken, hands its arguments
// over through the socket and ends. The lock is the kernel's (flock), so it
// goes with the process that held it, however that ended: a killed program
// never stops a later start. Settings files elsewhere (portable copies) have
// locks and sockets of their own and run side by side.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;

namespace kb {

class SingleInstance {
public:
    // SettingsFile: the settings file this start would use. RuntimeFolder:
    // the user's runtime folder ($XDG_RUNTIME_DIR), "" when unset.
    SingleInstance(std::string SettingsFile, const std::string& RuntimeFolder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Outcome {
        // This start runs the settings file: the lock is held (or cannot be
        // had at all, as in a folder nobody may write).
        First,
        // The running program took the arguments; this start ends.
        HandedOver,
        // Another program holds the lock but answers nothing.
        NoAnswer,
        // The arguments cannot be handed over: past the message's limits,
        // or refused by the running program.
        Refused,
    };
    // Takes the lock, or hands Arguments to the program that holds it.
    // Blocks for a few seconds at most, before any window exists.
    Outcome Begin(const std::vector<std::string>& Arguments);

    // Where the arguments of later starts go, each list once it has been
    // read whole. Receiver answers false when the program is ending: the
    // later start then waits for it to end and runs itself. Lists that came
    // before this call are handed over now.
    void SetReceiver(std::function<bool(std::vector<std::string>)> Receiver);

    // The socket's path, "" when there is no private place for it.
    const std::string& SocketName() const { return socketName_; }

private:
    bool TryLock();
    void Listen();
    bool Deliver(std::vector<std::string> arguments);

    std::string settingsFile_;
    std::string socketName_;
    int lock_ = -1;
    int listening_ = -1;
    std::unique_ptr<QSocketNotifier> server_; // on listening_; owns the connections
    std::function<bool(std::vector<std::string>)> receiver_;
    std::vector<std::vector<std::string>> waiting_;
};

// The private folder for the program's sockets: RuntimeFolder/kestrelbay,
// or, without a runtime folder or when that cannot be used,
// /tmp/kestrelbay-<uid>; created with mode 0700, closed to others when it
// was not. "" when neither is a folder of this user's alone.
std::string PrivateSocketFolder(const std::string& RuntimeFolder);

// The socket of the program that runs SettingsFile, in Folder: named after
// the settings file's absolute, resolved path.
std::string SocketNameFor(const std::string& Folder, const std::string& SettingsFile);

} // namespace kb
