#include "settings/SettingsParser.h"

#include "settings/NumberText.h"
#include "settings/SettingsNode.h"
#include "settings/WordScan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kb {

namespace {

using ByteSet = std::array<bool, 256>;

constexpr ByteSet MakeSet(std::string_view bytes) {
    ByteSet set{};
    for (char c : bytes) {
        set[static_cast<unsigned char>(c)] = true;
    }
    return set;
}

// What ends a run of key characters (CR and TAB are skipped over).
constexpr ByteSet kKeyStop = MakeSet(" \n\r\t{}=;/");
// What ends a run of text characters; ";" only while the key is empty, that
// is after the closing quote.
constexpr ByteSet kTextStop = MakeSet("\"\\\r\t");
constexpr ByteSet kTextStopAfterQuote = MakeSet("\"\\\r\t;");
// After "=": what starts a value; everything else is skipped.
constexpr ByteSet kValueStart = MakeSet("\"&-.eE0123456789");

bool In(const ByteSet& set, char c) {
    return set[static_cast<unsigned char>(c)];
}

// One node being read, with its own key and value buffers and switches.
struct Frame {
    explicit Frame(NodePtr n) : node(std::move(n)) {}
    NodePtr node;
    std::string key;
    std::string value;
    bool afterEquals = false;
    bool inText = false;
};

// The text is read as if every CR and TAB had been removed from it first,
// but without making that copy: runs are scanned around those bytes and
// look-aheads step over them.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text), end_(text.size()) {}

    SettingsResult Run(NodePtr& root) {
        frames_.emplace_back(SettingsNode::Create());
        if (ReadAll()) {
            // The text ended inside nested nodes: they end with it.
            while (!error_ && frames_.size() > 1) {
                CloseFrame();
            }
        }
        if (error_) {
            return error_;
        }
        root = std::move(frames_.front().node);
        return std::nullopt;
    }

private:
    // False when reading stopped early: at a "}" on the top level, or on an
    // error.
    bool ReadAll() {
        std::size_t i = 0;
        while (!error_) {
            if (i >= end_) {
                return true; // a half-read entry is dropped
            }
            Frame& f = frames_.back();
            if (f.inText) {
                i = ReadText(f, i);
                continue;
            }
            if (f.afterEquals) {
                i = ReadValueStart(f, i);
                continue;
            }
            const char c = text_[i];
            switch (c) {
            case ' ':
            case '\n':
            case '\r':
            case '\t':
                ++i;
                break;
            case '{':
                OpenFrame();
                ++i;
                break;
            case '}':
                if (frames_.size() == 1) {
                    return false; // the rest of the text is ignored
                }
                CloseFrame();
                ++i;
                break;
            case '=':
                f.afterEquals = true;
                ++i;
                break;
            case ';':
                // A key alone before ";" holds 0.
                Store(f, 0.0);
                f.value.clear();
                ++i;
                break;
            case '/':
                i = SkipComment(i);
                break;
            default: {
                const std::size_t j = RunEnd(kKeyStop, i + 1);
                f.key.append(text_.data() + i, j - i);
                i = j;
                break;
            }
            }
        }
        return false;
    }

    // The first position at or after i that holds a byte of Stop, or the end.
    std::size_t RunEnd(const ByteSet& stop, std::size_t i) const {
        while (i < end_ && !In(stop, text_[i])) {
            ++i;
        }
        return i;
    }

    // RunEnd(kTextStop, i) for the long runs inside texts: words without a
    // byte below 14 (this takes TAB and CR), a quote or a backslash are
    // passed whole; a word that may hold one is looked at byte by byte.
    std::size_t TextRunEnd(std::size_t i) const {
        using namespace wordscan;
        for (;;) {
            while (end_ - i >= 8) {
                const std::uint64_t word = Load(text_.data() + i);
                if (MayBeSpecialInText(word)) {
                    break;
                }
                i += 8;
            }
            const std::size_t stop = std::min(i + 8, end_);
            while (i < stop && !In(kTextStop, text_[i])) {
                ++i;
            }
            if (i < stop || i == end_) {
                return i;
            }
        }
    }

    // The first position at or after from that holds neither CR nor TAB.
    std::size_t Visible(std::size_t from) const {
        while (from < end_ && (text_[from] == '\r' || text_[from] == '\t')) {
            ++from;
        }
        return from;
    }

    // After "=": skips to the value. A double quote opens a text; a number
    // takes everything up to the next ";" (a number without its ";" swallows
    // whatever follows, up to the next one).
    std::size_t ReadValueStart(Frame& f, std::size_t i) {
        i = RunEnd(kValueStart, i);
        if (i >= end_) {
            return end_;
        }
        if (text_[i] == '"') {
            f.inText = true;
            return i + 1;
        }
        const std::size_t semicolon = text_.find(';', i);
        if (semicolon == std::string_view::npos) {
            return end_;
        }
        const std::string_view digits = text_.substr(i, semicolon - i);
        ReadNumberResult number;
        if (f.value.empty()) {
            number = ReadNumber(digits);
        } else {
            // What a text left between its closing quote and ";" leads the
            // number.
            f.value.append(digits);
            number = ReadNumber(f.value);
        }
        if (number.single) {
            Store(f, static_cast<float>(number.value));
        } else {
            Store(f, number.value);
        }
        f.value.clear();
        f.afterEquals = false;
        return semicolon + 1;
    }

