// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeds for fuzz_saves into the folder given: the saves real
// engines wrote (the tests' fixtures), a GZDoom save (a zip, by libzip) and
// its info.json alone, so that the fuzzer starts from every format it reads.

#include "SeedZip.h"
#include "launch/WriteFile.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

const std::string kInfo = R"({"Software": "GZDoom", "Save Version": 4560, "Title": "Blue key run",)"
                          R"( "Current Map": "MAP07"})";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_save_seeds CORPUS-FOLDER\n");
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    std::error_code error;
    for (const auto& entry :
         std::filesystem::directory_iterator(KB_SOURCE_DIR "/tests/saves/data", error)) {
        std::filesystem::copy_file(entry.path(), corpus / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            return 1;
        }
    }
    if (error ||
        !kb::fuzz::WriteSeedZip((corpus / "save0001.zds").string(), {{"info.json", kInfo}}) ||
        kb::WriteWholeFile((corpus / "info.json").string(), kInfo, 0644)) {
        return 1;
    }
    return 0;
}
