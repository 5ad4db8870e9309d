// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two web addresses the credits link to. They are shipped data, not
// code, so that a packager can point them elsewhere without a new build.

#include <string>

namespace kb {

struct ProgramState;

struct CreditLinks {
    std::string CodeLink; // "codelink": where the program's code is kept
    std::string IconLink; // "iconlink": where the button artwork comes from
};

// The credits file among the program's shipped data.
std::string CreditsFileName(const ProgramState& State);

// Reads "codelink" and "iconlink" from a settings file. A file that is
// missing or damaged, or a key that is missing or holds no text, gives ""
// for that address. Never creates the file.
CreditLinks LoadCreditLinks(const std::string& FileName);

} // namespace kb
