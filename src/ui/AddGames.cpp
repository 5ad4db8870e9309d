// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/AddGames.h"

#include "desktop/Desktop.h"

#include <utility>

namespace kb {

std::string AskGameName(Desktop& desktop, const std::string& Prompt, std::string Default) {
    for (;;) {
        std::string name = desktop.InputBox(Prompt, "Enter a name", Default);
        if (name.find('|') == std::string::npos) {
            return name;
        }
        desktop.MessageBox(std::string(kBarInNameMessage), MessageIcon::Exclamation);
        // The refused name becomes the next suggestion, so after "a|b" the user corrects that text
        // rather than typing it again.
        Default = std::move(name);
    }
}

bool AddGameWads(ProgramState& State, Desktop& desktop, const std::vector<std::string>& Paths) {
    // This calls the overload that takes a function for asking names, which keeps the dialogs out
    // of it.
    const AddedGames added = AddGameWads(
        State, Paths, [&desktop](const std::string& Prompt, const std::string& Suggestion) {
            return AskGameName(desktop, Prompt, Suggestion);
        });
    // The refusal is shown whether or not anything was added; the result depends on Added alone.
    if (!added.Refusal.empty()) {
        desktop.MessageBox(added.Refusal, MessageIcon::Exclamation);
    }
    return added.Added;
}

} // namespace kb
