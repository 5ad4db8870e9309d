// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop as the windows see it: the same one, except that the
// settings are handed over to be saved before any program starts. A game
// may well outlive the launcher, which may then be killed or lose its
// desktop session without a chance to save.

#include "desktop/Desktop.h"

#include <functional>

namespace kb {

class SaveBeforeStart final : public Desktop {
public:
    SaveBeforeStart(Desktop& desktop, std::function<void()> save)
        : desktop_(desktop), save_(std::move(save)) {}

    void MessageBox(const std::string& text, MessageIcon icon) override {
        desktop_.MessageBox(text, icon);
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        return desktop_.InputBox(prompt, title, defaultText);
    }
    std::vector<std::string> AskOpenFiles(const OpenFileRequest& request) override {
        return desktop_.AskOpenFiles(request);
    }
    SaveFileAnswer AskSaveFile(const SaveFileRequest& request) override {
        return desktop_.AskSaveFile(request);
    }
    std::string AskFolder(const std::string& title) override { return desktop_.AskFolder(title); }
    std::optional<ProcessId> StartProcess(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string& workingDirectory) override {
        save_();
        return desktop_.StartProcess(program, arguments, workingDirectory);
    }
    void WaitForProcess(ProcessId process) override { desktop_.WaitForProcess(process); }
    bool OpenDocument(const std::string& pathOrAddress) override {
        return desktop_.OpenDocument(pathOrAddress);
    }
    bool AskYesNo(const std::string& question) override { return desktop_.AskYesNo(question); }
    bool MoveToTrash(const std::string& path) override { return desktop_.MoveToTrash(path); }

private:
    Desktop& desktop_;
    std::function<void()> save_;
};

} // namespace kb
