// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop as the program meets it: Qt's message box, input box and file
// dialogs, started programs, and the desktop's handlers for documents and
// web addresses. The only place that uses those Qt classes.

#include "desktop/Desktop.h"

#include <map>
#include <memory>
#include <sys/types.h>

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

private:
    // A program this desktop started, watched so that it is collected when it
    // ends (and waits for it end with it).
    struct Child;

    void Watch(pid_t pid);
    void Collect(pid_t pid);

    WaitMethod waitMethod_;
    std::map<pid_t, std::unique_ptr<Child>> children_;
};

} // namespace kb
