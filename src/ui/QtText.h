// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Paths and texts are bytes (UTF-8 by convention); Qt holds them as QString.
// The conversion is lossless both ways, also for bytes that are no valid
// UTF-8 (a Latin-1 file name, a hand-edited settings file): each such byte
// becomes a lone surrogate U+DC80..U+DCFF, which valid UTF-8 never yields,
// and turns back into the same byte. Qt shows it as a replacement mark, and
// whatever the user did not edit comes back unchanged.

#include <string>
#include <string_view>

#include <QString>

namespace kb {

QString ToQt(std::string_view text);
inline QString ToQt(const std::string& text) {
    return ToQt(std::string_view(text));
}
inline QString ToQt(const char* text) {
    return ToQt(std::string_view(text));
}

std::string FromQt(const QString& text);

} // namespace kb
