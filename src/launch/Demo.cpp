// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/Demo.h"

#include "text/PathText.h"

namespace kb {

std::string EngineFolderDemoFile(const EngineInfo& Engine) {
    return Engine.Path + "/temp.lmp";
}

std::string RemoveExtension(std::string_view Text) {
    const std::size_t dot = Text.rfind('.');
    // In "/games/old.engine/temp" the last dot is at 10 and the name starts at 18, so the text
    // stays whole.
    if (dot == std::string_view::npos || dot < NameStart(Text)) {
        return std::string(Text);
    }
    return std::string(Text.substr(0, dot));
}

std::string DemoFilter(std::string_view DemoExt) {
    const std::string ext(DemoExt);
    // "lmp" gives "Demo files (*.lmp)|*.lmp|All files (*.*)|*.*".
    return "Demo files (*." + ext + ")|*." + ext + "|All files (*.*)|*.*";
}

} // namespace kb
