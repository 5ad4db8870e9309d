// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything that waits for a person or reaches outside the program goes
// through this interface. The program uses the Qt implementation; tests use
// a scripted fake. Plain C++: the core may call it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kb {

enum class MessageIcon { Error, Exclamation, Information };

// One entry of a file chooser's type list. `pattern` may hold several
// wildcards separated by ";" ("*.wad;*.deh;").
struct FileFilter {
    std::string description;
    std::string pattern;
    bool operator==(const FileFilter&) const = default;
};

struct OpenFileRequest {
    std::string title;
    std::vector<FileFilter> filters; // the first one is selected when the chooser opens
    std::string startFolder;
    bool multiple = false;  // several files may be chosen at once
    bool mustExist = false; // only existing files are accepted
};

struct SaveFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
    std::string startFolder;
    bool confirmOverwrite = false; // ask before an existing file is chosen
};

struct SaveFileAnswer {
    std::string path;    // empty when cancelled
    int filterIndex = 0; // 1 = the first filter, as the chooser reports it
};

class Desktop {
public:
    using ProcessId = std::int64_t;

    virtual ~Desktop() = default;

    // Modal, titled "Kestrelbay", one OK button.
    virtual void MessageBox(const std::string& text, MessageIcon icon) = 0;

    // The text entered, or "" on Cancel.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;

    // The chosen files, full paths in the chooser's order; empty when cancelled.
    virtual std::vector<std::string> AskOpenFiles(const OpenFileRequest& request) = 0;
    virtual SaveFileAnswer AskSaveFile(const SaveFileRequest& request) = 0;
    // The chosen folder, or "" when cancelled.
    virtual std::string AskFolder(const std::string& title) = 0;

    // Starts an executable with these arguments in this working directory
    // ("" = the program's own). nullopt when it could not be started. The
    // started program outlives Kestrelbay.
    virtual std::optional<ProcessId> StartProcess(const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  const std::string& workingDirectory) = 0;

    // Returns when the process has ended. The windows keep working meanwhile,
    // so event handlers may run nested inside this call. Costs no CPU.
    virtual void WaitForProcess(ProcessId process) = 0;

    // Opens a document (a path) or a web address with the desktop's program
    // for it. False when the desktop refused it.
    virtual bool OpenDocument(const std::string& pathOrAddress) = 0;

    // Modal, titled "Kestrelbay", with Yes and No (the default). True for Yes.
    virtual bool AskYesNo(const std::string& question) = 0;

    // Moves a file to the desktop's trash (the freedesktop one), where the
    // user can take it back. False when it could not be moved.
    virtual bool MoveToTrash(const std::string& path) = 0;
};

} // namespace kb
