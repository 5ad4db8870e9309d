// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsParser.h"

#include "settings/SettingsNode.h"
#include "settings/detail/NumberText.h"
#include "settings/detail/TreeBuilder.h"
#include "settings/detail/VectorState.h"
#include "settings/detail/WordScan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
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

bool IsBlank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// One node being read: its key and value buffers and switches, and the
// node its entries gather in until it is complete. Kept for the next node
// at the same depth, so that reading many small blocks reuses their room.
struct Frame {
    NodePtr entries = SettingsNode::Create();
    std::string key;
    std::string value;
    bool afterEquals = false;
    bool inText = false;
    // A large node's keys are checked all at once when it is complete.
    bool bulk = false;
};

// Nodes with this many entries are read in bulk.
constexpr std::int32_t kBulkFrom = 1024;

// The text is read as if every CR and TAB had been removed from it first,
// but without making that copy: runs are scanned around those bytes and
// look-aheads step over them.
class Parser {
public:
    Parser(std::string_view text, const std::function<void(std::size_t)>& consumed)
        : text_(text), end_(text.size()), consumed_(consumed) {}
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    SettingsResult Run(NodePtr& root) {
        frames_.emplace_back();
        if (ReadAll()) {
            // The text ended inside nested nodes: they end with it.
            while (!error_ && depth_ > 0) {
                CloseFrame();
            }
        }
        if (!error_) {
            error_ = BulkDuplicate(frames_.front());
        }
        if (error_) {
            return error_;
        }
        root = builder_.Seal(*frames_.front().entries);
        return std::nullopt;
    }

private:
    // False when reading stopped early: at a "}" on the top level, or on an
    // error.
    bool ReadAll() {
        std::size_t i = 0;
        std::size_t report = kReportEvery;
        while (!error_) {
            if (i >= end_) {
                return true; // a half-read entry is dropped
            }
            if (i >= report && consumed_) {
                consumed_(i);
                report = i + kReportEvery;
            }
            Frame& f = frames_[depth_];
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
                // Indentation and line ends come in runs.
                do {
                    ++i;
                } while (i < end_ && IsBlank(text_[i]));
                break;
            case '{':
                OpenFrame(f);
                ++i;
                break;
            case '}':
                if (depth_ == 0) {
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
                StoreValue(f, 0.0);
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
            StoreValue(f, static_cast<float>(number.value));
        } else {
            StoreValue(f, number.value);
        }
        f.value.clear();
        f.afterEquals = false;
        return semicolon + 1;
    }

    // Inside a text, and after its closing quote up to the ";".
    std::size_t ReadText(Frame& f, std::size_t i) {
        while (i < end_) {
            const std::size_t j = f.key.empty() ? RunEnd(kTextStopAfterQuote, i) : TextRunEnd(i);
            if (j >= end_) {
                f.value.append(text_.data() + i, j - i);
                break;
            }
            const std::string_view run = text_.substr(i, j - i);
            i = j + 1;
            switch (text_[j]) {
            case '\\':
                f.value.append(run);
                i = ReadEscape(f, i);
                break;
            case '"':
                // The text switch stays on until the ";": whatever stands
                // between the quote and the ";" goes into the value buffer
                // and leads the next value of this node. A text read in one
                // run (the usual case) is stored straight from the file.
                if (f.value.empty()) {
                    StoreText(f, run);
                } else {
                    f.value.append(run);
                    StoreText(f, f.value);
                    f.value.clear();
                }
                if (error_) {
                    return end_;
                }
                break;
            case ';':
                f.value.append(run);
                f.inText = false;
                f.afterEquals = false;
                return i;
            default: // CR, TAB
                f.value.append(run);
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
    void Store(Frame& f, SettingValue& value) {
        if (static_cast<std::size_t>(f.entries->Count()) == SettingsNode::kMostEntries) {
            Fail(SettingsError{SettingsError::Kind::TooManyEntries, f.key});
            return;
        }
        SettingText key = builder_.Text(f.key);
        if (f.bulk) {
            TreeBuilder::AddUnchecked(*f.entries, key, value);
        } else if (!TreeBuilder::Add(*f.entries, key, value)) {
            Fail(SettingsError{SettingsError::Kind::DuplicateKey, f.key});
        } else if (f.entries->Count() == kBulkFrom) {
            f.bulk = true;
        }
        f.key.clear();
    }

    // The duplicate key in a node read in bulk, if any.
    std::optional<SettingsError> BulkDuplicate(const Frame& f) const {
        if (!f.bulk) {
            return std::nullopt;
        }
        const std::size_t twice = TreeBuilder::FirstDuplicate(*f.entries);
        if (twice == TreeBuilder::kNoDuplicate) {
            return std::nullopt;
        }
        return SettingsError{SettingsError::Kind::DuplicateKey, f.entries->KeyAt(twice).str()};
    }

    // Reading stops at the first fault in the text. The open nodes read in
    // bulk have not been checked yet, and whatever they hold comes before
    // this fault, the outer ones first.
    void Fail(SettingsError error) {
        for (std::size_t depth = 0; depth <= depth_; ++depth) {
            if (std::optional<SettingsError> twice = BulkDuplicate(frames_[depth])) {
                error_ = std::move(twice);
                return;
            }
        }
        error_ = std::move(error);
    }

    // A number or a node.
    void StoreValue(Frame& f, SettingValue value) { Store(f, value); }

    void StoreText(Frame& f, std::string_view text) {
        SettingText taken = builder_.Text(text);
        SettingValue value = TreeBuilder::TextValue(taken);
        Store(f, value);
    }

    // A node nested deeper than real settings ever are is refused like any
    // other damaged text, rather than making everything that walks the tree
    // later pay for its depth.
    void OpenFrame(const Frame& parent) {
        if (depth_ == kMostSettingsLevels) {
            Fail(SettingsError{SettingsError::Kind::TooDeep, parent.key});
            return;
        }
        if (++depth_ == frames_.size()) {
            frames_.emplace_back();
        }
        Frame& f = frames_[depth_];
        f.key.clear();
        f.value.clear();
        f.afterEquals = false;
        f.inText = false;
        f.bulk = false;
    }

    // Ends the innermost node and stores it in its parent.
    void CloseFrame() {
        if (std::optional<SettingsError> twice = BulkDuplicate(frames_[depth_])) {
            Fail(std::move(*twice));
            return;
        }
        NodePtr child = builder_.Seal(*frames_[depth_].entries);
        --depth_;
        StoreValue(frames_[depth_], std::move(child));
    }

    // How often Consumed hears of the progress.
    static constexpr std::size_t kReportEvery = 1 << 20;

    // Declared first, so that it goes last: everything read borrows from it.
    TreeBuilder builder_;
    std::string_view text_;
    std::size_t end_;
    const std::function<void(std::size_t)>& consumed_;
    // frames_[0 ... depth_] are open; deeper ones wait for reuse.
    std::vector<Frame> frames_;
    std::size_t depth_ = 0;
    SettingsResult error_;
};

} // namespace

SettingsResult ParseSettings(std::string_view Text, NodePtr& Root,
                             const std::function<void(std::size_t)>& Consumed) {
    ClearUpperVectorState();
    return Parser(Text, Consumed).Run(Root);
}

} // namespace kb
