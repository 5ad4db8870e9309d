#include "settings/clsConfiguration.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsParser.h"
#include "settings/SettingsWriter.h"

#include <utility>
#include <vector>

namespace kb {

namespace {

// A node value as a deep copy; every other value as it is.
SettingValue Copied(SettingValue value) {
    if (const NodePtr* node = std::get_if<NodePtr>(&value); node && *node) {
        return CopyNode(**node);
    }
    return value;
}

} // namespace

clsConfiguration::clsConfiguration() : root_(SettingsNode::Create()) {}

SettingsResult clsConfiguration::LoadConfiguration(const std::string& FileName,
                                                   bool CreateMissing) {
    std::string text;
    if (SettingsResult error = ReadSettingsFile(FileName, text, CreateMissing)) {
        return error;
    }
    return InputConfiguration(text);
}

SettingsResult clsConfiguration::InputConfiguration(std::string_view Configuration) {
    NodePtr parsed;
    if (SettingsResult error = ParseSettings(Configuration, parsed)) {
        return error;
    }
    root_ = std::move(parsed);
    return std::nullopt;
}

void clsConfiguration::NewConfiguration() {
    root_ = SettingsNode::Create();
}

void clsConfiguration::RemoveSetting(std::string_view Setting) {
    root_->Remove(Setting);
}

SettingsResult clsConfiguration::SaveConfiguration(const std::string& FileName,
                                                   std::string_view NewLine,
                                                   bool Whitespace) const {
    return ReplaceSettingsFile(FileName, OutputConfiguration(NewLine, Whitespace));
}

std::string clsConfiguration::OutputConfiguration(std::string_view NewLine, bool Whitespace) const {
    std::string text;
    WriteSettings(*root_, NewLine, Whitespace, text);
    return text;
}

std::optional<SettingValue> clsConfiguration::ReadSetting(std::string_view Setting,
                                                          std::optional<SettingValue> Default,
                                                          bool Reference) const {
    const SettingValue* value = root_->Find(Setting);
    if (value == nullptr) {
        return Default;
    }
    return Reference ? *value : Copied(*value);
}

NodePtr clsConfiguration::Root(bool Reference) const {
    return Reference ? root_ : CopyNode(*root_);
}

void clsConfiguration::WriteSetting(std::string_view Setting, SettingValue Value, bool Reference) {
    if (SettingValue* existing = root_->Find(Setting)) {
        *existing = Reference ? std::move(Value) : Copied(std::move(Value));
    } else {
        root_->Add(std::string(Setting), std::move(Value));
    }
}

NodePtr CopyNode(const SettingsNode& source) {
    NodePtr copy = SettingsNode::Create();
    // Node by node from a work list, so that depth costs no stack.
    std::vector<std::pair<const SettingsNode*, SettingsNode*>> pending{{&source, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const auto& [key, value] : from->Entries()) {
            if (const NodePtr* node = std::get_if<NodePtr>(&value); node && *node) {
                NodePtr child = SettingsNode::Create();
                pending.emplace_back(node->get(), child.get());
                to->Add(key, std::move(child));
            } else {
                to->Add(key, value);
            }
        }
    }
    return copy;
}

std::string EscapeText(std::string_view text) {
    std::string escaped;
    AppendEscaped(escaped, text);
    return escaped;
}

} // namespace kb
