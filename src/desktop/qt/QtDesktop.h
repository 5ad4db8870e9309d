#pragma once

// The desktop as the program meets it: Qt's message box, input box and file
// dialogs, detached processes, and the desktop's handlers for documents and
// web addresses. The only place that uses those Qt classes.

#include "desktop/Desktop.h"

namespace kb {

class QtDesktop : public Desktop {
public:
    // How WaitForProcess learns that a process has ended: from a process
    // descriptor that becomes readable (no CPU while waiting), or by asking
    // every 10 ms, the fallback for kernels without pidfd_open.
    enum class WaitMethod { ProcessDescriptor, Polling };

    explicit QtDesktop(WaitMethod waitMethod = WaitMethod::ProcessDescriptor);

    void MessageBox(const std::string& text, MessageIcon icon) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::vector<std::string> ChooseOpenFiles(const OpenFileRequest& request) override;
    SaveFileAnswer ChooseSaveFile(const SaveFileRequest& request) override;
    std::string ChooseFolder(const std::string& title) override;
    std::optional<ProcessId> StartProcess(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string& workingDirectory) override;
    // Also returns when the application is quitting, so that it can end.
    void WaitForProcess(ProcessId process) override;
    bool OpenDocument(const std::string& pathOrAddress) override;

private:
    WaitMethod waitMethod_;
};

} // namespace kb
