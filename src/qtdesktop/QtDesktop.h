// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop as the program meets it: Qt's message box, input box and file
// dialogs, started programs, and the desktop's handlers for documents and
// web addresses. The only place that uses those Qt classes.

#include "desktop/Desktop.h"
#include "desktop/ProcessEnd.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/types.h>

class QObject;

namespace kb {

class QtDesktop : public Desktop {
public:
    // How WaitForProcess learns that a process has ended: from a process
    // descriptor that becomes readable (no CPU while waiting), or by asking
    // every 10 ms, the fallback for kernels without pidfd_open.
    enum class WaitMethod { ProcessDescriptor, Polling };

    explicit QtDesktop(WaitMethod waitMethod = WaitMethod::ProcessDescriptor);
    ~QtDesktop() override;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    void MessageBox(const std::string& text, MessageIcon icon) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::vector<std::string> AskOpenFiles(const OpenFileRequest& request) override;
    SaveFileAnswer AskSaveFile(const SaveFileRequest& request) override;
    std::string AskFolder(const std::string& title) override;
    std::optional<ProcessId> StartProcess(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string& workingDirectory) override;
    // Also returns when the application is quitting, so that it can end.
    void WaitForProcess(ProcessId process) override;
    bool OpenDocument(const std::string& pathOrAddress) override;
    bool AskYesNo(const std::string& question) override;
    bool MoveToTrash(const std::string& path) override;

    // From now on, the standard output and error of every program started
    // go through a pipe to this desktop (and on to Kestrelbay's own), which
    // keeps the last Bytes of each in memory. The newest program's are
    // written to LogFile, at most once a second while it prints and when it
    // ends; Ended is then called from the event loop with how it ended.
    // The programs ignore SIGPIPE, so that one that outlives Kestrelbay
    // loses its output, never its life. Needs process descriptors: with
    // the polling method nothing is kept.
    void KeepOutput(std::string LogFile, std::size_t Bytes,
                    std::function<void(const ProcessEnd&)> Ended);

private:
    // A program this desktop started, watched so that it is collected when it
    // ends (and waits for it end with it).
    struct Child;

    void Watch(pid_t pid, std::unique_ptr<Child> child);
    void Collect(pid_t pid);
    // Reads what one of the child's streams holds, up to Most bytes.
    void ReadOutput(pid_t pid, std::size_t stream, std::size_t most);
    void WriteLog(Child& child);
    void ScheduleLog(pid_t pid);

    WaitMethod waitMethod_;
    std::map<pid_t, std::unique_ptr<Child>> children_;
    std::string logFile_;
    std::size_t keptBytes_ = 0;
    std::function<void(const ProcessEnd&)> ended_;
    pid_t logOwner_ = 0; // whose output the log file shows
    int logFailure_ = 0; // the errno of the last write of the log
    // Timers and queued calls end with this desktop.
    std::unique_ptr<QObject> context_;
};

} // namespace kb
