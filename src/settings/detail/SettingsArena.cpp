// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/detail/SettingsArena.h"

#include <algorithm>
#include <new>

namespace kb {

namespace {

// Small files (an engine file) fit the first chunk; large ones grow into
// chunks big enough that their count stays small.
constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = 1 << 20;
constexpr std::size_t kChunkHeader = 16; // keeps the chunk's bytes 16-aligned

} // namespace

SettingsArena* SettingsArena::Create() {
    return new SettingsArena();
}

void* SettingsArena::AllocateInNewChunk(std::size_t size, std::size_t align) {
    // A request too large for a chunk of the usual size gets one of its
    // own, and the current chunk stays in use for what follows.
    const std::size_t usual =
        chunkSize_ == 0 ? kFirstChunk : std::min(chunkSize_ * 2, kLargestChunk);
    const bool own = size + align > usual / 4;
    const std::size_t bytes = own ? kChunkHeader + size + align : usual;
    auto* chunk = static_cast<Chunk*>(::operator new(bytes));
    char* const start = reinterpret_cast<char*>(chunk) + kChunkHeader;
    const auto at = (reinterpret_cast<std::uintptr_t>(start) + align - 1) & ~(align - 1);
    if (own && chunks_ != nullptr) {
        chunk->next = chunks_->next;
        chunks_->next = chunk;
        return reinterpret_cast<void*>(at);
    }
    chunk->next = chunks_;
    chunks_ = chunk;
    chunkSize_ = bytes;
    next_ = reinterpret_cast<char*>(at + size);
    end_ = reinterpret_cast<std::uintptr_t>(chunk) + bytes;
    return reinterpret_cast<void*>(at);
}

void SettingsArena::Destroy() noexcept {
    for (Chunk* chunk = chunks_; chunk != nullptr;) {
        Chunk* const next = chunk->next;
        ::operator delete(chunk);
        chunk = next;
    }
    delete this;
}

} // namespace kb
