// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/AdditionalFiles.h"

#include "text/AsciiText.h"
#include "text/PathText.h"

#include <filesystem>
#include <system_error>

namespace kb {

namespace {

constexpr std::string_view kNoEngineFilter = "WAD files (*.wad)|*.wad|All files (*.*)|*.*";

} // namespace

std::string BuildFileFilter(const std::vector<EngineInfo>& Engines, std::int16_t EngineIndex) {
    if (EngineIndex < 0 || static_cast<std::size_t>(EngineIndex) >= Engines.size()) {
        return std::string(kNoEngineFilter);
    }
    const EngineInfo& engine = Engines[static_cast<std::size_t>(EngineIndex)];
    // An empty "All supported files" entry would match nothing at all.
    if (engine.FileTypes.empty()) {
        return std::string(kNoEngineFilter);
    }
    std::string types;
    std::string patterns;
    for (const NameValue& type : engine.FileTypes) {
        // Types "Maps"/"wad" and "Patches"/"deh" give types "Maps (*.wad)|*.wad|Patches
        // (*.deh)|*.deh|" and patterns "*.wad;*.deh;".
        types += type.Name + " (*." + type.Value + ")|*." + type.Value + "|";
        patterns += "*." + type.Value + ";";
    }
    return "All supported files|" + patterns + "|" + types + "All files (*.*)|*.*";
}

std::string TextFileName(std::string_view Path) {
    std::string name = AsciiLower(Path);
    const std::size_t dot = name.rfind('.');
    // The npos test must stay: npos is the largest value, so it would pass the second test and
    // erase would throw. In "v1.9/doom" the dot lies before the name, so ".txt" is just added.
    if (dot != std::string::npos && dot >= NameStart(name)) {
        name.erase(dot);
    }
    return name + ".txt";
}

std::string FindAccompanyingTextFile(std::string_view Path) {
    const std::size_t nameStart = NameStart(Path);
    const std::string folder(Path.substr(0, nameStart));
    // Only the name goes through TextFileName, which lowers all it is given; the folder must keep
    // its case to be found.
    const std::string wanted = TextFileName(Path.substr(nameStart));

    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
    std::string best;
    // A folder that cannot be read ends the loop at once and gives "".
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Directory order is unspecified, so keeping the lowest name makes the answer repeatable:
        // "DOOM.TXT" wins over "doom.txt", capitals being lower bytes.
        if (AsciiLower(name) != wanted || (!best.empty() && name >= best)) {
            continue;
        }
        std::error_code statError;
        // Checked before best changes, so a folder named "doom.txt" cannot displace a real file.
        if (fs::is_regular_file(it->path(), statError)) {
            best = std::move(name);
        }
    }
    if (best.empty()) {
        return {};
    }
    // A bare name was looked up in the current folder; "./" keeps it there
    // for whoever opens it.
    return (folder.empty() ? std::string("./") : folder) + best;
}

} // namespace kb
