// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/GameWads.h"

#include "config/Discovery.h"
#include "config/modDefinitions.h"
#include "settings/SettingValue.h"
#include "text/AsciiText.h"
#include "text/PathText.h"
#include "wad/WadFormat.h"

#include <algorithm>
#include <optional>

namespace kb {

AddedGames AddGameWads(ProgramState& State, const std::vector<std::string>& Paths,
                       const AskGameTitle& Ask) {
    AddedGames result;
    // A file without a WAD header is refused as a patch WAD is. Only the
    // header is read: a directory claiming millions of entries costs nothing.
    for (const std::string& path : Paths) {
        if (!IsGameWad(path)) {
            result.Refusal = kPatchWadMessage;
            return result;
        }
    }
    for (const std::string& path : Paths) {
        const std::optional<SettingValue> known =
            State.AutoDetect.ReadSetting(AsciiLower(NamePart(path)));
        const std::string suggestion = known ? ValueText(*known) : std::string();
        const std::string name = Ask(
            "Please enter the formal name of the game WAD " + AsciiLower(path) + ".", suggestion);
        if (name.empty()) {
            continue;
        }
        if (State.IWads.size() >= kMostIWads) {
            result.Refusal = kTooManyIWadsMessage;
            break;
        }
        State.IWads.push_back({name, path});
        std::erase(State.RemovedIWads, path);
        result.Added = true;
    }
    return result;
}

} // namespace kb