    // Inside a text, and after its closing quote up to the ";".
    std::size_t ReadText(Frame& f, std::size_t i) {
        while (i < end_) {
            const std::size_t j = f.key.empty() ? RunEnd(kTextStopAfterQuote, i) : TextRunEnd(i);
            f.value.append(text_.data() + i, j - i);
            if (j >= end_) {
                break;
            }
            i = j + 1;
            switch (text_[j]) {
            case '\\':
                i = ReadEscape(f, i);
                break;
            case '"':
                // The text switch stays on until the ";": whatever stands
                // between the quote and the ";" goes into the value buffer
                // and leads the next value of this node.
                Store(f, std::move(f.value));
                f.value.clear();
                if (error_) {
                    return end_;
                }
                break;
            case ';':
                f.inText = false;
                f.afterEquals = false;
                return i;
            default: // CR, TAB
                break;
            }
        }
        return end_;
    }

    // i stands after a backslash.
    std::size_t ReadEscape(Frame& f, std::size_t i) {
        i = Visible(i);
        if (i >= end_) {
            return end_;
        }
        const char c = text_[i];
        switch (c) {
        case 'n':
            f.value += '\n';
            return i + 1;
        case 'r':
            f.value += '\r';
            return i + 1;
        case 't':
            f.value += '\t';
            return i + 1;
        default:
            break;
        }
        if (c < '0' || c > '9') {
            f.value += c; // a quote, a backslash, anything else: itself
            return i + 1;
        }
        // A numeric escape: the digit and the two characters after it,
        // whatever they are, read as a number.
        std::array<char, 3> code{c};
        std::size_t length = 1;
        std::size_t next = i + 1;
        while (length < code.size()) {
            next = Visible(next);
            if (next >= end_) {
                break;
            }
            code[length++] = text_[next++];
        }
        const double n = std::nearbyint(ReadNumber(std::string_view(code.data(), length)).value);
        // A code beyond one byte has no character and is dropped.
        if (n >= 0 && n <= 255) {
            f.value += static_cast<char>(static_cast<unsigned char>(n));
        }
        return next;
    }

    // i stands on a "/" between entries (or inside a key).
    std::size_t SkipComment(std::size_t i) const {
        const std::size_t next = Visible(i + 1);
        if (next >= end_) {
            return end_;
        }
        if (text_[next] == '/') {
            const std::size_t lineEnd = text_.find('\n', next);
            return lineEnd == std::string_view::npos ? end_ : lineEnd + 1;
        }
        if (text_[next] == '*') {
            // The search for "*/" starts at the opening "*", so "/*/" is a
            // whole comment.
            for (std::size_t star = text_.find('*', next); star != std::string_view::npos;
                 star = text_.find('*', star + 1)) {
                const std::size_t after = Visible(star + 1);
                if (after < end_ && text_[after] == '/') {
                    return after + 1;
                }
            }
            return end_;
        }
        return i + 1; // a lone "/" is skipped
    }

    // Adds the entry under the frame's key and empties the key buffer.
    void Store(Frame& f, SettingValue value) {
        if (!f.node->Add(f.key, std::move(value))) {
            error_ = SettingsError{SettingsError::Kind::DuplicateKey, f.key};
        }
        f.key.clear();
    }

    // Nodes at one depth tend to be alike (a list of similar records), so a
    // new node makes room for as many entries as its last sibling had.
    void OpenFrame() {
        const std::size_t depth = frames_.size();
        frames_.emplace_back(SettingsNode::Create());
        if (depth < siblingSize_.size()) {
            frames_.back().node->Reserve(siblingSize_[depth]);
        }
    }

    // Ends the innermost node and stores it in its parent.
    void CloseFrame() {
        const std::size_t depth = frames_.size() - 1;
        if (depth >= siblingSize_.size()) {
            siblingSize_.resize(depth + 1);
        }
        siblingSize_[depth] = static_cast<std::size_t>(frames_.back().node->Count());
        NodePtr child = std::move(frames_.back().node);
        frames_.pop_back();
        Store(frames_.back(), std::move(child));
    }

    std::string_view text_;
    std::size_t end_;
    std::vector<Frame> frames_;
    std::vector<std::size_t> siblingSize_;
    SettingsResult error_;
};

} // namespace

SettingsResult ParseSettings(std::string_view Text, NodePtr& Root) {
    return Parser(Text).Run(Root);
}

} // namespace kb
