// SPDX-License-Identifier: GPL-3.0-or-later
#include "launch/DesktopEntry.h"

#include "text/AsciiText.h"
#include "text/PathText.h"

#include <initializer_list>

namespace kb {

namespace {

// Builds the text, the display name and the file name of a desktop launcher, and tells beforehand
// whether an entry can express a start plan. DesktopEntryText checks nothing itself, so
// DesktopEntryProblem has to accept the same name and plan first. The command passes through two
// layers in a fixed order: DesktopExecArgument quotes each argument, then EscapedValue escapes the
// joined line as a string value. The file name takes a separate path, where Slug reduces each text
// to a small set of characters.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// The escapes every string value of a desktop entry takes.
std::string EscapedValue(std::string_view Text) {
    std::string value;
    for (const char c : Text) {
        switch (c) {
        case '\\':
            value += "\\\\";
            break;
        case '\n':
            value += "\\n";
            break;
        case '\t':
            value += "\\t";
            break;
        case '\r':
            value += "\\r";
            break;
        default:
            value += c;
        }
    }
    // A leading space would be taken for the space after "=", and readers
    // that trim lines would drop a trailing one.
    if (!value.empty() && value.back() == ' ') {
        value.replace(value.size() - 1, 1, "\\s");
    }
    // A value of a single space is already "\s" by now and starts with a backslash, so it is not
    // escaped twice.
    if (!value.empty() && value.front() == ' ') {
        value.replace(0, 1, "\\s");
    }
    return value;
}

// The length of the UTF-8 sequence at Text[i], 0 when there is none.
std::size_t Utf8Length(std::string_view Text, std::size_t i) {
    const auto byte = [&](std::size_t k) {
        return static_cast<unsigned char>(Text[k]);
    };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // The smallest code point that needs a sequence of this length. A lower result is an overlong
    // form: E0 80 80 decodes to 0, below 0x800, and is rejected at the end.
    unsigned least = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        least = 0x10000;
    } else {
        return 0;
    }
    // Has to come before the loop, which reads up to length bytes; a sequence cut off by the end
    // of the text is invalid.
    if (i + length > Text.size()) {
        return 0;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For C3 A9 that gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    unsigned code = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < least || code > 0x10FFFF || surrogate ? 0 : length;
}

// Steps through whole UTF-8 sequences, so the control test only ever sees the first byte of one.
// The first problem found is returned; an empty text has none.
std::optional<std::string> TextProblem(std::string_view Text) {
    for (std::size_t i = 0; i < Text.size();) {
        const std::size_t length = Utf8Length(Text, i);
        if (length == 0) {
            return "A desktop launcher can only hold UTF-8 text, and \"" + std::string(Text) +
                   "\" is not.";
        }
        const auto c = static_cast<unsigned char>(Text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F) {
            return "A desktop launcher cannot hold the control character in \"" +
                   std::string(Text) + "\".";
        }
        i += length;
    }
    return std::nullopt;
}

// Four parts of this length, "kestrelbay" and ".desktop" stay within the
// 255 bytes a file name may have.
constexpr std::size_t kMostSlugBytes = 56;

// Letters and digits in lower case, the bytes of other scripts' letters in
// hex (so that "Дум" and "Ересь" do not both come out empty), every other
// run of bytes one "-"; at most kMostSlugBytes.
std::string Slug(std::string_view Text) {
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string slug;
    for (const char c : AsciiLower(Text)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            slug += c;
        } else if (byte >= 0x80) {
            // Two hex digits for each byte: "Д", the bytes D0 94, becomes "d094".
            slug += kHex[byte >> 4];
            slug += kHex[byte & 0xF];
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    if (slug.size() > kMostSlugBytes) {
        slug.resize(kMostSlugBytes);
    }
    // Comes after the cut, since shortening can leave a "-" at the end just as closing punctuation
    // does: "Doom (v1.9)" reaches this point as "doom-v1-9-".
    while (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    return slug;
}

} // namespace

std::string DesktopExecArgument(std::string_view Argument) {
    std::string plain;
    for (const char c : Argument) {
        plain += c;
        // A single "%" begins a field code in Exec, which the desktop would expand or drop.
        if (c == '%') {
            plain += '%';
        }
    }
    // An empty argument must be written as "" in quotes, or it would vanish between the spaces.
    // "%" is not reserved, so "50%" goes out bare as "50%%".
    if (!Argument.empty() && Argument.find_first_of(kReserved) == std::string_view::npos) {
        return plain;
    }
    std::string quoted = "\"";
    for (const char c : plain) {
        // Inside double quotes only these four take a backslash; the other reserved characters
        // stand as they are. For a$b this yields "a\$b", and EscapedValue later doubles the
        // backslash to give "a\\$b" in the file.
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::optional<std::string> DesktopEntryProblem(std::string_view Name, const StartPlan& Plan) {
    if (auto problem = TextProblem(Name)) {
        return problem;
    }
    if (auto problem = TextProblem(Plan.Program)) {
        return problem;
    }
    // GLib looks for the program as Exec names it, before it turns "%%" back
    // into "%", so it would never find it.
    if (Plan.Program.find('%') != std::string::npos) {
        return "A desktop launcher cannot start a program whose path holds \"%\" (" + Plan.Program +
               "): the desktop would not find it. Copy the command line or save it as a script "
               "instead.";
    }
    if (auto problem = TextProblem(Plan.Folder)) {
        return problem;
    }
    for (const std::string& argument : Plan.Arguments) {
        if (auto problem = TextProblem(argument)) {
            return problem;
        }
    }
    return std::nullopt;
}

// Quoting is done for each argument and string escaping once for the whole line. In the other
// order the backslashes added by quoting would be lost when the value is read back.
std::string DesktopEntryText(std::string_view Name, const StartPlan& Plan) {
    std::string exec = DesktopExecArgument(Plan.Program);
    for (const std::string& argument : Plan.Arguments) {
        exec += ' ';
        exec += DesktopExecArgument(argument);
    }
    // Each text from outside goes through EscapedValue, so a line feed in a name stays within its
    // line and cannot begin another key.
    std::string text = "[Desktop Entry]\n"
                       "Type=Application\n"
                       "Version=1.4\n"
                       "Name=" +
                       EscapedValue(Name) +
                       "\n"
                       "Comment=Made by Kestrelbay\n"
                       "Icon=" KB_APP_ID "\n"
                       "Exec=" +
                       EscapedValue(exec) + "\n";
    // Without a folder the key is left out rather than written empty.
    if (!Plan.Folder.empty()) {
        text += "Path=" + EscapedValue(WithoutTrailingSlash(Plan.Folder)) + "\n";
    }
    text += "Terminal=false\n"
            "Categories=Game;ActionGame;\n";
    return text;
}

std::string LauncherName(std::string_view Game, std::string_view Map, std::string_view Engine) {
    std::string name(Game);
    if (!Map.empty()) {
        name += ", ";
        name += Map;
    }
    name += " (";
    name += Engine;
    name += ')';
    return name;
}

// The result is not unique: "Doom II" and "Doom-II" both give "doom-ii". A caller that writes the
// file has to expect the name to be taken.
std::string LauncherFileName(std::string_view Game, std::string_view Map, std::string_view Engine,
                             std::string_view Extra) {
    std::string name = "kestrelbay";
    for (const std::string_view part : {Game, Map, Engine, Extra}) {
        // A text with no usable character is skipped together with its "-", so no double dash
        // appears. At the longest the name has 10 + 4 * 57 + 8 = 246 bytes.
        if (const std::string slug = Slug(part); !slug.empty()) {
            name += '-' + slug;
        }
    }
    return name + ".desktop";
}

} // namespace kb
