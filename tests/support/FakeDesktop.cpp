// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeDesktop.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <system_error>

namespace kb::test {

namespace {

// Takes the next scripted answer; an unscripted call fails the test and
// gets the "nothing chosen" answer.
template <typename T>
T Next(std::deque<T>& script, const char* what, const std::string& detail, T fallback) {
    if (script.empty()) {
        ADD_FAILURE() << "unscripted " << what << ": " << detail;
        return fallback;
    }
    T answer = std::move(script.front());
    script.pop_front();
    return answer;
}

} // namespace

FakeDesktop::~FakeDesktop() {
    // Answers scripted and never asked for mean the code did less than the test expected.
    EXPECT_TRUE(messageScript_.empty()) << messageScript_.size() << " message box(es) never shown";
    EXPECT_TRUE(inputScript_.empty()) << "input box never shown";
    EXPECT_TRUE(openScript_.empty()) << "open-file chooser never shown";
    EXPECT_TRUE(saveScript_.empty()) << "save-file chooser never shown";
    EXPECT_TRUE(folderScript_.empty()) << "folder chooser never shown";
    EXPECT_TRUE(startScript_.empty()) << "process never started";
    EXPECT_TRUE(waitScript_.empty()) << "process never waited for";
    EXPECT_TRUE(documentScript_.empty()) << "document never opened";
    EXPECT_TRUE(yesNoScript_.empty()) << "question never asked";
    EXPECT_TRUE(trashScript_.empty()) << "nothing moved to the trash";
}

void FakeDesktop::ExpectMessageBox(std::function<void()> whileShown) {
    messageScript_.push_back(whileShown ? std::move(whileShown) : [] {});
}
void FakeDesktop::AnswerInputBox(std::string answer) {
    inputScript_.push_back(std::move(answer));
}
void FakeDesktop::AnswerOpenFiles(std::vector<std::string> paths) {
    openScript_.push_back(std::move(paths));
}
void FakeDesktop::AnswerSaveFile(SaveFileAnswer answer) {
    saveScript_.push_back(std::move(answer));
}
void FakeDesktop::AnswerFolder(std::string folder) {
    folderScript_.push_back(std::move(folder));
}
void FakeDesktop::AnswerStart(std::optional<ProcessId> process) {
    startScript_.push_back(process);
}
void FakeDesktop::AnswerWait(std::function<void()> duringWait) {
    waitScript_.push_back(duringWait ? std::move(duringWait) : [] {});
}
void FakeDesktop::AnswerOpenDocument(bool accepted) {
    documentScript_.push_back(accepted);
}

void FakeDesktop::AnswerYesNo(bool yes) {
    yesNoScript_.push_back(yes);
}

void FakeDesktop::AnswerTrash(bool moved) {
    trashScript_.push_back(moved);
}

void FakeDesktop::MessageBox(const std::string& text, MessageIcon icon) {
    calls.push_back("MessageBox");
    messages.push_back({text, icon});
    auto whileShown = Next<std::function<void()>>(messageScript_, "MessageBox", text, [] {});
    whileShown();
}

std::string FakeDesktop::InputBox(const std::string& prompt, const std::string& title,
                                  const std::string& defaultText) {
    calls.push_back("InputBox");
    inputs.push_back({prompt, title, defaultText});
    return Next<std::string>(inputScript_, "InputBox", prompt, "");
}

std::vector<std::string> FakeDesktop::AskOpenFiles(const OpenFileRequest& request) {
    calls.push_back("AskOpenFiles");
    openRequests.push_back(request);
    return Next<std::vector<std::string>>(openScript_, "AskOpenFiles", request.title, {});
}

SaveFileAnswer FakeDesktop::AskSaveFile(const SaveFileRequest& request) {
    calls.push_back("AskSaveFile");
    saveRequests.push_back(request);
    return Next<SaveFileAnswer>(saveScript_, "AskSaveFile", request.title, {});
}

std::string FakeDesktop::AskFolder(const std::string& title) {
    calls.push_back("AskFolder");
    folderRequests.push_back(title);
    return Next<std::string>(folderScript_, "AskFolder", title, "");
}

std::optional<Desktop::ProcessId>
FakeDesktop::StartProcess(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingDirectory) {
    calls.push_back("StartProcess");
    starts.push_back({program, arguments, workingDirectory});
    return Next<std::optional<ProcessId>>(startScript_, "StartProcess", program, std::nullopt);
}

void FakeDesktop::WaitForProcess(ProcessId process) {
    calls.push_back("WaitForProcess");
    waits.push_back(process);
    auto duringWait =
        Next<std::function<void()>>(waitScript_, "WaitForProcess", std::to_string(process), [] {});
    duringWait();
}

bool FakeDesktop::OpenDocument(const std::string& pathOrAddress) {
    calls.push_back("OpenDocument");
    documents.push_back(pathOrAddress);
    return Next<bool>(documentScript_, "OpenDocument", pathOrAddress, false);
}

bool FakeDesktop::AskYesNo(const std::string& question) {
    calls.push_back("AskYesNo");
    questions.push_back(question);
    return Next<bool>(yesNoScript_, "AskYesNo", question, false);
}

bool FakeDesktop::MoveToTrash(const std::string& path) {
    calls.push_back("MoveToTrash");
    trashed.push_back(path);
    const bool moved = Next<bool>(trashScript_, "MoveToTrash", path, false);
    if (moved) {
        std::error_code error;
        std::filesystem::remove(path, error);
    }
    return moved;
}

} // namespace kb::test
