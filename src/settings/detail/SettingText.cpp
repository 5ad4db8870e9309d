// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/detail/SettingText.h"

#include <cstring>
#include <new>
#include <ostream>
#include <utility>

namespace kb {

// Stores texts longer than the inline limit as a length header followed by the bytes, and gives
// each copy its own heap block. Fill and View must agree on the header layout. Copies and moves go
// through Assign when the bytes cannot be shared or taken over.
std::string_view SettingText::Block::View(const Block* block) noexcept {
    const auto* bytes = reinterpret_cast<const char*>(block);
    std::uint32_t small = 0;
    std::memcpy(&small, bytes, sizeof small);
    if (small != 0xffffffff) {
        return {bytes + 4, small};
    }
    std::uint64_t large = 0;
    std::memcpy(&large, bytes + 4, sizeof large);
    return {bytes + 12, static_cast<std::size_t>(large)};
}

const SettingText::Block* SettingText::Block::Fill(void* memory, std::string_view text) noexcept {
    auto* bytes = static_cast<char*>(memory);
    // A size of exactly 0xffffffff takes the long form too, since View would read it as the
    // marker.
    if (text.size() < 0xffffffff) {
        const auto small = static_cast<std::uint32_t>(text.size());
        std::memcpy(bytes, &small, sizeof small);
    } else {
        const std::uint32_t marker = 0xffffffff;
        const std::uint64_t large = text.size();
        std::memcpy(bytes, &marker, sizeof marker);
        std::memcpy(bytes + 4, &large, sizeof large);
    }
    std::memcpy(bytes + HeaderSize(text.size()), text.data(), text.size());
    return static_cast<const Block*>(memory);
}

SettingText::SettingText(const SettingText& other) {
    if ((other.word_ & kInline) != 0) {
        word_ = other.word_;
    } else {
        Assign(other.view());
    }
}

// May allocate, hence not noexcept. A borrowed source keeps its word; any other is left empty.
SettingText::SettingText(SettingText&& other) {
    if ((other.word_ & kKindMask) == kBorrowed) {
        Assign(other.view());
    } else {
        word_ = other.word_;
        other.word_ = kEmpty;
    }
}

SettingText& SettingText::operator=(const SettingText& other) {
    // Copying first means a failed allocation leaves this text unchanged; the old block goes with
    // the temporary.
    SettingText copy(other);
    std::swap(word_, copy.word_);
    return *this;
}

SettingText& SettingText::operator=(SettingText&& other) {
    if (this != &other) {
        SettingText moved(std::move(other));
        std::swap(word_, moved.word_);
    }
    return *this;
}

// Overwrites the word without freeing, so it must not hold an owned block. Ten bytes take 4 + 10 =
// 14.
void SettingText::Assign(std::string_view text) {
    // operator new aligns to at least 8, which keeps the low bits free.
    void* memory = ::operator new(Block::HeaderSize(text.size()) + text.size());
    word_ = reinterpret_cast<std::uintptr_t>(Block::Fill(memory, text)) | kOwned;
}

// Only for an owned word: arena memory must not reach delete.
void SettingText::Free() noexcept {
    ::operator delete(reinterpret_cast<void*>(word_ & ~kKindMask));
    word_ = kEmpty;
}

std::ostream& operator<<(std::ostream& out, const SettingText& text) {
    return out << text.view();
}

} // namespace kb
