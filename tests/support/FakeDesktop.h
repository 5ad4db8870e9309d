// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted stand-in for the desktop: every call is recorded, and every call
// must have been scripted beforehand. A call nobody scripted fails the test.

#include "desktop/Desktop.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kb::test {

class FakeDesktop : public Desktop {
public:
    struct Message {
        std::string text;
        MessageIcon icon;
    };
    struct Input {
        std::string prompt;
        std::string title;
        std::string defaultText;
    };
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingDirectory;
    };

    ~FakeDesktop() override;

    // --- scripting -------------------------------------------------------
    // `whileShown` runs while the box is up (a nested event, say).
    void ExpectMessageBox(std::function<void()> whileShown = {});
    void AnswerInputBox(std::string answer);
    void AnswerOpenFiles(std::vector<std::string> paths); // {} = cancel
    void AnswerSaveFile(SaveFileAnswer answer);
    void AnswerFolder(std::string folder); // "" = cancel
    void AnswerStart(std::optional<ProcessId> process);
    // `duringWait` runs inside the wait, as events would.
    void AnswerWait(std::function<void()> duringWait = {});
    void AnswerOpenDocument(bool accepted);
    void AnswerYesNo(bool yes);
    // MoveToTrash records the path and removes the file (as the trash takes
    // it away) when `moved`.
    void AnswerTrash(bool moved);

    // --- what happened -----------------------------------------------------
    std::vector<Message> messages;
    std::vector<Input> inputs;
    std::vector<OpenFileRequest> openRequests;
    std::vector<SaveFileRequest> saveRequests;
    std::vector<std::string> folderRequests;
    std::vector<Start> starts;
    std::vector<ProcessId> waits;
    std::vector<std::string> documents;
    std::vector<std::string> questions;
    std::vector<std::string> trashed;
    // One line per call, in order ("MessageBox", "StartProcess", ...).
    std::vector<std::string> calls;

    // --- Desktop -----------------------------------------------------------
    void MessageBox(const std::string& text, MessageIcon icon) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    std::vector<std::string> AskOpenFiles(const OpenFileRequest& request) override;
    SaveFileAnswer AskSaveFile(const SaveFileRequest& request) override;
    std::string AskFolder(const std::string& title) override;
    std::optional<ProcessId> StartProcess(const std::string& program,
                                          const std::vector<std::string>& arguments,
                                          const std::string& workingDirectory) override;
    void WaitForProcess(ProcessId process) override;
    bool OpenDocument(const std::string& pathOrAddress) override;
    bool AskYesNo(const std::string& question) override;
    bool MoveToTrash(const std::string& path) override;

private:
    std::deque<std::function<void()>> messageScript_;
    std::deque<std::string> inputScript_;
    std::deque<std::vector<std::string>> openScript_;
    std::deque<SaveFileAnswer> saveScript_;
    std::deque<std::string> folderScript_;
    std::deque<std::optional<ProcessId>> startScript_;
    std::deque<std::function<void()>> waitScript_;
    std::deque<bool> documentScript_;
    std::deque<bool> yesNoScript_;
    std::deque<bool> trashScript_;
};

} // namespace kb::test
