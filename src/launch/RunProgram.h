// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting programs, documents and web addresses, optionally waiting for a
// started program to end.

#include <string>
#include <string_view>
#include <vector>

namespace kb {

class Desktop;

// How the caller would like the new window shown. Engines choose their own
// window; the value is passed on where the desktop can use it.
inline constexpr int kShowMaximized = 3;
inline constexpr int kShow = 5;
inline constexpr int kShowMinNoActive = 7;

// Starts FileName with Arguments (an argument text, split as SplitArguments
// does) and, when Wait is true, returns only after the process has ended. A
// bare name (no "/", "\" or ":") is taken from ProgramFolder. An existing
// executable file is started; anything else that exists, and any web
// address, is opened with the desktop's program for it. A name that neither
// exists nor is a web address is refused without asking the desktop. True
// when the start was accepted.
bool RunProgram(Desktop& desktop, const std::string& ProgramFolder, const std::string& FileName,
                const std::string& Arguments, int ShowCmd, bool Wait);

// A program start spelt out: the program, its arguments one by one and its
// working folder. PlanStart makes one for a program file, PlanEngineStart
// (EngineStart.h) for an engine; StartPlanned starts one.
struct StartPlan {
    std::string Program;
    std::vector<std::string> Arguments;
    std::string Folder; // the working folder, with its trailing "/"
    bool operator==(const StartPlan&) const = default;
};
// The start of an executable FileName (completed as RunProgram does) with
// Arguments (split as SplitArguments does), in the file's folder.
StartPlan PlanStart(const std::string& ProgramFolder, const std::string& FileName,
                    const std::string& Arguments);

// What a start did: started the program, or why it did not.
struct StartResult {
    bool Started = false;
    // Why not, naming the file, where the file itself is the cause; "" when
    // started or when the desktop refused a program file.
    std::string Reason;
};

// Starts Plan's program, waiting for its end when Wait is true, and nothing
// else: a file that is not an executable regular file is never handed to
// the desktop to open, which would show an engine unpacked without its
// execute permission in a text editor, or a folder in the file manager.
StartResult StartPlanned(Desktop& desktop, const StartPlan& Plan, bool Wait);

// Opens FileName (completed as RunProgram does) with the desktop's program
// for it, and never starts it, even when it carries execute permission: a
// text file unpacked from an archive may, and viewing it must not run it.
// False when there is no such file or the desktop refused it.
bool OpenDocumentFile(Desktop& desktop, const std::string& ProgramFolder,
                      const std::string& FileName);

// The folder part of an existing file's path, with its trailing "/"; the
// whole name when no such file exists; "" when the file system rejects the
// name.
std::string FolderOfFile(const std::string& FileName);

// Splits an argument text: white space separates, double quotes group and
// are removed, three quotes in a row stand for one literal quote, empty
// pieces vanish.
std::vector<std::string> SplitArguments(std::string_view Arguments);

} // namespace kb
