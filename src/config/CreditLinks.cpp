// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/CreditLinks.h"

#include "config/modConfig.h"
#include "config/modDefinitions.h"
#include "settings/clsConfiguration.h"

#include <optional>
#include <string_view>

namespace kb {

namespace {

// The text under key; "" when it is absent or holds no text (a number).
std::string TextSettingOf(const clsConfiguration& file, std::string_view key) {
    const std::optional<SettingValue> value = file.ReadSetting(key);
    const SettingText* text = value ? std::get_if<SettingText>(&*value) : nullptr;
    return text != nullptr ? std::string(*text) : std::string();
}

} // namespace

std::string CreditsFileName(const ProgramState& State) {
    // Shipped with the engine files: beside the program, or below the prefix.
    return DataFolder(State) + "/credits.cfg";
}

CreditLinks LoadCreditLinks(const std::string& FileName) {
    clsConfiguration file;
    if (file.LoadConfiguration(FileName, false)) {
        return {};
    }
    return {TextSettingOf(file, "codelink"), TextSettingOf(file, "iconlink")};
}

} // namespace kb
