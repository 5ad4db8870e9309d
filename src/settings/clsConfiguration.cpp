// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/clsConfiguration.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsParser.h"
#include "settings/SettingsWriter.h"
#include "settings/detail/TreeBuilder.h"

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

clsConfiguration::clsConfiguration(NodePtr Root) : root_(std::move(Root)) {}

SettingsResult clsConfiguration::LoadConfiguration(const std::string& FileName,
                                                   bool CreateMissing) {
    SettingsFileText text;
    if (SettingsResult error = ReadSettingsFile(FileName, text, CreateMissing)) {
        return error;
    }
    // What has been read is given back as the tree grows.
    NodePtr parsed;
    if (SettingsResult error = ParseSettings(
            text.View(), parsed, [&text](std::size_t read) { text.DropBefore(read); })) {
        return error;
    }
    root_ = std::move(parsed);
    return std::nullopt;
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
    // Written to the file piece by piece, never held whole as text.
    return ReplaceSettingsFile(
        FileName, [&](TextSink& sink) { return WriteSettings(*root_, NewLine, Whitespace, sink); });
}

bool clsConfiguration::MatchesFile(const std::string& FileName, std::string_view NewLine,
                                   bool Whitespace) const {
    SettingsFileText file;
    if (ReadSettingsFile(FileName, file, false)) {
        return false;
    }
    // Compares each piece as the writer makes it; stops at the first difference.
    class Comparer final : public TextSink {
    public:
        explicit Comparer(std::string_view Text) : rest_(Text) {}
        bool Put(std::string_view Bytes) override {
            if (!rest_.starts_with(Bytes)) {
                return false;
            }
            rest_.remove_prefix(Bytes.size());
            return true;
        }
        bool AtEnd() const { return rest_.empty(); }

    private:
        std::string_view rest_;
    } comparer(file.View());
    return WriteSettings(*root_, NewLine, Whitespace, comparer) && comparer.AtEnd();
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
    // The copy is laid out in an arena of its own, each node sized exactly,
    // node by node from a work list so that depth costs no stack.
    TreeBuilder builder;
    NodePtr copy = builder.NewNode(source.Entries().size());
    std::vector<std::pair<const SettingsNode*, SettingsNode*>> pending{{&source, copy.get()}};
    while (!pending.empty()) {
        const auto [from, to] = pending.back();
        pending.pop_back();
        for (const auto& [key, value] : from->Entries()) {
            // Made in place: a text borrowed from the arena must not be
            // moved through a value (that would copy it to the heap).
            auto copyOf = [&](const SettingValue& original) -> SettingValue {
                if (const SettingText* text = std::get_if<SettingText>(&original)) {
                    SettingText copiedText = builder.Text(*text);
                    return TreeBuilder::TextValue(copiedText);
                }
                if (const NodePtr* node = std::get_if<NodePtr>(&original); node && *node) {
                    NodePtr child = builder.NewNode((*node)->Entries().size());
                    pending.emplace_back(node->get(), child.get());
                    return child;
                }
                return original;
            };
            SettingText copiedKey = builder.Text(key);
            SettingValue copied = copyOf(value);
            // The keys of a node are unique already.
            TreeBuilder::AddUnchecked(*to, copiedKey, copied);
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
