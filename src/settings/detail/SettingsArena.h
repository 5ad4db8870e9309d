// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Memory for a tree that is built in one go (read from text, or copied):
// its nodes, their entries and their texts are laid out one after another
// in large chunks rather than in one heap allocation each, and the whole is
// freed at once when the last node living in it is released. Nodes, entries
// and texts added later go to the heap as usual.

#include "settings/detail/SettingText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kb {

class SettingsArena {
public:
    // A new arena with one holder, the caller.
    static SettingsArena* Create();
    SettingsArena(const SettingsArena&) = delete;
    SettingsArena& operator=(const SettingsArena&) = delete;

    // Align is a power of two, at most 16.
    void* Allocate(std::size_t size, std::size_t align) {
        const auto at = (reinterpret_cast<std::uintptr_t>(next_) + align - 1) & ~(align - 1);
        if (size <= end_ - at && at <= end_) {
            next_ = reinterpret_cast<char*>(at + size);
            return reinterpret_cast<void*>(at);
        }
        return AllocateInNewChunk(size, align);
    }

    // Text held inline when short, else borrowed from this arena.
    SettingText Text(std::string_view text) {
        if (text.size() <= SettingText::kInlineLimit) {
            return SettingText(text);
        }
        const std::size_t header = SettingText::Block::HeaderSize(text.size());
        return SettingText::Borrow(
            SettingText::Block::Fill(Allocate(header + text.size(), 4), text));
    }

    // Every node that lives in the arena holds it, and so does whoever
    // builds in it; the last release frees it.
    void Hold() noexcept { ++holders_; }
    void Release() noexcept {
        if (--holders_ == 0) {
            Destroy();
        }
    }

private:
    struct Chunk {
        Chunk* next;
        std::size_t size;
    };

    SettingsArena() = default;
    ~SettingsArena() = default;
    void* AllocateInNewChunk(std::size_t size, std::size_t align);
    void Destroy() noexcept;

    Chunk* chunks_ = nullptr;
    char* next_ = nullptr;
    std::uintptr_t end_ = 0;
    std::size_t chunkSize_ = 0;
    std::size_t holders_ = 1;
};

} // namespace kb
