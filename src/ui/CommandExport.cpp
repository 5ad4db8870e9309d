// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CommandExport.h"

#include "config/modDefinitions.h"
#include "desktop/Desktop.h"
#include "launch/DesktopEntry.h"
#include "launch/LauncherFile.h"
#include "launch/ShellCommand.h"
#include "launch/WriteFile.h"
#include "text/PathText.h"
#include "ui/QtText.h"
#include "ui/modDialog.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>

namespace kb {

namespace {

// Not complete: the message its button would give, and true.
bool ShowIncomplete(Desktop& desktop, const CommandPlan& Command) {
    // An empty Reason is what marks a command as complete. Callers return at once on true, before
    // they use the plan.
    if (Command.Reason.empty()) {
        return false;
    }
    desktop.MessageBox(Command.Reason, MessageIcon::Exclamation);
    return true;
}

} // namespace

// Without $XDG_DATA_HOME, Qt gives ~/.local/share here. This only builds the path and does not
// create the folder.
std::string LauncherFolder() {
    return JoinPath(FromQt(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)),
                    "applications");
}

void CopyCommand(Desktop& desktop, const CommandPlan& Command) {
    if (ShowIncomplete(desktop, Command)) {
        return;
    }
    const std::string line = ShellCommand(Command.Plan);
    // The bytes are set directly because setText takes a QString, which cannot carry bytes that
    // are no UTF-8. The clipboard takes ownership of the object, so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"),
                  QByteArray(line.data(), static_cast<qsizetype>(line.size())));
    QGuiApplication::clipboard()->setMimeData(data);
}

// Nothing is written until the command is complete, DesktopEntryProblem has no objection and a
// file name is found. Each failure shows one message and ends the attempt.
void CreateDesktopLauncher(Desktop& desktop, const CommandPlan& Command) {
    if (ShowIncomplete(desktop, Command)) {
        return;
    }
    const std::string name = LauncherName(Command);
    if (const auto problem = DesktopEntryProblem(name, Command.Plan)) {
        desktop.MessageBox("Kestrelbay could not create the desktop launcher. " + *problem,
                           MessageIcon::Exclamation);
        return;
    }
    const std::string entry = DesktopEntryText(name, Command.Plan);
    // The entry's text goes into the search for a file name, so it has to be built first.
    const std::optional<std::string> found =
        LauncherFileFor(LauncherFolder(), LauncherFileName(Command), entry);
    if (!found) {
        desktop.MessageBox("Kestrelbay could not create the desktop launcher. Every file name "
                           "for it in " +
                               LauncherFolder() + " is taken by another command's launcher.",
                           MessageIcon::Exclamation);
        return;
    }
    const std::string& file = *found;
    // A returned text means the write failed, and the success message below must not be reached
    // then. Mode 0644 is enough, as the launcher is read and not run as a program.
    if (const auto problem = WriteWholeFile(file, entry, 0644)) {
        desktop.MessageBox("Kestrelbay could not create the desktop launcher. " + *problem,
                           MessageIcon::Exclamation);
        return;
    }
    desktop.MessageBox("The desktop launcher \"" + name + "\" was written to " + file +
                           ".\r\nIt appears in your desktop's application menu; to remove it, "
                           "delete that file.",
                       MessageIcon::Information);
}

void SaveCommandScript(const ProgramState& State, Desktop& desktop, const CommandPlan& Command) {
    if (ShowIncomplete(desktop, Command)) {
        return;
    }
    // The call needs this variable, but its value is not read afterwards: the chosen filter does
    // not change what is written.
    int filterIndex = 0;
    const std::string file = ChooseSaveFile(State, desktop, "Save the command line as a script",
                                            "Shell scripts (*.sh)|*.sh|All files (*.*)|*.*", "",
                                            OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filterIndex);
    // No file name means there is nowhere to write, so this ends without a message.
    if (file.empty()) {
        return;
    }
    // Mode 0755 makes the script executable. Success is silent here, unlike for the launcher.
    if (const auto problem = WriteWholeFile(file, ShellScript(Command.Plan), 0755)) {
        desktop.MessageBox("Kestrelbay could not save the script. " + *problem,
                           MessageIcon::Exclamation);
    }
}

} // namespace kb
