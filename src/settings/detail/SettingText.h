// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of a settings tree, its keys and its text values, in eight bytes
// each: a text of up to seven bytes is held inline, a longer one either on
// the heap or, in a tree that was read from text, in the arena that holds
// the whole tree (see SettingsArena.h). A file of many small blocks thus
// costs no heap allocation per key or value.
//
// It reads like a const std::string: it converts to std::string_view and to
// std::string, compares with texts of every kind, and prints.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace kb {

class SettingsArena;
class TreeBuilder;
struct EntryRelocation;

class SettingText {
public:
    SettingText() noexcept = default;
    SettingText(std::string_view text) {
        if (!InlineWord(text, word_)) {
            Assign(text);
        }
    }
    SettingText(const std::string& text) : SettingText(std::string_view(text)) {}
    SettingText(const char* text) : SettingText(std::string_view(text)) {}

    // Only the tree's own storage makes one of these: it moves texts around
    // as they are, borrowed ones too (see TreeBuilder.h).
    class Taken {
        friend class TreeBuilder;
        friend struct EntryRelocation;
        Taken() = default;
    };
    // Takes Other's bytes as they are, borrowed or not, and leaves Other
    // empty.
    SettingText(Taken, SettingText& other) noexcept : word_(other.word_) { other.word_ = kEmpty; }

    // A copy owns its bytes. So does a text moved from one borrowed from an
    // arena: it must not depend on the tree it came from.
    SettingText(const SettingText& other);
    SettingText(SettingText&& other);
    SettingText& operator=(const SettingText& other);
    SettingText& operator=(SettingText&& other);
    ~SettingText() {
        if ((word_ & kKindMask) == kOwned) {
            Free();
        }
    }

    std::string_view view() const noexcept {
        if ((word_ & kInline) != 0) {
            return {reinterpret_cast<const char*>(&word_) + 1, (word_ & 0xff) >> 2};
        }
        return Block::View(reinterpret_cast<const Block*>(word_ & ~kKindMask));
    }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }
    std::string str() const { return std::string(view()); }

    const char* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return word_ == kEmpty; }
    bool starts_with(std::string_view text) const noexcept { return view().starts_with(text); }
    bool ends_with(std::string_view text) const noexcept { return view().ends_with(text); }

    friend bool operator==(const SettingText& a, const SettingText& b) noexcept {
        return a.word_ == b.word_ || a.view() == b.view();
    }
    friend bool operator==(const SettingText& a, std::string_view b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const SettingText& a, const std::string& b) noexcept {
        return a.view() == b;
    }
    friend bool operator==(const SettingText& a, const char* b) noexcept {
        return a.view() == std::string_view(b);
    }
    friend std::string operator+(std::string a, const SettingText& b) {
        a.append(b.view());
        return a;
    }
    friend std::ostream& operator<<(std::ostream& out, const SettingText& text);

    // The inline form of Text, when it is short enough for one: equal texts
    // held inline have equal words, so a search can compare words.
    static bool InlineWord(std::string_view text, std::uintptr_t& word) noexcept {
        if (text.size() > kInlineLimit) {
            return false;
        }
        unsigned char bytes[sizeof(std::uintptr_t)] = {};
        bytes[0] = static_cast<unsigned char>(text.size() << 2 | kInline);
        for (std::size_t i = 0; i < text.size(); ++i) {
            bytes[i + 1] = static_cast<unsigned char>(text[i]);
        }
        word = std::bit_cast<std::uintptr_t>(bytes);
        return true;
    }
    std::uintptr_t Word() const noexcept { return word_; }
    bool IsInline() const noexcept { return (word_ & kInline) != 0; }

private:
    friend class SettingsArena;

    static_assert(std::endian::native == std::endian::little,
                  "the inline form keeps its tag in the word's lowest byte");

    // The low two bits of the word say what it holds. Inline: bit 0 set, the
    // length in bits 2 to 4 of the lowest byte, the bytes in the other seven
    // (unused ones zero). Otherwise a pointer to a Block, owned by this text
    // or borrowed from an arena.
    static constexpr std::uintptr_t kInline = 1;
    static constexpr std::uintptr_t kBorrowed = 2;
    static constexpr std::uintptr_t kOwned = 0;
    static constexpr std::uintptr_t kKindMask = 3;
    static constexpr std::uintptr_t kEmpty = kInline;
    static constexpr std::size_t kInlineLimit = 7;

    // A text's length and bytes: a 32-bit length, or for a text of 4 GiB or
    // more the marker 0xffffffff and a 64-bit length, then the bytes.
    struct Block {
        static std::size_t HeaderSize(std::size_t size) noexcept {
            return size < 0xffffffff ? 4 : 12;
        }
        static std::string_view View(const Block* block) noexcept;
        // Writes the header and the bytes at Memory, which has room for
        // HeaderSize(text.size()) + text.size() bytes and is 4-aligned.
        static const Block* Fill(void* memory, std::string_view text) noexcept;
    };

    // Adopts the block at Memory, which an arena holds.
    static SettingText Borrow(const Block* block) noexcept {
        SettingText text;
        text.word_ = reinterpret_cast<std::uintptr_t>(block) | kBorrowed;
        return text;
    }
    // Text on the heap (it is too long to be held inline).
    void Assign(std::string_view text);
    void Free() noexcept;

    std::uintptr_t word_ = kEmpty;
};

static_assert(sizeof(SettingText) == 8);

} // namespace kb
