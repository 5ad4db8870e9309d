// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a save file (a Doom-format save, or a GZDoom zip
// by its first bytes), as the start of a Doom-format save, and as a GZDoom
// save's info.json. Everything must end, and what is read must stay within
// the readers' bounds: one line of text, a short map name.

#include "MemoryFile.h"
#include "saves/SaveFiles.h"
#include "saves/SaveFormats.h"
#include "saves/ZdsSave.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(const kb::SaveGame& save) {
    if (save.Description.size() > 200 || save.Map.size() > kb::kMaxMapNameBytes) {
        std::abort();
    }
    for (const char c : save.Description + save.Map) {
        if (static_cast<unsigned char>(c) < 0x20) {
            std::abort();
        }
    }
    if (!save.Understood && (!save.Description.empty() || !save.Map.empty())) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    kb::SaveGame header;
    if (kb::ReadDoomSaveHeader(bytes, header)) {
        Check(header);
        if (header.Skill < 0 || header.Skill > 4 || header.Description.size() > 24) {
            std::abort();
        }
    }
    kb::SaveGame info;
    if (kb::ReadZdsInfo(bytes, info)) {
        Check(info);
    }

    static const kb::fuzz::MemoryFile file("fuzz_saves");
    Check(kb::ReadSaveGame(file.Put(data, size)));
    return 0;
}
